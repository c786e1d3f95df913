#include "projectwindow/bike_mouse_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

// Two points 1 mm = 1 pixel apart on screen; point 7 refuses x beyond 50.
class FakeHost : public TBikeMouseHost {
 public:
  std::map<TPointIndex, QPointF> Points{{5, {0, 0}}, {7, {10, 0}}};
  int Begun = 0, Ended = 0, Steps = 0;
  QPoint Pan;
  int Travel = 0;

  TPointIndex PointAt(QPoint S, bool, TPointIndex Except, bool Alt) override {
    std::vector<TPointIndex> hits;
    for (auto& [p, w] : Points)
      if (p != Except && std::abs(w.x() - S.x()) < 6 && std::abs(w.y() - S.y()) < 6) hits.push_back(p);
    std::stable_sort(hits.begin(), hits.end(), [&](TPointIndex a, TPointIndex b) {
      return std::abs(Points[a].x() - S.x()) < std::abs(Points[b].x() - S.x());
    });
    if (Alt && hits.size() > 1) return hits[1];
    return hits.empty() ? TPointIndex(-1) : hits[0];
  }
  QPointF PointPos(TPointIndex P) override { return Points[P]; }
  bool CanDragPoint(TPointIndex) override { return true; }
  void BeginPointDrag(TPointIndex) override { ++Begun; }
  bool DragPointTo(TPointIndex P, QPointF W, QString& Why) override {
    ++Steps;
    if (P == 7 && W.x() > 50) {
      Why = QStringLiteral("impossible");
      return false;
    }
    Points[P] = W;
    return true;
  }
  void EndPointDrag(TPointIndex, bool) override { ++Ended; }
  void PanBy(QPoint O) override { Pan = O; }
  void TravelBy(int Mm, bool) override { Travel += Mm; }
  double Snap(double L) override { return std::round(L); }
};

TToolEvent At(double x, double y, Qt::MouseButton b = Qt::NoButton,
              Qt::KeyboardModifiers m = Qt::NoModifier) {
  TToolEvent e;
  e.World = {x, y};
  e.Screen = {int(x), int(y)};
  e.Button = b;
  e.Buttons = b == Qt::NoButton ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(b);
  e.Modifiers = m;
  return e;
}

TEST(BikeMouseTool, AClickInsideTheDeadZoneChangesNothing) {
  FakeHost h;
  TBikeMouseTool t(h);
  t.Tool = bMove;
  t.Press(At(10, 0, Qt::LeftButton));
  EXPECT_EQ(t.Mode(), mmMove);
  t.Move(At(12, 2));
  t.Release(At(12, 2));
  EXPECT_EQ(h.Begun, 0);
  EXPECT_EQ(h.Steps, 0);
  EXPECT_EQ(h.Points[7], QPointF(10, 0));
  EXPECT_EQ(t.Mode(), mmNone);
}

TEST(BikeMouseTool, ADragIsOneUndoStepAndShiftKeepsTheLargerAxis) {
  FakeHost h;
  TBikeMouseTool t(h);
  t.Tool = bMove;
  t.Press(At(10, 0, Qt::LeftButton));
  t.Move(At(20, 4));
  t.Move(At(30, 6, Qt::NoButton, Qt::ShiftModifier));
  t.Release(At(30, 6));
  EXPECT_EQ(h.Begun, 1);
  EXPECT_EQ(h.Ended, 1);
  EXPECT_EQ(h.Points[7], QPointF(30, 0));
}

TEST(BikeMouseTool, AltPicksTheSecondNearestAndARefusedStepKeepsTheLastGood) {
  FakeHost h;
  h.Points[5] = {12, 0};
  TBikeMouseTool t(h);
  t.Tool = bMove;
  t.Press(At(10, 0, Qt::LeftButton, Qt::AltModifier));
  EXPECT_EQ(t.MovePtIndex(), 5);
  t.Cancel();
  t.Press(At(10, 0, Qt::LeftButton));
  ASSERT_EQ(t.MovePtIndex(), 7);
  t.Move(At(40, 0));
  const TToolReply r = t.Move(At(60, 0));
  EXPECT_EQ(r.Hint, "impossible");
  EXPECT_EQ(t.Refused(), "impossible");
  EXPECT_EQ(h.Points[7], QPointF(40, 0));
  t.Release(At(60, 0));
  EXPECT_EQ(h.Points[7], QPointF(40, 0));
}

TEST(BikeMouseTool, CancelPutsTheDraggedPointBack) {
  FakeHost h;
  TBikeMouseTool t(h);
  t.Tool = bMove;
  t.Press(At(10, 0, Qt::LeftButton));
  t.Move(At(30, 0));
  t.Cancel();
  EXPECT_EQ(h.Points[7], QPointF(10, 0));
  EXPECT_EQ(h.Ended, 1);
}

TEST(BikeMouseTool, PanAndCompressTools) {
  FakeHost h;
  TBikeMouseTool t(h);
  t.Tool = bRuler;
  t.Press(At(100, 100, Qt::MiddleButton));
  EXPECT_TRUE(t.Panning());
  TToolEvent e = At(130, 90);
  e.Buttons = Qt::MiddleButton;
  t.Move(e);
  EXPECT_EQ(h.Pan, QPoint(30, -10));
  t.Release(e);
  EXPECT_FALSE(t.Panning());
  // Up by 5 pixels compresses the rear by 5 mm.
  t.Tool = bTravel;
  t.Press(At(100, 100, Qt::LeftButton));
  EXPECT_EQ(t.Mode(), mmRTravel);
  t.Move(At(100, 95));
  EXPECT_EQ(h.Travel, 5);
  t.Release(At(100, 95));
  // The ruler measures from a snapped point.
  t.Tool = bRuler;
  t.Press(At(11, 1, Qt::LeftButton));
  const TToolReply r = t.Move(At(40, 40));
  EXPECT_EQ(t.RulerStart(), QPointF(10, 0));
  EXPECT_EQ(r.Hint, "Distance: 50.0");
}

}  // namespace
