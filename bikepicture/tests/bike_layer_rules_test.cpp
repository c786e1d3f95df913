// Rules of single layers that only show in what they draw: where the axle path perpendiculars and
// the travel paths run, the piggyback reservoir's side and end, the headset spacers' widths and
// the cogs and guide mark of the drivetrain.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "bikepicture/bike_draw_context.h"
#include "bikepicture/bike_layers.h"
#include "bikepicture/bike_picture_handles.h"
#include "bikepicture/bike_view_setup.h"
#include "bikepicture/tests/draw_test_bikes.h"
#include "bikepicture/tests/recording_canvas.h"
#include "foundation/elem_poly.h"
#include "foundation/format.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "foundation/str_values.h"
#include "geometry/mechanism_math.h"

namespace {

// Colours hold red in the lowest byte: 0x0000FF is red and 0xFF0000 would be blue. The expected
// values in the tests below follow the same order.
constexpr TColor kPerpendicularGrey = 0x606060;
constexpr TColor kPathRed = 0x0000FF;
constexpr TColor kOtherCogGrey = 0xB0B0B0;

// A layer drawn on its own, on a plain view of 2 pixels per millimetre, for a calculated fixture
// bike or for points placed by hand.
class LayerRulesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseFixturePointNames(); }

  // GoogleTest makes a new fixture for each test and destroys it even when an ASSERT leaves the
  // body early, so this is the place to undo global changes. PerpStep goes back to its earlier
  // value, and the point set is popped if Bare() had pushed one.
  ~LayerRulesTest() override {
    GlobalSettings().PerpStep = fPerpStep;
    if (fPushed) fBare.PopPoints();
  }

  // Empties the canvas before a layer is drawn, so the searches afterwards see that layer's
  // operations alone. Set the view up before calling this. The result is not emptied here: a test
  // that reads DimLines or Msg after several drawings has to clear them itself.
  TBikeDrawContext& Context(TFrameCalculator& Bike) {
    CN.Ops.clear();
    context = std::make_unique<TBikeDrawContext>(CN, Bike, view, view, view.VP, false, result, pictures);
    return *context;
  }
  // A bike that holds only the points a test puts.
  TFrameCalculator& Bare() {
    // The first call marks the bike as loaded and calculated by hand, since no solver runs for it,
    // and pushes an empty point set. Later calls hand back the same bike, so points and settings
    // of an earlier case stay until they are overwritten.
    if (!fPushed) {
      fBare.Loaded = true;
      fBare.Calculated = true;
      fBare._PushPoints(std::make_unique<TPointsCollection>());
      fPushed = true;
    }
    return fBare;
  }
  void Put(TPointIndex P, double X, double Y) { Bare().Points()->Add(P, X, Y); }
  // Converts with the view as it stands at the time of the call. After a change of zoom or a new
  // view, points have to be converted again before they are compared with recorded ones.
  QPoint Screen(const TQvPoint& P) const { return ScreenOf(view.VP, P); }
  QPoint Screen(double X, double Y) const { return Screen(TQvPoint::Create(X, Y)); }
  // The pointers lead into the canvas's recorded operations. The next Context() clears those, so
  // take what is needed from the lines before drawing again.
  std::vector<const TRecordedOp*> LinesIn(TColor Rgb) const {
    return FindOps(CN,
                   [&](const TRecordedOp& op) { return op.Kind == TRecordedOp::kLine && op.Rgb() == Rgb; });
  }

  // Options set on the view last for the whole test. Tests that run several cases assign a new
  // view in each turn where an option of the case before would otherwise still be on.
  TBikeViewState view = TwoPixelsPerMillimetre(1000, 600);
  TRecordingCanvas CN;
  TBikeDrawResult result;
  TBikePictureHandles pictures;
  std::unique_ptr<TBikeDrawContext> context;

 private:
  // Read while the fixture is being built, before the test body can change the setting, so the
  // destructor has the right value to put back.
  double fPerpStep = GlobalSettings().PerpStep;
  TFrameCalculator fBare;
  bool fPushed = false;
};

// The first fixture bike that solves at least MinTravel millimetres.
std::unique_ptr<TFrameCalculator> BikeWithTravel(int MinTravel) {
  // The travel in the fixture's description is tested first, which spares solving bikes that
  // cannot qualify. The solved result is then tested as well, because the solver may fail or stop
  // early. With at least MinTravel positions the indices 0 to MinTravel - 1 can be read. Without a
  // match the caller gets null and has to check for it.
  for (const TFixtureBike* fixture : AllFixtureBikes()) {
    if (fixture->Travel < MinTravel) continue;
    auto bike = MakeDrawBike(*fixture);
    if (!bike->Error() && bike->ResultPoints() && bike->ResultPoints()->Count() >= MinTravel) return bike;
  }
  return nullptr;
}

TEST_F(LayerRulesTest, AxlePerpendicularsStandEveryStepAndAtTheLastCalculatedPosition) {
  auto bike = BikeWithTravel(150);
  ASSERT_NE(bike, nullptr);
  struct TCase {
    double Step;
    int Travel;
    std::set<int> Positions;
  };
  // 150 / 20 = 7.5 rounds to the even 8: the ninth perpendicular would stand at 160 and is pulled
  // back to the last calculated position.
  for (const TCase& c : {TCase{20, 150, {0, 20, 40, 60, 80, 100, 120, 140, 149}},
                         TCase{50, 150, {0, 50, 100, 149}}, TCase{25, 100, {0, 25, 50, 75, 99}}}) {
    SCOPED_TRACE(c.Step);
    // A global setting that the drawing reads; the fixture's destructor restores it.
    GlobalSettings().PerpStep = c.Step;
    // The same solved bike serves every case and may hold more positions than the case wants, so
    // the travel is cut by these two values. The last position is then Travel - 1: with a step of
    // 25 and a travel of 100 the fifth perpendicular would stand at 100 and moves to 99.
    bike->MaxRTravel = c.Travel;
    bike->CalcRTravel = c.Travel;
    DrawAxlePerpendiculars(Context(*bike));
    std::set<int> drawn;
    // A perpendicular is recognised by its start, which must lie on the rear axle's place at
    // position p. The set folds several lines from one position into one entry, so the comparison
    // is about where they stand and not how many there are.
    for (const TRecordedOp* line : LinesIn(kPerpendicularGrey))
      for (int p = 0; p < c.Travel; ++p)
        if (At(line->Pts[0], Screen(bike->ResultPoints()->At(p)->Get3(piRW)))) drawn.insert(p);
    EXPECT_EQ(drawn, c.Positions);
  }
}

TEST_F(LayerRulesTest, ATravelPathBridgesPositionsWithoutItsPoint) {
  auto bike = BikeWithTravel(20);
  ASSERT_NE(bike, nullptr);
  bike->MaxRTravel = 20;
  TPointsCollectionCollection& sets = *bike->ResultPoints();
  // All three places are taken before the point is deleted, as position 5 cannot be asked for it
  // afterwards.
  const QPoint before = Screen(sets.At(4)->Get3(piRW)), after = Screen(sets.At(6)->Get3(piRW));
  const QPoint missing = Screen(sets.At(5)->Get3(piRW));
  // The position itself stays in the collection and loses just its rear axle point, so the path
  // meets a gap in the middle and not a shorter travel.
  sets.At(5)->Delete(piRW);
  view.Paths = {piRW};
  DrawTravelPaths(Context(*bike));
  const auto lines = LinesIn(kPathRed);
  // Positions 1 .. 19 each join the one before, but the missing one.
  EXPECT_EQ(lines.size(), 18u);
  // Position 6 has to join position 4, the last one that had the point. Of the 19 joins of 20
  // positions, 4 to 5 and 5 to 6 fall away and 4 to 6 comes in, which makes 18.
  const auto bridge = FindOps(CN, [&](const TRecordedOp& op) {
    return op.Kind == TRecordedOp::kLine && At(op.Pts[0], before) && At(op.Pts[1], after);
  });
  EXPECT_EQ(bridge.size(), 1u);
  // This needs the axle to move far enough per position that neighbouring places are not taken for
  // the missing one.
  for (const TRecordedOp* line : lines) EXPECT_FALSE(At(line->Pts[1], missing) || At(line->Pts[0], missing));
}

TEST_F(LayerRulesTest, TravelPathsOfHiddenPartsAndOfShortTravelsAreLeftOut) {
  auto bike = BikeWithTravel(20);
  ASSERT_NE(bike, nullptr);
  struct TCase {
    TPointIndex Point;
    TDisplayOption Hide;
    int Travel;
    bool Drawn;
  };
  // Hiding the wheel removes the paths of both contact points and of the front axle but keeps the
  // rear axle's, and hiding the front suspension removes the front axle's alone. The last two rows
  // hide nothing of interest and differ in the travel: one position gives no line, two positions
  // give one.
  for (const TCase& c : {TCase{piCR, cbHideWheel, 20, false}, TCase{piCF, cbHideWheel, 20, false},
                         TCase{piFW, cbHideWheel, 20, false}, TCase{piFW, cbHideFrontSuspension, 20, false},
                         TCase{piRW, cbHideWheel, 20, true}, TCase{piRW, cbHideFrontSuspension, 20, true},
                         TCase{piSHK2, cbHideDriveTrain, 20, true}, TCase{piRW, cbHorizontal, 1, false},
                         TCase{piRW, cbHorizontal, 2, true}}) {
    SCOPED_TRACE(testing::Message() << c.Point << " " << int(c.Hide) << " " << c.Travel);
    // Without this check a path that is missing because the bike lacks the point would pass for
    // one that was left out by the rule.
    ASSERT_TRUE(bike->ResultPoints()->At(1)->HasPoint(c.Point));
    // A new view drops the hiding option of the case before, which would otherwise add up with
    // this one.
    view = TwoPixelsPerMillimetre(1000, 600);
    // Large enough that a millimetre of travel moves every point by pixels.
    view.VP.Zoom = 20;
    view.SetOption(c.Hide, true);
    view.Paths = {c.Point};
    bike->MaxRTravel = c.Travel;
    DrawTravelPaths(Context(*bike));
    EXPECT_EQ(!LinesIn(kPathRed).empty(), c.Drawn);
  }
}

TEST_F(LayerRulesTest, ThePiggybackMirrorChoosesTheReservoirsSideAndEnd) {
  // A coil shock lying along x from (0, 0) to (200, 0): the reservoir lies 45 mm beside the shock
  // (half the 60 mm coil, half its 20 mm height and 5 mm), 60 mm long from 10 mm inside an eye.
  Put(piSHK1, 0, 0);
  // With the shock 200 mm long the reservoir's middle is 10 + 30 = 40 mm from one eye, so it
  // stands at x = 40 or at x = 200 - 40 = 160.
  Put(piSHK2, 200, 0);
  struct TCase {
    int Mirror;
    bool Reverse;
    double MiddleX, Side;
  };
  // An odd mirror value changes the side, and the values 2 and 3 change the end. Reversing the
  // shock changes the end once more but not the side: mirror 3 alone gives 40 and -45, and with
  // the shock reversed 160 and -45.
  for (const TCase& c : {TCase{0, false, 160, 45}, TCase{1, false, 160, -45}, TCase{2, false, 40, 45},
                         TCase{3, false, 40, -45}, TCase{0, true, 40, 45}, TCase{3, true, 160, -45}}) {
    SCOPED_TRACE(testing::Message() << "mirror " << c.Mirror << " reverse " << c.Reverse);
    TFrameCalculator& bike = Bare();
    // Bare() returns the same bike in every turn, so the whole shock record is reset before the
    // fields of this case are filled in.
    bike.Shock = TShockDataRecord{};
    bike.Shock.Length = 200;
    bike.Shock.ShockType = stCoil;
    bike.Shock.SpringData.Diameter = 60;
    bike.Shock.PiggyBack.Enabled = true;
    bike.Shock.PiggyBack.Height = 20;
    bike.Shock.PiggyBack.Length = 60;
    bike.Shock.PiggyBack.XOffset = 10;
    bike.Shock.PiggyBack.Mirror = c.Mirror;
    bike.ReverseShock = c.Reverse;
    DrawShock(Context(bike), piSHK1, piSHK2, 0x0000FF, false);
    // The reservoir is the only line 20 mm wide.
    const auto reservoir = FindOps(CN, [](const TRecordedOp& op) {
      // 20 mm at 2 pixels per millimetre are 40 pixels. For the same reason the length of 60 mm is
      // expected as 120 pixels further down.
      return op.Kind == TRecordedOp::kLine && std::abs(op.Width - 40) < 0.01;
    });
    ASSERT_EQ(reservoir.size(), 1u);
    const QPoint middle((reservoir[0]->Pts[0].x + reservoir[0]->Pts[1].x) / 2,
                        (reservoir[0]->Pts[0].y + reservoir[0]->Pts[1].y) / 2);
    EXPECT_EQ(middle, Screen(c.MiddleX, c.Side));
    EXPECT_NEAR(std::hypot(reservoir[0]->Pts[1].x - reservoir[0]->Pts[0].x,
                           reservoir[0]->Pts[1].y - reservoir[0]->Pts[0].y),
                120, 1);
  }
  // A pull shock has no reservoir.
  Bare().Shock.PullShock = true;
  // The reservoir is still enabled from the last case, so the pull flag alone must make it vanish.
  // Context() has emptied the canvas, and the reservoir drawn before cannot be found by mistake.
  DrawShock(Context(Bare()), piSHK1, piSHK2, 0x0000FF, false);
  EXPECT_TRUE(FindOps(CN, [](const TRecordedOp& op) { return std::abs(op.Width - 40) < 0.01; }).empty());
}

TEST_F(LayerRulesTest, HeadsetSpacersTakeTheWidthsOfTheHeadTube) {
  // Spacers longer than wide, so that no bar is drawn turned.
  Put(piHTBT, 0, 0);
  // The lower spacer runs from (0, 0) down to (0, -80) and the upper one from (0, 150) up to (0,
  // 230). At 80 mm both are longer than the widest case, 60 mm.
  Put(piHSBT, 0, -80);
  Put(piHTTP, 0, 150);
  Put(piHSTP, 0, 230);
  struct TCase {
    int Type;
    double Down, Up;
    double LowerWidth, UpperWidth;  // millimetres, 0: no spacer drawn
  };
  // The tapered tube has different widths below and above, the straight ones a single width. A
  // stack height of zero leaves that spacer out, and each of the last two rows does so at one end
  // to show that the other spacer does not depend on it.
  for (const TCase& c : {TCase{htTaper_5060, 20, 20, 60, 50}, TCase{htOneEight_40, 20, 20, 40, 40},
                         TCase{htOnePFive_60, 20, 0, 60, 0}, TCase{htDefault, 0, 15, 0, 50}}) {
    SCOPED_TRACE(c.Type);
    TFrameCalculator& bike = Bare();
    bike.SetHeadtubeType(c.Type);
    bike.HSStackHeightDown = c.Down;
    bike.HSStackHeightUp = c.Up;
    DrawHeadsetSpacers(Context(bike));
    // A spacer is found by the end that touches the head tube, whichever way the line was drawn.
    // The lower one touches at (0, 0) and the upper one at (0, 150), so the two searches cannot
    // pick up each other's bar.
    const auto lower = FindOps(CN, [&](const TRecordedOp& op) {
      return op.Kind == TRecordedOp::kLine && (At(op.Pts[0], Screen(0, 0)) || At(op.Pts[1], Screen(0, 0)));
    });
    const auto upper = FindOps(CN, [&](const TRecordedOp& op) {
      return op.Kind == TRecordedOp::kLine &&
             (At(op.Pts[0], Screen(0, 150)) || At(op.Pts[1], Screen(0, 150)));
    });
    // The count is asserted before the first element is used; a case with width 0 expects an empty
    // list and skips the width check.
    ASSERT_EQ(lower.size(), c.LowerWidth > 0 ? 1u : 0u);
    ASSERT_EQ(upper.size(), c.UpperWidth > 0 ? 1u : 0u);
    if (!lower.empty()) {
      EXPECT_FLOAT_EQ(lower[0]->Width, float(2 * c.LowerWidth));
    }
    if (!upper.empty()) {
      EXPECT_FLOAT_EQ(upper[0]->Width, float(2 * c.UpperWidth));
    }
    for (const TRecordedOp& op : CN.Ops) EXPECT_EQ(op.Rgb(), 0x606060);
  }
}

TEST_F(LayerRulesTest, OnlyTheCogsOnOfferAreDrawnBesideTheChosenOnes) {
  Put(piBB, 0, 0);
  Put(piRW, -430, 0);
  Put(piCHGU, 60, 60);
  struct TCase {
    QString Front, Rear;
    TChainGuideType Guide;
    std::set<int> OtherRear, OtherFront;
  };
  // Cogs 34 in front and 21 at the rear are the chosen ones and must not turn up among the others.
  // A simple guide leaves the other chainrings visible, while a gearbox or a jackshaft removes
  // them: "32 34 36" with a gearbox gives no grey chainring. The jackshaft still shows the rear
  // cog with 24 teeth.
  for (const TCase& c :
       {TCase{"34", "21", ctNone, {}, {}}, TCase{"32 34", "11 13 21 28", ctNone, {11, 13, 28}, {32}},
        TCase{"32 34", "11 21", ctSimple, {11}, {32}}, TCase{"32 34 36", "21", ctGearBox, {}, {}},
        TCase{"32 34", "21 24", ctJackShaft, {24}, {}}}) {
    SCOPED_TRACE((c.Front + " / " + c.Rear).toStdString());
    TFrameCalculator& bike = Bare();
    bike.RDType = rdNone;
    bike.FCogDef = c.Front;
    bike.RCogDef = c.Rear;
    bike.FCogs = 34;
    bike.RCogs = 21;
    bike.SetChainGuideType(c.Guide);
    // The guide's 22 and 16 teeth are not in the list of sizes searched below, so its circles
    // cannot be counted as cogs.
    bike.ChainGuideCogs = 22;
    bike.ChainGuideCogs2 = 16;
    DrawDrivetrain(Context(bike));
    std::set<int> rear, front;
    for (const TRecordedOp& op : CN.Ops) {
      if (op.Kind != TRecordedOp::kCircle || op.Rgb() != kOtherCogGrey) continue;
      // These are the tooth counts on offer in the table without the chosen 34 and 21. With a
      // chain pitch of 12.7 mm one tooth adds about 2 mm to the radius, or 4 pixels here, so a
      // tolerance of 1 pixel tells neighbouring sizes apart.
      for (const int teeth : {11, 13, 24, 28, 32, 36}) {
        if (std::abs(op.R - float(2 * bike.GetCogRadius(teeth, false))) > 1) continue;
        // The centre decides which set the circle belongs to: the rear axle at (-430, 0) or the
        // bottom bracket at (0, 0).
        if (At(op.Pts[0], Screen(-430, 0))) rear.insert(teeth);
        if (At(op.Pts[0], Screen(0, 0))) front.insert(teeth);
      }
    }
    EXPECT_EQ(rear, c.OtherRear);
    EXPECT_EQ(front, c.OtherFront);
    // The chosen rear cog is always there, 2 mm wide.
    const auto chosen = CirclesAt(CN, Screen(-430, 0));
    // The chosen cog is told from the others by its radius for 21 teeth and by a colour other than
    // their grey.
    EXPECT_TRUE(std::any_of(chosen.begin(), chosen.end(), [&](const TRecordedOp* op) {
      return std::abs(op->R - float(2 * bike.GetCogRadius(21, false))) <= 1 && op->Rgb() != kOtherCogGrey;
    }));
  }
}

TEST_F(LayerRulesTest, TheChainGuideMarkIsHalfTheGuideRadiusWithinFifteenAndAHundredMillimetres) {
  Put(piBB, 0, 0);
  Put(piRW, -430, 0);
  Put(piCHGU, 60, 60);
  // A small guide gets the least mark, a huge one the largest.
  struct TCase {
    int Teeth;
    double HalfSize;  // millimetres; 0: half the guide's radius
  };
  // With a pitch of 12.7 mm, 10 teeth have a radius of about 20 mm, whose half is raised to 15.
  // For 60 teeth half the radius is about 61 mm and is used as it is. For 400 teeth it would be
  // about 404 mm and is cut to 100.
  for (const TCase& c : {TCase{10, 15}, TCase{60, 0}, TCase{400, 100}}) {
    const int teeth = c.Teeth;
    SCOPED_TRACE(teeth);
    TFrameCalculator& bike = Bare();
    bike.RDType = rdNone;
    bike.FCogDef = QStringLiteral("34");
    bike.RCogDef = QStringLiteral("21");
    bike.SetChainGuideType(ctSimple);
    bike.ChainGuideCogs = teeth;
    DrawDrivetrain(Context(bike));
    // A HalfSize of 0 in the table asks for the unlimited rule, worked out from the bike's own cog
    // radius.
    const double half = c.HalfSize > 0 ? c.HalfSize : bike.GetCogRadius(teeth, false) / 2;
    // For the middle case these two checks prove that the size really lies between the limits;
    // otherwise it would test a limit again. The slightly larger upper bound lets the exact 100 of
    // the last case through.
    ASSERT_GE(half, 15);
    ASSERT_LT(half, 100.001);
    const auto arms = FindOps(CN, [&](const TRecordedOp& op) {
      return op.Kind == TRecordedOp::kLine && op.Rgb() == 0x0000FF && At(op.Pts[0], Screen(60, 60));
    });
    // The mark is a cross of four red arms that start at the guide's point, and each arm is as
    // long as the half size, doubled to pixels.
    ASSERT_EQ(arms.size(), 4u);
    for (const TRecordedOp* arm : arms) {
      EXPECT_NEAR(std::hypot(arm->Pts[1].x - arm->Pts[0].x, arm->Pts[1].y - arm->Pts[0].y), 2 * half, 0.01);
      EXPECT_EQ(arm->Style, psDot);
    }
  }
}

TEST_F(LayerRulesTest, ADerailleurChainTooShortOrTooLongIsShownAndTold) {
  auto bike = FourBarBike();
  // While the guard lives, the bike's points are those of the chosen result position. It is
  // declared after the bike and so is destroyed before it. Keep that order.
  const TPointsStackGuard shown = bike->UseResultScoped(0, 0, true);
  // The cases below are about a chain that runs straight from the derailleur to the chainring, so
  // the fixture must have neither an upper nor a lower guide.
  ASSERT_EQ(bike->ChainGuideType(), ctNone);
  ASSERT_FALSE(bike->LowerChainGuide());
  bike->RDType = rdRD;
  bike->RDCageLen = 75;
  bike->RDCogsUp = bike->RDCogsDown = 11;
  bike->ChainEyeLength = 12.7;
  // What the derailleur model makes of a chain of a number of links.
  struct TModel {
    bool Found = false, Short = false, Long = false, Error = false, Guide = false;
    TQvPoint Up, Down, Mount;
    TFrameCalculator::ARDPoints Chain;
  };
  // Calling this also changes the bike: ChainEyes stays at the given number. The drawing further
  // down relies on that, as it has to see the same chain as the model it is compared with.
  const auto model = [&bike](int Eyes) {
    bike->ChainEyes = Eyes;
    TModel m;
    m.Found =
        bike->GetRDPoints(bike->Points(), m.Up, m.Down, m.Mount, m.Chain, m.Short, m.Long, m.Error, m.Guide);
    return m;
  };
  int fitting = 0;
  // Takes the smallest number of links from 60 to 249 that the model accepts without complaint.
  // Searching for it keeps the test valid if the geometry of the fixture bike changes.
  for (int eyes = 60; eyes < 250 && fitting == 0; ++eyes) {
    const TModel m = model(eyes);
    if (m.Found && !m.Short && !m.Long && !m.Error) fitting = eyes;
  }
  ASSERT_GT(fitting, 0);
  const QString tooShort =
      QLatin1Char('W') + GetLanguageHandler()->GetString(QStringLiteral("ChainTooShort"));
  const QString tooLong = QLatin1Char('W') + GetLanguageHandler()->GetString(QStringLiteral("ChainTooLong"));
  struct TCase {
    int Eyes;
    bool Short, Long;
    TColor Chain;
    QStringList Msg;
  };
  // 10 links are far too few and 1000 far too many for this bike. Too short a chain turns red,
  // while too long a one keeps the normal colour and shows by its dashes; both add one message.
  for (const TCase& c :
       {TCase{fitting, false, false, 0x404040, {}}, TCase{10, true, false, 0x0000FF, {tooShort}},
        TCase{1000, false, true, 0x404040, {tooLong}}}) {
    SCOPED_TRACE(c.Eyes);
    // Sets the chain length for the drawing as well, so it has to stay before DrawDrivetrain.
    const TModel m = model(c.Eyes);
    ASSERT_TRUE(m.Found);
    ASSERT_EQ(m.Short, c.Short);
    ASSERT_EQ(m.Long, c.Long);
    // Context() does not empty the result, and the message of the case before would be counted
    // again.
    result.Msg.clear();
    DrawDrivetrain(Context(*bike));
    EXPECT_EQ(result.Msg, c.Msg);
    // Both pulleys in the chain's colour.
    for (const TQvPoint& pulley : {m.Up, m.Down}) {
      const auto circles = CirclesAt(CN, Screen(pulley));
      EXPECT_TRUE(std::any_of(circles.begin(), circles.end(),
                              [&](const TRecordedOp* op) { return op->Rgb() == c.Chain; }));
    }
    // The chain points come in pairs, the start and the end of one straight run: 0 and 1 lead from
    // the cog to the upper pulley, 2 and 3 to the lower pulley, 4 and 5 to the chainring. Both
    // ends may be a pixel off because of rounding.
    const auto run = [&](int From) {
      return FindOps(CN, [&](const TRecordedOp& op) {
        return op.Kind == TRecordedOp::kLine && At(op.Pts[0], Screen(m.Chain[From]), 1) &&
               At(op.Pts[1], Screen(m.Chain[From + 1]), 1);
      });
    };
    // From the cog to the upper pulley and on to the lower one, always.
    for (const int from : {0, 2}) {
      const auto lines = run(from);
      ASSERT_EQ(lines.size(), 1u) << from;
      EXPECT_EQ(lines[0]->Rgb(), c.Chain);
    }
    // From the lower pulley to the chainring only with chain enough, dashed when there is too much.
    const auto lower = run(4);
    // A chain that is too short does not reach the chainring, so its last run is missing
    // altogether.
    ASSERT_EQ(lower.size(), c.Short ? 0u : 1u);
    if (!lower.empty()) {
      EXPECT_EQ(lower[0]->Style, c.Long ? psDash : psSolid);
    }
  }
}

// The dimension line that runs between two screen-equal ends, in either order.
const TDimLineRec* DimLineBetween(const TBikeDrawResult& Result, const TQvPoint& A, const TQvPoint& B) {
  // The records hold their ends in millimetres of the model and not in pixels, which is why they
  // are compared with bike points directly. The first match is returned as a pointer into the
  // result, and it goes stale once DimLines is cleared or filled again. Without a match the answer
  // is null.
  for (const TDimLineRec& line : Result.DimLines) {
    const TQvPoint e1 = TQvPoint::Create(line.x1, line.y1), e2 = TQvPoint::Create(line.x2, line.y2);
    if ((e1.Distance(A) < 1e-6 && e2.Distance(B) < 1e-6) || (e1.Distance(B) < 1e-6 && e2.Distance(A) < 1e-6))
      return &line;
  }
  return nullptr;
}

TEST_F(LayerRulesTest, TheTopTubeLabelShowsReachAndMovesBelowTheTubeWithTheCockpit) {
  struct TCase {
    bool Cockpit, WithRest;
    double TextDY;
  };
  // The label's offset depends on the cockpit display: 15 puts it above the tube and -25 below.
  // The last row removes the reach and must leave the offset as it was.
  for (const TCase& c : {TCase{false, true, 15}, TCase{true, true, -25}, TCase{false, false, 15}}) {
    SCOPED_TRACE(testing::Message() << "cockpit " << c.Cockpit << " rest " << c.WithRest);
    // Each case solves its own bike, because the last one deletes points.
    auto bike = FourBarBike();
    const TPointsStackGuard shown = bike->UseResultScoped(40, 0, false);
    bike->RefreshGeometryPoints(true);
    TPointsCollection& points = *bike->Points();
    ASSERT_TRUE(points.HasPoint(piSTVT) && points.HasPoint(piHTTT) && points.HasPoint(piBB));
    ASSERT_TRUE(points.HasPoint(piREST));
    // Read before the point may be deleted: the last check also needs its place to show that no
    // line leads there any more.
    const TQvPoint rest = points.Get3(piREST);
    // Without the head tube's top the reach point cannot be made again.
    if (!c.WithRest) {
      points.Delete(piREST);
      points.Delete(piHTTP);
    }
    view = TwoPixelsPerMillimetre(1000, 600);
    view.SetOption(cbFrameGeometry, true);
    view.SetOption(cbSteeringSaddle, c.Cockpit);
    result.DimLines.clear();
    DrawGeometryLabels(Context(*bike));
    const TDimLineRec* topTube = DimLineBetween(result, points.Get3(piSTVT), points.Get3(piHTTT));
    ASSERT_NE(topTube, nullptr);
    EXPECT_EQ(topTube->TextDY, c.TextDY);
    // Without a reach the label is the top tube length alone.
    EXPECT_EQ(topTube->S.contains(QLatin1String(" (")), c.WithRest) << topTube->S.toStdString();
    EXPECT_EQ(DimLineBetween(result, points.Get3(piBB), rest) != nullptr, c.WithRest);
  }
}

// Each geometry label measures what its hint names, from where the table puts it: the value of the
// bike's own geometry, the line's ends, the label's offset and its end markers; the bottom bracket
// height and the wheel base in both vertical modes.
TEST_F(LayerRulesTest, EachGeometryLabelMeasuresWhatItsHintNames) {
  // What a record should contain. The table works it out from the bike after the drawing, so the
  // numbers follow the fixture and are not written down twice.
  struct TLine {
    QString S;
    TQvPoint A, B;
    double DX = 0, DY = 0;
    bool Markers = false;
  };
  using TMake = std::function<TLine(TFrameCalculator&, const TBikeDrawContext&)>;
  const auto len = [](double x, bool unit = false) { return LengthToText(unit, false, false, x); };
  const auto angle = [](double x) { return AngleToStr(true, false, x); };
  const auto pt = [](TFrameCalculator& b, TPointIndex p) { return b.Points()->Get3(p); };
  // Goes from P along an axis by a length; a negative length goes the other way. The height line
  // uses this to run down and the chain stay line to run to the rear.
  const auto along = [](const TQvPoint& P, const Vect3& Axis, double Length) {
    return TQvPoint::Create(P.X + Length * Axis[0], P.Y + Length * Axis[1]);
  };
  struct TCase {
    const char* Key;
    bool Horizontal;
    bool Saddle;
    TMake Make;
  };
  // Two keys appear twice since their lines depend on the vertical mode, and the seat tube angle
  // has another key and a shorter label when the cockpit is off. Angles carry no end markers, and
  // the offsets are fixed millimetres except where they grow with the measured line.
  const TCase cases[] = {
      {"HeadAngle", false, true,
       [&](TFrameCalculator& b, const TBikeDrawContext&) {
         return TLine{
             angle(b.GetCurrentHeadAngleDeg(false, true)), pt(b, piHTHI), pt(b, piHTLO), 50, 0, false};
       }},
      {"A2C", false, true,
       [&](TFrameCalculator& b, const TBikeDrawContext&) {
         double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
         const double a2c = b.GetCurrentAxleToCrown(x1, y1, x2, y2);
         return TLine{len(a2c), TQvPoint::Create(x1, y1), TQvPoint::Create(x2, y2), 50, 0, true};
       }},
      {"SeatTubeAngle_(_Effective_)", false, true,
       [&](TFrameCalculator& b, const TBikeDrawContext&) {
         return TLine{Format(u"%s (%s)", angle(b.GetCurrentSeatTubeAngleDeg()),
                             angle(b.GetCurrentEffectiveSeatTubeAngleDeg())),
                      pt(b, piSTBT),
                      pt(b, piSTVT),
                      0,
                      75,
                      false};
       }},
      {"SeatTubeAngle", false, false,
       [&](TFrameCalculator& b, const TBikeDrawContext&) {
         return TLine{angle(b.GetCurrentSeatTubeAngleDeg()), pt(b, piSTBT), pt(b, piSTVT), 0, 75, false};
       }},
      {"Effective_Reach_(_Bar_Stack_)", false, true,
       [&](TFrameCalculator& b, const TBikeDrawContext& C) {
         return TLine{len(C.Cockpit.EffectiveReach, true) + " (" + len(C.Cockpit.BarStack, true) + ")",
                      pt(b, piRST2),
                      pt(b, piGRIP),
                      0,
                      15,
                      false};
       }},
      {"Steach_(_Ergo_Angle_)", false, true,
       [&](TFrameCalculator& b, const TBikeDrawContext& C) {
         const TQvPoint bb = pt(b, piBB), grip = pt(b, piGRIP);
         // The label moves along the line by a share of its length. If the grip stood 100 mm in
         // front of and 600 mm above the bottom bracket, the offset would be 15 and 90.
         return TLine{len(C.Cockpit.Steach, true) + " (" + angle(C.Cockpit.ErgoAngleDeg) + ")",
                      bb,
                      grip,
                      0.15 * (grip.X - bb.X),
                      0.15 * (grip.Y - bb.Y),
                      false};
       }},
      {"Handling_Offset", false, true,
       [&](TFrameCalculator& b, const TBikeDrawContext& C) {
         return TLine{len(C.Cockpit.HandlingOffset, true), pt(b, piHOF1), pt(b, piHOF2), 0, 25, true};
       }},
      {"BBHeight_(_BBDrop_)", false, true,
       [&](TFrameCalculator& b, const TBikeDrawContext&) {
         const double h = b.GetCurrentBBHeight();
         const QString s = len(h) + "(" + LengthToText(false, false, true, -b.GetCurrentBBDrop()) + ")";
         // The line drops from the bottom bracket against the bike's own vertical axis. A height
         // of 350 mm puts the label 70 mm lower.
         return TLine{s, pt(b, piBB), along(pt(b, piBB), b.GetVAxle(), -h), 0, -h / 5, false};
       }},
      {"BBHeight_(_BBDrop_)", true, true,
       [&](TFrameCalculator& b, const TBikeDrawContext& C) {
         const double h = b.GetCurrentBBHeight();
         const QString s = len(h) + "(" + LengthToText(false, false, true, -b.GetCurrentBBDrop()) + ")";
         // In horizontal mode the line follows the view's y axis, and the label moves by a sixth
         // of the height: 350 mm give about 58.
         return TLine{s, pt(b, piBB), along(pt(b, piBB), C.VP.YAxle, -h), 0, -h / 6, false};
       }},
      {"Front_-_Center", false, true,
       [&](TFrameCalculator& b, const TBikeDrawContext& C) {
         // The front centre is what the wheel base leaves after the chain stay, so 1200 and 435
         // give 765. It is drawn along the view's x axis and thus need not end in the front axle.
         const double fc = b.GetCurrentWheelBase() - b.GetCurrentChainStayLength();
         return TLine{len(fc), pt(b, piBB), along(pt(b, piBB), C.VP.XAxle, fc), 0, 15, true};
       }},
      {"ChainStayLength_(_BBRWD_)", false, true,
       [&](TFrameCalculator& b, const TBikeDrawContext& C) {
         const double cs = b.GetCurrentChainStayLength();
         // The label gives two lengths: the chain stay along the x axis, which is also what the
         // line shows, and in brackets the straight distance from the bottom bracket to the rear
         // axle.
         return TLine{Format(u"%s (%s)", len(cs), len(pt(b, piBB).Distance(pt(b, piRW)))),
                      pt(b, piBB),
                      along(pt(b, piBB), C.VP.XAxle, -cs),
                      0,
                      15,
                      true};
       }},
      {"Inseam", false, true,
       [&](TFrameCalculator& b, const TBikeDrawContext&) {
         const TQvPoint pedal = pt(b, piPEDL), seat = pt(b, piSEAT);
         return TLine{len(pedal.Distance(seat)), pedal, seat, 0.3 * (seat.X - pedal.X),
                      0.3 * (seat.Y - pedal.Y),  false};
       }},
      {"WheelBase", true, true,
       [&](TFrameCalculator& b, const TBikeDrawContext&) {
         return TLine{len(b.CalcWB(false)), pt(b, piCR), pt(b, piCF), 0, 15, false};
       }},
      {"WheelBase", false, true,
       [&](TFrameCalculator& b, const TBikeDrawContext& C) {
         // From the contact point of the design, along the ground.
         const auto design = TFrameCalculator::_NewPoints(b.OPoints());
         b.CalcCurrentWCPs(design.get());
         const TQvPoint cr = design->Get3(piCR);
         return TLine{len(b.CalcWB(false)), cr, along(cr, C.VP.XAxle, b.CalcWB(false)), 0, 15, false};
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Key << (c.Horizontal ? ", horizontal" : "")
                                    << (c.Saddle ? "" : ", no saddle"));
    auto bike = FourBarBike();
    const TPointsStackGuard shown = bike->UseResultScoped(40, 0, false);
    bike->RefreshGeometryPoints(true);
    view = TwoPixelsPerMillimetre(1000, 600);
    view.SetOption(cbFrameGeometry, true);
    view.SetOption(cbSteeringSaddle, c.Saddle);
    view.SetOption(cbHorizontal, c.Horizontal);
    result.DimLines.clear();
    TBikeDrawContext& C = Context(*bike);
    // The cockpit values live in the context and must be filled in before the layers are drawn.
    // The table's expected labels read the same values later.
    bike->GetCockpitGeometry(C.Cockpit);
    // The three layers add to one list of dimension lines, so a case need not know which layer
    // draws its label.
    DrawForkLabels(C);
    DrawGeometryLabels(C);
    DrawWheelBase(C);
    const QString hint = GetLanguageHandler()->GetSentence(QString::fromLatin1(c.Key));
    std::vector<const TDimLineRec*> found;
    for (const TDimLineRec& line : result.DimLines)
      if (line.Hint == hint) found.push_back(&line);
    // The hint must be unique within one drawing; two lines with the same hint would leave it open
    // which one was checked.
    ASSERT_EQ(found.size(), 1u);
    const TDimLineRec& line = *found[0];
    const TLine want = c.Make(*bike, C);
    EXPECT_EQ(line.S, want.S);
    EXPECT_NEAR(line.x1, want.A.X, 1e-6);
    EXPECT_NEAR(line.y1, want.A.Y, 1e-6);
    EXPECT_NEAR(line.x2, want.B.X, 1e-6);
    EXPECT_NEAR(line.y2, want.B.Y, 1e-6);
    EXPECT_NEAR(line.TextDX, want.DX, 1e-9);
    EXPECT_NEAR(line.TextDY, want.DY, 1e-9);
    EXPECT_EQ(line.EndMarkers, want.Markers);
    EXPECT_EQ(line.CL, TColor(0x0060EE));
    // Without this a line of no length could pass, because expected ends that fall together would
    // agree with it.
    EXPECT_GT(std::hypot(line.x2 - line.x1, line.y2 - line.y1), 1) << "a line that measures something";
  }
}

// The crank: turned back by the pedal kickback (against the x axis with the absolute vertical, else
// against the design ground), with the rear wheel's roll beside it and the kickback's label; the
// force display's squat mode draws it thin to the pedal; without the kickback switch the geometry
// shows it to the pedal.
TEST_F(LayerRulesTest, TheCrankTurnsWithThePedalKickbackAndTheWheelsRollIsShown) {
  constexpr TColor kOrange = 0x0060EE, kRed = 0x0000FF;
  struct TCase {
    const char* What;
    bool Kickback, Horizontal, Geometry;
    int ForceMode;
    bool ToPedal;  // else turned by the kickback
    double Alpha;
    TLineEndStyle Ends;
  };
  // The third case keeps the kickback switch on, so it shows that the squat display takes
  // precedence over it. A ForceMode of -1 stands for the cases without a force display.
  const TCase cases[] = {
      {"kickback, absolute vertical", true, false, false, -1, false, 0.67, lesRound},
      {"kickback, horizontal mode", true, true, false, -1, false, 0.67, lesRound},
      {"squat forces", true, false, false, fmSquat, true, 0.5, lesButt},
      {"geometry without kickback", false, false, true, -1, true, 0.67, lesRound},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    auto bike = FourBarBike();
    const TPointsStackGuard shown = bike->UseResultScoped(40, 0, false);
    bike->RefreshGeometryPoints(true);
    view = TwoPixelsPerMillimetre(1000, 600);
    view.SetOption(cbPdKb, c.Kickback);
    view.SetOption(cbHorizontal, c.Horizontal);
    view.SetOption(cbFrameGeometry, c.Geometry);
    view.SetOption(cbSteeringSaddle, c.Geometry);
    view.ForceMode = c.ForceMode;
    // An empty function takes the place of the force calculation, as the crank's look is tested
    // here and not the forces.
    view.CalculateCurrentForces = [](TFrameCalculator&) {};
    DrawCrank(Context(*bike));
    const TQvPoint bb = bike->Points()->Get3(piBB);
    const double k1 = bike->GetCurrentPedalKickbackDeg(false, false, false);
    const double k2 = bike->GetCurrentPedalKickbackDeg(true, false, false);
    TQvPoint end;
    if (c.ToPedal) {
      end = bike->Points()->Get3(piPEDL);
    } else {
      // In horizontal mode the kickback is added to the angle of the design ground, otherwise the
      // second value counts from the x axis. A crank of 170 mm at 10 degrees ends about 167.4 mm
      // to the side and 29.5 mm above the bottom bracket.
      const double a = c.Horizontal ? bike->GetOFlatGroundAngleRad() + k1 * M_PI / 180 : k2 * M_PI / 180;
      end = TQvPoint::Create(bb.X + bike->CrankLength * std::cos(a), bb.Y + bike->CrankLength * std::sin(a));
    }
    const auto crank = LinesIn(bike->GetElemColor(102));
    ASSERT_EQ(crank.size(), 1u);
    EXPECT_TRUE(At(crank[0]->Pts[0], Screen(bb), 1)) << crank[0]->Pts[0].x << " " << crank[0]->Pts[0].y;
    EXPECT_TRUE(At(crank[0]->Pts[1], Screen(end), 1)) << crank[0]->Pts[1].x << " " << crank[0]->Pts[1].y;
    // Opacity is recorded in steps of 255: 0.67 gives 170.85 and 0.5 gives 127.5. The tolerance
    // covers the rounding to whole numbers.
    EXPECT_NEAR(crank[0]->Alpha(), c.Alpha * 255, 1.5);
    EXPECT_EQ(crank[0]->Ends, c.Ends);
    const auto roll = LinesIn(kOrange);
    // The wheel's roll belongs to the kickback display alone. Both the squat case and the case
    // without the switch end here.
    if (!c.Kickback || c.ForceMode == fmSquat) {
      EXPECT_TRUE(roll.empty());
      continue;
    }
    // The wheel's roll: from the axle to the contact point, and to it turned by the roll.
    const double rho = bike->GetCurrentRWRotationDeg();
    // With no roll the two dotted lines would lie on each other and the comparison with the turned
    // point would prove nothing.
    ASSERT_GT(std::abs(rho), 1e-9);
    ASSERT_NE(k1, 0);
    const TQvPoint rw = bike->Points()->Get3(piRW), cr = bike->Points()->Get3(piCR);
    const TQvPoint turned = RotateQvPointDeg(cr, &rw, rho);
    ASSERT_EQ(roll.size(), 2u);
    for (const TRecordedOp* op : roll) {
      EXPECT_EQ(op->Style, psDot);
      EXPECT_TRUE(At(op->Pts[0], Screen(rw), 1));
    }
    // The order matters here: the line to the contact point is drawn first and the turned one
    // second.
    EXPECT_TRUE(At(roll[0]->Pts[1], Screen(cr), 1));
    EXPECT_TRUE(At(roll[1]->Pts[1], Screen(turned), 1));
    const TRecordedOp* rollLabel = TextOp(CN, AngleToStr(true, false, rho));
    ASSERT_NE(rollLabel, nullptr);
    EXPECT_EQ(rollLabel->Rgb(), kOrange);
    // Horizontal mode shows both kickback values, the second in brackets; otherwise the second
    // stands alone.
    const QString kickback =
        c.Horizontal ? Format(u"%s (%s)", AngleToStr(true, false, k1), AngleToStr(true, false, k2))
                     : AngleToStr(true, false, k2);
    const TRecordedOp* label = TextOp(CN, kickback);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Rgb(), kRed);
  }
}

TEST_F(LayerRulesTest, ACockpitLengthBehindTheSaddleIsLabelledWithItsSize) {
  QString labels[2];
  for (const double d : {120.0, -120.0}) {
    SCOPED_TRACE(d);
    auto bike = FourBarBike();
    const TPointsStackGuard shown = bike->UseResultScoped(40, 0, false);
    bike->RefreshGeometryPoints(true);
    TPointsCollection& points = *bike->Points();
    ASSERT_TRUE(points.HasPoint(piSEAT));
    const TQvPoint seat = points.Get3(piSEAT);
    // The grip is placed after the refresh, so that the hand-made position is the one drawn. It
    // lies 120 mm in front of or behind the saddle and 30 mm above it.
    points.Add(piGRIP, seat.X + d, seat.Y + 30);
    view = TwoPixelsPerMillimetre(1000, 600);
    view.SetOption(cbFrameGeometry, true);
    view.SetOption(cbSteeringSaddle, true);
    result.DimLines.clear();
    DrawGeometryLabels(Context(*bike));
    // The only dimension line that starts straight above the saddle.
    const TDimLineRec* cockpit = nullptr;
    for (const TDimLineRec& line : result.DimLines)
      if (std::abs(line.x1 - seat.X) < 1e-6 && line.y1 >= seat.Y + 50 - 1e-6 && line.EndMarkers)
        cockpit = &line;
    ASSERT_NE(cockpit, nullptr);
    // The length is measured level: the straight distance to the grip would be about 123.7 mm. The
    // next check makes sure that the line still points to the grip's side.
    EXPECT_NEAR(std::hypot(cockpit->x2 - cockpit->x1, cockpit->y2 - cockpit->y1), 120, 1e-6);
    EXPECT_EQ(cockpit->x2 > cockpit->x1, d > 0);
    EXPECT_FALSE(cockpit->S.startsWith(QLatin1Char('-'))) << cockpit->S.toStdString();
    labels[d > 0 ? 0 : 1] = cockpit->S;
  }
  // The two directions must give the same text, so the side shows in the line and not in a sign.
  EXPECT_EQ(labels[0], labels[1]);
}

TEST_F(LayerRulesTest, OutlinePointsCloserThanTwoPixelsToTheLastOneTakenAreLeftOut) {
  // At 2 pixels per millimetre: 0.5 mm is 1 pixel, 1 mm exactly 2 pixels, 1.5 mm 3 pixels.
  TElemPoly poly(1, TElemPoly::NewElemPolyTag());
  poly.Smooth = false;
  // Distances count from the last point taken, not from the last one seen. The point at 1.0 is
  // exactly 2 pixels from 0 and is left out, 1.5 is 3 pixels away and stays, 2.0 is 1 pixel from
  // 1.5 and goes, and 4.0 is 5 pixels away and stays.
  for (const double x : {0.0, 0.5, 1.0, 1.5, 2.0, 4.0}) poly.Add(x, 0);
  TArrayOfDrawCoordPoint pts;
  PolyToScreen(Context(Bare()), poly, false, pts, 0, 0);
  // 0.5 and 1.0 lie within 2 pixels of 0; 2.0 within 2 pixels of 1.5.
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_TRUE(At(pts[0], Screen(0, 0)));
  EXPECT_TRUE(At(pts[1], Screen(1.5, 0)));
  EXPECT_TRUE(At(pts[2], Screen(4, 0)));
  // The shift moves every point; the first is always taken.
  PolyToScreen(Context(Bare()), poly, false, pts, 10, -5);
  ASSERT_FALSE(pts.empty());
  EXPECT_TRUE(At(pts[0], Screen(10, -5)));
}

TEST_F(LayerRulesTest, ShadedFillIsPlainFillWhileEditingOutlinesWithoutOpenGL) {
  // The fixture's destructor does not restore the render mode; the last line of the test does. The
  // loop therefore uses EXPECT and no ASSERT, which would return before that line.
  const TRenderMode mode = GlobalSettings().RenderMode;
  struct TCase {
    TPolyFillMode2 Fill;
    TRenderMode Render;
    TToolbarButton1 Button;
    TPolyFillMode2 Effective;
  };
  // Three things must come together for the shaded fill to become a plain one: the fill is shaded,
  // the renderer is not OpenGL, and the button is polygons or elements. Each of the other rows
  // breaks one of these conditions and keeps its fill.
  for (const TCase& c :
       {TCase{fmSimple3D, rmGR32, bPolygons, fmFilled}, TCase{fmSimple3D, rmSKIA, bElements, fmFilled},
        TCase{fmSimple3D, rmOGL, bPolygons, fmSimple3D}, TCase{fmSimple3D, rmGR32, bPan, fmSimple3D},
        TCase{fmSimple3D, rmGR32, bImages, fmSimple3D}, TCase{fmNone, rmGR32, bPolygons, fmNone},
        TCase{fmFilled, rmGR32, bElements, fmFilled}}) {
    SCOPED_TRACE(testing::Message() << int(c.Fill) << " " << int(c.Render) << " " << int(c.Button));
    GlobalSettings().RenderMode = c.Render;
    view.PolyFillMode = c.Fill;
    view.ModeButton = c.Button;
    EXPECT_EQ(view.EffectivePolyFillMode(), c.Effective);
  }
  GlobalSettings().RenderMode = mode;
}

TEST_F(LayerRulesTest, ASliderIsLabelledWithItsSignedChangeFromTheDesign) {
  struct TGuide {
    TPointIndex A, B;
  };
  int checked = 0;
  for (const TFixtureBike* fixture : AllFixtureBikes()) {
    std::vector<TGuide> guides;
    // The link mode decides which pairs of points form a slider. Mode 17 has two guides, one from
    // this list and one from the next condition.
    if (fixture->LinkMode == 14 || fixture->LinkMode == 15) guides.push_back({piMPFR, piMPS2});
    if (fixture->LinkMode == 16 || fixture->LinkMode == 17) guides.push_back({piL2RT, piFRL2});
    if (fixture->LinkMode == 17) guides.push_back({piL1RT, piHOFR});
    if (guides.empty()) continue;
    SCOPED_TRACE(fixture->Name.toStdString());
    auto bike = MakeDrawBike(*fixture);
    ASSERT_FALSE(bike->Error());
    for (const int rear : {0, fixture->Travel / 2}) {
      SCOPED_TRACE(rear);
      const TPointsStackGuard shown = bike->UseResultScoped(rear, 0, false);
      view = TwoPixelsPerMillimetre(1000, 600);
      view.SetOption(cbFrameGeometry, true);
      result.DimLines.clear();
      DrawSliderGuides(Context(*bike));
      for (const TGuide& g : guides) {
        const TQvPoint a = bike->Points()->Get3(g.A), b = bike->Points()->Get3(g.B);
        // The distance between the guide's ends now, less the same distance in the design. A
        // slider that has grown from 50 to 52.3 mm is labelled "+2.3".
        const double change = a.Distance(b) - bike->OPoints()->Get3(g.A).Distance(bike->OPoints()->Get3(g.B));
        const TDimLineRec* line = DimLineBetween(result, a, b);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->TextDX, 20);
        EXPECT_EQ(line->TextDY, 20);
        // A plus sign for no change or a longer slider, a minus for a shorter one; no unit.
        const QChar sign = line->S.front();
        // The label has one decimal, so a change of -0.04 is shown as zero and takes the plus
        // sign. From -0.05 on the minus is expected.
        EXPECT_EQ(sign, change > -0.05 ? QLatin1Char('+') : QLatin1Char('-')) << line->S.toStdString();
        bool number = false;
        const double labelled = QString(line->S).remove(QLatin1Char('+')).toDouble(&number);
        EXPECT_TRUE(number) << line->S.toStdString();
        // Half a unit of the last decimal is 0.05; the small surplus covers values that lie right
        // on the rounding edge.
        EXPECT_NEAR(labelled, change, 0.051);
        if (rear == 0) {
          EXPECT_NEAR(labelled, 0, 1e-9);
        }
        ++checked;
      }
      // Without the geometry switch the guide stays, unlabelled.
      view.SetOption(cbFrameGeometry, false);
      result.DimLines.clear();
      DrawSliderGuides(Context(*bike));
      EXPECT_TRUE(result.DimLines.empty());
      EXPECT_EQ(LinesIn(0x808080).size(), guides.size());
    }
  }
  // The loop skips bikes without a slider, and this makes sure that the test does not pass by
  // skipping them all.
  EXPECT_GT(checked, 0);
}

TEST_F(LayerRulesTest, FittingLeavesAFifthOfTheTighterSideFreeAndCentresTheBike) {
  auto bike = FourBarBike();
  const TPointsStackGuard shown = bike->UseResultScoped(0, 0, false);
  struct TCase {
    int W, H;
    double ZoomFactor, ZoomMax;
    bool RearOnly;
  };
  for (const TCase& c :
       {TCase{800, 600, 1, 10, false}, TCase{800, 600, 1.05, 10, false}, TCase{300, 900, 1, 10, false},
        TCase{3000, 2000, 1, 0.4, false}, TCase{800, 600, 1, 10, true}}) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " " << c.ZoomFactor << " " << c.ZoomMax << " "
                                    << c.RearOnly);
    double xm = 0, ym = 0, xx = 0, yx = 0;
    // Measured with the same rear-only choice as the fitting, because the expected zoom and centre
    // follow from these bounds.
    bike->GetBounds(xm, ym, xx, yx, false, c.RearOnly);
    const double bw = xx - xm, bh = yx - ym;
    ASSERT_GT(bw, 0);
    ASSERT_GT(bh, 0);
    view = TBikeViewState{};
    view.VP.DrawWidth = c.W;
    view.VP.DrawHeight = c.H;
    view.ZoomFactor = c.ZoomFactor;
    bool zoomRearOnly = c.RearOnly;
    SetUpView(*bike, CN, view.VP, TViewSetUpArgs{view, view, false, true, false, c.ZoomMax}, zoomRearOnly);
    // The tighter side sets the zoom. A bike of 1800 by 1000 mm in a window of 800 by 600 gets
    // min(0.444, 0.6) = 0.444, and divided by 1.2 about 0.37. A zoom factor above 1 makes it
    // smaller still, and the largest allowed zoom is applied last.
    const double fitted = std::min(c.W / bw, c.H / bh);
    EXPECT_NEAR(view.VP.Zoom, std::min(fitted / 1.2 / c.ZoomFactor, c.ZoomMax), 1e-9);
    EXPECT_NEAR(view.VP.xc, (xm + xx) / 2, 1e-9);
    EXPECT_NEAR(view.VP.yc, (ym + yx) / 2, 1e-9);
    // Fitting only the rear is a one-time request.
    EXPECT_FALSE(zoomRearOnly);
  }
}

TEST_F(LayerRulesTest, TheStemAndBarTouchTheirClampCircles) {
  // These two checks pin down the mapping that the function below inverts: the origin lies at
  // pixel (100, 100), a millimetre is 2 pixels, and y grows upwards in the model but downwards on
  // the screen.
  ASSERT_EQ(Screen(0, 0), QPoint(100, 100));
  ASSERT_EQ(Screen(1, 1), QPoint(102, 98));
  const auto world = [](const TDrawCoordPoint& p) {
    return TQvPoint::Create((p.x - 100) / 2, (100 - p.y) / 2);
  };
  // An upright steerer: up is +y, the front is -x. 10 mm of spacers under a 40 mm stem clamp.
  Put(piHST2, 0, 0);
  Put(piHSBT, 0, -100);
  Put(piSTM1, -50, 20);
  const TQvPoint stm2 = TQvPoint::Create(-100, 30), grip = TQvPoint::Create(-200, 60);
  Put(piSTM2, stm2.X, stm2.Y);
  Put(piGRIP, grip.X, grip.Y);
  TFrameCalculator& bike = Bare();
  bike.Steering.StemSpacerHeight = 10;
  bike.Steering.StemHeight = 40;
  DrawCockpit(Context(bike));
  const auto solid =
      FindOps(CN, [](const TRecordedOp& op) { return op.Kind == TRecordedOp::kLine && op.Style == psSolid; });
  // Looks for a solid line with these ends in this order and in this colour. The tolerance of 0.6
  // mm is a little more than one pixel.
  const auto has = [&](double X1, double Y1, double X2, double Y2, TColor Rgb) {
    return std::any_of(solid.begin(), solid.end(), [&](const TRecordedOp* op) {
      const TQvPoint a = world(op->Pts[0]), b = world(op->Pts[1]);
      return op->Rgb() == Rgb && a.Distance(TQvPoint::Create(X1, Y1)) < 0.6 &&
             b.Distance(TQvPoint::Create(X2, Y2)) < 0.6;
    });
  };
  // The stack is 30 mm wide, hence x = 15 and -15. Its heights add up from the 10 mm of spacers
  // and the 40 mm clamp, which puts the top at 50.
  EXPECT_TRUE(has(15, 0, 15, 50, 0xC0C0C0));    // back of the steerer stack
  EXPECT_TRUE(has(-15, 0, -15, 10, 0xC0C0C0));  // front of the spacers
  EXPECT_TRUE(has(-15, 10, 15, 10, 0x808080));  // top of the spacers
  EXPECT_TRUE(has(-15, 50, 15, 50, 0xC0C0C0));  // top of the stem clamp
  // The stem body leaves the clamp's front corners as tangents to the 16 mm bar clamp circle: the
  // lower corner's to the lower side, the upper corner's to the upper side.
  for (const auto& [corner, below] :
       {std::pair{TQvPoint::Create(-15, 10), true}, std::pair{TQvPoint::Create(-15, 50), false}}) {
    SCOPED_TRACE(corner.Y);
    const auto from = FindOps(CN, [&](const TRecordedOp& op) {
      return op.Kind == TRecordedOp::kLine && op.Style == psSolid &&
             world(op.Pts[0]).Distance(corner) < 0.6 && std::abs(world(op.Pts[1]).Distance(stm2) - 16) < 0.8;
    });
    ASSERT_EQ(from.size(), 1u);
    const TQvPoint t = world(from[0]->Pts[1]);
    // Two tangents lead from a corner to the circle, and the height of the touching point tells
    // which one was taken.
    EXPECT_EQ(t.Y < stm2.Y, below);
    // Touching, not cutting: the radius meets the line at a right angle.
    const double cosine =
        ((t.X - stm2.X) * (corner.X - t.X) + (t.Y - stm2.Y) * (corner.Y - t.Y)) / (16 * t.Distance(corner));
    EXPECT_NEAR(cosine, 0, 0.05);
  }
  // The bar: the two outer tangents of the 16 mm and the 11 mm circles.
  const auto bar = FindOps(CN, [&](const TRecordedOp& op) {
    return op.Kind == TRecordedOp::kLine && std::abs(world(op.Pts[0]).Distance(stm2) - 16) < 0.8 &&
           std::abs(world(op.Pts[1]).Distance(grip) - 11) < 0.8;
  });
  ASSERT_EQ(bar.size(), 2u);
  // The sign of this cross product tells on which side of the line from the stem to the grip a
  // starting point lies. A negative product of the two means opposite sides.
  const double side0 = (grip.X - stm2.X) * (world(bar[0]->Pts[0]).Y - stm2.Y) -
                       (grip.Y - stm2.Y) * (world(bar[0]->Pts[0]).X - stm2.X);
  const double side1 = (grip.X - stm2.X) * (world(bar[1]->Pts[0]).Y - stm2.Y) -
                       (grip.Y - stm2.Y) * (world(bar[1]->Pts[0]).X - stm2.X);
  EXPECT_LT(side0 * side1, 0) << "one on each side of the bar's axis";
  // The construction lines run dashed through the stem points.
  const auto dashed =
      FindOps(CN, [](const TRecordedOp& op) { return op.Kind == TRecordedOp::kLine && op.Style == psDash; });
  EXPECT_EQ(dashed.size(), 3u);
}

TEST_F(LayerRulesTest, ContactCrossesFollowTheGroundUnlessTheBikeStandsInItsOwnFrame) {
  auto bike = FourBarBike();
  const TPointsStackGuard shown = bike->UseResultScoped(FixtureBikes()[3].Travel / 2, 0, false);
  for (const bool horizontal : {false, true}) {
    SCOPED_TRACE(horizontal);
    view = TwoPixelsPerMillimetre(1000, 600);
    // A larger zoom makes the arms and the distance between the wheels longer in pixels, so
    // rounding hardly changes the angles measured from them.
    view.VP.Zoom = 10;
    view.SetOption(cbHorizontal, horizontal);
    DrawContactPoints(Context(*bike));
    const QPoint cr = Screen(bike->Points()->Get3(piCR)), cf = Screen(bike->Points()->Get3(piCF));
    // Taken from screen points, where y grows downwards. The arms are measured in the same way, so
    // the signs agree.
    const double ground = std::atan2(double(cf.y() - cr.y()), double(cf.x() - cr.x()));
    // The ground must be tilted for the two ways to differ.
    ASSERT_GT(std::abs(ground), 0.02);
    // The rear cross points its first arm at the front contact point and the front cross points
    // back at the rear one, which is half a turn further.
    for (const auto& [at, towards] : {std::pair{cr, ground}, std::pair{cf, ground + M_PI}}) {
      const auto arms = FindOps(CN, [&](const TRecordedOp& op) {
        return op.Kind == TRecordedOp::kLine && op.Rgb() == 0xFF0000 && op.Style == psDash &&
               At(op.Pts[0], at);
      });
      ASSERT_EQ(arms.size(), 4u);
      const double first =
          std::atan2(arms[0]->Pts[1].y - arms[0]->Pts[0].y, arms[0]->Pts[1].x - arms[0]->Pts[0].x);
      const double expected = horizontal ? towards : 0;
      // Angles a full turn apart are the same direction. An expected 3.2 and a measured -3.083
      // differ by about one turn, and the remainder brings that to nearly 0.
      EXPECT_NEAR(std::remainder(first - expected, 2 * M_PI), 0, 0.01);
    }
  }
}

}  // namespace
