// Bringing a record of template figures onto a bike and reading it back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bikemodel/changed_geometry.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_mode_tables.h"
#include "bikemodel/link_modes.h"
#include "bikemodel/tests/bike_test_support.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "bikemodel/tests/fixture_project.h"
#include "bikemodel/tests/linkage_stretch.h"
#include "foundation/elem_poly.h"
#include "foundation/pt_index.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class ApplyParamsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseFixturePointNames(); }

  // The bike of a link mode with its design set current, as the parameter dialogs use it.
  void Use(int mode) {
    fc = FixtureAtItsTravel(FixtureBikes()[static_cast<size_t>(mode)]);
    fc->UseOPoints();
  }
  // A record that asks for nothing.
  static TTemplateParams Nothing() {
    TTemplateParams p;
    p.BBDrop = kNaN;
    return p;
  }
  TQvPoint Pt(TPointIndex i) const { return fc->Points()->Get3(i); }

  std::unique_ptr<TFrameCalculator> fc;
};

// One bike and the figures asked of it; 0 (NaN for the drop) where a figure is not given.
struct GeoCase {
  int Mode;
  double HeadAngle, SeatTubeAngle, Chainstay;
  double WheelBase, Reach, TopTube;
  double BBHeight, BBDrop;
};

const GeoCase kGeoCases[] = {
    {0, 65.0, 76.0, 435.0, 1220.0, 0, 0, 335.0, kNaN},
    {3, 64.5, 77.0, 440.0, 0, 470.0, 0, 0, 30.0},
    {4, 66.0, 75.5, 430.0, 1250.0, 480.0, 600.0, 345.0, kNaN},
    {8, 63.0, 77.5, 445.0, 1260.0, 0, 0, 0, 20.0},
    {12, 65.5, 76.5, 450.0, 0, 455.0, 0, 0, -5.0},
    {17, 64.0, 75.0, 438.0, 1240.0, 0, 0, 340.0, kNaN},
};

TTemplateParams ParamsOf(const GeoCase& c) {
  TTemplateParams p;
  p.HeadAngle = c.HeadAngle;
  p.SeatTubeAngle = c.SeatTubeAngle;
  p.SeatTubeLength = 430;
  p.HeadTubeLength = 110;
  p.ChainstayLength = c.Chainstay;
  p.WheelBase = c.WheelBase;
  p.Reach = c.Reach;
  p.TopTubeLength = c.TopTube;
  p.BBHeight = c.BBHeight;
  p.BBDrop = c.BBDrop;
  return p;
}

TEST_F(ApplyParamsTest, GeometryFiguresAreReachedWithinTheirResiduals) {
  for (const GeoCase& c : kGeoCases) {
    SCOPED_TRACE(c.Mode);
    Use(c.Mode);
    const TTemplateParams p = ParamsOf(c);
    fc->ApplyParams(p, {pgGeometry});

    EXPECT_NEAR(fc->GetCurrentHeadAngleDeg(false, false), c.HeadAngle, 0.001);
    EXPECT_NEAR(fc->GetSeatTubeAngleDeg(false), c.SeatTubeAngle, 0.01);
    EXPECT_NEAR(fc->SeatTubeLength(false), 430, 0.001);
    EXPECT_NEAR(fc->HeadTubeLength, 110, 1e-9);
    EXPECT_NEAR(fc->GetCurrentChainStayLength(), c.Chainstay, 0.001);
    // The top tube wins over wheelbase and reach, the wheelbase over the reach.
    if (c.TopTube != 0)
      EXPECT_NEAR(fc->GetTopTubeLength(false), c.TopTube, 0.001);
    else if (c.WheelBase != 0)
      EXPECT_NEAR(fc->GetCurrentWheelBase(), c.WheelBase, 0.001);
    else
      EXPECT_NEAR(fc->GetCurrentReach(), c.Reach, 0.001);
    if (c.BBHeight != 0)
      EXPECT_NEAR(fc->GetCurrentBBHeight(), c.BBHeight, 0.001);
    else
      EXPECT_NEAR(fc->GetCurrentBBDrop(), c.BBDrop, 0.001);

    // The bike ends level (to the levelling's own tolerance) with its rear axle at the origin.
    fc->CalcCurrentWCPs(nullptr);
    EXPECT_NEAR(Pt(piCR).Y, Pt(piCF).Y, 0.02);
    EXPECT_NEAR(Pt(piRW).X, 0, 1e-6);
    EXPECT_NEAR(Pt(piRW).Y, 0, 1e-6);
  }
}

TEST_F(ApplyParamsTest, GetParamsReadsBackWhatWasApplied) {
  for (const GeoCase& c : kGeoCases) {
    SCOPED_TRACE(c.Mode);
    Use(c.Mode);
    TTemplateParams p = ParamsOf(c);
    p.FTravel = 150;
    p.RTravel = 145;
    p.ForkA2C = 560;
    p.ForkOffsetAtAxle = 44;
    p.RWSize1 = 29;
    p.RWSize2 = 2.4;
    p.FWSize1 = 29;
    p.FWSize2 = 2.5;
    p.Drivetrain.FCogsDef = "32";
    p.Drivetrain.RCogsDef = "10 12 14 16 18 21 24 28 33 39 45 51";
    p.FrameShape.Headtubetype = 2;
    p.Edit.DistortExistingPolygons = true;
    fc->ApplyParams(p, {});

    for (const bool design : {false, true}) {
      SCOPED_TRACE(design);
      TTemplateParams r = Nothing();
      r.Edit.CreateNewFramePolygons = true;
      fc->GetParams(r, design, false);
      EXPECT_EQ(r.FTravel, 150);
      EXPECT_EQ(r.RTravel, 145);
      EXPECT_NEAR(r.HeadAngle, c.HeadAngle, 0.001);
      EXPECT_NEAR(r.SeatTubeAngle, c.SeatTubeAngle, 0.01);
      EXPECT_NEAR(r.SeatTubeLength, 430, 0.001);
      EXPECT_NEAR(r.SeatTubeOffset, 0, 0.001);
      EXPECT_NEAR(r.ChainstayLength, c.Chainstay, 0.001);
      EXPECT_NEAR(r.HeadTubeLength, 110, 1e-9);
      if (c.TopTube != 0)
        EXPECT_NEAR(r.TopTubeLength, c.TopTube, 0.001);
      else if (c.WheelBase != 0)
        EXPECT_NEAR(r.WheelBase, c.WheelBase, 0.001);
      else
        EXPECT_NEAR(r.Reach, c.Reach, 0.001);
      if (c.BBHeight != 0)
        EXPECT_NEAR(r.BBHeight, c.BBHeight, 0.001);
      else
        EXPECT_NEAR(r.BBDrop, c.BBDrop, 0.001);
      EXPECT_EQ(r.ForkA2C, 560);
      EXPECT_EQ(r.ForkOffsetAtAxle, 44);
      EXPECT_EQ(r.RWSize1, 29);
      EXPECT_EQ(r.RWSize2, 2.4);
      EXPECT_EQ(r.FWSize1, 29);
      EXPECT_EQ(r.FWSize2, 2.5);
      EXPECT_EQ(r.Drivetrain.FCogsDef, fc->FCogDef);
      EXPECT_EQ(r.Drivetrain.RCogsDef, fc->RCogDef);
      EXPECT_EQ(r.Drivetrain.RCogsDef.split(' ').size(), 12);
      EXPECT_EQ(r.FrameShape.Headtubetype, 2);
      EXPECT_EQ(r.ShockStroke, 0);
      EXPECT_TRUE(r.Edit.CreateNewFramePolygons);
      // Only the applying switched the outline distortion on.
      EXPECT_EQ(r.Edit.DistortExistingPolygons, fc->DistortPolysOnEdit);
      EXPECT_GT(r.FrameShape.TopTubeThick, 4.999);
    }
  }
}

TEST_F(ApplyParamsTest, ReadingTheDesignMovesNothingOfTheProject) {
  fc = FixtureAtItsTravel(FixtureBikes()[3]);
  // A design that is not level: the copy that is read gets levelled, the project must not.
  fc->OPoints()->Modify(piFW, 780, 120);
  TFrameCalcImage image;
  image.Pos = {100, 200, 0};
  image.Rot = 3;
  fc->Images.push_back(std::move(image));
  fc->CurrentPolys->Add(std::make_shared<TElemPoly>(1, 0));
  fc->CurrentPolys->At(0)->Add(10, 20);
  const auto design = fc->OPoints()->Clone();
  TTemplateParams r;
  fc->GetParams(r, true, false);
  EXPECT_GT(r.WheelBase, 1000);
  EXPECT_EQ(fc->PointsStackDepth(), 0);
  EXPECT_EQ(fc->Images[0].Pos[0], 100);
  EXPECT_EQ(fc->Images[0].Pos[1], 200);
  EXPECT_EQ(fc->Images[0].Rot, 3);
  EXPECT_EQ(fc->CurrentPolys->At(0)->X(0), 10);
  EXPECT_EQ(fc->CurrentPolys->At(0)->Y(0), 20);
  EXPECT_EQ(fc->OPoints()->Get3(piFW).Distance(design->Get3(piFW)), 0);
  EXPECT_EQ(fc->OPoints()->Get3(piSHK2).Distance(design->Get3(piSHK2)), 0);
}

TEST_F(ApplyParamsTest, ApplyingKeepsTheProjectSwitches) {
  Use(3);
  fc->AbsVertical = true;
  fc->DistortPolysOnEdit = false;
  TTemplateParams p = ParamsOf(kGeoCases[1]);
  p.Edit.DistortExistingPolygons = true;
  fc->ApplyParams(p, {});
  EXPECT_TRUE(fc->AbsVertical);
  EXPECT_FALSE(fc->DistortPolysOnEdit);
}

struct TravelCase {
  double ShockStroke;
  int RTravel;
  int MaxRTravel;
  bool FixShockStroke;
  double MaxStroke;
};

TEST_F(ApplyParamsTest, ShockStrokeOrRearTravelDecidesTheTravel) {
  const TravelCase cases[] = {
      {0, 140, 140, false, 0},
      {57.5, 140, 100, true, 57.5},
      {57.5, 0, 100, true, 57.5},
  };
  for (const TravelCase& c : cases) {
    SCOPED_TRACE(c.ShockStroke);
    Use(0);
    fc->FixShockStroke = !c.FixShockStroke;
    fc->Shock.MaxStroke = 12;
    TTemplateParams p = Nothing();
    p.ShockStroke = c.ShockStroke;
    p.RTravel = c.RTravel;
    fc->ApplyParams(p, {pgSuspension});
    EXPECT_EQ(fc->MaxRTravel, c.MaxRTravel);
    EXPECT_EQ(fc->FixShockStroke, c.FixShockStroke);
    EXPECT_EQ(fc->Shock.MaxStroke, c.MaxStroke);

    // A fixed stroke reads back as the stroke without a rear travel, unless both are asked for.
    TTemplateParams r;
    fc->GetParams(r, false, false);
    EXPECT_EQ(r.ShockStroke, c.MaxStroke);
    EXPECT_EQ(r.RTravel, c.FixShockStroke ? 0 : c.MaxRTravel);
    fc->GetParams(r, false, true);
    EXPECT_EQ(r.RTravel, c.MaxRTravel);
    EXPECT_GT(r.ShockStroke, 0);
  }
}

TEST_F(ApplyParamsTest, NeitherStrokeNorTravelKeepsTheTravel) {
  Use(0);
  fc->MaxRTravel = 123;
  fc->FixShockStroke = true;
  fc->ApplyParams(Nothing(), {pgSuspension});
  EXPECT_EQ(fc->MaxRTravel, 123);
  EXPECT_TRUE(fc->FixShockStroke);
}

struct ShockLengthCase {
  int Attach1, Attach2;
  TPointIndex* Moved;  // nil: neither eye moves
  bool FixShockLen;
};

TEST_F(ApplyParamsTest, ShockLengthMovesTheEyeOnTheFrame) {
  const ShockLengthCase cases[] = {
      {0, 1, &piSHK1, false}, {0, 1, &piSHK1, true}, {1, 0, &piSHK2, false}, {1, 3, nullptr, false}};
  for (const ShockLengthCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Attach1 << "," << c.Attach2 << " fix " << c.FixShockLen);
    Use(0);
    fc->ShockAttach1 = c.Attach1;
    fc->ShockAttach2 = c.Attach2;
    fc->FixShockLen = c.FixShockLen;
    fc->Shock.Length = Pt(piSHK1).Distance(Pt(piSHK2));
    const TQvPoint s1 = Pt(piSHK1), s2 = Pt(piSHK2);
    TTemplateParams p = Nothing();
    p.ShockLength = 210;
    fc->ApplyParams(p, {pgSuspension});
    if (!c.Moved) {
      EXPECT_EQ(Pt(piSHK1).Distance(s1), 0);
      EXPECT_EQ(Pt(piSHK2).Distance(s2), 0);
      continue;
    }
    const TPointIndex moved = *c.Moved;
    const TQvPoint fixed = moved == piSHK1 ? s2 : s1, before = moved == piSHK1 ? s1 : s2;
    EXPECT_EQ(Pt(moved == piSHK1 ? piSHK2 : piSHK1).Distance(fixed), 0);
    EXPECT_NEAR(Pt(moved).Distance(fixed), 210, 1e-9);
    // On the line from the fixed eye through the old place of the moved one.
    const double cross =
        (before.X - fixed.X) * (Pt(moved).Y - fixed.Y) - (before.Y - fixed.Y) * (Pt(moved).X - fixed.X);
    EXPECT_NEAR(cross, 0, 1e-6);
    TTemplateParams r;
    fc->GetParams(r, false, false);
    EXPECT_NEAR(r.ShockLength, 210, 1e-9);
  }
}

TEST_F(ApplyParamsTest, OnlyTheDrivetrainGroupChangesOnlyTheDrivetrain) {
  Use(3);
  fc->ApplyParams(Nothing(), {});
  const auto before = fc->OPoints()->Clone();
  const int travel = fc->MaxRTravel;
  TTemplateParams p = ParamsOf(kGeoCases[1]);
  p.RTravel = 77;
  p.Drivetrain.FCogsDef = "34";
  p.Drivetrain.RCogsDef = "11 13 15";
  fc->ApplyParams(p, {pgDriveTrain});
  EXPECT_EQ(fc->FCogDef, "34");
  EXPECT_EQ(fc->RCogDef, "11 13 15");
  EXPECT_EQ(fc->MaxRTravel, travel);
  for (int i = 0; i < before->Limit(); ++i) {
    if (!before->HasPoint(i) || before->Get3(i).Distance(Pt(i)) < 1e-6) continue;
    ADD_FAILURE() << TPointsCollection::PointIndexToShortName(i).toStdString() << " moved";
  }
}

TEST_F(ApplyParamsTest, RearOutlinesStayWithTheAxleWhenTheChainstayChanges) {
  Use(0);
  fc->ApplyParams(Nothing(), {});
  auto outline = [](int type, const TQvPoint& at) {
    auto poly = std::make_shared<TElemPoly>(type, 0);
    for (const auto& [dx, dy] : {std::pair{-20.0, -20.0}, {20.0, -20.0}, {0.0, 30.0}})
      poly->Add(at.X + dx, at.Y + dy);
    return poly;
  };
  fc->CurrentPolys->Add(outline(1, Pt(piRW)));
  fc->CurrentPolys->Add(outline(0, Pt(piBB)));
  const double cs = fc->GetCurrentChainStayLength();
  TTemplateParams p = Nothing();
  p.ChainstayLength = cs - 25;
  fc->ApplyParams(p, {pgGeometry});
  ASSERT_NEAR(fc->GetCurrentChainStayLength(), cs - 25, 0.001);
  for (const auto& [i, owner] : {std::pair{0, piRW}, {1, piBB}}) {
    const TElemPoly& poly = *fc->CurrentPolys->At(i);
    EXPECT_NEAR(poly.X(0) - Pt(owner).X, -20, 1e-6) << "outline of type " << poly.GetType();
    EXPECT_NEAR(poly.Y(0) - Pt(owner).Y, -20, 1e-6) << "outline of type " << poly.GetType();
  }
}

// A template fitted to a designer's drop: the axle moves within the frame, the pivots, shock eyes,
// seat tube and the outlines of the links keep their places around the crank, the pivot at the
// axle stays with the axle, and the head tube and front wheel stay where they were. Were the pivots
// left behind, the anti-squat of the bike would be another.
TEST_F(ApplyParamsTest, ATemplatesBottomBracketDropTakesTheFramePivotsAlong) {
  Use(3);
  fc->ApplyParams(Nothing(), {});
  const auto at = [](const char* name) {
    return TPointsCollection::TranslateShortStringName(QString::fromLatin1(name));
  };
  struct TKept {
    const char* Point;
    const char* From;
  };
  const TKept kept[] = {{"HOFR", "BB"}, {"L2FR", "BB"}, {"L1L2", "BB"}, {"SHK1", "BB"}, {"SHK2", "BB"},
                        {"STTP", "BB"}, {"HOL1", "RW"}, {"HTBT", "RW"}, {"HTTP", "RW"}, {"FW", "RW"}};
  const auto offset = [&](const TKept& k) {
    const TQvPoint p = Pt(at(k.Point)), o = Pt(at(k.From));
    return TQvPoint::Create(p.X - o.X, p.Y - o.Y);
  };
  auto outline = [](int type, const TQvPoint& around) {
    auto poly = std::make_shared<TElemPoly>(type, 0);
    for (const auto& [dx, dy] : {std::pair{-20.0, -20.0}, {20.0, -20.0}, {0.0, 30.0}})
      poly->Add(around.X + dx, around.Y + dy);
    return poly;
  };
  fc->CurrentPolys->Add(outline(1, Pt(at("HOFR"))));
  fc->CurrentPolys->Add(outline(2, Pt(piRW)));
  std::vector<TQvPoint> before;
  for (const TKept& k : kept) before.push_back(offset(k));
  const double drop = fc->GetCurrentBBDrop();
  for (const double change : {25.0, -40.0}) {
    SCOPED_TRACE(change);
    TTemplateParams p = Nothing();
    p.BBDrop = drop + change;
    fc->ApplyParams(p, {pgGeometry}, bmFrame);
    ASSERT_NEAR(fc->GetCurrentBBDrop(), drop + change, 0.001);
    for (size_t i = 0; i < std::size(kept); ++i) {
      const TQvPoint now = offset(kept[i]);
      EXPECT_NEAR(now.X, before[i].X, 0.01) << kept[i].Point << " from " << kept[i].From;
      EXPECT_NEAR(now.Y, before[i].Y, 0.01) << kept[i].Point << " from " << kept[i].From;
    }
    for (const auto& [i, owner] : {std::pair{0, "HOFR"}, {1, "RW"}}) {
      const TElemPoly& poly = *fc->CurrentPolys->At(i);
      EXPECT_NEAR(poly.X(2) - Pt(at(owner)).X, 0, 0.01) << "outline of type " << poly.GetType();
      EXPECT_NEAR(poly.Y(2) - Pt(at(owner)).Y, 30, 0.01) << "outline of type " << poly.GetType();
    }
  }
}

// The travel of the bike's design as calculated, on a copy.
int TravelOf(TFrameCalculator& Bike) {
  const std::unique_ptr<TFrameCalculator> calc = Bike.Clone(false);
  calc->CalcAll(0);
  EXPECT_FALSE(calc->Error()) << "calculation fails at " << calc->ErrorPos;
  return calc->CalcRTravel;
}

// A bike being edited gets a new bottom bracket height or drop with its seat tube; every other
// point stays, so the linkage keeps its shape and the bike its travel.
TEST_F(ApplyParamsTest, ABottomBracketChangeOfABikeKeepsItsLinkage) {
  struct TCase {
    const char* What;
    double TTemplateParams::*Figure;
    double Change;
  };
  const TCase cases[] = {{"drop", &TTemplateParams::BBDrop, 40},
                         {"drop", &TTemplateParams::BBDrop, -25},
                         {"height", &TTemplateParams::BBHeight, 15}};
  for (int mode : {2, 3, 8, 12}) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(c.What) + " in mode " + std::to_string(mode) + " by " +
                   std::to_string(c.Change));
      Use(mode);
      fc->ApplyParams(Nothing(), {pgGeometry});
      const int travel = TravelOf(*fc);
      TTemplateParams was;
      fc->GetParams(was, false, false);
      TPointsCollection before;
      before.Assign(fc->Points());
      auto outline = std::make_shared<TElemPoly>(1, 0);
      for (const auto& [dx, dy] : {std::pair{-20.0, -20.0}, {20.0, -20.0}, {0.0, 30.0}})
        outline->Add(Pt(piBB).X + dx, Pt(piBB).Y + dy);
      fc->CurrentPolys->Add(outline);
      TTemplateParams asked = was;
      asked.*c.Figure += c.Change;
      fc->ApplyParams(ChangedGeometry(was, asked), {pgGeometry, pgPolys});
      const bool drop = c.Figure == &TTemplateParams::BBDrop;
      ASSERT_NEAR(drop ? fc->GetCurrentBBDrop() : fc->GetCurrentBBHeight(), asked.*c.Figure, 0.001);
      const double dy = Pt(piBB).Y - before.Get3(piBB).Y;
      ASSERT_GT(std::abs(dy), 10);
      for (int p = 0; p < before.Limit(); ++p) {
        if (!before.HasPoint(p) || !LinkModeTables().IsStoredDesignPoint(p)) continue;
        const bool onSeatTube = p == piBB || p == piSTBT || p == piSTTP;
        const TQvPoint was0 = before.Get3(p), now = Pt(p);
        EXPECT_NEAR(now.X, was0.X, 0.001) << TPointsCollection::PointIndexToShortName(p).toStdString();
        EXPECT_NEAR(now.Y, was0.Y + (onSeatTube ? dy : 0), 0.001)
            << TPointsCollection::PointIndexToShortName(p).toStdString();
      }
      EXPECT_NEAR(fc->CurrentPolys->At(fc->CurrentPolys->Count() - 1)->Y(2), before.Get3(piBB).Y + 30, 0.001)
          << "the outline of a link";
      EXPECT_EQ(TravelOf(*fc), travel);
    }
  }
}

TEST_F(ApplyParamsTest, ForkLengthKeepsTheFrontAxleOnTheGround) {
  Use(4);
  fc->ApplyParams(Nothing(), {});
  const double ha = fc->GetCurrentHeadAngleDeg(false, false);
  const double htbt = Pt(piHTBT).Y;
  TTemplateParams p = Nothing();
  p.ForkA2C = fc->ForkAxleToCrown + 20;
  fc->ApplyParams(p, {pgGeometry});
  EXPECT_EQ(fc->ForkAxleToCrown, p.ForkA2C);
  EXPECT_NEAR(Pt(piFW).Y, Pt(piRW).Y, 0.01);
  EXPECT_GT(Pt(piHTBT).Y, htbt + 15);
  EXPECT_LT(fc->GetCurrentHeadAngleDeg(false, false), ha);
}

TEST_F(ApplyParamsTest, NewFrameOutlinesOnlyWhenAsked) {
  for (const bool ask : {false, true}) {
    Use(3);
    TTemplateParams p = ParamsOf(kGeoCases[1]);
    p.FrameShape = {35, 50, 32, 0};
    p.Edit.CreateNewFramePolygons = ask;
    fc->ApplyParams(p, {});
    EXPECT_EQ(fc->CurrentPolys->Count(), ask ? 2 : 0);
    fc->CurrentPolys->FreeAll();
    fc->ApplyParams(p, {pgGeometry});
    EXPECT_EQ(fc->CurrentPolys->Count(), 0);
  }
}

}  // namespace

namespace {

// The pivots of the bike's mode with the bottom bracket and the rear axle: what lies behind the head
// tube and must move only as one piece when the front is edited.
QList<TPointIndex> RearPoints(int mode) {
  QList<TPointIndex> res{piBB, piRW};
  for (const QString& name : PointNamesByMode(mode).ShortNames.split(u',', Qt::SkipEmptyParts))
    if (const TPointIndex i = TPointsCollection::TranslateShortStringName(name.trimmed()); i >= 0) res << i;
  return res;
}

using biketests::LargestStretch;

// The parameters dialog hands back every figure it shows, rounded as shown; the bike is given only
// the figures that changed.
TEST_F(ApplyParamsTest, AHeadAngleChangeInTheDialogMovesOnlyTheFront) {
  for (int mode : {2, 3, 8, 12}) {
    SCOPED_TRACE(mode);
    Use(mode);
    // Level with the rear axle at the origin, as every applied record leaves it.
    fc->ApplyParams(Nothing(), {pgGeometry});
    TTemplateParams was;
    fc->GetParams(was, true, false);
    TPointsCollection before;
    before.Assign(fc->Points());
    TTemplateParams shown = was;
    for (double TTemplateParams::*f :
         {&TTemplateParams::ChainstayLength, &TTemplateParams::BBHeight, &TTemplateParams::Reach,
          &TTemplateParams::WheelBase, &TTemplateParams::SeatTubeLength, &TTemplateParams::HeadTubeLength})
      shown.*f = std::round(shown.*f * 10) / 10;
    shown.SeatTubeAngle = std::round(shown.SeatTubeAngle * 10) / 10;

    // Brought back as shown, nothing moves.
    fc->ApplyParams(ChangedGeometry(was, shown), {pgGeometry, pgPolys});
    for (TPointIndex i : RearPoints(mode)) {
      if (!before.HasPoint(i)) continue;
      EXPECT_LT(before.Get3(i).Distance(fc->Points()->Get3(i)), 1e-6) << i;
    }

    // A slacker head angle: the head angle is the one asked, the rear only moves as one piece.
    TTemplateParams asked = shown;
    asked.HeadAngle = std::round(was.HeadAngle * 10) / 10 - 1.5;
    fc->ApplyParams(ChangedGeometry(was, asked), {pgGeometry, pgPolys});
    EXPECT_NEAR(fc->GetCurrentHeadAngleDeg(false, false), asked.HeadAngle, 0.001);
    EXPECT_LT(LargestStretch(before, *fc->Points(), RearPoints(mode)), 0.01);
    EXPECT_NEAR(fc->GetCurrentChainStayLength(), was.ChainstayLength, 0.5);
  }
}

// The head-tube top written to where it is stays there; a head-tube length change still sets it.
TEST_F(ApplyParamsTest, TheHeadTubeTopWrittenToItsPlaceStays) {
  for (int mode : {0, 3, 8}) {
    SCOPED_TRACE(mode);
    Use(mode);
    fc->CheckHeadTubePointsExist(false);
    fc->ForkSetToZero(false);
    const TQvPoint top = Pt(piHTTP), bottom = Pt(piHTBT);
    ASSERT_GT(top.Distance(bottom), 1);
    // A built head tube stands on its headset: shorter than its length by the lower stack.
    fc->HSStackHeightDown = 2;
    fc->HeadTubeLength = top.Distance(bottom) + fc->HSStackHeightDown;
    fc->ModifyPoint(piHTTP, top, false, nullptr);
    EXPECT_LT(Pt(piHTTP).Distance(top), 1e-9);
    EXPECT_LT(Pt(piHTBT).Distance(bottom), 1e-9);
    fc->SetHeadTubeLength(130, false);
    EXPECT_NEAR(Pt(piHTTP).Distance(Pt(piHTBT)), 130, 1e-6);
  }
}

}  // namespace
