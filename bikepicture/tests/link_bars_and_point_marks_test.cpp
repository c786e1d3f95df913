// Elements without outlines are drawn as 20 mm bars between the points they carry, the main frame
// never; the strut designs mark the eye that slides in its guide with a cross turned along the
// strut instead of a circle.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>

#include "bikepicture/bike_draw_context.h"
#include "bikepicture/bike_layers.h"
#include "bikepicture/bike_picture_handles.h"
#include "bikepicture/tests/draw_test_bikes.h"
#include "bikepicture/tests/recording_canvas.h"

namespace {

// Draws link bars and point marks onto a recording canvas and compares the recorded lines and
// circles with tables of small hand-placed bikes. Each case builds a bike from a link mode and a
// few points, draws it through a new context and looks for the expected shapes at pixel positions
// worked out with the same view. The canvas, view, result and picture handles belong to the
// fixture, so the cases of one test share them and the recorded operations must be cleared before
// each drawing. The colour below picks out the arms of a cross among the recorded lines.
constexpr TColor kPivot = 0x604040;

class LinkBarsAndPointMarksTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseFixturePointNames(); }

  // A bike of one link mode that holds only the points a case puts.
  std::unique_ptr<TFrameCalculator> Bare(int Mode,
                                         const std::vector<std::tuple<TPointIndex, double, double>>& Pts) {
    auto b = std::make_unique<TFrameCalculator>();
    // The points are placed by hand and CalcAll is not run, so both state flags are set here
    // directly.
    b->Loaded = true;
    b->Calculated = true;
    // The mode is set before the attachments are zeroed, so the zeros stand whatever the mode
    // change does to them. A case's own settings come later still and override them.
    b->SetLinkMode(Mode, false);
    // Everything on the main frame unless a case hangs it elsewhere.
    for (int* a : {&b->ShockAttach1, &b->ShockAttach2, &b->BBAttach, &b->ChainGuideAttach,
                   &b->ShockLinkAttach1, &b->ShockLinkAttach2, &b->FloaterBrakeAttach2})
      *a = 0;
    // Every point goes both into OPoints() and into the set pushed below, so the two hold the same
    // coordinates. Pushing hands over ownership of the new set.
    auto current = std::make_unique<TPointsCollection>();
    for (const auto& [p, x, y] : Pts) {
      current->Add(p, x, y);
      b->OPoints()->Add(p, x, y);
    }
    b->_PushPoints(std::move(current));
    return b;
  }
  QPoint Screen(const TFrameCalculator& B, TPointIndex P) const {
    return ScreenOf(view.VP, B.Points()->Get3(P));
  }

  // With this view (50, 20) mm lands on pixel (200, 60). Some case points, such as the axle at
  // (-420, -20), fall outside the canvas, and their bars are expected all the same.
  TBikeViewState view = TwoPixelsPerMillimetre(1000, 600);
  TRecordingCanvas CN;
  TBikeDrawResult result;
  TBikePictureHandles pictures;
};

// A bar: the element and its two points, in any order.
struct TBar {
  // The number handed to GetElemColor, which ties a bar to its element by colour.
  int Element;
  TPointIndex A, B;
};

TEST_F(LinkBarsAndPointMarksTest, EachElementIsBarsBetweenThePointsItCarries) {
  using TBike = TFrameCalculator;
  // The swing arm of a single pivot design (link mode 0) turns about SWFR and carries the rear axle;
  // the frame carries the shock, the bottom bracket and the rest unless a case hangs them on it.
  const std::vector<std::tuple<TPointIndex, double, double>> single = {
      {piSWFR, 0, 0},  {piRW, -420, -20}, {piSHK1, 150, 250}, {piSHK2, -120, 120},
      {piBB, 40, -60}, {piCHGU, 60, 60},  {piFBMT, -300, 80}, {piSLP1, -200, 150}};
  struct TCase {
    const char* What;
    int Mode;
    std::vector<std::tuple<TPointIndex, double, double>> Points;
    std::function<void(TBike&)> Set;
    std::vector<TBar> Bars;
  };
  // Two points on an element give one bar; three give a closed triangle of three bars. A point
  // that coincides with another adds nothing, as the shock end placed on the axle shows.
  const TCase cases[] = {
      {"one pivot and the axle", 0, single, [](TBike&) {}, {{1, piSWFR, piRW}}},
      {"a shock end on the swing arm",
       0,
       single,
       [](TBike& b) { b.ShockAttach2 = 1; },
       {{1, piSWFR, piRW}, {1, piRW, piSHK2}, {1, piSHK2, piSWFR}}},
      {"the other shock end on the swing arm",
       0,
       single,
       [](TBike& b) { b.ShockAttach1 = 1; },
       {{1, piSWFR, piRW}, {1, piRW, piSHK1}, {1, piSHK1, piSWFR}}},
      {"a bottom bracket on the swing arm",
       0,
       single,
       [](TBike& b) { b.BBAttach = 1; },
       {{1, piSWFR, piRW}, {1, piRW, piBB}, {1, piBB, piSWFR}}},
      {"a chain guide on the swing arm",
       0,
       single,
       [](TBike& b) {
         // Both settings are needed: the next case attaches the point without choosing a type and
         // gets only the bar from pivot to axle.
         b.SetChainGuideType(ctSimple);
         b.ChainGuideAttach = 1;
       },
       {{1, piSWFR, piRW}, {1, piRW, piCHGU}, {1, piCHGU, piSWFR}}},
      {"a chain guide point without a chain guide",
       0,
       single,
       [](TBike& b) { b.ChainGuideAttach = 1; },
       {{1, piSWFR, piRW}}},
      {"a floating brake mounted on the swing arm",
       0,
       single,
       [](TBike& b) {
         b.FloaterBrake = true;
         b.FloaterBrakeAttach2 = 1;
       },
       {{1, piSWFR, piRW}, {1, piRW, piFBMT}, {1, piFBMT, piSWFR}}},
      {"a floating brake point without a floating brake",
       0,
       single,
       [](TBike& b) { b.FloaterBrakeAttach2 = 1; },
       {{1, piSWFR, piRW}}},
      {"a shock link point outside a shock link design",
       0,
       single,
       [](TBike& b) { b.ShockLinkAttach1 = 1; },
       {{1, piSWFR, piRW}}},
      {"a shock end where the axle is",
       0,
       {{piSWFR, 0, 0}, {piRW, -420, -20}, {piSHK1, 150, 250}, {piSHK2, -420, -20}},
       [](TBike& b) { b.ShockAttach2 = 1; },
       {{1, piSWFR, piRW}}},
      {"a shock link point in a shock link design (mode 5)",
       5,
       {{piL1FR, 0, 0}, {piL1RT, -150, 80}, {piSLP1, -60, 200}},
       [](TBike& b) { b.ShockLinkAttach1 = 1; },
       {{1, piL1FR, piL1RT}, {1, piL1RT, piSLP1}, {1, piSLP1, piL1FR}}},
      {"a strut (mode 12) takes no shock attachment",
       12,
       {{piL1FR, 0, 0}, {piL1RT, -200, 50}, {piSHK2, -150, 250}, {piRW, -420, -20}, {piSHK1, 100, 300}},
       [](TBike& b) {
         // In mode 0 either setting would add a shock end to element 1. Here element 1 keeps its
         // single bar, and SHK2 belongs to element 2 instead.
         b.ShockAttach1 = 1;
         b.ShockAttach2 = 1;
       },
       {{1, piL1FR, piL1RT}, {2, piL1RT, piSHK2}, {2, piSHK2, piRW}, {2, piRW, piL1RT}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    auto bike = Bare(c.Mode, c.Points);
    c.Set(*bike);
    CN.Ops.clear();
    TBikeDrawContext context(CN, *bike, view, view, view.VP, false, result, pictures);
    DrawLinkBars(context);
    // 20 mm at 2 pixels per millimetre.
    const auto bars = FindOps(CN, [](const TRecordedOp& op) { return op.Kind == TRecordedOp::kLine; });
    for (const TRecordedOp* op : bars) EXPECT_FLOAT_EQ(op->Width, 40);
    // The count is checked as well as each wanted bar, so a surplus bar, for instance one on the
    // main frame, fails the case.
    ASSERT_EQ(bars.size(), c.Bars.size());
    for (const TBar& want : c.Bars) {
      const QPoint a = Screen(*bike, want.A), b = Screen(*bike, want.B);
      // A bar may be recorded from either end, so both directions match.
      const auto found = FindOps(CN, [&](const TRecordedOp& op) {
        return op.Kind == TRecordedOp::kLine &&
               ((At(op.Pts[0], a) && At(op.Pts[1], b)) || (At(op.Pts[0], b) && At(op.Pts[1], a)));
      });
      ASSERT_EQ(found.size(), 1u) << TPointsCollection::PointIndexToShortName(want.A).toStdString() << "-"
                                  << TPointsCollection::PointIndexToShortName(want.B).toStdString();
      EXPECT_EQ(found[0]->Rgb(), bike->GetElemColor(want.Element));
    }
  }
}

TEST_F(LinkBarsAndPointMarksTest, AStrutsSlidingEyeIsACrossTurnedAlongTheStrut) {
  const std::vector<std::tuple<TPointIndex, double, double>> points = {
      {piSHK1, 0, 0}, {piSHK2, 0, 200}, {piMPFR, 300, 0}, {piMPS2, 400, 150}};
  struct TCase {
    const char* What;
    int Mode;
    bool Fixed;
    TPointIndex Cross, Towards;  // -1: no cross
  };
  // Fixing the shock to the frame puts the cross on SHK1 or MPFR, and freeing it moves the cross
  // to SHK2 or MPS2. Modes 14 and 15 use the MP pair, so both shock points keep their circles
  // there. The four-bar has the flag set too, which shows that the flag alone makes no cross.
  const TCase cases[] = {
      {"strut, shock fixed to the frame", 12, true, piSHK1, piSHK2},
      {"strut, shock free", 12, false, piSHK2, piSHK1},
      {"strut with shock, fixed", 14, true, piMPFR, piMPS2},
      {"strut with shock, free", 14, false, piMPS2, piMPFR},
      {"strut with shock link, fixed", 15, true, piMPFR, piMPS2},
      {"strut with shock link, free", 15, false, piMPS2, piMPFR},
      {"a four-bar marks every point with a circle", 3, true, -1, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    auto bike = Bare(c.Mode, points);
    bike->MacPhersonShockFixedToFrame = c.Fixed;
    CN.Ops.clear();
    TBikeDrawContext context(CN, *bike, view, view, view.VP, false, result, pictures);
    DrawPointMarks(context);
    for (const auto& [p, x, y] : points) {
      SCOPED_TRACE(TPointsCollection::PointIndexToShortName(p).toStdString());
      const QPoint at = Screen(*bike, p);
      // The marks' half-size is the point's radius: 10 mm, 5 mm for MPS2.
      const double arm = 2 * (p == piMPS2 ? 5 : 10);
      if (p != c.Cross) {
        EXPECT_FALSE(CirclesAt(CN, at).empty());
        EXPECT_EQ(ArmsFrom(CN, at, kPivot, arm), 0);
        continue;
      }
      EXPECT_TRUE(CirclesAt(CN, at).empty());
      const auto arms = FindOps(CN, [&](const TRecordedOp& op) {
        return op.Kind == TRecordedOp::kLine && At(op.Pts[0], at) && op.Rgb() == kPivot;
      });
      // Zero would pass the multiple-of-four check below, and arms[0] is read later, so an empty
      // list has to stop here.
      ASSERT_FALSE(arms.empty());
      // A cross has four arms; a multiple of four also accepts one that is drawn in several
      // passes.
      ASSERT_EQ(arms.size() % 4, 0u);
      // The first arm points at the strut's other eye; all are solid.
      const QPoint towards = Screen(*bike, c.Towards);
      // For mode 14 fixed, the eyes are at pixels (700, 100) and (900, -200), so dx is 200, dy is
      // -300 and d about 360.6. The first arm then ends near (711.1, 83.4), and the tolerance of
      // one pixel leaves room for rounding.
      const double dx = towards.x() - at.x(), dy = towards.y() - at.y(), d = std::hypot(dx, dy);
      EXPECT_NEAR(arms[0]->Pts[1].x, at.x() + dx / d * arm, 1);
      EXPECT_NEAR(arms[0]->Pts[1].y, at.y() + dy / d * arm, 1);
      for (const TRecordedOp* op : arms) EXPECT_EQ(op->Style, psSolid);
      EXPECT_EQ(ArmsFrom(CN, at, kPivot, arm), int(arms.size()));
    }
  }
}

}  // namespace
