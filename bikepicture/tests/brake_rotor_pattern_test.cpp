// The spoke patterns of the brake rotors: every pie of a rotor repeats its lines, rim lines in the
// band under the rotor's edge and centre lines from the hub out to that band, turned with the rear
// wheel and, in the levelled view anchored at the rear axle, with the front wheel's roll.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "bikepicture/bike_draw_context.h"
#include "bikepicture/bike_layers.h"
#include "bikepicture/bike_picture_handles.h"
#include "bikepicture/tests/draw_test_bikes.h"
#include "bikepicture/tests/recording_canvas.h"

namespace {

constexpr TColor kRotorGrey = 0xA0A0A0;
constexpr double kRimHeight = 15;  // both patterns
constexpr double kHub = 25;

// One line of a pattern: x is the fraction of a pie's angle, y the fraction of the band it lies in.
struct TPatternLine {
  double x1, y1, x2, y2;
  bool Rim;  // else a centre line
};

class BrakeRotorPatternTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseFixturePointNames(); }

  // The screen pixel of the pattern point at fraction T of pie i and radius R around Centre.
  QPoint PatternPoint(const TQvPoint& Centre, double Start, double Pie, int i, double T, double R) const {
    const double h = Start + (i + T) * Pie;
    return ScreenOf(view.VP, TQvPoint::Create(Centre.X + R * std::cos(h), Centre.Y + R * std::sin(h)));
  }
  // The radius of a pattern point of a rotor of diameter D.
  static double Radius(const TPatternLine& L, double Y, double D) {
    return L.Rim ? Y * kRimHeight + D / 2 - kRimHeight : (D / 2 - kRimHeight - kHub) * Y + kHub;
  }
  bool HasLine(QPoint A, QPoint B) const {
    for (const TRecordedOp& op : CN.Ops)
      if (op.Kind == TRecordedOp::kLine && op.Rgb() == kRotorGrey &&
          ((At(op.Pts[0], A, 1) && At(op.Pts[1], B, 1)) || (At(op.Pts[0], B, 1) && At(op.Pts[1], A, 1))))
        return true;
    return false;
  }
  int RotorLines() const {
    return int(FindOps(CN, [](const TRecordedOp& op) {
                 return op.Kind == TRecordedOp::kLine && op.Rgb() == kRotorGrey;
               }).size());
  }

  TBikeViewState view = TwoPixelsPerMillimetre(1000, 600);
  TRecordingCanvas CN;
  TBikeDrawResult result;
  TBikePictureHandles pictures;
};

TEST_F(BrakeRotorPatternTest, EveryPieRepeatsItsLinesTurnedWithItsWheel) {
  // Lines of the definitions: the first and the last centre line of both styles (the last reaches
  // into the next pie) and the first and last rim lines of the slotted style.
  const TPatternLine firstCentre{0, 0, 1, 1, false}, lastCentre{1.8, 0.75, 1, 0.15, false};
  const TPatternLine firstRim{0.3, 0.3, 0.35, 0.8, true}, lastRim{0.81, 0.2, 0.8, 0.3, true};
  struct TCase {
    const char* What;
    int Style;
    int Pies;
    int LinesPerPie;
    int RearPos;
    bool Levelled;  // else the bike stands in its own vertical
    TPointIndex Reference;
    bool FrontRolls;
  };
  const TCase cases[] = {
      {"six curved spokes at the design position", 1, 6, 7, 0, false, piRW, false},
      {"six spokes in travel, levelled at the rear axle", 1, 6, 7, 40, true, piRW, true},
      {"slotted rotor in travel, own vertical", 2, 8, 24 + 7, 40, false, piRW, false},
      {"slotted rotor in travel, levelled at the bottom bracket", 2, 8, 24 + 7, 40, true, piBB, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    auto bike = FourBarBike();
    bike->DiscBrakes = true;
    bike->RDiscBrakeDiam = 160;
    bike->FDiscBrakeDiam = 200;
    bike->DiscStyle = c.Style;
    const TPointsStackGuard shown = bike->UseResultScoped(c.RearPos, 0, false);
    view.SetOption(cbHorizontal, c.Levelled);
    view.RefPointIndex = c.Reference;
    CN.Ops.clear();
    TBikeDrawContext context(CN, *bike, view, view, view.VP, false, result, pictures);
    DrawBrakeRotors(context);

    const TQvPoint rw = bike->Points()->Get3(piRW), fw = bike->Points()->Get3(piFW);
    const double rearStart = bike->GetCurrentRWRotationDeg() * std::numbers::pi / 180;
    double frontStart = 0;
    if (c.FrontRolls) {
      const double design = bike->OPoints()->Get3(piRW).Distance(bike->OPoints()->Get3(piFW));
      frontStart = (design - rw.Distance(fw)) / bike->GetFWheelOuterRadius();
      // The cases are only worth their name when the wheels did turn.
      ASSERT_GT(std::abs(frontStart), 1e-3);
    }
    if (c.RearPos > 0) {
      ASSERT_GT(std::abs(rearStart), 1e-3);
    }
    // The rotor rings and the lines of every pie of both rotors, nothing more.
    EXPECT_EQ(CirclesAt(CN, ScreenOf(view.VP, rw)).size(), 1u);
    EXPECT_EQ(CirclesAt(CN, ScreenOf(view.VP, fw)).size(), 1u);
    EXPECT_EQ(RotorLines(), 2 * c.Pies * c.LinesPerPie);
    const double pie = 2 * std::numbers::pi / c.Pies;
    const struct {
      const char* Which;
      TQvPoint Centre;
      double D;
      double Start;
    } rotors[] = {{"rear", rw, bike->RDiscBrakeDiam, rearStart},
                  {"front", fw, bike->FDiscBrakeDiam, frontStart}};
    for (const auto& r : rotors) {
      SCOPED_TRACE(r.Which);
      for (int i = 0; i < c.Pies; ++i) {
        SCOPED_TRACE(i);
        std::vector<TPatternLine> lines{firstCentre, lastCentre};
        if (c.Style == 2) lines.insert(lines.end(), {firstRim, lastRim});
        for (const TPatternLine& l : lines)
          EXPECT_TRUE(HasLine(PatternPoint(r.Centre, r.Start, pie, i, l.x1, Radius(l, l.y1, r.D)),
                              PatternPoint(r.Centre, r.Start, pie, i, l.x2, Radius(l, l.y2, r.D))))
              << l.x1 << ";" << l.y1 << "_" << l.x2 << ";" << l.y2;
      }
    }
  }
}

}  // namespace
