#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <tuple>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/frame_calculator_edit_rules.h"
#include "bikemodel/tests/bike_test_support.h"
#include "foundation/elem_poly.h"
#include "geometry/vector_geometry.h"

namespace {

using Access = TFrameCalculatorTestAccess;

int PointIdx(const char* name) {
  return TPointsCollection::TranslateShortStringName(QString::fromLatin1(name));
}

// A four-bar bike (elements 1 L1FR-L1RT, 2 L1RT-L2RT-RW, 3 L2RT-L2FR) edited in its design set.
class EditingTest : public ::testing::Test {
 public:
  void SetUp() override {
    UseStandardBikeModel();
    fc = std::make_unique<TFrameCalculator>();
    Access::LinkMode(*fc) = 4;
    fc->ShockAttach1 = 0;
    fc->ShockAttach2 = 3;
    fc->BBAttach = 0;
    fc->Shock.Length = 200;
    fc->HeadTubeLength = 120;
    const struct {
      const char* Name;
      double X, Y;
    } points[] = {{"RW", 0, 0},       {"BB", 430, -50},    {"FW", 1150, 0},     {"L1FR", 450, 80},
                  {"L1RT", 400, 20},  {"L2RT", 380, 200},  {"L2FR", 420, 260},  {"SHK1", 620, 250},
                  {"SHK2", 380, 330}, {"HTTP", 1000, 600}, {"HTBT", 1040, 490}, {"STBT", 430, -30},
                  {"STTP", 300, 480}, {"CG", 600, 900}};
    for (const auto& p : points) fc->OPoints()->Modify(PointIdx(p.Name), p.X, p.Y);
    fc->_PushPoints(fc->OPoints());
  }

  TPointsCollection& Pts() { return *fc->Points(); }
  TQvPoint P(const char* name) { return Pts().Get3(PointIdx(name)); }

  // An outline of element type through the named points, in order.
  TElemPoly* AddPoly(int type, std::initializer_list<const char*> names) {
    auto poly = std::make_shared<TElemPoly>(type, 0);
    for (const char* n : names) poly->Add(P(n).X, P(n).Y);
    TElemPoly* raw = poly.get();
    fc->CurrentPolys->Add(std::move(poly));
    return raw;
  }

  std::unique_ptr<TFrameCalculator> fc;
};

void ExpectAt(const TQvPoint& p, double x, double y, double eps = 1e-9) {
  EXPECT_NEAR(p.X, x, eps);
  EXPECT_NEAR(p.Y, y, eps);
}

TEST_F(EditingTest, ModifyPointAppliesTheRuleOfEachPoint) {
  struct TCase {
    const char* Point;
    double X, Y;
    bool FixShockLen;
    std::function<void(EditingTest&)> Check;
  };
  const TCase cases[] = {
      {"CG", 10, 20, false, [](EditingTest& t) { ExpectAt(t.P("CG"), 10, 20); }},
      {"SHK1", 700, 400, false, [](EditingTest& t) { ExpectAt(t.P("SHK1"), 700, 400); }},
      // The shock keeps its length, pointing where the user dragged.
      {"SHK1", 380, 30, true, [](EditingTest& t) { ExpectAt(t.P("SHK1"), 380, 130); }},
      {"SHK2", 620, 0, true, [](EditingTest& t) { ExpectAt(t.P("SHK2"), 620, 50); }},
      // The head-tube top turns about the bottom and keeps the length the head tube has.
      {"HTTP", 1040, 900, false,
       [](EditingTest& t) {
         ExpectAt(t.P("HTTP"), 1040, 490 + std::hypot(40.0, 110.0), 1e-6);
         ExpectAt(t.P("HTBT"), 1040, 490);
       }},
      // The head tube moves as a whole with its bottom ...
      {"HTBT", 1050, 500, false,
       [](EditingTest& t) {
         ExpectAt(t.P("HTBT"), 1050, 500);
         ExpectAt(t.P("HTTP"), 1010, 610);
         ExpectAt(t.P("FW"), 1150, 0);
       }},
      // ... and with the front axle.
      {"FW", 1170, -5, false,
       [](EditingTest& t) {
         ExpectAt(t.P("FW"), 1170, -5);
         ExpectAt(t.P("HTTP"), 1020, 595);
         ExpectAt(t.P("HTBT"), 1060, 485);
       }},
      // The seat-tube bottom slides along the (level) ground line through BB, on the line from STTP.
      {"STBT", 350, 200, false,
       [](EditingTest& t) {
         ExpectAt(t.P("STBT"), 300 + 50.0 * 530 / 280, -50);
         ExpectAt(t.P("STTP"), 300, 480);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Point);
    SetUp();
    fc->FixShockLen = c.FixShockLen;
    fc->ModifyPoint(PointIdx(c.Point), TQvPoint::Create(c.X, c.Y), false, nullptr);
    c.Check(*this);
  }
}

TEST_F(EditingTest, ModifyPointWorksOnTheGivenSetAndDesignEdits) {
  TPointsCollection other;
  other.Add(piCG, 1, 1);
  fc->ModifyPoint(piCG, TQvPoint::Create(5, 6), false, &other);
  ExpectAt(other.Get3(piCG), 5, 6);
  ExpectAt(P("CG"), 600, 900);

  fc->PopPoints();
  ASSERT_EQ(fc->Points(), nullptr);
  fc->ModifyPoint(piCG, TQvPoint::Create(7, 8), false, nullptr);  // no current set: nothing
  ExpectAt(fc->OPoints()->Get3(piCG), 600, 900);
  fc->ModifyOPoint(piCG, TQvPoint::Create(7, 8));
  ExpectAt(fc->OPoints()->Get3(piCG), 7, 8);
  fc->ModifyOPoint(piCG, static_cast<const TQvPoint*>(nullptr));
  ExpectAt(fc->OPoints()->Get3(piCG), 7, 8);
}

TEST_F(EditingTest, ShockEyeOnTheOtherEyeKeepsItsDirection) {
  fc->FixShockLen = true;
  fc->ModifyPoint(piSHK1, P("SHK2"), false, nullptr);
  EXPECT_NEAR(P("SHK1").Distance(P("SHK2")), 200, 1e-9);
  const TQvPoint r = fc->MoveShockPointConstrainted(piCG, TQvPoint::Create(1, 2), nullptr);
  ExpectAt(r, 1, 2);
}

TEST_F(EditingTest, DraggedPointDistortsOnlyTheOutlinesOfItsElements) {
  fc->DistortPolysOnEdit = true;
  TElemPoly* frame = AddPoly(0, {"L1FR", "L2FR", "HTTP", "HTBT"});
  TElemPoly* link1 = AddPoly(1, {"L1FR", "L1RT"});
  TElemPoly* rear = AddPoly(2, {"RW", "L1RT", "L2RT"});
  TElemPoly* link2 = AddPoly(3, {"L2RT", "L2FR"});
  const auto copy = [](TElemPoly* p) { return TElemPoly::CreateFromPoly(*p); };
  const auto f0 = copy(frame), l10 = copy(link1), r0 = copy(rear), l20 = copy(link2);

  // A point on no element moves no outline.
  fc->ModifyPoint(piCG, TQvPoint::Create(0, 1000), false, nullptr);
  EXPECT_TRUE(frame->Equals(*f0) && link1->Equals(*l10) && rear->Equals(*r0) && link2->Equals(*l20));

  // The rear axle drags the rear outline's corner along; the held pivots stay.
  fc->ModifyPoint(piRW, TQvPoint::Create(10, 5), false, nullptr);
  ExpectAt(rear->GetQvPoint(0), 10, 5, 1e-4);
  ExpectAt(rear->GetQvPoint(2), 380, 200, 1e-4);
  EXPECT_TRUE(frame->Equals(*f0) && link1->Equals(*l10) && link2->Equals(*l20));

  // A frame pivot drags the frame outline and the link outline on it.
  fc->ModifyPoint(piL1FR, TQvPoint::Create(455, 70), false, nullptr);
  ExpectAt(frame->GetQvPoint(0), 455, 70, 1e-4);
  ExpectAt(frame->GetQvPoint(2), 1000, 600, 1e-4);
  ExpectAt(link1->GetQvPoint(0), 455, 70, 1e-4);
  EXPECT_TRUE(link2->Equals(*l20));

  // A frame key point that is no pivot leaves the frame outline alone.
  const auto f1 = copy(frame);
  fc->ModifyPoint(piSTTP, TQvPoint::Create(310, 470), false, nullptr);
  EXPECT_TRUE(frame->Equals(*f1));
}

TEST_F(EditingTest, OutlinesStayWithoutDistortionSwitch) {
  fc->DistortPolysOnEdit = false;
  TElemPoly* rear = AddPoly(2, {"RW", "L1RT", "L2RT"});
  fc->ModifyPoint(piRW, TQvPoint::Create(10, 5), false, nullptr);
  ExpectAt(rear->GetQvPoint(0), 0, 0, 1e-6);
  fc->ModifyPoint(piRW, TQvPoint::Create(20, 5), true, nullptr);
  ExpectAt(rear->GetQvPoint(0), 10, 0, 1e-4);
}

TEST_F(EditingTest, SteeringDragsCarryTheFrontOfTheFrameOutline) {
  fc->DistortPolysOnEdit = true;
  // A whole frame (reaching below the head tube and behind BB) and a small head-tube shape.
  TElemPoly* frame = AddPoly(0, {"L1FR", "HTBT", "HTTP", "STTP"});
  auto tube = std::make_shared<TElemPoly>(0, 0);
  for (const auto& [x, y] : {std::pair{990.0, 550.0}, {1010.0, 550.0}, {1010.0, 600.0}, {990.0, 600.0}})
    tube->Add(x, y);
  TElemPoly* small = tube.get();
  fc->CurrentPolys->Add(std::move(tube));

  // The front axle: the middle of the head tube moves by the same vector.
  fc->ModifyPoint(piFW, TQvPoint::Create(1160, 10), false, nullptr);
  ExpectAt(frame->GetQvPoint(1), 1050, 500, 1e-3);
  ExpectAt(frame->GetQvPoint(2), 1010, 610, 1e-3);
  ExpectAt(frame->GetQvPoint(0), 450, 80, 1e-4);
  ExpectAt(small->GetQvPoint(2), 1020, 610, 1e-3);

  // The head-tube bottom: the small shape is moved as a block.
  fc->ModifyPoint(piHTBT, TQvPoint::Create(1055, 495), false, nullptr);
  ExpectAt(P("HTTP"), 1015, 605);
  ExpectAt(small->GetQvPoint(2), 1025, 605, 1e-3);
  ExpectAt(small->GetQvPoint(0), 1005, 555, 1e-3);

  // The head-tube top: the small shape turns with the tube about the old top and goes with it.
  const TQvPoint oldTop = P("HTTP");
  const TQvPoint bottom = P("HTBT");
  fc->ModifyPoint(piHTTP, TQvPoint::Create(1055, 800), false, nullptr);
  const TQvPoint top = P("HTTP");
  // The tube keeps its length (not HeadTubeLength: the fixture's tube is shorter).
  ExpectAt(top, 1055, 495 + std::hypot(40.0, 110.0), 1e-6);
  const double turn = RadToDegree(std::atan2(top.Y - bottom.Y, top.X - bottom.X) -
                                  std::atan2(oldTop.Y - bottom.Y, oldTop.X - bottom.X));
  for (const auto& [i, x, y] : {std::tuple{2, 1025.0, 605.0}, {0, 1005.0, 555.0}}) {
    TQvPoint expected = TQvPoint::Create(x, y);
    expected.RotateDeg(turn, &oldTop);
    expected.Add(top.X - oldTop.X, top.Y - oldTop.Y);
    ExpectAt(small->GetQvPoint(i), expected.X, expected.Y, 1e-3);
  }
}

TEST_F(EditingTest, MovePtByAttachCarriesPointsRigidly) {
  // The rear triangle turned by 10 degrees about L1RT and moved.
  TPointsCollection moved;
  const TQvPoint centre = P("L1RT");
  for (const char* n : {"L1RT", "L2RT", "RW"}) {
    TQvPoint q = P(n);
    q.RotateDeg(10, &centre);
    q.Add(3, -4);
    moved.Add(PointIdx(n), q);
  }
  const TQvPoint onRear = TQvPoint::Create(150, 60);
  TQvPoint expected = onRear;
  expected.RotateDeg(10, &centre);
  expected.Add(3, -4);
  ExpectAt(fc->MovePtByAttach(&onRear, &moved, 2), expected.X, expected.Y, 1e-9);
  ExpectAt(fc->MovePtByAttach(&onRear, &moved, 0), 150, 60);
  // The shock's eyes are not in the moved set: nothing to carry it by.
  ExpectAt(fc->MovePtByAttach(&onRear, &moved, 108), 150, 60);
  EXPECT_TRUE(fc->MovePtByAttach(nullptr, &moved, 2).IsNIL());
}

TEST_F(EditingTest, PointQueriesUseTheProjectAttachments) {
  EXPECT_TRUE(fc->PointOnElement(piSHK2, 3));
  fc->ShockAttach2 = 2;
  EXPECT_FALSE(fc->PointOnElement(piSHK2, 3));
  EXPECT_TRUE(fc->PointOnElement(piSHK2, 2));
  const auto pts = fc->CollectPointsOnElement(2, nullptr, nullptr);
  EXPECT_TRUE(pts->HasPoint(piSHK2) && pts->HasPoint(piRW) && pts->HasPoint(piL1RT) && pts->HasPoint(piL2RT));
  EXPECT_FALSE(pts->HasPoint(piBB));
}

TEST_F(EditingTest, DistortPolysMovesOneElementTypeOrAll) {
  TElemPoly* rear = AddPoly(2, {"RW", "L1RT", "L2RT"});
  TElemPoly* frame = AddPoly(0, {"STTP", "L2FR"});
  const TQvPoint from = P("STTP");
  const TQvPoint to = TQvPoint::Create(310, 500);
  fc->DistortPolys(2, &from, &to, nullptr, nullptr, 300, 75);
  ExpectAt(frame->GetQvPoint(0), 300, 480, 1e-4);
  fc->DistortPolys(-1, &from, &to, nullptr, nullptr, 300, 75);
  ExpectAt(frame->GetQvPoint(0), 310, 500, 1e-4);
  ExpectAt(rear->GetQvPoint(0), 0, 0, 1e-4);
  // Two segments: the seat tube carried as a whole, turned by 90 degrees about its top.
  TElemPoly* tube = AddPoly(0, {"STTP"});
  const TQvPoint top = P("STTP"), bottom = P("STBT");
  const TQvPoint newTop = top;
  TQvPoint newBottom = bottom;
  newBottom.RotateDeg(90, &top);
  fc->DistortPolys(0, &top, &bottom, &newTop, &newBottom, 300, 75);
  ExpectAt(tube->GetQvPoint(0), 300, 480, 1e-3);
  tube->ModifyAt(0, 300, 430);  // on the tube, 50 below the top
  fc->DistortPolys(0, &top, &bottom, &newTop, &newBottom, 300, 75);
  ExpectAt(tube->GetQvPoint(0), 350, 480, 1e-3);
}

class TransformElementsTest : public EditingTest {
 protected:
  static constexpr double kFloatEps = 1e-3;  // outlines hold single precision
};

TEST_F(TransformElementsTest, RearElementMovesRigidlyWithItsOutline) {
  TElemPoly* rear = AddPoly(2, {"RW", "L1RT", "L2RT"});
  TElemPoly* frame = AddPoly(0, {"L1FR", "L2FR"});
  const char* names[] = {"RW", "L1RT", "L2RT"};
  double before[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) before[i][j] = P(names[i]).Distance(P(names[j]));
  const TQvPoint l1fr = P("L1FR");

  TByteSet elements{2};
  fc->TransformElements(15, -8, 25, 400, 20, elements, true, false);

  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(P(names[i]).Distance(P(names[j])), before[i][j], 1e-9);
  for (int i = 0; i < 3; ++i) ExpectAt(rear->GetQvPoint(i), P(names[i]).X, P(names[i]).Y, kFloatEps);
  ExpectAt(P("L1FR"), l1fr.X, l1fr.Y);
  ExpectAt(frame->GetQvPoint(0), l1fr.X, l1fr.Y, 1e-6);
  // The turn is about (400, 20), where L1RT was: it is only moved.
  ExpectAt(P("L1RT"), 415, 12);
}

TEST_F(TransformElementsTest, InverseTransformRestoresPointsAndOutlines) {
  TElemPoly* rear = AddPoly(2, {"RW", "L1RT", "L2RT"});
  const auto rear0 = TElemPoly::CreateFromPoly(*rear);
  const auto before = Pts().Clone();
  fc->FixShockLen = false;
  const TByteSet elements{2, 3};
  const double dx = 12.5, dy = -3, rot = 33, cx = 100, cy = 50;
  fc->TransformElements(dx, dy, rot, cx, cy, elements, true, false);
  fc->TransformElements(-dx, -dy, 0, 0, 0, elements, true, false);
  fc->TransformElements(0, 0, -rot, cx, cy, elements, true, false);
  for (int p = 0; p < Pts().Limit(); ++p) {
    ASSERT_EQ(Pts().HasPoint(p), before->HasPoint(p));
    if (!Pts().HasPoint(p)) continue;
    SCOPED_TRACE(TPointsCollection::PointIndexToShortName(p).toStdString());
    ExpectAt(Pts().Get3(p), before->Get3(p).X, before->Get3(p).Y, 1e-9);
  }
  for (int i = 0; i < rear->Count(); ++i)
    ExpectAt(rear->GetQvPoint(i), rear0->GetQvPoint(i).X, rear0->GetQvPoint(i).Y, kFloatEps);
}

TEST_F(TransformElementsTest, FrameAloneChangesNothing) {
  TElemPoly* frame = AddPoly(0, {"L1FR", "L2FR", "HTTP"});
  const auto frame0 = TElemPoly::CreateFromPoly(*frame);
  const auto before = Pts().Clone();
  fc->TransformElements(10, 10, 45, 0, 0, TByteSet{0}, true, true);
  EXPECT_TRUE(frame->Equals(*frame0));
  for (int p = 0; p < Pts().Limit(); ++p)
    if (before->HasPoint(p)) ExpectAt(Pts().Get3(p), before->Get3(p).X, before->Get3(p).Y);
  // The frame's outline stays also when a moving element goes with it.
  fc->TransformElements(10, 10, 0, 0, 0, TByteSet{0, 1}, true, false);
  EXPECT_TRUE(frame->Equals(*frame0));
}

TEST_F(TransformElementsTest, ConnectedOutlinesFollowAndShockKeepsItsLength) {
  fc->FixShockLen = true;
  TElemPoly* link2 = AddPoly(3, {"L2RT", "L2FR"});
  // Element 1 moves L1RT only; element 2's outline is connected there.
  TElemPoly* rear = AddPoly(2, {"L1RT", "RW"});
  fc->TransformElements(0, 30, 0, 0, 0, TByteSet{1}, true, true);
  ExpectAt(P("L1RT"), 400, 50);
  ExpectAt(rear->GetQvPoint(0), 400, 50, kFloatEps);
  ExpectAt(rear->GetQvPoint(1), 0, 0, kFloatEps);  // RW holds it
  ExpectAt(link2->GetQvPoint(0), 380, 200, kFloatEps);

  // Element 3 carries SHK2; SHK1 on the frame stays, so SHK2 is put back at the shock length.
  fc->TransformElements(0, 0, 20, 420, 260, TByteSet{3}, true, true);
  EXPECT_NEAR(P("SHK1").Distance(P("SHK2")), 200, 1e-9);
  ExpectAt(P("SHK1"), 620, 250);
}

TEST_F(EditingTest, TransformScalesTheDesignAboutAPoint) {
  auto poly = std::make_shared<TElemPoly>(2, 0);
  poly->Add(100, 100);
  fc->ElemPolys->Add(poly);
  fc->Bounds->Modify(piMIN1, 10, 20);
  EXPECT_TRUE(fc->HasPoly(2));
  EXPECT_FALSE(fc->HasPoly(3));
  fc->Transform(TQvPoint::Create(100, 0), 2);
  ExpectAt(fc->OPoints()->Get3(piRW), -200, 0);
  ExpectAt(fc->OPoints()->Get3(piL1FR), 700, 160);
  ExpectAt(fc->Bounds->Get3(piMIN1), -180, 40);
  ExpectAt(poly->GetQvPoint(0), 0, 200, 1e-6);
}

class HorizontalTest : public EditingTest {
 public:
  // Turns every point, outline and picture of the current set about a point and moves it: the
  // level bike of the fixture tilted by kTilt degrees.
  static constexpr double kTilt = 7;
  void Tilt() {
    const TQvPoint c = TQvPoint::Create(250, -40);
    for (int p = 0; p < Pts().Limit(); ++p)
      if (Pts().HasPoint(p)) Pts().Modify(p, TurnAndMove(Pts().Get3(p), 30, 15, kTilt, c.X, c.Y));
    for (const auto& poly : *fc->CurrentPolys) {
      poly->RotateDeg(kTilt, &c);
      poly->MoveBy(30, 15);
    }
    for (TFrameCalcImage& image : fc->Images) {
      if (image.Attach < 0) continue;  // not placed on the bike
      const TQvPoint q = TurnAndMove(TQvPoint::Create(image.Pos[0], image.Pos[1]), 30, 15, kTilt, c.X, c.Y);
      image.Pos = {q.X, q.Y, image.Pos[2]};
      image.Rot += kTilt;
    }
  }
  void AddImage(int attach, double x, double y, double rot) {
    fc->Images.emplace_back();
    fc->Images.back().Attach = attach;
    fc->Images.back().Pos = {x, y, 0};
    fc->Images.back().Rot = rot;
  }
};

TEST_F(HorizontalTest, LevelBikeWithAxleAtOriginStaysAsItIs) {
  TElemPoly* frame = AddPoly(0, {"L1FR", "HTTP"});
  const auto frame0 = TElemPoly::CreateFromPoly(*frame);
  AddImage(0, 100, 100, 10);
  fc->CalcCurrentWCPs(nullptr);
  const auto before = Pts().Clone();
  fc->TransformToHorizontal(true, false, false);
  for (int p = 0; p < Pts().Limit(); ++p)
    if (before->HasPoint(p)) ExpectAt(Pts().Get3(p), before->Get3(p).X, before->Get3(p).Y);
  EXPECT_TRUE(frame->Equals(*frame0));
  EXPECT_EQ(fc->Images[0].Pos, (Vect3{100, 100, 0}));
  EXPECT_EQ(fc->Images[0].Rot, 10);
}

TEST_F(HorizontalTest, TiltedBikeIsLevelledBackWithOutlinesAndPictures) {
  TElemPoly* rear = AddPoly(2, {"RW", "L1RT", "L2RT"});
  const auto rear0 = TElemPoly::CreateFromPoly(*rear);
  AddImage(2, 380, 200, 10);
  AddImage(-1, 5, 6, 0);
  const auto level = Pts().Clone();
  Tilt();

  fc->TransformToHorizontal(true, false, false);

  for (int p = 0; p < Pts().Limit(); ++p) {
    if (!level->HasPoint(p) || p == piCR || p == piCF || p == piBBGR) continue;
    SCOPED_TRACE(TPointsCollection::PointIndexToShortName(p).toStdString());
    ExpectAt(Pts().Get3(p), level->Get3(p).X, level->Get3(p).Y, 1e-9);
  }
  fc->CalcCurrentWCPs(nullptr);
  EXPECT_NEAR(P("CR").Y, P("CF").Y, 1e-9);
  ExpectAt(P("RW"), 0, 0, 1e-9);
  for (int i = 0; i < rear->Count(); ++i)
    ExpectAt(rear->GetQvPoint(i), rear0->GetQvPoint(i).X, rear0->GetQvPoint(i).Y, 1e-3);
  EXPECT_NEAR(fc->Images[0].Pos[0], 380, 1e-9);
  EXPECT_NEAR(fc->Images[0].Pos[1], 200, 1e-9);
  EXPECT_NEAR(fc->Images[0].Rot, 10, 1e-9);
  EXPECT_EQ(fc->Images[1].Pos, (Vect3{5, 6, 0}));
  EXPECT_EQ(fc->Images[1].Rot, 0);
}

TEST_F(HorizontalTest, KeepPolygonPointsLeavesOutlines) {
  TElemPoly* rear = AddPoly(2, {"RW", "L1RT", "L2RT"});
  Tilt();
  const auto tilted = TElemPoly::CreateFromPoly(*rear);
  fc->TransformToHorizontal(true, false, true);
  EXPECT_TRUE(rear->Equals(*tilted));
  ExpectAt(P("RW"), 0, 0, 1e-9);
}

TEST_F(HorizontalTest, DesignSetIsLevelledWithTheDesignOutlines) {
  auto poly = std::make_shared<TElemPoly>(0, 0);
  poly->Add(450, 80);
  fc->ElemPolys->Add(poly);
  // Design points tilted and no current set.
  Tilt();
  const TQvPoint c = TQvPoint::Create(250, -40);
  poly->RotateDeg(kTilt, &c);
  poly->MoveBy(30, 15);
  fc->PopPoints();
  ASSERT_EQ(fc->Points(), nullptr);
  fc->TransformToHorizontal(false, false, false);
  ExpectAt(fc->OPoints()->Get3(piL1FR), 450, 80, 1e-9);
  ExpectAt(fc->OPoints()->Get3(piRW), 0, 0, 1e-9);
  ExpectAt(poly->GetQvPoint(0), 450, 80, 1e-3);
}

TEST_F(HorizontalTest, OnlyChangeFrontTurnsTheForkPointsOnly) {
  Tilt();
  const TQvPoint rw = P("RW"), bb = P("BB");
  fc->TransformToHorizontal(true, true, false);
  ExpectAt(P("FW"), 1150, 0, 1e-9);
  ExpectAt(P("HTTP"), 1000, 600, 1e-9);
  ExpectAt(P("BB"), bb.X - rw.X, bb.Y - rw.Y, 1e-9);
}

}  // namespace
