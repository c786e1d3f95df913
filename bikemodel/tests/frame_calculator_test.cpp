/*
 * Covers the state of a newly made project and the small operations that work on it without a
 * calculation. Defaults are read through a table of getters, and the basic points from the stored
 * design set, because some queries would create missing points themselves. Other tests change one
 * input and check limits, ownership of outlines and point sets, or the choice of solver. A few
 * touch state shared by the whole program, namely the global settings, the library text reader and
 * the saddle outline, and have to put it back for later tests.
 */
#include "bikemodel/frame_calculator.h"

#include <gtest/gtest.h>

#include <QScopeGuard>
#include <cmath>
#include <functional>

#include "bikemodel/frame_calc_globals.h"
#include "bikemodel/lib_text.h"
#include "bikemodel/tests/bike_test_support.h"
#include "foundation/exceptions.h"
#include "foundation/globals.h"
#include "geometry/display_units.h"
#include "geometry/vector_geometry.h"

namespace {

// The registry is set up before each test because the constructor already creates points by their
// registered indices.
class FrameCalculatorTest : public ::testing::Test {
 protected:
  void SetUp() override { UseStandardPointRegistry(); }
};

// One default to check. Get turns whatever type the field has into a double, so numbers, flags and
// enum values fit one table; Field only names the entry in a failure message.
struct TNumberDefault {
  const char* Field;
  std::function<double(const TFrameCalculator&)> Get;
  double Expected;
};

TEST_F(FrameCalculatorTest, NewProjectHasTheDefaults) {
  // Being const, the project can be read here but not changed, so no getter can disturb the
  // entries after it.
  const TFrameCalculator fc;
  using FC = const TFrameCalculator&;
  // Flags appear as 0 or 1 and enum values as their numbers. The spring rate is compared with
  // DefaultSpringRate() and not with a literal, so it follows that function.
  const TNumberDefault cases[] = {
      {"LinkMode", [](FC f) { return f.LinkMode(); }, 0},
      {"SagCalcVersion", [](FC f) { return f.SagCalcVersion; }, 1},
      {"ForceDeg", [](FC f) { return f.ForceDeg; }, 90},
      {"CalcCounter", [](FC f) { return f.CalcCounter; }, 0},
      {"MaxRTravel", [](FC f) { return f.MaxRTravel; }, 100},
      {"MaxFTravel", [](FC f) { return f.MaxFTravel; }, 80},
      {"RWSize1", [](FC f) { return f.RWSize1; }, 27},
      {"FWSize1", [](FC f) { return f.FWSize1; }, 27},
      {"RWSize2", [](FC f) { return f.RWSize2; }, 2.2},
      {"FWSize2", [](FC f) { return f.FWSize2; }, 2.2},
      {"GearBoxRatio", [](FC f) { return f.GearBoxRatio; }, 1},
      {"ChainEyeLength", [](FC f) { return f.ChainEyeLength; }, 12.7},
      {"ChainEyes", [](FC f) { return f.ChainEyes; }, 110},
      {"FCogs", [](FC f) { return f.FCogs; }, 44},
      {"RCogs", [](FC f) { return f.RCogs; }, 15},
      {"HeadAngleOffset", [](FC f) { return f.HeadAngleOffset; }, 0},
      {"HeadTubeLength", [](FC f) { return f.HeadTubeLength; }, 120},
      {"HSStackHeightUp", [](FC f) { return f.HSStackHeightUp; }, 2},
      {"HSStackHeightDown", [](FC f) { return f.HSStackHeightDown; }, 2},
      {"HeadTubetype", [](FC f) { return f.HeadTubetype(); }, htTaper_5060},
      {"ForkAxleToCrown", [](FC f) { return f.ForkAxleToCrown; }, 480},
      {"ForkAngleOffset", [](FC f) { return f.ForkAngleOffset; }, 0},
      {"ForkDoubleCrown", [](FC f) { return f.ForkDoubleCrown; }, 0},
      {"ForkUsD", [](FC f) { return f.ForkUsD; }, 0},
      {"ForkOffsetAtAxle", [](FC f) { return f.ForkOffsetAtAxle; }, 55},
      {"ForkOffsetAtCrown", [](FC f) { return f.ForkOffsetAtCrown; }, 20},
      {"StemHeight", [](FC f) { return f.Steering.StemHeight; }, 40},
      {"StemSpacerHeight", [](FC f) { return f.Steering.StemSpacerHeight; }, 0},
      {"StemLength", [](FC f) { return f.Steering.StemLength; }, 70},
      {"StemAngleDeg", [](FC f) { return f.Steering.StemAngleDeg; }, 0},
      {"BarRise", [](FC f) { return f.Steering.BarRise; }, 15},
      {"BarBacksweep", [](FC f) { return f.Steering.BarBacksweep; }, 35},
      {"ChainGuideCogs", [](FC f) { return f.ChainGuideCogs; }, 11},
      {"ChainGuideCogs2", [](FC f) { return f.ChainGuideCogs2; }, 11},
      {"LowerChainGuideCogs", [](FC f) { return f.LowerChainGuideCogs; }, 11},
      {"ShockAttach1", [](FC f) { return f.ShockAttach1; }, 0},
      {"ShockAttach2", [](FC f) { return f.ShockAttach2; }, 1},
      {"ShockLinkAttach1", [](FC f) { return f.ShockLinkAttach1; }, 1},
      {"ShockLinkAttach2", [](FC f) { return f.ShockLinkAttach2; }, 0},
      {"SpringData.Rate", [](FC f) { return f.Shock.SpringData.Rate; }, DefaultSpringRate()},
      {"SpringData.Exponent", [](FC f) { return f.Shock.SpringData.Exponent; }, 1},
      {"SpringData.Diameter", [](FC f) { return f.Shock.SpringData.Diameter; }, 45},
      {"AirPos.SimpleVolume", [](FC f) { return f.Shock.AirPos.SimpleVolume; }, 0},
      {"AirPos.DOuter", [](FC f) { return f.Shock.AirPos.DOuter; }, 45},
      {"AirPos.DInner", [](FC f) { return f.Shock.AirPos.DInner; }, 0},
      {"AirPos.P0", [](FC f) { return f.Shock.AirPos.P0; }, 10},
      {"AirPos.L0", [](FC f) { return f.Shock.AirPos.L0; }, 100},
      {"AirPos.VolStart", [](FC f) { return f.Shock.AirPos.VolStart; }, 100},
      {"AirPos.VolEnd", [](FC f) { return f.Shock.AirPos.VolEnd; }, 50},
      {"AirPos.Area", [](FC f) { return f.Shock.AirPos.Area; }, 15},
      {"AirNeg.SimpleVolume", [](FC f) { return f.Shock.AirNeg.SimpleVolume; }, 0},
      {"AirNeg.DOuter", [](FC f) { return f.Shock.AirNeg.DOuter; }, 45},
      {"AirNeg.DInner", [](FC f) { return f.Shock.AirNeg.DInner; }, 28},
      {"AirNeg.P0", [](FC f) { return f.Shock.AirNeg.P0; }, 16},
      {"AirNeg.L0", [](FC f) { return f.Shock.AirNeg.L0; }, 15},
      {"AirNeg.VolStart", [](FC f) { return f.Shock.AirNeg.VolStart; }, 25},
      {"AirNeg.VolEnd", [](FC f) { return f.Shock.AirNeg.VolEnd; }, 50},
      {"AirNeg.Area", [](FC f) { return f.Shock.AirNeg.Area; }, 10},
      {"PiggyBack.Enabled", [](FC f) { return f.Shock.PiggyBack.Enabled; }, 0},
      {"PiggyBack.Height", [](FC f) { return f.Shock.PiggyBack.Height; }, 25},
      {"PiggyBack.Length", [](FC f) { return f.Shock.PiggyBack.Length; }, 40},
      {"PiggyBack.XOffset", [](FC f) { return f.Shock.PiggyBack.XOffset; }, 30},
      {"PiggyBack.Mirror", [](FC f) { return f.Shock.PiggyBack.Mirror; }, 0},
      {"Yoke.Length", [](FC f) { return f.Shock.Yoke.Length; }, 0},
      {"Yoke.EndAttach", [](FC f) { return f.Shock.Yoke.EndAttach; }, 0},
      {"Rider.Mass", [](FC f) { return f.Rider.Mass; }, 80},
      {"Rider.StrengthPct", [](FC f) { return f.Rider.StrengthPct; }, 1},
      {"Rider.Inseam", [](FC f) { return f.Rider.Inseam; }, 850},
      {"Rider.BrakingStrength", [](FC f) { return f.Rider.BrakingStrength; }, 0.15},
      {"SprungMass", [](FC f) { return f.SprungMass; }, 10},
      {"DiscBrakes", [](FC f) { return f.DiscBrakes; }, 1},
      {"FDiscBrakeDiam", [](FC f) { return f.FDiscBrakeDiam; }, 160},
      {"RDiscBrakeDiam", [](FC f) { return f.RDiscBrakeDiam; }, 160},
      {"FloaterBrake", [](FC f) { return f.FloaterBrake; }, 0},
      {"FloaterBrakeAttach1", [](FC f) { return f.FloaterBrakeAttach1; }, 1},
      {"FloaterBrakeAttach2", [](FC f) { return f.FloaterBrakeAttach2; }, 0},
      {"DiscStyle", [](FC f) { return f.DiscStyle; }, 1},
      {"RDType", [](FC f) { return f.RDType; }, rdRD},
      {"RDCageLen", [](FC f) { return f.RDCageLen; }, 90},
      {"RDCogsUp", [](FC f) { return f.RDCogsUp; }, 11},
      {"RDCogsDown", [](FC f) { return f.RDCogsDown; }, 11},
      {"RDChainSlope", [](FC f) { return f.RDChainSlope; }, 15},
      {"RDCogsXOffs", [](FC f) { return f.RDCogsXOffs; }, 25},
      {"CrankLength", [](FC f) { return f.CrankLength; }, 175},
      {"SUSPENSION_CALCTYPE", [](FC f) { return f.SUSPENSION_CALCTYPE; }, 0},
      // Not named by the defaults: zero, False.
      {"Year", [](FC f) { return f.Year; }, 0},
      {"Error", [](FC f) { return f.Error(); }, 0},
      {"Calculated", [](FC f) { return f.Calculated; }, 0},
      {"CalcRTravel", [](FC f) { return f.CalcRTravel; }, 0},
      {"RZeroPosRate", [](FC f) { return f.RZeroPosRate; }, 0},
      {"ChainGuideType", [](FC f) { return f.ChainGuideType(); }, ctNone},
      {"LowerChainGuide", [](FC f) { return f.LowerChainGuide(); }, 0},
      {"Protection", [](FC f) { return f.Protection; }, plNone},
      {"AbsVertical", [](FC f) { return f.AbsVertical; }, 0},
  };
  for (const TNumberDefault& c : cases) EXPECT_DOUBLE_EQ(c.Get(fc), c.Expected) << c.Field;

  EXPECT_EQ(fc.BrandName, "");
  EXPECT_EQ(fc.ModelName, "");
  EXPECT_EQ(fc.Author, "Unknown");
  EXPECT_EQ(fc.AuthorEMail, "");
  EXPECT_EQ(fc.Author2, "-");
  EXPECT_EQ(fc.FCogDef, "44 32 22");
  EXPECT_EQ(fc.RCogDef, "11 13 15 17 19 21 24 28 32 36");
  // No colours of its own: every element follows the program's defaults.
  EXPECT_FALSE(fc.fElemColors.Grayscale);
  // kNoColor marks an element without a colour of its own. A real colour stored here would
  // override the program's default for that element.
  for (TColor c : fc.fElemColors.C1) EXPECT_EQ(c, kNoColor);
  for (TColor c : fc.fElemColors.C2) EXPECT_EQ(c, kNoColor);
}

TEST_F(FrameCalculatorTest, NewProjectHasTheBasicPointsAndNoResults) {
  TFrameCalculator fc;
  const struct {
    TPointIndex Index;
    double X;
  } basic[] = {{piRW, 0}, {piBB, 440}, {piFW, 1100}};
  // Reads the stored design set directly. Points() can't be used, since no set is current after
  // construction.
  const TPointsCollection& o = *fc.OPoints();
  for (const auto& p : basic) {
    // An assertion, because the coordinates of a point that doesn't exist must not be read below.
    ASSERT_TRUE(o.HasPoint(p.Index)) << p.Index;
    EXPECT_DOUBLE_EQ(o.Get3(p.Index).X, p.X);
    EXPECT_DOUBLE_EQ(o.Get3(p.Index).Y, 0);
  }
  // The tubes are read from the stored points, not through the queries, which would make them.
  const struct {
    const char* Tube;
    TPointIndex Bottom;
    TPointIndex Top;
    double Angle;
    // For the head tube this is 120 - 2 = 118 mm with the default figures.
    double Length;
  } tubes[] = {
      // Head tube: measured from the headset's bottom, so the lower stack is not part of it.
      {"head", piHTBT, piHTTP, 70, fc.HeadTubeLength - fc.HSStackHeightDown},
      {"seat", piSTBT, piSTTP, 72, 400},
  };
  for (const auto& t : tubes) {
    ASSERT_TRUE(o.HasPoint(t.Bottom) && o.HasPoint(t.Top)) << t.Tube;
    const TQvPoint b = o.Get3(t.Bottom), top = o.Get3(t.Top);
    // The tubes lean back, so top.X is smaller than b.X and the difference is taken as bottom
    // minus top. This gives the angle to the horizontal behind the tube, 70 or 72 degrees, and not
    // its supplement.
    EXPECT_NEAR(RadToDegree(std::atan2(top.Y - b.Y, b.X - top.X)), t.Angle, 1e-3) << t.Tube;
    EXPECT_NEAR(b.Distance(top), t.Length, 1e-6) << t.Tube;
  }
  EXPECT_TRUE(o.Get3(piSTBT).EqualCoord(440, 0));
  // The head tube stands on the fork over the front axle: crown length plus lower stack, offset.
  EXPECT_NEAR(o.Get3(piHTBT).Distance(o.Get3(piFW)),
              std::hypot(fc.ForkOffsetAtAxle, fc.ForkAxleToCrown + fc.HSStackHeightDown), 1e-6);
  EXPECT_NEAR(fc.NominalHeadAngle(false), 70, 1e-9);
  // Nothing current once the constructor is done; no calculation results.
  EXPECT_EQ(fc.Points(), nullptr);
  // The constructor needs a current set while it makes the points and has to pop it again. A set
  // left on the stack would show up as a depth above zero.
  EXPECT_EQ(fc.PointsStackDepth(), 0);
  EXPECT_EQ(fc.ResultPoints(), nullptr);
  // Result curves are null until something is calculated, so code that reads them has to check the
  // pointer first.
  for (const auto& curve : fc.Res) EXPECT_EQ(curve, nullptr);
  for (const auto& curve : fc.DispRes) EXPECT_EQ(curve, nullptr);
  for (const auto& curve : fc.ResForce.F) EXPECT_EQ(curve, nullptr);
  // The two spring curves are rounded between their points, while the axle path is joined by
  // straight lines.
  EXPECT_EQ(fc.ShockCurve.InterpolateMode(), imCatmullRom);
  EXPECT_EQ(fc.ShockCurvePreloaded.InterpolateMode(), imCatmullRom);
  EXPECT_EQ(fc.DetailAxlePath.InterpolateMode(), imLinear);
  EXPECT_EQ(fc.ElemPolys->Count(), 0);
  EXPECT_EQ(fc.CurrentPolys->Count(), 0);
  EXPECT_EQ(fc.Bounds->CountPoints(), 0);
  EXPECT_TRUE(fc.Images.empty());
}

TEST_F(FrameCalculatorTest, HeadTubePointsAreAskedOfTheChosenSet) {
  TFrameCalculator fc;
  // Both queries below depend on this: without a current set the answer is false even for the
  // design points, although these exist.
  ASSERT_EQ(fc.Points(), nullptr);
  // Without a current set neither is asked.
  EXPECT_FALSE(fc.HasHeadTubePoints(true));
  EXPECT_FALSE(fc.HasHeadTubePoints(false));
  // Both ends are needed, so removing either one has to turn the answer for the current set to
  // false.
  const struct {
    const char* Case;
    TPointIndex Deleted;  // from the current copy; -1 none
    bool Current;
  } cases[] = {{"whole", -1, true}, {"no top", piHTTP, false}, {"no bottom", piHTBT, false}};
  for (const auto& c : cases) {
    // The guard must keep a name to live until the end of the loop body. Each case then starts
    // from a new, complete copy of the design points.
    auto copy = fc.UseOPointsCopyScoped(false);
    // Deletes from the copy only, which is why the query for the design set still has to answer
    // true in every case.
    if (c.Deleted >= 0) fc.Points()->Delete(c.Deleted);
    EXPECT_EQ(fc.HasHeadTubePoints(false), c.Current) << c.Case;
    EXPECT_TRUE(fc.HasHeadTubePoints(true)) << c.Case;
  }
}

TEST_F(FrameCalculatorTest, AddBasicPointsKeepsPointsThatExist) {
  TFrameCalculator fc;
  // One point is moved and another removed. AddBasicPoints may fill only the gap: the moved one
  // stays at (400, 30) and the front axle returns at its default (1100, 0).
  fc.OPoints()->Modify(piBB, 400, 30);
  fc.OPoints()->Delete(piFW);
  fc.AddBasicPoints();
  EXPECT_TRUE(fc.OPoints()->Get3(piBB).EqualCoord(400, 30));
  EXPECT_TRUE(fc.OPoints()->Get3(piFW).EqualCoord(1100, 0));
  EXPECT_EQ(fc.PointsStackDepth(), 0);
}

TEST_F(FrameCalculatorTest, DistortPolysOnEditFollowsTheGlobalSetting) {
  // The setting belongs to the whole program and is put back at the end. The check in the loop
  // doesn't stop the test on failure, so the restoring line is still reached.
  const bool saved = GlobalSettings().DistortPolysOnMove;
  for (bool setting : {false, true}) {
    GlobalSettings().DistortPolysOnMove = setting;
    // A new project is made for each value because the setting is taken over during construction.
    EXPECT_EQ(TFrameCalculator().DistortPolysOnEdit, setting);
  }
  GlobalSettings().DistortPolysOnMove = saved;
}

TEST_F(FrameCalculatorTest, DefaultForkTravelFollowsForkLengthAndFrontTyre) {
  struct TCase {
    double AxleToCrown;
    double Size;
    double Width;
    int Travel;
  };
  // Travel is the crown length minus the outer wheel radius minus 50 mm, rounded to tens. For the
  // first case 480 - 347.9 - 50 = 82.1 gives 80, and for the last 400 - 372 - 50 = -22 gives -20.
  // The radius is the rim's bead seat radius plus the tyre width in millimetres: 292 + 2.2 * 25.4
  // = 347.9.
  const TCase cases[] = {
      {480, 27, 2.2, 80},   // outer radius 347.9: 82.1 -> 80
      {480, 26, 2.3, 90},   // 337.9: 92.1 -> 90
      {560, 29, 2.4, 140},  // 372.0: 138 -> 140
      {545, 29, 2.4, 120},  // 123 -> 120
      {555, 29, 2.4, 130},  // 133 -> 130
      {400, 29, 2.4, -20},  // a fork too short for the wheel: no clamping
  };
  TFrameCalculator fc;
  for (const TCase& c : cases) {
    // All three inputs are set anew in each round, so one project can serve every case without
    // anything left from the one before.
    fc.ForkAxleToCrown = c.AxleToCrown;
    fc.FWSize1 = c.Size;
    fc.FWSize2 = c.Width;
    fc.SetDefaultFTravel();
    EXPECT_EQ(fc.MaxFTravel, c.Travel) << c.AxleToCrown << " " << c.Size << "x" << c.Width;
  }
}

TEST_F(FrameCalculatorTest, HeadTubeTypeIsLimitedToTheKnownTypes) {
  const struct {
    int Set;
    THeadTubeType Got;
  } cases[] = {{-3, htDefault}, {0, htDefault}, {2, htIntegr_50}, {4, htOnePFive_60}, {7, htOnePFive_60}};
  // Numbers below the range become the first type and numbers above it the last: -3 gives
  // htDefault and 7 gives htOnePFive_60. Nothing is rejected and no error is raised.
  TFrameCalculator fc;
  for (const auto& c : cases) {
    fc.SetHeadtubeType(c.Set);
    EXPECT_EQ(fc.HeadTubetype(), c.Got) << c.Set;
  }
}

TEST_F(FrameCalculatorTest, ErrorFlagIsOredIn) {
  TFrameCalculator fc;
  fc.SetError(false);
  EXPECT_FALSE(fc.Error());
  fc.SetError(true);
  // The flag can only be raised by SetError, never lowered, so a later step that went well can't
  // hide an earlier failure.
  fc.SetError(false);
  EXPECT_TRUE(fc.Error());
}

TEST_F(FrameCalculatorTest, ElemPolysTakeAddedOutlines) {
  TFrameCalculator fc;
  auto poly = std::make_unique<TElemPoly>(1, 0);
  // The address is noted before the move empties the unique_ptr. Finding it again in the list
  // shows that the project took over the object itself and made no copy.
  const TElemPoly* added = poly.get();
  fc.AddElemPoly(std::move(poly));
  // A null outline is ignored, so ElemPolys holds no empty entries and the count stays at 1.
  fc.AddElemPoly(nullptr);
  ASSERT_EQ(fc.ElemPolys->Count(), 1);
  EXPECT_EQ(fc.ElemPolys->At(0).get(), added);
}

TEST_F(FrameCalculatorTest, SaddleOutlineIsReadOnceTheArchiveCanBeRead) {
  // As at the program's start, whatever ran before; the stand-in outline is not left to later tests.
  ResetFrameCalcGlobals();
  // The scope guard also runs when an ASSERT leaves the test early, so the outline loaded here is
  // dropped in every case.
  const auto forget = qScopeGuard([] { ResetFrameCalcGlobals(); });
  QStringList asked;
  // The reader notes each name it is asked for and returns no text. It holds a reference to the
  // local list, so it has to be replaced before the test ends.
  SetLibTextReader([&asked](const QString& name) {
    asked << name;
    return QString();
  });
  { TFrameCalculator fc; }
  // An empty text gives no outline, and the failure isn't remembered: the next project constructed
  // below asks again and succeeds.
  EXPECT_EQ(TFrameCalculator::SaddlePoly(), nullptr);
  // One construction asks for exactly one library text.
  EXPECT_EQ(asked, QStringList({"saddle.poly"}));

  // Its rear end goes to x = -75, its top to y = 0.
  SetLibTextReader(
      [](const QString&) { return QString("0/3:(10.00,5.00)(60.00,20.00)(30.00,-4.00) 0 0 1"); });
  { TFrameCalculator fc; }
  // The reader is removed before the outline is examined, which shows that the loaded polygon no
  // longer needs it.
  SetLibTextReader({});
  const TElemPoly* saddle = TFrameCalculator::SaddlePoly();
  ASSERT_NE(saddle, nullptr);
  ASSERT_EQ(saddle->Count(), 3);
  // The smallest x, 10, goes to -75 and the largest y, 20, to 0, so every vertex moves by (-85,
  // -20). The third one, for example, goes from (30, -4) to (-55, -24).
  const double expected[3][2] = {{-75, -15}, {-25, 0}, {-55, -24}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(saddle->X(i), expected[i][0], 1e-4) << i;
    EXPECT_NEAR(saddle->Y(i), expected[i][1], 1e-4) << i;
  }
  // Loaded once for the whole program.
  TFrameCalculator later;
  // Comparing pointers shows that another project leaves the loaded outline in place. A pointer
  // from SaddlePoly() therefore outlives the project whose constructor loaded it.
  EXPECT_EQ(TFrameCalculator::SaddlePoly(), saddle);
}

TEST_F(FrameCalculatorTest, DestroyingWithPushedCopiesFreesThem) {
  // The sanitizer run reports a copy left behind or the design set freed by mistake.
  auto fc = std::make_unique<TFrameCalculator>();
  // The stack ends up as copy, design set, copy. The destructor has to free both copies but must
  // not free the design set a second time through the stack, as the project owns it anyway.
  fc->UseOPointsCopy(false);
  fc->UseOPoints();
  fc->UseOPointsCopy(false);
  EXPECT_EQ(fc->PointsStackDepth(), 3);
  fc.reset();
}

TEST_F(FrameCalculatorTest, OnlyTheLinkSystemSolverExists) {
  TFrameCalculator fc;
  // The first request creates solver 0 while the calculation type is still 0. A later change of
  // the type affects only solvers not made yet.
  EXPECT_NE(fc.GetGeoCalc(0), nullptr);
  fc.SUSPENSION_CALCTYPE = 1;
  EXPECT_NE(fc.GetGeoCalc(0), nullptr);  // made before: kept
  try {
    // Solver 1 doesn't exist yet, so this request reads the type 1 set above and has to throw.
    fc.GetGeoCalc(1);
    // Reached only if nothing was thrown. The try block is written out because the text of the
    // exception is checked as well as its type.
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("SUSPENSION_CALCTYPE?"));
  }
}

}  // namespace
