// Display copies of the result curves, shifted to the sag on request, and the forces as text.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/bike_test_support.h"
#include "foundation/format.h"
#include "foundation/globals.h"
#include "foundation/pt_index.h"
#include "foundation/real_collection.h"

namespace {

using Access = TFrameCalculatorTestAccess;

std::unique_ptr<TRealCollection> Line(double x0, double x1, double slope, double offset) {
  auto c = std::make_unique<TRealCollection>(100);
  for (double x = x0; x <= x1; x += 1) c->Add(x, offset + slope * x);
  return c;
}

class DisplayResults : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = GlobalSettings().GraphsXOrigoAtSag;
    // Rear sag 20: the shock is compressed by half the travel, 50 mm of stroke; front sag 30.
    bike.Res[ShockCompression] = Line(0, 100, 0.5, 0);
    bike.CalcRTravel = 100;
    bike.MaxRTravel = 100;
    bike.MaxFTravel = 150;
    bike.SetRZeroPosRate(0.2);
    bike.SetFZeroPosRate(0.2);
    bike.Res[ChainGrowth] = Line(-5, 105, 0.1, 2);
    bike.Res[APF] = Line(0, 150, 1, 0);
    bike.Res[APDiff] = Line(0, 10, 1, 3);  // ends below the sag
    bike.Res[LevRatio] = std::make_unique<TRealCollection>(10);
    bike.ResForce.F[fmAngled] = Line(0, 100, -2, 500);
  }
  void TearDown() override { GlobalSettings().GraphsXOrigoAtSag = saved; }

  static void ExpectSameItems(const TRealCollection& A, const TRealCollection& B, double dx, double dy) {
    ASSERT_EQ(A.Count(), B.Count());
    for (int i = 0; i < A.Count(); ++i) {
      EXPECT_NEAR(A.Items()[i].x + dx, B.Items()[i].x, 1e-9) << i;
      EXPECT_NEAR(A.Items()[i].y + dy, B.Items()[i].y, 1e-9) << i;
    }
  }

  bool saved = false;
  // The bike needs the point names when it is made.
  const bool modelReady = (UseStandardBikeModel(), true);
  TFrameCalculator bike;
};

TEST_F(DisplayResults, PlainCopiesWithoutTheSagOrigin) {
  GlobalSettings().GraphsXOrigoAtSag = false;
  ASSERT_EQ(bike.GetRZeroPosition(), 20);
  bike.CreateDisplayResults();
  for (TCalcResult r : {ShockCompression, ChainGrowth, APF, APDiff})
    ExpectSameItems(*bike.Res[r], *bike.DispRes[r], 0, 0);
  ExpectSameItems(*bike.ResForce.F[fmAngled], *bike.ResForceDisp.F[fmAngled], 0, 0);
}

TEST_F(DisplayResults, ShiftedToTheSag) {
  GlobalSettings().GraphsXOrigoAtSag = true;
  bike.CreateDisplayResults();
  // A change since top-out passes through (0, 0); an absolute value keeps its values.
  ExpectSameItems(*bike.Res[ChainGrowth], *bike.DispRes[ChainGrowth], -20, -4);
  EXPECT_NEAR(bike.DispRes[ChainGrowth]->At(0), 0.0, 1e-9);
  ExpectSameItems(*bike.Res[ShockCompression], *bike.DispRes[ShockCompression], -20, 0);
  // The front axle path moves to the front sag.
  ExpectSameItems(*bike.Res[APF], *bike.DispRes[APF], -30, -30);
  // Force curves are absolute and use the rear sag.
  ExpectSameItems(*bike.ResForce.F[fmAngled], *bike.ResForceDisp.F[fmAngled], -20, 0);
  // A curve that ends below the sag is copied unshifted.
  ExpectSameItems(*bike.Res[APDiff], *bike.DispRes[APDiff], 0, 0);
}

TEST_F(DisplayResults, MissingAndEmptyCurvesGiveEmptyCopies) {
  GlobalSettings().GraphsXOrigoAtSag = true;
  bike.DispRes[NatFreq] = Line(0, 10, 1, 1);  // left over from an earlier calculation
  bike.CreateDisplayResults();
  for (TCalcResult r : {LevRatio, NatFreq, AntiRise}) {
    ASSERT_TRUE(bike.DispRes[r]) << r;
    EXPECT_EQ(bike.DispRes[r]->Count(), 0) << r;
  }
  ASSERT_TRUE(bike.ResForceDisp.Grad[fmCurrent]);
  EXPECT_EQ(bike.ResForceDisp.Grad[fmCurrent]->Count(), 0);
}

TEST_F(DisplayResults, ShiftedOnceUntilTheResultChanges) {
  GlobalSettings().GraphsXOrigoAtSag = true;
  bike.CreateDisplayResults();
  bike.CreateDisplayResults();
  ExpectSameItems(*bike.Res[ChainGrowth], *bike.DispRes[ChainGrowth], -20, -4);
  ExpectSameItems(*bike.Res[ShockCompression], *bike.DispRes[ShockCompression], -20, 0);

  // A new calculation renews the content; the copy follows.
  bike.Res[ChainGrowth]->Clear();
  for (int x = 0; x <= 100; ++x) bike.Res[ChainGrowth]->Add(x, 3.0 * x);
  bike.CreateDisplayResults();
  ExpectSameItems(*bike.Res[ChainGrowth], *bike.DispRes[ChainGrowth], -20, -60);
}

TEST_F(DisplayResults, HasForceResultsNeedsItems) {
  EXPECT_TRUE(bike.HasForceResults(fmAngled));
  EXPECT_FALSE(bike.HasForceResults(fmSquat));
  bike.ResForce.F[fmSquat] = std::make_unique<TRealCollection>(10);
  EXPECT_FALSE(bike.HasForceResults(fmSquat));
}

class ForcesText : public ::testing::Test {
 protected:
  // A current set made of the design points; forces are set on it by the test.
  TPointsCollection& Current(int mode) {
    Access::LinkMode(bike) = mode;
    current = bike.OPoints()->Clone();
    guard.emplace(bike.PushPointsScoped(current.get()));
    return *current;
  }

  // The bike needs the point names when it is made.
  const bool modelReady = (UseStandardBikeModel(), true);
  TFrameCalculator bike;
  std::unique_ptr<TPointsCollection> current;
  std::optional<TPointsStackGuard> guard;
};

TEST_F(ForcesText, WithoutForcesEveryElementHasItsNameAndAnEmptyLine) {
  Current(3);
  QString expected = QStringLiteral("PT;X;Y;FX;FY\r\n");
  for (int e = 1; e < 4; ++e) expected += bike.GetElementName(e, true) + QStringLiteral("\r\n\r\n");
  EXPECT_EQ(bike.GetCurrentForcesAsText(), expected);
}

TEST_F(ForcesText, ForcesOfTheElementsPointsAndTheShock) {
  TPointsCollection& pc = Current(0);
  pc.Add(piSWFR, 400.26, 50);
  pc.Add(piSHK1, 500, 300);
  pc.Add(piSHK2, 350, 100);
  pc.Get2(piSWFR)->SetForceDataXY(1234.5678, -10.25, 1, fmCurrent);
  pc.Get2(piSWFR)->SetForceDataXY(99, 99, 0, fmCurrent);  // exerted by the frame: not listed
  pc.Get2(piSWFR)->SetForceDataXY(77, 77, 1, fmSquat);    // another force mode
  pc.Get2(piRW)->SetForceDataXY(-5, 2.5, 1, fmCurrent);
  bike.ShockCurve.Add(0, 800);
  bike.ShockCurve.Add(100, 1800);
  bike.ShockAttach1 = 0;
  bike.ShockAttach2 = 1;

  const double f = bike.GetShockForce(bike.GetCurrentShockStroke(), true);
  // SHK1 - SHK2 is (150, 200): the direction (0.6, 0.8).
  QString shock =
      QStringLiteral("SHK2;350.0;100.0;") + Format(u"%.3f;%.3f", -f * 0.6, -f * 0.8) + QStringLiteral("\r\n");
  shock.replace(QLatin1Char('.'), QLatin1Char(','));
  const QString expected =
      QStringLiteral("PT;X;Y;FX;FY\r\n") + bike.GetElementName(1, true) +
      QStringLiteral("\r\nL1FR;400,3;50,0;1234,568;-10,250\r\nRW;0,0;0,0;-5,000;2,500\r\n") + shock +
      QStringLiteral("\r\n");
  EXPECT_EQ(bike.GetCurrentForcesAsText(), expected);
}

TEST_F(ForcesText, RearWheelOutsideTheFirstThreeAttachmentsGetsItsOwnLine) {
  // In this six-bar the rear axle is the fourth point of the chain stay.
  TPointsCollection& pc = Current(13);
  ASSERT_EQ(bike.GetRWAttach(), 2);
  pc.Get2(piRW)->SetForceDataXY(12, 34, 2, fmCurrent);
  const QString text = bike.GetCurrentForcesAsText();
  const QString chainstay = bike.GetElementName(2, true) + QStringLiteral("\r\n");
  const qsizetype at = text.indexOf(chainstay);
  ASSERT_GE(at, 0);
  EXPECT_EQ(text.indexOf(QStringLiteral("RW;0,0;0,0;12,000;34,000\r\n")), at + chainstay.size());
  EXPECT_EQ(text.count(QStringLiteral("RW;")), 1);
}

TEST_F(ForcesText, FreeStrutListsTheUpperEyeForTheLowerOne) {
  for (bool fixed : {false, true}) {
    SCOPED_TRACE(fixed);
    TPointsCollection& pc = Current(12);
    bike.MacPhersonShockFixedToFrame = fixed;
    pc.Add(piSHK1, 600, 400);
    pc.Add(piSHK2, 500, 200);
    pc.Add(piL1RT, 300, 100);
    pc.Get2(piSHK1)->SetForceDataXY(5, 6, 2, fmCurrent);
    pc.Get2(piSHK2)->SetForceDataXY(7, 8, 2, fmCurrent);
    bike.ShockAttach1 = 0;
    bike.ShockAttach2 = 2;
    const QString text = bike.GetCurrentForcesAsText();
    EXPECT_EQ(text.contains(QStringLiteral("SHK1;600,0;400,0;5,000;6,000")), !fixed);
    EXPECT_EQ(text.contains(QStringLiteral("SHK2;500,0;200,0;7,000;8,000")), fixed);
    EXPECT_EQ(text.count(QStringLiteral("SHK2;")), fixed ? 1 : 0);
    guard.reset();
  }
}

}  // namespace
