/*
 * Checks how a project reads, changes and reports its shock length and stroke. Most tests turn a
 * fixture bike into a project; expected values come from a separate solver run, from curves
 * written by hand or from plain distances between points. Changing the length moves the design
 * points, with the outlines following, and the tests watch that the point stack is empty again
 * afterwards. Functions that need a current point set get a pushed copy, so the design set stays
 * available for comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/bike_test_support.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "foundation/elem_poly.h"
#include "foundation/pt_index.h"

namespace {

// Project builds the calculator under test, while LengthAt solves the same fixture bike without
// it, so that expected lengths don't depend on ChangeShockLength.
class FrameCalculatorShockTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseFixturePointNames(); }

  // A project holding a fixture bike's design points and link system.
  static std::unique_ptr<TFrameCalculator> Project(const TFixtureBike& bike) {
    auto fc = std::make_unique<TFrameCalculator>();
    TFixtureBikeHost host(bike);
    fc->OPoints()->Assign(host.GeoDesignPoints());
    // LinkMode can't be assigned from here through the public interface, so the test access helper
    // sets it. Mode, attachments and points have to come from the same fixture, since together
    // they describe one linkage.
    TFrameCalculatorTestAccess::LinkMode(*fc) = bike.LinkMode;
    fc->ShockAttach1 = bike.Attach.ShockAttach1;
    fc->ShockAttach2 = bike.Attach.ShockAttach2;
    fc->BBAttach = bike.Attach.BBAttach;
    fc->ShockLinkAttach1 = bike.Attach.ShockLinkAttach1;
    fc->ShockLinkAttach2 = bike.Attach.ShockLinkAttach2;
    fc->MacPhersonShockFixedToFrame = bike.Attach.MacPhersonShockFixedToFrame;
    return fc;
  }

  // Shock length of a fixture bike at a travel, solved on its own.
  static double LengthAt(const TFixtureBike& bike, int travel) {
    TFixtureBikeHost host(bike);
    TGeoCalculatorOmbrel solver(&host, 0);
    // Has to run before the first CalcPosition of a solver.
    solver.BeforeCalcAll();
    double real = 0.0;
    // Solves every millimetre from 0 up, and each step has to succeed. Only the last position
    // remains in the host's current points, from which the length is then measured.
    for (int t = 0; t <= travel; ++t) EXPECT_TRUE(solver.CalcPosition(t, real));
    const TPointsCollection* p = host.GeoCurrentPoints();
    return p->Get3(piSHK1).Distance(p->Get3(piSHK2));
  }
};

struct SizeCase {
  const char* Text;
  double Length;
  double Stroke;
};

TEST_F(FrameCalculatorShockTest, ShockSizeTexts) {
  // Small numbers are read as inches: 7.875 * 25.4 = 200.025 and 2.25 * 25.4 = 57.15. Where a text
  // gives both units the first pair counts, and an empty text gives two zeros.
  const SizeCase cases[] = {
      {"216 x 63", 216, 63},          {"200x57", 200, 57}, {"7.875 x 2.25", 200.025, 57.15},
      {"8.5x2.5", 215.9, 63.5},       {"", 0, 0},          {"216 x 63 (8.5\" x 2.5\")", 216, 63},
      {"165 x 40 (metric)", 165, 40},
  };
  for (const SizeCase& c : cases) {
    // Starting at -1 shows that the empty text really writes its zeros and doesn't just leave the
    // arguments alone.
    double a = -1, b = -1;
    TFrameCalculator::GetShockLengthAndStroke(QString::fromUtf8(c.Text), a, b);
    EXPECT_NEAR(a, c.Length, 1e-9) << c.Text;
    EXPECT_NEAR(b, c.Stroke, 1e-9) << c.Text;
  }
}

TEST_F(FrameCalculatorShockTest, ChangeShockLengthMovesTheDesignToTheWantedLength) {
  for (int mode : {0, 3, 8}) {
    const TFixtureBike& bike = FixtureBikes()[static_cast<size_t>(mode)];
    SCOPED_TRACE(bike.Name.toStdString());
    auto fc = Project(bike);
    fc->FixShockLen = true;
    // The wanted length is the one the shock has at 40 mm of travel, so the new design must have
    // its rear axle 40 mm higher than the old one.
    const double want = LengthAt(bike, 40);
    const double rw0 = fc->OPoints()->Get3(piRW).Y;
    const double got = fc->ChangeShockLength(want, false, 0);
    EXPECT_NEAR(got, want, 0.001);
    EXPECT_NEAR(fc->GetShockLength(), want, 0.001);
    EXPECT_NEAR(fc->OPoints()->Get3(piRW).Y - rw0, 40, 0.05);
    // The length lock neither stops an explicit change nor gets lost through it, and each point
    // set pushed during the search has been popped again.
    EXPECT_TRUE(fc->FixShockLen);
    EXPECT_EQ(fc->PointsStackDepth(), 0);
  }
}

TEST_F(FrameCalculatorShockTest, ChangeShockLengthCarriesTheOutlinesAlong) {
  const TFixtureBike& bike = FixtureBikes()[0];
  auto fc = Project(bike);
  // A rear outline hanging on the axle and a frame outline.
  auto wheel = std::make_unique<TElemPoly>(100, 0);
  // The old axle position must be taken before the change, as it serves both to build the outline
  // and to measure the movement.
  const TQvPoint rw0 = fc->OPoints()->Get3(piRW);
  for (const auto& [dx, dy] : {std::pair{-10.0, 0.0}, {10.0, 0.0}, {0.0, 10.0}})
    wheel->Add(rw0.X + dx, rw0.Y + dy);
  fc->AddElemPoly(std::move(wheel));
  auto frame = std::make_unique<TElemPoly>(0, 1);
  frame->Add(300, 0);
  frame->Add(600, 400);
  fc->AddElemPoly(std::move(frame));

  fc->ChangeShockLength(LengthAt(bike, 40), false, 0);
  const TQvPoint rw = fc->OPoints()->Get3(piRW);
  // Without a real movement the vertex checks below would also pass for an outline that had stayed
  // where it was.
  ASSERT_GT(rw.Distance(rw0), 30);
  ASSERT_EQ(fc->ElemPolys->Count(), 2);
  const TElemPoly& moved = *fc->ElemPolys->At(0);
  ASSERT_EQ(moved.GetType(), 100);
  // The same offsets are looked up around the new axle position, so the outline has to be shifted
  // with the axle and not turned. IndexOf gives a negative number if no vertex is near.
  for (const auto& [dx, dy] : {std::pair{-10.0, 0.0}, {10.0, 0.0}, {0.0, 10.0}})
    EXPECT_GE(moved.IndexOf(rw.X + dx, rw.Y + dy, 1e-3), 0) << dx << " " << dy;
  const TElemPoly& fixed = *fc->ElemPolys->At(1);
  EXPECT_GE(fixed.IndexOf(600, 400, 1e-9), 0);
}

TEST_F(FrameCalculatorShockTest, TotalLeverageProgressivityFromSagToFullTravel) {
  auto fc = Project(FixtureBikes()[0]);
  EXPECT_TRUE(std::isnan(fc->GetTotalLeverageProgressivity(false)));  // nothing calculated
  // Leverage falling from 3.0 to 2.4 over the travel (2.8 to 2.0 along the axle path).
  fc->Res[LevRatio] = std::make_unique<TRealCollection>(10);
  fc->Res[LevRatioAP] = std::make_unique<TRealCollection>(10);
  fc->Res[ShockCompression] = std::make_unique<TRealCollection>(10);
  for (int x = 0; x <= 100; ++x) {
    // At the sag of 25 mm the leverage is 3.0 - 0.15 = 2.85 and at 100 mm it is 2.4, so the
    // progressivity is 1 - 2.4 / 2.85 = 0.158. Along the axle path it is 1 - 2.0 / 2.6 = 0.231.
    fc->Res[LevRatio]->Add(x, 3.0 - 0.006 * x);
    fc->Res[LevRatioAP]->Add(x, 2.8 - 0.008 * x);
    fc->Res[ShockCompression]->Add(x, x / 2.7);
  }
  fc->CalcRTravel = 100;
  fc->MaxRTravel = 100;
  TFrameCalculatorTestAccess::RZeroPosition(*fc) = 25;
  fc->RZeroPosRate = 0;
  // The expected values hold only for a sag of exactly 25 mm, so the test stops here if another
  // position is reported.
  ASSERT_EQ(fc->GetRZeroPosition(), 25);
  EXPECT_NEAR(fc->GetTotalLeverageProgressivity(false), 1 - 2.4 / 2.85, 1e-9);
  EXPECT_NEAR(fc->GetTotalLeverageProgressivity(true), 1 - 2.0 / 2.6, 1e-9);

  // Sag at the end of the calculated travel, or no leverage there: no answer.
  fc->CalcRTravel = 25;
  EXPECT_TRUE(std::isnan(fc->GetTotalLeverageProgressivity(false)));
  // The full travel is restored so that the zero leverage alone, which would be the divisor,
  // causes the second NaN.
  fc->CalcRTravel = 100;
  fc->Res[LevRatio]->FreeAll();
  for (int x = 0; x <= 100; ++x) fc->Res[LevRatio]->Add(x, 0.0);
  EXPECT_TRUE(std::isnan(fc->GetTotalLeverageProgressivity(false)));
}

TEST_F(FrameCalculatorShockTest, EqualLengthChangesNothing) {
  auto fc = Project(FixtureBikes()[3]);
  const double l0 = fc->GetShockLength();
  const TQvPoint rw0 = fc->OPoints()->Get3(piRW);
  // A difference of 0.0005 mm is within the tolerance. The old length comes back exactly and the
  // points keep their coordinates bit for bit.
  EXPECT_EQ(fc->ChangeShockLength(l0 + 0.0005, false, 0), l0);
  EXPECT_EQ(fc->OPoints()->Get3(piRW).X, rw0.X);
  EXPECT_EQ(fc->OPoints()->Get3(piRW).Y, rw0.Y);
}

// A wanted length is kept within 10..1000 mm. Two single-pivot bikes whose shocks solve at 10 mm
// (the eyes meet 30 degrees into the travel) and at 1000 mm (up to 1080 mm when extended): asked for
// 5 or 2000 mm they stop at the limit, though they could go on.
TEST_F(FrameCalculatorShockTest, ChangeShockLengthKeepsTheLengthWithinTenToAThousand) {
  TGeoCalcAttach onTheSwingarm;
  onTheSwingarm.ShockAttach1 = 0;
  onTheSwingarm.ShockAttach2 = 1;
  const auto singlePivot = [&](const char* name, TFixturePoint shk1, TFixturePoint shk2) {
    return TFixtureBike{QString::fromLatin1(name),
                        0,
                        200,
                        {{"RW", -435, 20}, {"BB", 0, 0}, {"FW", 780, 20}, {"SWFR", 0, 100}, shk1, shk2},
                        onTheSwingarm};
  };
  // Both eyes are 100 mm from the pivot at (0, 100) and 30 degrees apart, so the shock starts at 2
  // * 100 * sin(15) = 51.8 mm. It is 10 mm long when 5.7 degrees are left.
  const TFixtureBike eyesMeet = singlePivot("eyes meet", {"SHK1", -86.6025404, 150}, {"SHK2", -100, 100});
  // The fixed eye is 680 mm from the pivot and the moving one 400 mm, which gives the greatest
  // length of 1080 mm. The design starts at 1069 mm and has to compress to reach 1000.
  const TFixtureBike longShock = singlePivot("long shock", {"SHK1", 650, 300}, {"SHK2", -400, 100});
  struct TCase {
    const TFixtureBike* bike;
    double asked, reached;
  };
  const TCase cases[] = {{&eyesMeet, 10, 10},
                         {&eyesMeet, 5, 10},
                         {&eyesMeet, -40, 10},
                         {&longShock, 1000, 1000},
                         {&longShock, 2000, 1000}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.bike->Name.toStdString() + " asked " + std::to_string(c.asked));
    auto fc = Project(*c.bike);
    EXPECT_NEAR(fc->ChangeShockLength(c.asked, false, 0), c.reached, 0.001);
    EXPECT_NEAR(fc->GetShockLength(), c.reached, 0.001);
  }
}

TEST_F(FrameCalculatorShockTest, UnreachableLengthKeepsTheDesignUnlessTheClosestIsWanted) {
  // Asked for 5 mm, the search works towards 10 mm and the locking four-bar stops long before.
  auto fc = Project(LockingFourBar());
  const double l0 = fc->GetShockLength();
  const TQvPoint rw0 = fc->OPoints()->Get3(piRW);
  const double reached = fc->ChangeShockLength(5, false, 0);
  // The search did get somewhere, yet ended above the limit of 10 mm. The return value is that
  // closest length even though the design goes back to where it was.
  EXPECT_LT(reached, l0 - 1);
  EXPECT_GT(reached, 10);
  EXPECT_EQ(fc->GetShockLength(), l0);
  EXPECT_EQ(fc->OPoints()->Get3(piRW).Y, rw0.Y);
  EXPECT_EQ(fc->PointsStackDepth(), 0);

  const double closest = fc->ChangeShockLength(5, true, 0);
  // The first call left the design untouched, so the second starts from the same place and has to
  // end at the same length.
  EXPECT_NEAR(closest, reached, 1e-6);
  EXPECT_NEAR(fc->GetShockLength(), reached, 1e-6);
  EXPECT_GT(fc->OPoints()->Get3(piRW).Y - rw0.Y, 40);
  // The saved design is a whole solved position: the seatstay kept its length.
  const TQvPoint a = fc->OPoints()->Get3(piL1HO), b = fc->OPoints()->Get3(piL1L2);
  TFixtureBikeHost host(LockingFourBar());
  const TPointsCollection* d = host.GeoDesignPoints();
  EXPECT_NEAR(a.Distance(b), d->Get3(piL1HO).Distance(d->Get3(piL1L2)), 1e-6);
}

TEST_F(FrameCalculatorShockTest, CurrentStrokeSignFollowsTheShockType) {
  auto fc = Project(FixtureBikes()[0]);
  EXPECT_EQ(fc->GetCurrentShockLength(nullptr), 200.0);  // no current set
  // Pushes a copy as the current set, so moving an eye below leaves the design length as the
  // reference for the stroke.
  fc->UseOPointsCopy(false);
  // Longer than in the design position.
  const TQvPoint shk2 = fc->Points()->Get3(piSHK2);
  const TQvPoint shk1 = fc->Points()->Get3(piSHK1);
  // Moves the second eye outwards on the line through both eyes, which makes the shock 1.05 times
  // as long. That is a negative stroke for a normal shock and a positive one for a pull shock.
  fc->Points()->Modify(piSHK2, shk2.X + (shk2.X - shk1.X) * 0.05, shk2.Y + (shk2.Y - shk1.Y) * 0.05);
  EXPECT_LT(fc->GetCurrentShockStroke(), 0);
  fc->Shock.PullShock = true;
  EXPECT_GT(fc->GetCurrentShockStroke(), 0);
  fc->PopPoints();
}

TEST_F(FrameCalculatorShockTest, ShockStrokeFallsBackAndIsStored) {
  auto fc = Project(FixtureBikes()[0]);
  EXPECT_EQ(fc->GetShockStroke(), 50.0);
  fc->Res[ShockCompression] = std::make_unique<TRealCollection>(10);
  // With 0.4 mm of compression per millimetre of travel, the end of the calculated travel at 100
  // mm gives a stroke of 40 mm.
  for (int x = 0; x <= 100; ++x) fc->Res[ShockCompression]->Add(x, x * 0.4);
  fc->CalcRTravel = 100;
  EXPECT_NEAR(fc->GetShockStroke(), 40.0, 1e-9);
  fc->FixShockStroke = true;
  // A fixed stroke of zero counts as not set: the calculated 40 mm is returned and also written to
  // MaxStroke.
  fc->Shock.MaxStroke = 0;
  EXPECT_NEAR(fc->GetShockStroke(), 40.0, 1e-9);
  EXPECT_NEAR(fc->Shock.MaxStroke, 40.0, 1e-9);
}

TEST_F(FrameCalculatorShockTest, StrutTravelPerMode) {
  auto fc = Project(FixtureBikes()[14]);
  fc->UseOPointsCopy(false);
  const TQvPoint s2 = fc->Points()->Get3(piMPS2);
  fc->Points()->Modify(piMPS2, s2.X, s2.Y - 10);  // the strut points straight down-back, so it grows
  // The strut travel is the current distance between the two strut points minus the design
  // distance, positive when the strut has grown.
  const double grown = fc->Points()->Get3(piMPS2).Distance(fc->Points()->Get3(piMPFR)) -
                       fc->OPoints()->Get3(piMPS2).Distance(fc->OPoints()->Get3(piMPFR));
  EXPECT_NEAR(fc->GetCurrentMacPhersonStrutTravel(), grown, 1e-9);
  TFrameCalculatorTestAccess::LinkMode(*fc) = 15;
  // Only the pushed copy loses the point. With one strut point gone the travel is 0 instead of an
  // error.
  fc->Points()->Delete(piMPFR);
  EXPECT_EQ(fc->GetCurrentMacPhersonStrutTravel(), 0.0);
  TFrameCalculatorTestAccess::LinkMode(*fc) = 3;
  EXPECT_EQ(fc->GetCurrentMacPhersonStrutTravel(), 0.0);
  fc->PopPoints();
}

}  // namespace
