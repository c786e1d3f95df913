// The project window driven like a user: travel bar, animation, point drag, protection, saving.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "appframe/at_scrollbar.h"
#include "appframe/message_dialogs.h"
#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "bikepicture/tests/test_pictures.h"
#include "foundation/exceptions.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/pt_index.h"
#include "foundation/str_values.h"
#include "projectwindow/bike_view_host.h"
#include "projectwindow/edit_field_table.h"
#include "projectwindow/edit_grid.h"
#include "projectwindow/project_loading.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/shape_editing.h"
#include "projectwindow/tests/shown_window.h"
#include "testsupport/modal_driver.h"

namespace {

using projectwindowtests::Settle;
using projectwindowtests::WaitUntil;

// Index of the sample bike with a four-bar rear end.
using projectwindowtests::kFourBar;

class ProjectWindowEditingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  // The animation does not stop to offer the horizontal mode.
  // The values panel sits top-left, clear of the points the tests click.
  void SetUp() override {
    WriteMsgDlgAutoResult(QStringLiteral("AnimShowHorizontal"), mrNo);
    SetValuePanelCornerFunc([] { return int(cLeftTop); });
  }
  void TearDown() override {
    SetValuePanelCornerFunc(nullptr);
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
  }

  // Folded, the values panel stays clear of the pivots the tests click.
  TProjectWindow* OpenShown(const QString& file) {
    TProjectWindow* w = projectwindowtests::OpenShownWindow(file);
    if (!w) return nullptr;
    w->CurrValuesPanel.Expanded = false;
    w->DrawQuivertNow(false);
    Settle(w);
    return w;
  }

  // The four-bar sample with a tool of the bike view chosen.
  TProjectWindow* OpenWithTool(TToolbarButton1 tool) {
    TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(kFourBar));
    if (!w) return nullptr;
    w->SetModeButton(tool);
    Settle(w);
    return w;
  }

  static TBikeViewHost* View(TProjectWindow* w) { return w->findChild<TBikeViewHost*>(); }
  // A move with the left button held (QTest's moves carry no buttons).
  static void Drag(QWidget* view, QPoint to, Qt::MouseButtons held = Qt::LeftButton) {
    QMouseEvent move(QEvent::MouseMove, QPointF(to), view->mapToGlobal(QPointF(to)), Qt::NoButton, held,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
  }
  static void Hover(QWidget* view, QPoint to) { Drag(view, to, Qt::NoButton); }
  static QPoint Shown(TProjectWindow* w, TPointIndex p) {
    const TQvPoint s = w->LastDraw().DrawPointsScreen->Get3(p);
    return {int(std::lround(s.X)), int(std::lround(s.Y))};
  }
};

TEST_F(ProjectWindowEditingTest, TheTravelBarMovesTheBikeAndItsValues) {
  TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(kFourBar));
  ASSERT_NE(w, nullptr);
  TATScrollbar* bar = w->RearBar();
  ASSERT_EQ(bar->objectName(), "sbRear");
  ASSERT_EQ(bar->Max(), w->Bike()->CalcRTravel * 10);
  const QStringList topValues = w->CurrValues();
  const QPoint rwTop = Shown(w, piRW);
  const int frames = w->DrawCounter();
  // A click in the bar's area jumps there; the upper half is the deeper travel.
  QTest::mouseClick(bar, Qt::LeftButton, {},
                    QPoint(bar->width() / 2, bar->ScrollArea().top() + bar->ScrollArea().height() / 4));
  Settle(w);
  EXPECT_GT(w->View().RearPos(), 0);
  // 12.3 and 12.6 mm below full travel's top-out end: the rear counts the millimetres reached.
  bar->SetPosition(bar->Max() - 123);
  EXPECT_EQ(w->View().RearPos(), 12);
  bar->SetPosition(bar->Max() - 126);
  EXPECT_EQ(w->View().RearPos(), 12);
  bar->SetPosition(bar->Max() - 130);
  EXPECT_EQ(w->View().RearPos(), 13);
  EXPECT_GT(w->DrawCounter(), frames);
  EXPECT_NE(w->CurrValues(), topValues);
  EXPECT_NE(Shown(w, piRW), rwTop);
  // The buttons: top is full travel, bottom top-out.
  w->Command(pcTopR)->trigger();
  Settle(w);
  EXPECT_EQ(w->View().RearPos(), w->Bike()->CalcRTravel);
  w->Command(pcBottomR)->trigger();
  Settle(w);
  EXPECT_EQ(w->View().RearPos(), 0);
  EXPECT_FALSE(w->SetRearPos(0, true));
  EXPECT_TRUE(w->SetRearPos(30, false));
  EXPECT_EQ(bar->Position(), bar->Max() - 300);
}

TEST_F(ProjectWindowEditingTest, TheAnimationMovesStopsAndChangesSpeed) {
  TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(kFourBar));
  ASSERT_NE(w, nullptr);
  w->SetModeButton(bMove);
  auto* motion = w->findChild<QToolButton*>("bMotion");
  ASSERT_NE(motion, nullptr);
  QTest::mouseClick(motion, Qt::LeftButton);
  EXPECT_TRUE(w->AnimationRunning());
  EXPECT_EQ(w->ModeButton(), bPan);
  std::set<int> seen;
  const int frames = w->DrawCounter();
  WaitUntil(
      [&] {
        seen.insert(w->View().RearPos());
        return seen.size() > 5;
      },
      5000);
  EXPECT_GT(seen.size(), 5u);
  EXPECT_GT(w->DrawCounter(), frames + 3);
  EXPECT_GT(w->AnimCounter(), 3);
  // Faster and slower.
  QTest::mouseClick(w->findChild<QToolButton*>("bAnimFaster"), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(w->Motion().DPhase, 1.2);
  QTest::mouseClick(w->findChild<QToolButton*>("bAnimSlower"), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(w->Motion().DPhase, 0.8);
  // Stopping returns to top-out and to the tool that was down.
  QTest::mouseClick(motion, Qt::LeftButton);
  EXPECT_FALSE(w->AnimationRunning());
  EXPECT_EQ(w->View().RearPos(), 0);
  EXPECT_EQ(w->View().FrontPos(), 0);
  EXPECT_EQ(w->ModeButton(), bMove);
  const int counter = w->AnimCounter();
  Settle(w);
  EXPECT_EQ(w->AnimCounter(), counter);
}

TEST_F(ProjectWindowEditingTest, APointDragMovesThePivotAndTheCurvesFollowInOneUndoStep) {
  TProjectWindow* w = OpenWithTool(bMove);
  ASSERT_NE(w, nullptr);
  const TPointIndex p = piSHK1;
  const TQvPoint before = w->Bike()->OPoints()->Get3(p);
  const double shockBefore = w->Bike()->DispRes[ShockCompression]->At(w->Bike()->CalcRTravel);
  const int undo = w->UndoLevelCount();
  const QStringList valuesBefore = w->CurrValues();
  const QPoint at = Shown(w, p);
  TBikeViewHost* view = View(w);
  QTest::mousePress(view, Qt::LeftButton, {}, at);
  for (int i = 1; i <= 4; ++i) Drag(view, at + QPoint(0, -5 * i));
  // The values and the drawn pivot follow while the button is still down.
  EXPECT_NE(w->CurrValues(), valuesBefore);
  EXPECT_TRUE(w->BikeHint().startsWith("dX: ")) << w->BikeHint().toStdString();
  Settle(w);
  EXPECT_LT(Shown(w, p).y(), at.y() - 10);
  QTest::mouseRelease(view, Qt::LeftButton, {}, at + QPoint(0, -20));
  Settle(w);
  const TQvPoint after = w->Bike()->OPoints()->Get3(p);
  EXPECT_GT(std::abs(after.Y - before.Y), 5.0);
  EXPECT_FALSE(w->Bike()->Error());
  EXPECT_EQ(w->UndoLevelCount(), undo + 1);
  EXPECT_TRUE(w->Modified());
  EXPECT_NE(w->Bike()->DispRes[ShockCompression]->At(w->Bike()->CalcRTravel), shockBefore);
  // The graph shows the new tables.
  EXPECT_EQ(w->Graphs().Plot(gsGeo0).GetData(0), w->Bike()->DispRes[ShockCompression].get());
  // One undo puts the pivot back.
  w->Undo();
  Settle(w);
  EXPECT_NEAR(w->Bike()->OPoints()->Get3(p).Y, before.Y, 1e-6);
}

TEST_F(ProjectWindowEditingTest, ADragToAnImpossiblePlaceKeepsTheLastGoodBike) {
  TProjectWindow* w = OpenWithTool(bMove);
  ASSERT_NE(w, nullptr);
  // The link pivot 150 mm to the right: the rocker can no longer reach the frame.
  const TPointIndex p = piL1L2;
  const QPoint at = Shown(w, p);
  TBikeViewHost* view = View(w);
  QTest::mousePress(view, Qt::LeftButton, {}, at);
  Drag(view, at + QPoint(0, -6));
  const TQvPoint good = w->Bike()->OPoints()->Get3(p);
  ASSERT_FALSE(w->Bike()->Error());
  ASSERT_TRUE(w->MouseTool().Refused().isEmpty());
  const QPoint impossible = at + QPoint(int(std::lround(150 * w->View().Viewport().Zoom)), -6);
  Drag(view, impossible);
  EXPECT_FALSE(w->MouseTool().Refused().isEmpty());
  EXPECT_EQ(w->BikeHint(), w->MouseTool().Refused());
  auto* error = w->findChild<QLabel*>("lbError");
  EXPECT_TRUE(error->isVisibleTo(w));
  EXPECT_EQ(error->text(), w->MouseTool().Refused());
  EXPECT_FALSE(w->Bike()->Error());
  EXPECT_TRUE(w->Bike()->Calculated);
  EXPECT_NEAR(w->Bike()->OPoints()->Get3(p).X, good.X, 1e-6);
  EXPECT_NEAR(w->Bike()->OPoints()->Get3(p).Y, good.Y, 1e-6);
  QTest::mouseRelease(view, Qt::LeftButton, {}, impossible);
  Settle(w);
  EXPECT_FALSE(w->Bike()->Error());
  EXPECT_TRUE(w->Bike()->Calculated);
  EXPECT_NEAR(w->Bike()->OPoints()->Get3(p).X, good.X, 1e-6);
  EXPECT_FALSE(w->BikeShowsError());
}

// A drag that would give the shock a stroke the grid refuses when typed (a shock that grows over
// the travel) is refused like one that does not calculate: the pivot stays at its last good place
// and the hint and the error line say why.
TEST_F(ProjectWindowEditingTest, ADragToAPlaceWhoseStrokeTheGridRefusesKeepsTheLastGoodBike) {
  // A place of a pivot of the single pivot sample, its stroke worked out from its travel, where
  // the stroke falls below the least one typed.
  const QString file = projectwindowtests::SampleBikeFiles().value(0);
  double lo = 0, hi = 0;
  TFrameCalculator probe;
  ASSERT_TRUE(probe.LoadFromFile(file, false, true));
  probe.FixShockStroke = false;
  ASSERT_TRUE(EditFieldLimits(fldStroke, probe, lo, hi));
  TPointIndex p = -1;
  QPointF shift;
  double least = 1e9;
  for (const TPointIndex candidate : {piL1FR, piSHK1, piSHK2}) {
    const auto design = probe.OPoints()->Clone();
    const TQvPoint home = design->Get3(candidate);
    for (int dy = -300; dy <= 300 && p < 0; dy += 25)
      for (int dx = -300; dx <= 300 && p < 0; dx += 25) {
        probe.OPoints()->Assign(design.get());
        TQvPoint q = home;
        q.X += dx;
        q.Y += dy;
        probe.ModifyOPoint(candidate, q);
        probe.CalcAll(0);
        if (probe.Error() || !probe.Calculated) continue;
        const double stroke = probe.GetShockStroke();
        least = std::min(least, stroke);
        if (stroke < lo && stroke > -50) {
          p = candidate;
          shift = QPointF(dx, dy);
        }
      }
    probe.OPoints()->Assign(design.get());
    if (p >= 0) break;
  }
  ASSERT_GE(p, 0) << "no place of a pivot gives a stroke below " << lo << "; the least is " << least;

  TProjectWindow* w = OpenShown(file);
  ASSERT_NE(w, nullptr);
  w->Bike()->FixShockStroke = false;
  w->UpdateAll(false);
  w->SetModeButton(bMove);
  Settle(w);
  const TQvPoint before = w->Bike()->OPoints()->Get3(p);
  const double strokeBefore = w->Bike()->GetShockStroke();
  ASSERT_GE(strokeBefore, lo);
  const QPoint at = Shown(w, p);
  TBikeViewHost* view = View(w);
  QTest::mousePress(view, Qt::LeftButton, {}, at);
  Drag(view, at + QPoint(0, -4));
  ASSERT_TRUE(w->MouseTool().Refused().isEmpty()) << w->MouseTool().Refused().toStdString();
  const TQvPoint good = w->Bike()->OPoints()->Get3(p);
  const TViewport2D& vp = w->View().Viewport();
  const double tx = before.X + shift.x(), ty = before.Y + shift.y();
  const QPoint there = at + QPoint(int(std::lround(vp.GetX(tx, ty) - vp.GetX(before.X, before.Y))),
                                   int(std::lround(vp.GetY(tx, ty) - vp.GetY(before.X, before.Y))));
  Drag(view, there);
  const QString why = w->MouseTool().Refused();
  EXPECT_TRUE(why.contains(GetLanguageHandler()->GetString(QStringLiteral("Stroke")))) << why.toStdString();
  EXPECT_EQ(w->BikeHint(), why);
  auto* error = w->findChild<QLabel*>("lbError");
  EXPECT_TRUE(error->isVisibleTo(w));
  EXPECT_EQ(error->text(), why);
  EXPECT_NEAR(w->Bike()->OPoints()->Get3(p).X, good.X, 1e-6);
  EXPECT_NEAR(w->Bike()->OPoints()->Get3(p).Y, good.Y, 1e-6);
  EXPECT_GE(w->Bike()->GetShockStroke(), lo);
  QTest::mouseRelease(view, Qt::LeftButton, {}, there);
  Settle(w);
  EXPECT_FALSE(w->Bike()->Error());
  EXPECT_GE(w->Bike()->GetShockStroke(), lo);
  EXPECT_NEAR(w->Bike()->OPoints()->Get3(p).Y, good.Y, 1e-6);
  EXPECT_GT(std::abs(good.Y - before.Y), 1.0);
}

TEST_F(ProjectWindowEditingTest, HoveringAPointShowsItsNameAndTheReadOutItsOffset) {
  TProjectWindow* w = OpenWithTool(bMove);
  ASSERT_NE(w, nullptr);
  TBikeViewHost* view = View(w);
  auto* coords = w->findChild<QLabel*>("lbCoords");
  const QPoint at = Shown(w, piSHK1);
  Hover(view, at);
  const QString name = GetLanguageHandler()->GetPointName(QStringLiteral("SHK1"), w->Bike()->LinkMode(),
                                                          QStringLiteral("SHK1"));
  EXPECT_TRUE(w->BikeHint().startsWith(name + "\rX: ")) << w->BikeHint().toStdString();
  EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(view->toolTip().contains('\n'));
  // The read-out is the point's drawn offset from the reference point, without unit.
  const TPointsCollection& drawn = *w->LastDraw().DrawPointsRealCoord;
  const TPointIndex ref = w->GetRefPointIndex();
  const double dx = drawn.Get3(piSHK1).X - drawn.Get3(ref).X;
  EXPECT_EQ(coords->text(), " X: " + LengthToText(false, false, false, dx) + "  Y: " +
                                LengthToText(false, false, false, drawn.Get3(piSHK1).Y - drawn.Get3(ref).Y));
  // Off the points: no hint, the arrow, and the mouse's offset from the reference point.
  // Behind the rear axle nothing is drawn, whatever the view's size.
  Hover(view, Shown(w, piRW) + QPoint(-int(std::lround(250 * w->View().Viewport().Zoom)), 0));
  EXPECT_TRUE(w->BikeHint().isEmpty()) << w->BikeHint().toStdString();
  EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("^ X: ([-0-9.]+)  Y: ([-0-9.]+)$")).match(coords->text());
  ASSERT_TRUE(m.hasMatch()) << coords->text().toStdString();
  const double pixel = 1 / w->View().Viewport().Zoom;
  EXPECT_NEAR(m.captured(1).toDouble(), drawn.Get3(piRW).X - 250 - drawn.Get3(ref).X, 2 * pixel);
  EXPECT_NEAR(m.captured(2).toDouble(), drawn.Get3(piRW).Y - drawn.Get3(ref).Y, 2 * pixel);
  // Leaving the view empties the read-out.
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(view, &leave);
  EXPECT_TRUE(coords->text().isEmpty());
  // The instant centre is worked out, not designed: other tools show it while it is displayed.
  w->SetModeButton(bRuler);
  ASSERT_TRUE(w->LastDraw().DrawPointsScreen->HasPoint(piIC));
  Hover(view, Shown(w, piIC));
  EXPECT_TRUE(w->BikeHint().contains(
      GetLanguageHandler()->GetPointName(QStringLiteral("IC"), w->Bike()->LinkMode(), QStringLiteral("IC"))))
      << w->BikeHint().toStdString();
  w->View().Settings().SetOption(cbIC, false);
  w->DrawQuivertNow(false);
  Hover(view, Shown(w, piIC));
  EXPECT_FALSE(w->BikeHint().contains(
      GetLanguageHandler()->GetPointName(QStringLiteral("IC"), w->Bike()->LinkMode(), QStringLiteral("IC"))))
      << w->BikeHint().toStdString();
  // A frame-geometry label gives its sentence.
  w->View().Settings().SetOption(cbIC, true);
  w->DrawQuivertNow(false);
  const TPointsCollection& screen = *w->LastDraw().DrawPointsScreen;
  const auto clear = [&screen](QPoint spot) {
    for (int i = 0; i < screen.Limit(); ++i)
      if (screen.HasPoint(i) && std::abs(screen.Get3(i).X - spot.x()) < 10 &&
          std::abs(screen.Get3(i).Y - spot.y()) < 10)
        return false;
    return true;
  };
  const TDimLineRec* label = nullptr;
  for (const TDimLineRec& d : w->LastDraw().DimLines)
    if (!label && !d.Hint.isEmpty() && !d.Rect.isEmpty() && clear(d.Rect.center())) label = &d;
  ASSERT_NE(label, nullptr);
  const QString sentence = label->Hint;
  Hover(view, label->Rect.center());
  EXPECT_EQ(w->BikeHint(), sentence);
  // The compress tool shows no read-out while it works.
  const QPoint refAt = Shown(w, ref);
  w->SetModeButton(bTravel);
  QTest::mousePress(view, Qt::LeftButton, {}, refAt);
  Drag(view, refAt + QPoint(0, -5));
  EXPECT_TRUE(coords->text().isEmpty());
  QTest::mouseRelease(view, Qt::LeftButton, {}, refAt + QPoint(0, -5));
}

TEST_F(ProjectWindowEditingTest, TheRulerDrawsItsLineAndMeasures) {
  TProjectWindow* w = OpenWithTool(bRuler);
  ASSERT_NE(w, nullptr);
  TBikeViewHost* view = View(w);
  // From the rear axle straight right, away from other points.
  const QPoint a = Shown(w, piRW);
  const QPoint b = a + QPoint(120, 0);
  QTest::mousePress(view, Qt::LeftButton, {}, a);
  Drag(view, b);
  // Straight right along the view: 120 pixels long and turned by about 180 degrees (to the pixel).
  const QRegularExpressionMatch m =
      QRegularExpression(
          QStringLiteral("^Distance: ([0-9.]+)mm\rX: ([-0-9.]+) Y:[-0-9.]+ A: ([-0-9.]+)\\x{00B0}$"))
          .match(w->BikeHint());
  ASSERT_TRUE(m.hasMatch()) << w->BikeHint().toStdString();
  const double pixel = 1 / w->View().Viewport().Zoom;
  EXPECT_NEAR(m.captured(1).toDouble(), 120 * pixel, 2 * pixel);
  EXPECT_NEAR(m.captured(2).toDouble(), 120 * pixel, 2 * pixel);
  EXPECT_GT(std::abs(m.captured(3).toDouble()), 179.0);
  w->DrawQuivertNow(false);
  const QImage& pic = w->BikePicture();
  SavePicture(pic, QStringLiteral("ruler_overlay"));
  int blue = 0;
  for (int x = a.x() + 10; x < b.x() - 5; ++x)
    if (pic.pixel(x, a.y()) == qRgb(0, 0, 255)) ++blue;
  EXPECT_GT(blue, 20);  // dotted
  QTest::mouseRelease(view, Qt::LeftButton, {}, b);
  Settle(w);
  w->DrawQuivertNow(false);
  blue = 0;
  for (int x = a.x() + 10; x < b.x() - 5; ++x)
    if (w->BikePicture().pixel(x, a.y()) == qRgb(0, 0, 255)) ++blue;
  EXPECT_EQ(blue, 0);
}

TEST_F(ProjectWindowEditingTest, CompressingFivepixelsUpRaisesTheRearTravelFiveMillimetres) {
  TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(kFourBar));
  ASSERT_NE(w, nullptr);
  w->SetModeButton(bTravel);
  TBikeViewHost* view = View(w);
  const QPoint at(view->width() / 2, view->height() / 2);
  for (const bool common : {false, true}) {
    SCOPED_TRACE(common);
    GlobalSettings().CommonMouseTravel = common;
    w->ResetTravelPositions();
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    Drag(view, at + QPoint(0, -5));
    Drag(view, at + QPoint(0, -50));
    QTest::mouseRelease(view, Qt::LeftButton, {}, at + QPoint(0, -50));
    Settle(w);
    EXPECT_EQ(w->View().RearPos(), 50);
    const int front = common ? int(std::lrint(50.0 / w->Bike()->CalcRTravel * w->Bike()->MaxFTravel)) : 0;
    EXPECT_NEAR(w->View().FrontPos(), front, 1);
  }
  GlobalSettings().CommonMouseTravel = false;
}

// The drawing font and its scale are settings the user changes while the window is open: the next
// frame of the values panel takes them.
TEST_F(ProjectWindowEditingTest, TheValuesPanelTakesTheDrawingFontOfTheSettingsAtTheNextFrame) {
  struct TFontBack {
    QFont Font = GlobalSettings().DrawingFont;
    float Scale = GlobalSettings().FontScaleBike;
    ~TFontBack() {
      GlobalSettings().DrawingFont = Font;
      GlobalSettings().FontScaleBike = Scale;
    }
  } back;
  TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(kFourBar));
  ASSERT_NE(w, nullptr);
  // Opened by the user: twice the size stays open in its own font even where it crowds the view.
  w->CurrValuesPanel.Expanded = w->CurrValuesPanel.Chosen = true;
  GlobalSettings().FontScaleBike = 1.0f;
  w->DrawQuivertNow(false);
  const QRect normal = w->CurrValuesRect();
  ASSERT_FALSE(normal.isEmpty());
  GlobalSettings().FontScaleBike = 2.0f;
  w->DrawQuivertNow(false);
  // Twice the size: the rows take nearly twice the height (the padding stays).
  EXPECT_GT(w->CurrValuesRect().height(), normal.height() * 3 / 2);
  EXPECT_GT(w->CurrValuesRect().width(), normal.width() * 3 / 2);
  QFont face = GlobalSettings().DrawingFont;
  face.setFamily(QStringLiteral("Quivert Test Face"));
  GlobalSettings().DrawingFont = face;
  w->DrawQuivertNow(false);
  EXPECT_EQ(w->CurrValuesPanel.FontName, QStringLiteral("Quivert Test Face"));
}

TEST_F(ProjectWindowEditingTest, TheValuesPanelFoldsOnAClickAndMovesToTheCornerItIsDraggedTo) {
  TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(kFourBar));
  ASSERT_NE(w, nullptr);
  TBikeViewHost* view = View(w);
  w->CurrValuesPanel.Expanded = true;
  w->DrawQuivertNow(false);
  const QRect open = w->CurrValuesRect();
  ASSERT_FALSE(open.isEmpty());
  ASSERT_EQ(w->CurrValuesPanel.Corner, cLeftTop);
  QTest::mouseClick(view, Qt::LeftButton, {}, open.center());
  Settle(w);
  EXPECT_FALSE(w->CurrValuesPanel.Expanded);
  EXPECT_LT(w->CurrValuesRect().height(), open.height());
  QTest::mouseClick(view, Qt::LeftButton, {}, w->CurrValuesRect().center());
  Settle(w);
  ASSERT_TRUE(w->CurrValuesPanel.Expanded);
  // Dragged to the lower right, the pan tool does not pan: the view stays where a fit puts it (the
  // bike keeps clear of the panel in its new corner).
  const QPoint to(view->width() - 20, view->height() - 20);
  QTest::mousePress(view, Qt::LeftButton, {}, open.center());
  Drag(view, open.center() + QPoint(10, 10));
  Drag(view, to);
  QTest::mouseRelease(view, Qt::LeftButton, {}, to);
  Settle(w);
  EXPECT_EQ(w->CurrValuesPanel.Corner, cRightBottom);
  EXPECT_TRUE(w->CurrValuesPanel.Expanded);
  EXPECT_EQ(w->CurrValuesRect().right(), view->width() - 1);
  EXPECT_EQ(w->CurrValuesRect().bottom(), view->height() - 1);
  const double xc = w->View().Viewport().xc, yc = w->View().Viewport().yc;
  w->bZoomExtentsClick(false);
  Settle(w);
  EXPECT_DOUBLE_EQ(w->View().Viewport().xc, xc);
  EXPECT_DOUBLE_EQ(w->View().Viewport().yc, yc);
}

TEST_F(ProjectWindowEditingTest, ProtectedProjectsDisableEditingAndHideMeasuring) {
  for (const TProtectionLevel level : {plNone, plReadOnly, plHideValues}) {
    SCOPED_TRACE(int(level));
    TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(kFourBar));
    ASSERT_NE(w, nullptr);
    w->Bike()->Protection = level;
    w->UpdateControls();
    Settle(w);
    EXPECT_EQ(w->Command(pcMove)->isEnabled(), level == plNone);
    EXPECT_EQ(w->Command(pcRuler)->isVisible(), level != plHideValues);
    EXPECT_EQ(w->findChild<QLabel*>("lbCoords")->isVisibleTo(w), level != plHideValues);
    // A press with the (disabled) drag tool moves nothing.
    const TQvPoint before = w->Bike()->OPoints()->Get3(piSHK1);
    w->Command(pcMove)->trigger();
    const QPoint at = Shown(w, piSHK1);
    QTest::mousePress(View(w), Qt::LeftButton, {}, at);
    QTest::mouseMove(View(w), at + QPoint(0, -20));
    QTest::mouseRelease(View(w), Qt::LeftButton, {}, at + QPoint(0, -20));
    Settle(w);
    if (level != plNone) {
      EXPECT_EQ(w->Bike()->OPoints()->Get3(piSHK1).Y, before.Y);
    }
    delete w;
  }
}

TEST_F(ProjectWindowEditingTest, SaveAndSaveAsWriteAFileThatReadsBackToTheSameBike) {
  QTemporaryDir dir;
  const QString path = dir.filePath("bike.qvk");
  ASSERT_TRUE(QFile::copy(projectwindowtests::SampleBikeFiles().value(kFourBar), path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  TProjectWindow* w = OpenShown(path);
  ASSERT_NE(w, nullptr);
  w->UpdateWithUndo(
      0, [w] { w->Bike()->ForceDeg += 2; }, false);
  Settle(w);
  ASSERT_TRUE(w->Modified());
  QTest::mouseClick(w->findChild<QToolButton*>("bSave"), Qt::LeftButton);
  EXPECT_FALSE(w->Modified());
  // The same design points (as far as the file keeps decimals), name and link mode.
  const auto same = [](TFrameCalculator& a, TFrameCalculator& b) {
    if (a.GetName() != b.GetName() || a.LinkMode() != b.LinkMode()) return false;
    for (int i = 0; i < std::max(a.OPoints()->Limit(), b.OPoints()->Limit()); ++i) {
      // The window's bike also holds construction points it worked out, which are not written.
      if (a.OPoints()->HasPoint(i) && !b.OPoints()->HasPoint(i)) {
        ADD_FAILURE() << "point " << i << " " << a.OPoints()->HasPoint(i);
        return false;
      }
      if (a.OPoints()->HasPoint(i) && (std::abs(a.OPoints()->Get3(i).X - b.OPoints()->Get3(i).X) > 1e-4 ||
                                       std::abs(a.OPoints()->Get3(i).Y - b.OPoints()->Get3(i).Y) > 1e-4)) {
        ADD_FAILURE() << "point " << i << " " << a.OPoints()->Get3(i).X << "," << a.OPoints()->Get3(i).Y
                      << " vs " << b.OPoints()->Get3(i).X << "," << b.OPoints()->Get3(i).Y;
        return false;
      }
    }
    return true;
  };
  TProjectLoadResult back = LoadProjectFile(path);
  ASSERT_NE(back.Bike, nullptr);
  EXPECT_EQ(back.Bike->OPoints()->Get3(piSHK1).Y, w->Bike()->OPoints()->Get3(piSHK1).Y);
  EXPECT_TRUE(same(*back.Bike, *w->Bike()));
  // Save As to a new name.
  const QString other = dir.filePath("other.qvk");
  w->AskFileName = [&](const QString&) { return other; };
  const QString fileRow = w->EditGrid()->Model().CellText(fldFile);
  QTest::mouseClick(w->findChild<QToolButton*>("bSaveAs"), Qt::LeftButton);
  EXPECT_EQ(w->Bike()->FileName, other);
  // The grid's "File" row names the new file.
  EXPECT_NE(w->EditGrid()->Model().CellText(fldFile), fileRow);
  TProjectLoadResult back2 = LoadProjectFile(other);
  ASSERT_NE(back2.Bike, nullptr);
  EXPECT_TRUE(same(*back2.Bike, *w->Bike()));
}

TEST_F(ProjectWindowEditingTest, AFailedSaveKeepsTheOldFileAndTheWindowModified) {
  QTemporaryDir dir;
  const QString path = dir.filePath("bike.qvk");
  ASSERT_TRUE(QFile::copy(projectwindowtests::SampleBikeFiles().value(kFourBar), path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  const auto bytes = [&path] {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray old = bytes();
  TProjectWindow* w = OpenShown(path);
  ASSERT_NE(w, nullptr);
  w->UpdateWithUndo(
      0, [w] { w->Bike()->ForceDeg += 2; }, false);
  Settle(w);
  // The disk refuses the write halfway.
  w->WriteProject = [](TFrameCalculator&, const QString& name) {
    throw EWriteError(QStringLiteral("Cannot write file \"%1\". No space left on device").arg(name));
  };
  // One message for each failed save.
  QString shown;
  const auto read = [&](QWidget* modal) {
    for (QLabel* l : modal->findChildren<QLabel*>()) shown += l->text();
    if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
  };
  testsupport::TModalDriver driver({read, read, read});
  EXPECT_FALSE(w->Save());
  EXPECT_TRUE(shown.contains("No space left")) << shown.toStdString();
  EXPECT_TRUE(w->Modified());
  EXPECT_EQ(bytes(), old);
  // A Save As that fails keeps the old name too.
  EXPECT_FALSE(w->SaveAs(dir.filePath("new.qvk")));
  EXPECT_EQ(w->Bike()->FileName, path);
  EXPECT_FALSE(QFile::exists(dir.filePath("new.qvk")));
  // The real writer into a folder that does not exist fails the same way.
  w->WriteProject = nullptr;
  EXPECT_FALSE(w->SaveAs(dir.filePath("missing/new.qvk")));
  EXPECT_TRUE(shown.contains("missing/new.qvk")) << shown.toStdString();
  EXPECT_TRUE(w->Modified());
  EXPECT_EQ(bytes(), old);
}

}  // namespace

namespace {

// The first two numbers of a text such as "12.3 ; -4.5 mm".
std::pair<double, double> TwoNumbers(const QString& text) {
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("([-0-9.]+)\\D+([-0-9.]+)")).match(text);
  return m.hasMatch() ? std::pair{m.captured(1).toDouble(), m.captured(2).toDouble()}
                      : std::pair{qQNaN(), qQNaN()};
}

TEST_F(ProjectWindowEditingTest, GridHintsAndValuesPanelMeasureFromTheSameReferencePoint) {
  TProjectWindow* w = OpenWithTool(bMove);
  ASSERT_NE(w, nullptr);
  w->SetRearPos(0, false);
  w->SetFrontPos(0, false);
  for (TPointIndex ref : {piBB, piFW}) {
    w->SetRefPointIndex(ref);
    w->UpdateAll(false);
    Settle(w);
    w->DrawQuivertNow(false);
    ASSERT_EQ(w->GetRefPointIndex(), ref);
    const TPointsCollection& drawn = *w->LastDraw().DrawPointsRealCoord;
    double u = 0, v = 0;
    ASSERT_TRUE(w->EditGrid()->GetPointGridCoords(ref, u, v));
    EXPECT_NEAR(u, 0, 0.01);
    EXPECT_NEAR(v, 0, 0.01);
    ASSERT_TRUE(w->EditGrid()->GetPointGridCoords(piSHK1, u, v));
    EXPECT_NEAR(u, drawn.Get3(piSHK1).X - drawn.Get3(ref).X, 0.5) << ref;
    EXPECT_NEAR(v, drawn.Get3(piSHK1).Y - drawn.Get3(ref).Y, 0.5) << ref;
    // The values panel's instant centre reads the same as the hint of the drawn centre.
    const QString icName = GetLanguageHandler()->GetPointName(QStringLiteral("IC"), w->Bike()->LinkMode());
    const qsizetype row = w->CurrValueNames().indexOf(icName);
    ASSERT_GE(row, 0);
    ASSERT_TRUE(drawn.HasPoint(piIC));
    const auto [x, y] = TwoNumbers(w->CurrValues().at(row));
    EXPECT_NEAR(x, drawn.Get3(piIC).X - drawn.Get3(ref).X, 1.0) << w->CurrValues().at(row).toStdString();
    EXPECT_NEAR(y, drawn.Get3(piIC).Y - drawn.Get3(ref).Y, 1.0) << w->CurrValues().at(row).toStdString();
  }
}

}  // namespace

namespace {

TEST_F(ProjectWindowEditingTest, ABikeThatFailsAtTheFirstPositionIsDrawnAsDesignedWithItsError) {
  TProjectWindow* w = OpenWithTool(bMove);
  ASSERT_NE(w, nullptr);
  // A link pivot 3 m away: the links cannot reach it.
  double u = 0, v = 0;
  ASSERT_TRUE(w->EditGrid()->GetPointGridCoords(piL1L2, u, v));
  const int calcs = w->CalcCount();
  w->UpdateWithUndo(
      0, [w, u, v] { w->EditGrid()->SetPointFromGridCoords(piL1L2, u + 3000, v + 3000); }, false);
  WaitUntil([&] { return w->CalcCount() > calcs; });
  Settle(w);
  ASSERT_TRUE(w->Bike()->Error());
  w->DrawQuivertNow(false);
  EXPECT_TRUE(w->BikeShowsError());
  EXPECT_TRUE(w->findChild<QLabel*>("lbError")->isVisibleTo(w));
  // The pivot is drawn where the grid puts it.
  const TPointsCollection& drawn = *w->LastDraw().DrawPointsRealCoord;
  ASSERT_TRUE(drawn.HasPoint(piL1L2));
  const TPointIndex ref = w->GetRefPointIndex();
  EXPECT_NEAR(drawn.Get3(piL1L2).X - drawn.Get3(ref).X, u + 3000, 0.5);
  EXPECT_NEAR(drawn.Get3(piL1L2).Y - drawn.Get3(ref).Y, v + 3000, 0.5);
  EXPECT_TRUE(w->LastDraw().Msg.join(' ').contains(GetLanguageHandler()->GetString("BikeErroneous")));
}

}  // namespace

namespace {

TEST_F(ProjectWindowEditingTest, TheValuesPanelStartsInTheRememberedCornerAndFollowsTheDriveTrainOption) {
  // Without a main window the panel starts top-right, clear of the error texts top-left.
  SetValuePanelCornerFunc(nullptr);
  TProjectWindow* w = OpenWithTool(bMove);
  ASSERT_NE(w, nullptr);
  w->DrawQuivertNow(false);
  const int width = View(w)->width();
  EXPECT_EQ(w->CurrValuesRect().right() + 1, width);
  EXPECT_EQ(w->CurrValuesRect().top(), 0);
  // The main window's remembered corner: bottom-left.
  SetValuePanelCornerFunc([] { return int(cLeftBottom); });
  TProjectWindow* w2 = OpenWithTool(bMove);
  SetValuePanelCornerFunc(nullptr);
  ASSERT_NE(w2, nullptr);
  w2->DrawQuivertNow(false);
  EXPECT_EQ(w2->CurrValuesRect().left(), 0);
  EXPECT_EQ(w2->CurrValuesRect().bottom() + 1, View(w2)->height());
  // Hiding the drivetrain hides the gear rows.
  const QString gear = GetLanguageHandler()->GetString(QStringLiteral("GearRatio"));
  ASSERT_TRUE(w->CurrValueNames().contains(gear));
  w->View().Settings().SetOption(cbHideDriveTrain, true);
  w->DrawQuivertNow(false);
  EXPECT_FALSE(w->CurrValueNames().contains(gear));
}

}  // namespace

namespace {

TEST_F(ProjectWindowEditingTest, ANarrowWindowKeepsAtLeastHalfItsWidthForTheBike) {
  TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(kFourBar));
  ASSERT_NE(w, nullptr);
  auto* splitter = w->findChild<QSplitter*>("splitterLeft");
  ASSERT_NE(splitter, nullptr);
  for (const QSize size : {QSize(1024, 700), QSize(800, 600), QSize(1600, 1000), QSize(1024, 700)}) {
    w->resize(size);
    Settle(w);
    const QList<int> s = splitter->sizes();
    ASSERT_EQ(s.size(), 3);
    EXPECT_GE(2 * s[1], s[0] + s[1] + s[2] - 1) << size.width() << ": " << s[0] << " " << s[1] << " " << s[2];
    EXPECT_GT(s[2], 0) << size.width();  // the grid stays
    // Beside the picture only its two travel bars and its own vertical scroll bar.
    const int sbv = w->findChild<QWidget*>("SBV")->width();
    EXPECT_GE(View(w)->width(), s[1] - 2 * w->RearBar()->width() - sbv - 16) << size.width();
  }
}

}  // namespace

namespace {

TEST_F(ProjectWindowEditingTest, PickingAReferencePointMovesTheOriginOfGridAndReadOut) {
  TProjectWindow* w = OpenWithTool(bMove);
  ASSERT_NE(w, nullptr);
  auto* list = w->findChild<QComboBox*>("cRefPoint");
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->count(), 3);
  EXPECT_EQ(list->currentData().toInt(), int(w->GetRefPointIndex()));
  const int fw = list->findData(int(piFW));
  ASSERT_GE(fw, 0);
  list->setCurrentIndex(fw);
  emit list->activated(fw);
  Settle(w);
  EXPECT_EQ(w->GetRefPointIndex(), piFW);
  double u = 1, v = 1;
  ASSERT_TRUE(w->EditGrid()->GetPointGridCoords(piFW, u, v));
  EXPECT_NEAR(u, 0, 0.01);
  EXPECT_NEAR(v, 0, 0.01);
  // A negative index names an item of the list; one beyond it falls back to the rear axle.
  w->SetRefPointIndex(static_cast<TPointIndex>(-fw - 1));
  EXPECT_EQ(w->GetRefPointIndex(), piFW);
  w->SetRefPointIndex(static_cast<TPointIndex>(-list->count() - 1));
  EXPECT_EQ(w->GetRefPointIndex(), piRW);
}

}  // namespace

namespace {

TEST_F(ProjectWindowEditingTest, TravelButtonsLeaveOnlyPointEditingToolsForPanning) {
  struct TCase {
    TToolbarButton1 Tool;
    TToolbarButton1 After;
  };
  for (const TCase c : {TCase{bMove, bPan}, TCase{bRuler, bRuler}, TCase{bTravel, bTravel}}) {
    TProjectWindow* w = OpenWithTool(c.Tool);
    ASSERT_NE(w, nullptr);
    for (const char* button : {"bTopR", "bBottomR", "bZeroPos"}) {
      w->SetModeButton(c.Tool);
      QTest::mouseClick(w->findChild<QToolButton*>(button), Qt::LeftButton);
      Settle(w);
      EXPECT_EQ(w->ModeButton(), c.After) << button << " " << int(c.Tool);
    }
    delete w;
  }
}

// Hiding the wheels puts the front travel back to 0 as its bottom button does, which leaves an
// editing tool for panning; the measuring tools stay.
TEST_F(ProjectWindowEditingTest, HidingTheWheelsLeavesOnlyEditingToolsForPanning) {
  struct TCase {
    TToolbarButton1 Tool;
    TToolbarButton1 After;
  };
  for (const TCase c : {TCase{bMove, bPan}, TCase{bPolygons, bPan}, TCase{bElements, bPan},
                        TCase{bImages, bPan}, TCase{bRuler, bRuler}, TCase{bTravel, bTravel}}) {
    SCOPED_TRACE(int(c.Tool));
    TProjectWindow* w = OpenWithTool(bPan);
    ASSERT_NE(w, nullptr);
    if (c.Tool == bRuler || c.Tool == bTravel) {
      w->SetFrontPos(20, false);
      Settle(w);
    }
    w->SetModeButton(c.Tool);
    Settle(w);
    auto* list = w->findChild<QListWidget*>(QStringLiteral("clOptions"));
    ASSERT_NE(list, nullptr);
    QListWidgetItem* item = list->item(cbHideWheel);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    Settle(w);
    ASSERT_TRUE(w->GetOption(cbHideWheel));
    EXPECT_EQ(w->ModeButton(), c.After);
    EXPECT_EQ(w->View().FrontPos(), 0);
    EXPECT_EQ(w->FrontBar()->Position(), w->FrontBar()->Max());
    delete w;
  }
}

}  // namespace

namespace {

TEST_F(ProjectWindowEditingTest, TheRearAndFrontSagButtonsMoveOnlyTheirOwnBar) {
  TProjectWindow* w = OpenWithTool(bPan);
  ASSERT_NE(w, nullptr);
  w->Bike()->RZeroPosRate = 0.3;
  w->Bike()->FZeroPosRate = 0.2;
  w->UpdateAll(false);
  Settle(w);
  const int rearSag = w->Bike()->GetRZeroPosition(), frontSag = w->Bike()->GetFZeroPosition();
  ASSERT_GT(rearSag, 0);
  ASSERT_GT(frontSag, 0);
  w->SetRearPos(0, false);
  w->SetFrontPos(0, false);
  QTest::mouseClick(w->findChild<QToolButton*>("bRZeroPos"), Qt::LeftButton);
  Settle(w);
  EXPECT_EQ(w->View().RearPos(), rearSag);
  EXPECT_EQ(w->View().FrontPos(), 0);
  QTest::mouseClick(w->findChild<QToolButton*>("bFZeroPos"), Qt::LeftButton);
  Settle(w);
  EXPECT_EQ(w->View().RearPos(), rearSag);
  EXPECT_EQ(w->View().FrontPos(), frontSag);
}

}  // namespace

namespace {

// Every design point with its position, to tell whether the bike is as it was.
std::vector<std::pair<int, QPointF>> DesignPoints(const TFrameCalculator& B) {
  std::vector<std::pair<int, QPointF>> points;
  const TPointsCollection& o = *B.OPoints();
  for (int p = 0; p < o.Limit(); ++p)
    if (o.HasPoint(p)) points.emplace_back(p, QPointF(o.Get3(p).X, o.Get3(p).Y));
  return points;
}

// The same points at the same places, to a millionth of a millimetre (a snapshot read back).
bool SameDesign(const std::vector<std::pair<int, QPointF>>& A,
                const std::vector<std::pair<int, QPointF>>& B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (A[i].first != B[i].first || std::abs(A[i].second.x() - B[i].second.x()) > 1e-6 ||
        std::abs(A[i].second.y() - B[i].second.y()) > 1e-6)
      return false;
  return true;
}

// A middle-button drag pans whatever tool is down, also when it starts on a pivot, and changes
// nothing of the bike nor of the tool's own state.
TEST_F(ProjectWindowEditingTest, AMiddleButtonDragPansWithEveryTool) {
  TProjectWindow* w = OpenWithTool(bPan);
  ASSERT_NE(w, nullptr);
  TBikeViewHost* view = View(w);
  const auto design = DesignPoints(*w->Bike());
  for (const TToolbarButton1 tool : {bPan, bTravel, bMove, bRuler, bPolygons, bElements, bImages}) {
    SCOPED_TRACE(int(tool));
    w->SetModeButton(tool);
    Settle(w);
    const QPoint at = Shown(w, piSHK1);
    const QPoint to = at + QPoint(60, 40);
    const QPointF under = w->View().ScreenToWorld(QPointF(at));
    const int rear = w->View().RearPos();
    QTest::mousePress(view, Qt::MiddleButton, {}, at);
    Drag(view, at + QPoint(30, 20), Qt::MiddleButton);
    Drag(view, to, Qt::MiddleButton);
    EXPECT_TRUE(w->MouseTool().Panning());
    QTest::mouseRelease(view, Qt::MiddleButton, {}, to);
    Settle(w);
    // What lay under the press lies under the release.
    const QPointF now = w->View().ScreenToWorld(QPointF(to));
    EXPECT_NEAR(now.x(), under.x(), 1e-6);
    EXPECT_NEAR(now.y(), under.y(), 1e-6);
    EXPECT_FALSE(w->MouseTool().Panning());
    EXPECT_EQ(w->ModeButton(), tool);
    EXPECT_EQ(w->Shapes().Tool().Mode(), mmNone);
    EXPECT_EQ(w->View().Settings().SelectedPolyTag, -1);
    EXPECT_TRUE(w->View().Settings().SelectedElements.IsEmpty());
    EXPECT_EQ(w->View().RearPos(), rear);
    EXPECT_TRUE(SameDesign(DesignPoints(*w->Bike()), design));
    EXPECT_EQ(w->UndoLevelCount(), 0);
  }
}

// Escape during a point drag puts the bike back as the drag found it: no undo step, nothing to
// save, and a step undone before the drag can still be redone.
TEST_F(ProjectWindowEditingTest, EscapeDuringAPointDragLeavesNeitherAnUndoStepNorAChange) {
  TProjectWindow* w = OpenWithTool(bMove);
  ASSERT_NE(w, nullptr);
  TBikeViewHost* view = View(w);
  const auto design = DesignPoints(*w->Bike());
  const auto escapedDrag = [&](TPointIndex p) {
    const QPoint at = Shown(w, p);
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    for (int i = 1; i <= 4; ++i) Drag(view, at + QPoint(0, -5 * i));
    ASSERT_FALSE(SameDesign(DesignPoints(*w->Bike()), design));
    QTest::keyClick(view, Qt::Key_Escape);
    QTest::mouseRelease(view, Qt::LeftButton, {}, at + QPoint(0, -20));
    Settle(w);
  };
  escapedDrag(piSHK1);
  EXPECT_TRUE(SameDesign(DesignPoints(*w->Bike()), design));
  EXPECT_EQ(w->UndoLevelCount(), 0);
  EXPECT_FALSE(w->Modified());
  EXPECT_FALSE(w->Command(pcUndo)->isEnabled());
  EXPECT_FALSE(w->Bike()->Error());

  // A drag that ends is one step; undone, it waits to be redone through a called-off drag.
  const QPoint at = Shown(w, piSHK1);
  QTest::mousePress(view, Qt::LeftButton, {}, at);
  Drag(view, at + QPoint(0, -20));
  QTest::mouseRelease(view, Qt::LeftButton, {}, at + QPoint(0, -20));
  Settle(w);
  ASSERT_EQ(w->UndoLevelCount(), 1);
  const auto dragged = DesignPoints(*w->Bike());
  ASSERT_FALSE(SameDesign(dragged, design));
  w->Undo();
  Settle(w);
  const auto undone = DesignPoints(*w->Bike());
  ASSERT_TRUE(SameDesign(undone, design));
  escapedDrag(piL1L2);
  EXPECT_TRUE(SameDesign(DesignPoints(*w->Bike()), undone));
  EXPECT_TRUE(w->Command(pcRedo)->isEnabled());
  w->Redo();
  Settle(w);
  EXPECT_TRUE(SameDesign(DesignPoints(*w->Bike()), dragged));
  // Undo in the middle of a drag calls the drag off and undoes the step before it.
  const QPoint pivot = Shown(w, piL1L2);
  QTest::mousePress(view, Qt::LeftButton, {}, pivot);
  Drag(view, pivot + QPoint(0, -15));
  w->Undo();
  QTest::mouseRelease(view, Qt::LeftButton, {}, pivot + QPoint(0, -15));
  Settle(w);
  EXPECT_TRUE(SameDesign(DesignPoints(*w->Bike()), undone));
  EXPECT_EQ(w->UndoLevelCount(), 1);
}

// A note beside a grid row is about the edit before the next one: a point drag that ends is another
// edit and puts it away; one called off stores nothing and leaves it.
TEST_F(ProjectWindowEditingTest, AFinishedPointDragPutsAwayTheNoteBesideARow) {
  TProjectWindow* w = OpenWithTool(bMove);
  ASSERT_NE(w, nullptr);
  QAction* edit = w->Command(pcEdit);
  if (!edit->isChecked()) edit->trigger();
  Settle(w);
  TBikeViewHost* view = View(w);
  const struct {
    const char* What;
    bool Escaped;
    int NoteAfter;  // the row of the note after the drag
  } cases[] = {{"called off", true, fldBrand}, {"finished", false, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // A row no drag changes.
    w->EditGrid()->ShowNote(fldBrand, QStringLiteral("A note about the last edit."));
    ASSERT_EQ(w->EditGrid()->NoteID(), int(fldBrand));
    const int levels = w->UndoLevelCount();
    const QPoint at = Shown(w, piSHK1);
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    for (int i = 1; i <= 4; ++i) Drag(view, at + QPoint(0, -5 * i));
    if (c.Escaped) QTest::keyClick(view, Qt::Key_Escape);
    QTest::mouseRelease(view, Qt::LeftButton, {}, at + QPoint(0, -20));
    Settle(w);
    ASSERT_EQ(w->UndoLevelCount(), levels + (c.Escaped ? 0 : 1));
    EXPECT_EQ(w->EditGrid()->NoteID(), c.NoteAfter);
  }
}

// The shape tools take every press on the view, so the values panel is not drawn where it would
// hide what they edit; the other tools show it.
TEST_F(ProjectWindowEditingTest, TheValuesPanelIsNotDrawnWhileAShapeToolIsDown) {
  TProjectWindow* w = OpenWithTool(bPan);
  ASSERT_NE(w, nullptr);
  w->CurrValuesPanel.Expanded = true;
  for (const TToolbarButton1 tool : {bPan, bPolygons, bTravel, bElements, bMove, bImages, bRuler}) {
    SCOPED_TRACE(int(tool));
    w->SetModeButton(tool);
    w->DrawQuivertNow(false);
    const bool shape = tool == bPolygons || tool == bElements || tool == bImages;
    EXPECT_EQ(w->CurrValuesRect().isEmpty(), shape);
  }
}

// While the bike cannot be shown at a new travel (not calculated, calculating, exported) a move of
// the rear bar only notes the position: no tool change, no values of a half-made bike.
TEST_F(ProjectWindowEditingTest, TheRearBarOnlyNotesItsPositionWhileTheBikeIsBusy) {
  TProjectWindow* w = OpenWithTool(bMove);
  ASSERT_NE(w, nullptr);
  TATScrollbar* bar = w->RearBar();
  const QStringList values = w->CurrValues();
  const struct {
    const char* What;
    std::function<void(bool)> Set;
  } cases[] = {{"not calculated", [w](bool on) { w->Bike()->Calculated = !on; }},
               {"calculating", [w](bool on) { w->Bike()->Calculating = on; }},
               {"exporting", [w](bool on) { w->View().Settings().Exporting = on; }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    w->SetModeButton(bMove);
    c.Set(true);
    bar->SetPosition(bar->Max() / 2);
    EXPECT_GT(w->View().RearPos(), 0);
    EXPECT_EQ(w->ModeButton(), bMove);
    EXPECT_EQ(w->CurrValues(), values);
    c.Set(false);
    bar->SetPosition(bar->Max());
    Settle(w);
  }
  // Free again, the bar leaves point editing and the values follow.
  bar->SetPosition(bar->Max() / 2);
  EXPECT_EQ(w->ModeButton(), bPan);
  EXPECT_NE(w->CurrValues(), values);
}

}  // namespace
