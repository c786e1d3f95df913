// The whole bike picture: every fixture bike draws, wheels sit on their axles, point marks on
// their points, the instant centre and the anti-squat construction where the bike model put them,
// hidden layers stay out, ghosts come first and transparent, and the bike is left as it was.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

#include "bikemodel/lib_text.h"
#include "bikepicture/bike_drawing.h"
#include "bikepicture/tests/draw_test_bikes.h"
#include "bikepicture/tests/recording_canvas.h"
#include "bikepicture/tests/test_pictures.h"
#include "drawing/bitmap_lib.h"
#include "drawing/drawing_gr32.h"
#include "foundation/format.h"
#include "foundation/globals.h"

namespace {

// Shares one calculated four-bar between the tests through a static pointer, so nothing resets it
// from one test to the next. A test that changes a field of it, such as Protection or DiscStyle,
// has to put the old value back before it ends. The usual path is to draw through Record, then
// compare the recorded operations with positions that EnginePoint works out from the same bike and
// ScreenOf converts with the viewport the draw left in the view.
class BikeDrawingTest : public ::testing::Test {
 protected:
  // The raw static pointer takes ownership through release(), so TearDownTestSuite has to delete
  // it.
  static void SetUpTestSuite() {
    UseFixturePointNames();
    bike = FourBarBike().release();
  }
  static void TearDownTestSuite() {
    delete bike;
    bike = nullptr;
  }

  // Draws the four-bar on the recording canvas with a fitted view.
  TBikeDrawResult Record(TRecordingCanvas& CN, TBikeViewState& View, const TGhostBikes& Ghosts = {}) {
    // View is passed by reference and its viewport is fitted during the call. Callers therefore
    // read View.VP after Record, and from the same view object; a viewport read earlier would
    // scale the expected positions wrongly.
    return DrawQuivertC(CN, *bike, View, true, true, Ghosts);
  }

  enum TConstruction { kNone, kAntiSquat, kAntiRise };

  // The point of the drawn set, as the test works it out on its own from the bike model. The
  // anti-rise of a bike without a floating brake leaves its own ASQ points.
  static TQvPoint EnginePoint(const TBikeViewState& View, TPointIndex P, TConstruction With = kNone) {
    // AbsVertical influences the calculations below, so it takes the view's setting before the
    // result is put in use. It is restored by hand at the end, while the guard drops the borrowed
    // point set by itself on return.
    const bool absVertical = bike->AbsVertical;
    bike->AbsVertical = View.GetAbsVertical();
    const TPointsStackGuard shown = bike->UseResultScoped(View.RearPos, View.FrontPos, false);
    bike->RefreshGeometryPoints(true);
    bike->CalcCurrentWCPs(nullptr);
    bike->CalcSteeringPoints(false);
    // The return values of these three calls are dropped: they are made for the points they leave
    // in the current set. The kickback runs under the same option as in the view, and With selects
    // which construction is added on top.
    if (View.GetOption(cbPdKb)) bike->GetCurrentPedalKickbackDeg(false, false, true);
    if (With == kAntiSquat) bike->GetCurrentAntiSquat(true, 0, true);
    if (With == kAntiRise) bike->GetCurrentAntiRise();
    // The point is copied out while the guard still holds the set. A point that the set lacks
    // comes back as a default TQvPoint, not as an error.
    const TQvPoint p = bike->Points()->HasPoint(P) ? bike->Points()->Get3(P) : TQvPoint{};
    bike->AbsVertical = absVertical;
    return p;
  }

  static QPoint ShownAt(const TBikeDrawResult& R, TPointIndex P) {
    const TQvPoint p = R.DrawPointsScreen->Get3(P);
    return {int(p.X), int(p.Y)};
  }

  static TFrameCalculator* bike;
};

TFrameCalculator* BikeDrawingTest::bike = nullptr;

TEST_F(BikeDrawingTest, EveryFixtureBikeDrawsAtTopOutAndFullTravel) {
  for (const TFixtureBike* fixture : AllFixtureBikes()) {
    const auto fc = MakeDrawBike(*fixture);
    for (const bool full : {false, true}) {
      SCOPED_TRACE(fixture->Name.toStdString() + (full ? " full travel" : " top-out"));
      TBikeViewState view = AllOnView(1200, 800);
      // Travel positions count from 0, so the last one is CalcRTravel - 1: 150 positions end at
      // 149. The max keeps a bike with no calculated rear travel at 0 where the subtraction would
      // give -1.
      view.RearPos = full ? std::max(0, fc->CalcRTravel - 1) : 0;
      view.FrontPos = full ? fc->MaxFTravel : 0;
      view.HideGrid = false;
      view.Paths = {piRW};
      view.PathsVisible = true;

      // The raster canvas draws into this image, which is therefore declared first and outlives
      // it. The picture is saved after EndDrawing has closed the pass.
      QImage picture;
      TDrawingGR32 raster(&picture);
      raster.Resize(1200, 800);
      raster.BeginDrawing(true, nullptr);
      const TBikeDrawResult result = DrawQuivertC(raster, *fc, view, true, true);
      raster.EndDrawing();
      EXPECT_TRUE(result.DrawSuccess);
      SavePicture(picture, QStringLiteral("%1 %2").arg(fixture->Name, full ? "full" : "top"));

      // The fitted bike lies on the canvas.
      ASSERT_GT(result.DrawPointsScreen->CountPoints(), 0);
      for (TPointIndex p : {piRW, piFW, piBB}) {
        const QPoint s = ShownAt(result, p);
        EXPECT_TRUE(s.x() >= 0 && s.x() < 1200 && s.y() >= 0 && s.y() < 800) << p;
      }

      TRecordingCanvas recorder;
      // The copy already carries the fitted viewport, and the second pass runs with both flags
      // off. The floor of 50 operations catches a draw that reports success but puts next to
      // nothing on the canvas.
      TBikeViewState again = view;
      EXPECT_TRUE(DrawQuivertC(recorder, *fc, again, false, false).DrawSuccess);
      EXPECT_GT(recorder.Ops.size(), 50u);
    }
  }
}

TEST_F(BikeDrawingTest, NothingIsDrawnForABikeNotCalculatedOrAnEmptyArea) {
  const auto raw = MakeDrawBike(FixtureBikes()[1], false);
  // One recorder serves both refused draws, so the single check at the end shows that neither the
  // uncalculated bike nor the zero-width area left an operation behind.
  TRecordingCanvas CN;
  TBikeViewState view = AllOnView(800, 600);
  EXPECT_FALSE(DrawQuivertC(CN, *raw, view, true, false).DrawSuccess);
  TBikeViewState empty = AllOnView(0, 600);
  EXPECT_FALSE(DrawQuivertC(CN, *bike, empty, true, false).DrawSuccess);
  EXPECT_TRUE(CN.Ops.empty());
}

TEST_F(BikeDrawingTest, WheelsAreCentredOnTheirAxles) {
  for (const int rear : {0, 100}) {
    SCOPED_TRACE(rear);
    TRecordingCanvas CN;
    TBikeViewState view = AllOnView(1200, 800);
    view.RearPos = rear;
    const TBikeDrawResult result = Record(CN, view);
    const double zoom = view.VP.Zoom;
    struct TWheel {
      TPointIndex Axle;
      double Inner, Outer;
    };
    for (const TWheel& w : {TWheel{piRW, bike->GetRWheelInnerRadius(), bike->GetRWheelOuterRadius()},
                            TWheel{piFW, bike->GetFWheelInnerRadius(), bike->GetFWheelOuterRadius()}}) {
      const QPoint axle = ShownAt(result, w.Axle);
      EXPECT_EQ(axle, ScreenOf(view.VP, EnginePoint(view, w.Axle)));
      // Several circles share the axle as their centre, so their radii are collected and searched
      // for the inner edge, the outer edge and the middle of the tyre. The search is an exact
      // float comparison, which works because the expected radius is rounded to whole pixels
      // first: 330 mm at a zoom of 0.5 gives 165.
      std::vector<float> radii;
      for (const TRecordedOp* op : CirclesAt(CN, axle)) radii.push_back(op->R);
      for (const double r : {w.Inner, w.Outer, (w.Inner + w.Outer) / 2})
        EXPECT_NE(std::find(radii.begin(), radii.end(), float(std::lrint(r * zoom))), radii.end()) << r;
    }
  }
}

TEST_F(BikeDrawingTest, PointMarksSitOnTheirPoints) {
  // With hidden values no point gets a mark: that pass tells which points can have one.
  bike->Protection = plHideValues;
  TRecordingCanvas hiddenCN;
  TBikeViewState hiddenView = AllOnView(1200, 800);
  // The flags are indexed by point. A true entry from this pass means the point's mark was held
  // back, which separates points that would be marked from those that never are. Protection
  // belongs to the shared bike and is lifted again before the real pass.
  const std::vector<bool> markable = Record(hiddenCN, hiddenView).LastPtDrawHidden;
  bike->Protection = plNone;

  TRecordingCanvas CN;
  TBikeViewState view = AllOnView(1200, 800);
  view.RearPos = 80;
  const TBikeDrawResult result = Record(CN, view);
  int marked = 0;
  for (int p = 0; p < int(markable.size()); ++p) {
    // A point is left out if it never gets a mark, is missing from the drawn set, or was hidden in
    // this pass as well. The minimum count after the loop stops the test from passing because
    // everything was skipped.
    if (!markable[size_t(p)] || !result.DrawPointsScreen->HasPoint(p) || result.LastPtDrawHidden[size_t(p)])
      continue;
    const std::string name = TPointsCollection::PointIndexToShortName(p).toStdString();
    const QPoint at = ScreenOf(view.VP, EnginePoint(view, TPointIndex(p)));
    EXPECT_EQ(ShownAt(result, TPointIndex(p)), at) << name;
    EXPECT_FALSE(CirclesAt(CN, at).empty()) << name;
    ++marked;
  }
  EXPECT_GE(marked, 8);
  // The pivots of the four-bar are marked with 10 mm circles.
  for (TPointIndex p : {piRW, piSHK1, piSHK2, piL1L2}) {
    EXPECT_FALSE(result.LastPtDrawHidden[size_t(p)]);
    const auto circles = CirclesAt(CN, ShownAt(result, p));
    // Other circles may have the same centre, so one match in both radius and colour is enough.
    // The radius follows the zoom: 10 mm at 0.5 is expected as 5 pixels.
    EXPECT_TRUE(std::any_of(circles.begin(), circles.end(), [&](const TRecordedOp* op) {
      return op->R == float(std::lrint(10 * view.VP.Zoom)) && op->Rgb() == 0x604040;
    }));
  }
}

TEST_F(BikeDrawingTest, InstantCentreAndAntiSquatLandWhereTheBikeModelPutThem) {
  for (const int rear : {0, 60, 120}) {
    SCOPED_TRACE(rear);
    TRecordingCanvas CN;
    TBikeViewState view = AllOnView(1400, 900);
    view.RearPos = rear;
    Record(CN, view);
    // Captures the view by reference and is called after Record, so it converts with the fitted
    // viewport. Asking for kAntiSquat makes the ASQ points available along with the instant
    // centre.
    const auto screen = [&](TPointIndex p) { return ScreenOf(view.VP, EnginePoint(view, p, kAntiSquat)); };

    const QPoint ic = screen(piIC);
    // A cross counts as four arms leaving its centre, each as long as the configured size in
    // millimetres times the zoom. Its label starts two pixels to the right of the centre and two
    // below.
    EXPECT_EQ(ArmsFrom(CN, ic, 0xFF0000, GlobalSettings().CrossSize * view.VP.Zoom), 4);
    const TRecordedOp* icLabel = TextOp(CN, QStringLiteral("IC"));
    ASSERT_NE(icLabel, nullptr);
    EXPECT_TRUE(At(icLabel->Pts[0], ic + QPoint(2, 2)));

    // The anti-squat value and its construction.
    double value = 0;
    {
      // Repeats the set-up of EnginePoint to get the number itself instead of a point. The braces
      // end the guard's life here, so the borrowed result is off the stack before the next
      // EnginePoint call puts its own there.
      const bool absVertical = bike->AbsVertical;
      bike->AbsVertical = view.GetAbsVertical();
      const TPointsStackGuard shown = bike->UseResultScoped(view.RearPos, view.FrontPos, false);
      bike->CalcCurrentWCPs(nullptr);
      value = bike->GetCurrentAntiSquat(true, 0, true);
      bike->AbsVertical = absVertical;
    }
    const QPoint asq3 = screen(piASQ3);
    // The model returns a ratio and the label shows a percentage with one decimal, so 1.054 is
    // looked up as "as 105.4%". The lookup is by the full text, so a differing value shows up as a
    // missing label.
    const TRecordedOp* asLabel = TextOp(CN, Format(u"%s %.1f%%", QStringLiteral("as"), value * 100));
    ASSERT_NE(asLabel, nullptr);
    // At its mark, or moved off another text nearby (the anti-squat marks crowd at full travel).
    const QPoint asAt = asq3 + QPoint(2, 2);
    // The allowed shift scales with the text: a label 60 pixels wide and 12 high may sit up to 60
    // pixels sideways and 36 up or down from its normal place.
    EXPECT_LE(std::abs(asLabel->Pts[0].x - float(asAt.x())), float(CN.TextWidth(asLabel->Text)));
    EXPECT_LE(std::abs(asLabel->Pts[0].y - float(asAt.y())), float(3 * CN.TextHeight(asLabel->Text)));
    EXPECT_EQ(ArmsFrom(CN, screen(piASQ1), 0x000080, 20 * view.VP.Zoom), 4);
    EXPECT_EQ(ArmsFrom(CN, screen(piASQ2), 0x000080, 20 * view.VP.Zoom), 4);
    // The anti-squat line from the rear contact point to ASQ3, 5 mm wide.
    const QPoint cr = screen(piCR);
    // Matches on colour and on both ends in drawing order, contact point first. Exactly one hit is
    // required, so a line drawn twice fails as well as a missing one.
    const auto asLine = FindOps(CN, [&](const TRecordedOp& op) {
      return op.Kind == TRecordedOp::kLine && op.Rgb() == 0x0000FF && At(op.Pts[0], cr) &&
             At(op.Pts[1], asq3);
    });
    ASSERT_EQ(asLine.size(), 1u);
    EXPECT_FLOAT_EQ(asLine[0]->Width, float(5 * view.VP.Zoom));
    // The anti-rise mark at ARI1.
    EXPECT_EQ(
        ArmsFrom(CN, ScreenOf(view.VP, EnginePoint(view, piARI1, kAntiRise)), 0x008080, 20 * view.VP.Zoom),
        4);
  }
}

// The floating brake's centre comes with every travel position's result, so the instant-centre
// layer shows it without the anti-squat construction; with the construction its own mark is left
// to the anti-rise.
TEST_F(BikeDrawingTest, TheFloatingBrakeCentreIsMarkedAtEveryTravel) {
  // The brake fields are set on one bike and reach the calculated one through the saved project
  // text. The assertion on FloaterBrake after loading proves that the setting survived the trip;
  // without it the later checks would fail for an unclear reason.
  TFrameCalculator raw;
  LoadFixtureProject(raw, FixtureBikes()[3], FixtureBikes()[3].Travel);
  raw.FloaterBrake = true;
  raw.FloaterBrakeAttach1 = 2;
  raw.FloaterBrakeAttach2 = 0;
  TFrameCalculator fc;
  ASSERT_TRUE(fc.LoadFromStringList(*raw.SaveToStringList(smLocalFile), false, true, true));
  ASSERT_TRUE(fc.FloaterBrake);
  fc.CalcAll(0);
  ASSERT_FALSE(fc.Error()) << fc.ErrorPos;
  for (const int rear : {0, 60, 120}) {
    SCOPED_TRACE(rear);
    // The stored result must hold the point before any anti-rise calculation is asked for, since
    // the position expected below is read straight from that result.
    ASSERT_TRUE(fc.ResultPoints()->At(rear)->HasPoint(piFBIC));
    for (const bool antiSquat : {false, true}) {
      TRecordingCanvas CN;
      TBikeViewState view = AllOnView(1400, 900);
      view.RearPos = rear;
      view.SetOption(cbAntiSquat, antiSquat);
      DrawQuivertC(CN, fc, view, true, true);
      const QPoint fbic = ScreenOf(view.VP, fc.ResultPoints()->At(rear)->Get3(piFBIC));
      const TRecordedOp* label = TextOp(CN, QStringLiteral("FBIC"));
      // With the construction on, the label has to be absent and there is nothing further to
      // check, so the loop moves on. The cross and label checks below apply to the pass without
      // it.
      if (antiSquat) {
        EXPECT_EQ(label, nullptr);
        continue;
      }
      EXPECT_EQ(ArmsFrom(CN, fbic, 0x808000, GlobalSettings().CrossSize * view.VP.Zoom), 4);
      ASSERT_NE(label, nullptr);
      EXPECT_TRUE(At(label->Pts[0], fbic + QPoint(2, 2)));
      EXPECT_EQ(label->Rgb(), 0x808000u);
    }
  }
}

TEST_F(BikeDrawingTest, AHiddenLayerIsNotDrawn) {
  struct TCase {
    const char* Name;
    TDisplayOption Option;
    // Gives the direction of the option: true for those that take a layer away when set, false for
    // those that bring one in.
    bool HidesWhenOn;
    std::function<bool(const TRecordingCanvas&, const TBikeDrawResult&, const TBikeViewState&)> Drawn;
  };
  // The point and radius are captured by value because the returned function outlives this call.
  // The radius is scaled when the function runs, as each pass fits its own view and may end at
  // another zoom.
  const auto circleAt = [](TPointIndex P, double RadiusMM) {
    return [P, RadiusMM](const TRecordingCanvas& CN, const TBikeDrawResult& R, const TBikeViewState& V) {
      const auto circles = CirclesAt(CN, ShownAt(R, P));
      return std::any_of(circles.begin(), circles.end(), [&](const TRecordedOp* op) {
        return op->R == float(std::lrint(RadiusMM * V.VP.Zoom));
      });
    };
  };
  const auto text = [](const char* Prefix, TColor Rgb) {
    return [Prefix, Rgb](const TRecordingCanvas& CN, const TBikeDrawResult&, const TBikeViewState&) {
      return !FindOps(CN, [&](const TRecordedOp& op) {
                return op.Kind == TRecordedOp::kText && op.Rgb() == Rgb &&
                       op.Text.startsWith(QLatin1String(Prefix));
              }).empty();
    };
  };
  const std::vector<TCase> cases{
      {"rear tyre", cbHideWheel, true, circleAt(piRW, bike->GetRWheelOuterRadius())},
      {"front tyre", cbHideFrontSuspension, true, circleAt(piFW, bike->GetFWheelOuterRadius())},
      {"chainring", cbHideDriveTrain, true, circleAt(piBB, bike->GetCogRadius(bike->FCogs, false))},
      {"instant centre", cbIC, false, text("IC", 0xFF0000)},
      {"anti-squat", cbAntiSquat, false, text("as ", 0x000080)},
      {"pedal kickback", cbPdKb, false, text("", 0x0000FF)},
      {"geometry", cbFrameGeometry, false,
       [](const TRecordingCanvas&, const TBikeDrawResult& R, const TBikeViewState&) {
         // This layer is judged by the dimension records in the result rather than by canvas
         // operations. Records whose text is empty do not count as drawn.
         return std::any_of(R.DimLines.begin(), R.DimLines.end(),
                            [](const TDimLineRec& d) { return !d.S.isEmpty(); });
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const bool on : {false, true}) {
      TRecordingCanvas CN;
      TBikeViewState view = AllOnView(1200, 800);
      view.RearPos = 60;
      view.SetOption(c.Option, on);
      const TBikeDrawResult result = Record(CN, view);
      // The layer is expected when the two flags differ. For the rear tyre, on with HidesWhenOn
      // true expects nothing drawn; for the instant centre, on with false expects the mark.
      EXPECT_EQ(c.Drawn(CN, result, view), on != c.HidesWhenOn) << (on ? "on" : "off");
    }
  }
}

TEST_F(BikeDrawingTest, AGhostIsDrawnFirstInItsColourAtHalfAlpha) {
  const auto other = MakeDrawBike(FixtureBikes()[0]);
  TBikeViewState view = AllOnView(1200, 800);
  view.RearPos = 60;
  view.ShowGhostBikes = true;
  // The same bike without a ghost is the reference to compare with. Each pass gets its own copy of
  // the view because drawing changes the view it is given.
  TRecordingCanvas alone;
  TBikeViewState aloneView = view;
  Record(alone, aloneView);
  TRecordingCanvas CN;
  TBikeViewState withGhostView = view;
  const TBikeDrawResult result = Record(CN, withGhostView, {{other.get(), AllOnView(1200, 800)}});

  // The own bike's picture is the same with the ghost put in front of it.
  ASSERT_GT(CN.Ops.size(), alone.Ops.size());
  // Both recordings run alike until the ghost starts, so the first difference in kind or points is
  // where it was put in. The bound on the shorter recording is enough, as the longer one was just
  // asserted to be longer.
  size_t first = 0;
  while (first < alone.Ops.size() && CN.Ops[first].Kind == alone.Ops[first].Kind &&
         CN.Ops[first].Pts == alone.Ops[first].Pts)
    ++first;
  // The surplus is taken as one unbroken block. With 500 operations alone, 620 together and the
  // first difference at 3, the ghost fills 3 to 122 and the own operation 3 reappears at 123. The
  // loop below checks the rest under that shift.
  const size_t ghostOps = CN.Ops.size() - alone.Ops.size();
  for (size_t i = first + ghostOps; i < CN.Ops.size(); ++i)
    ASSERT_TRUE(CN.Ops[i].Pts == alone.Ops[i - ghostOps].Pts) << i;
  // The ghost comes before the own wheels, in its colour, at half alpha at most, without text.
  const TColor ghostColour = AdjustColor(0xFFFF00, 1, 1, 1, 0.33f);
  const QPoint ownRW = ShownAt(result, piRW);
  size_t ownTyre = CN.Ops.size();
  // A ghost wheel can share the own rear axle's pixel, so position alone would not tell them
  // apart. Circles in the ghost's colour are passed over until the first one of the own bike.
  for (size_t i = 0; i < CN.Ops.size(); ++i)
    if (CN.Ops[i].Kind == TRecordedOp::kCircle && At(CN.Ops[i].Pts[0], ownRW) &&
        CN.Ops[i].Rgb() != ghostColour) {
      ownTyre = i;
      break;
    }
  EXPECT_GE(ownTyre, first + ghostOps);
  int ghostCircles = 0;
  for (size_t i = first; i < first + ghostOps; ++i) {
    const TRecordedOp& op = CN.Ops[i];
    EXPECT_LE(op.Alpha(), 128) << i;
    EXPECT_EQ(op.Rgb(), ghostColour) << i;
    EXPECT_NE(op.Kind, TRecordedOp::kText) << i;
    ghostCircles += op.Kind == TRecordedOp::kCircle;
  }
  EXPECT_GT(ghostCircles, 4);
  // Ghost passes add no dimension lines and no messages.
  EXPECT_EQ(result.DimLines.size(), Record(alone, aloneView).DimLines.size());
}

TEST_F(BikeDrawingTest, InBlackAndWhiteTheOwnBikeIsABlackGhostToo) {
  const auto other = MakeDrawBike(FixtureBikes()[0]);
  TBikeViewState view = AllOnView(1200, 800);
  view.ShowGhostBikes = true;
  view.BWGhost = true;
  TRecordingCanvas CN;
  const TBikeDrawResult result = Record(CN, view, {{other.get(), AllOnView(1200, 800)}});
  EXPECT_TRUE(result.DrawSuccess);
  // The grey is derived from the colour the ghost would otherwise be based on. Since circles may
  // be either grey or black, the flag is needed to prove that the own bike was drawn too and not
  // just the ghost.
  const TColor grey = ColorToGray(0xFFFF00);
  bool black = false;
  for (const TRecordedOp& op : CN.Ops) {
    if (op.Kind == TRecordedOp::kCircle && op.Rgb() == 0) black = true;
    EXPECT_NE(op.Kind, TRecordedOp::kText);
    if (op.Kind == TRecordedOp::kCircle) {
      EXPECT_TRUE(op.Rgb() == grey || op.Rgb() == 0);
    }
  }
  EXPECT_TRUE(black);
  EXPECT_TRUE(result.DimLines.empty());
}

TEST_F(BikeDrawingTest, AGhostWhoseCalculationFailedIsSkipped) {
  const auto locked = MakeDrawBike(LockingFourBar());
  // Makes sure the fixture really fails to calculate; with a working bike the equal operation
  // counts below would mean something else.
  ASSERT_TRUE(locked->Error());
  TBikeViewState view = AllOnView(1200, 800);
  view.ShowGhostBikes = true;
  TRecordingCanvas alone, CN;
  TBikeViewState aloneView = view;
  Record(alone, aloneView);
  Record(CN, view, {{locked.get(), AllOnView(1200, 800)}});
  EXPECT_EQ(CN.Ops.size(), alone.Ops.size());
}

TEST_F(BikeDrawingTest, ABottomBracketOnALinkGivesNoAntiSquatButStillAntiRise) {
  for (const TFixtureBike* fixture : AllFixtureBikes()) {
    const auto fc = MakeDrawBike(*fixture);
    // Takes the first bike that calculates without error yet cannot give an anti-squat value. The
    // return after its checks ends the search, so the failure at the bottom is reached when no
    // fixture qualifies.
    if (fc->CanCalcAntiSquat(true) || fc->Error()) continue;
    SCOPED_TRACE(fixture->Name.toStdString());
    TRecordingCanvas CN;
    TBikeViewState view = AllOnView(1200, 800);
    const TBikeDrawResult result = DrawQuivertC(CN, *fc, view, true, false);
    EXPECT_TRUE(std::any_of(result.Msg.begin(), result.Msg.end(), [](const QString& m) {
      return m.startsWith(QLatin1Char('W')) && m.contains(QLatin1String(" (a1) "));
    }));
    const auto texts = FindOps(CN, [](const TRecordedOp& op) { return op.Kind == TRecordedOp::kText; });
    EXPECT_FALSE(std::any_of(texts.begin(), texts.end(), [](const TRecordedOp* op) {
      return op->Text.startsWith(QLatin1String("as "));
    }));
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const TRecordedOp* op) { return op->Text.startsWith(QLatin1String("ar ")); }));
    return;
  }
  FAIL() << "no fixture bike carries its bottom bracket on a link";
}

TEST_F(BikeDrawingTest, TheSaddleSitsOnTheSeatPoint) {
  // The saddle outline comes from the icon archive, as at start-up.
  OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), kDefaultBitmapLibPassword);
  // The order matters: the archive is open and the reader installed before the globals are
  // initialised, and the reader is removed before the archive is closed, so no later read can
  // reach a closed archive. The outline is then checked after closing, which shows that it does
  // not depend on the archive any more.
  SetLibTextReader([](const QString& Name) { return GetLibText(Name); });
  TFrameCalculator::InitFrameCalcGlobals();
  SetLibTextReader({});
  CloseBitmapLib();
  ASSERT_NE(TFrameCalculator::SaddlePoly(), nullptr);

  TRecordingCanvas CN;
  TBikeViewState view = AllOnView(1200, 800);
  const TBikeDrawResult result = Record(CN, view);
  // The saddle is recognised as a closed, fully opaque outline in this grey. Requiring exactly one
  // match also keeps the bounding values below from mixing two shapes.
  const auto saddles = FindOps(CN, [](const TRecordedOp& op) {
    return op.Kind == TRecordedOp::kLines && op.Closed && op.Rgb() == 0x808080 && op.Alpha() == 255;
  });
  ASSERT_EQ(saddles.size(), 1u);
  float left = 1e9f, top = 1e9f;
  for (const TDrawCoordPoint& p : saddles[0]->Pts) {
    left = std::min(left, p.x);
    top = std::min(top, p.y);
  }
  // The seat point is on the saddle's top, 75 mm from its rear end.
  const QPoint seat = ShownAt(result, piSEAT);
  EXPECT_NEAR(top, seat.y(), 3);
  // The offset is converted to pixels: at a zoom of 0.5 the left edge is expected 37.5 pixels
  // before the seat point, give or take 3 for rounding and the curve of the outline.
  EXPECT_NEAR(left, seat.x() - 75 * view.VP.Zoom, 3);

  QImage picture;
  TDrawingGR32 raster(&picture);
  raster.Resize(1200, 800);
  raster.BeginDrawing(true, nullptr);
  DrawQuivertC(raster, *bike, view, false, false);
  raster.EndDrawing();
  SavePicture(picture, QStringLiteral("saddle and cockpit"));
}

// Everything the drawing could touch: the project text, the point sets and the stack, the
// outlines and the fields the pass sets for its duration.
QStringList BikeState(TFrameCalculator& B) {
  QStringList state = *B.SaveToStringList(smLocalFile);
  // The time stamp may differ between two saves of an unchanged bike, so it must not take part in
  // the comparison.
  state.removeIf([](const QString& line) { return line.contains(QLatin1String("FileDateTime=")); });
  // Seventeen significant digits are enough to tell any two doubles apart, so even a change in the
  // last bit shows. A null set adds no lines.
  const auto points = [&state](const char* Name, const TPointsCollection* P) {
    for (int i = 0; P && i <= TPointsCollection::MaxNameIndex(); ++i)
      if (P->HasPoint(i))
        state << QStringLiteral("%1 %2 %3 %4")
                     .arg(QLatin1String(Name))
                     .arg(i)
                     .arg(P->Get3(i).X, 0, 'g', 17)
                     .arg(P->Get3(i).Y, 0, 'g', 17);
  };
  points("design", B.OPoints());
  points("current", B.Points());
  // The address of the current point set is recorded along with its contents. A pass that left a
  // different set with equal coordinates in use, or an extra entry on the stack, would otherwise
  // go unnoticed.
  state << QString::number(quintptr(B.Points())) << QString::number(B.PointsStackDepth())
        << QString::number(B.LastRearPos) << QString::number(B.LastFrontPos) << QString::number(B.AbsVertical)
        << QString::number(B.CHGuideDragging) << QString::number(B.DiscStyle)
        << QString::number(B.Shock.Yoke.Length) << QString::number(B.RDCogsXOffs)
        << QString::number(B.RDUpOffsetX);
  for (const TaQvPoint& row : B.ICs)
    for (const TQvPoint& p : row) state << QStringLiteral("ic %1 %2 %3").arg(p.NotNIL).arg(p.X).arg(p.Y);
  for (const auto& poly : *B.CurrentPolys) state << poly->ToString();
  return state;
}

TEST_F(BikeDrawingTest, TheBikeIsLeftAsItWas) {
  const auto other = MakeDrawBike(FixtureBikes()[5]);
  bike->RDType = rdRD;
  bike->DiscStyle = 7;             // out of range: drawn as style 0
  bike->Shock.Yoke.Length = 5000;  // longer than the eyes allow: drawn shortened
  // Puts another travel position in use before the snapshot, so the drawing starts on a stack that
  // already holds something. It draws at 90 while the bike stands at 30, and a result left behind
  // would change the recorded points.
  const TPointsStackGuard shown = bike->UseResultScoped(30, 0, true);
  const QStringList before = BikeState(*bike);
  const QStringList otherBefore = BikeState(*other);
  for (const bool horizontal : {false, true})
    for (const TToolbarButton1 button : {bPan, bMove}) {
      TRecordingCanvas CN;
      TBikeViewState view = AllOnView(1200, 800);
      view.SetOption(cbHorizontal, horizontal);
      view.ModeButton = button;
      view.RearPos = 90;
      view.DrawAllICs = true;
      view.ShowGhostBikes = true;
      view.Paths = {piRW, piSHK2};
      view.PathsVisible = true;
      Record(CN, view, {{other.get(), AllOnView(1200, 800)}});
      // EXPECT rather than ASSERT lets the test run on after a mismatch, so the resets at the end
      // are still reached and the shared bike is not handed on with odd values.
      EXPECT_EQ(BikeState(*bike), before);
      EXPECT_EQ(BikeState(*other), otherBefore);
    }
  bike->RDType = rdNone;
  bike->DiscStyle = 0;
  bike->Shock.Yoke.Length = 0;
}

TEST_F(BikeDrawingTest, MessagesRunDownFromTheTopLeftInTheirColours) {
  const auto locked = MakeDrawBike(LockingFourBar());
  ASSERT_TRUE(locked->Error());
  locked->Protection = plReadOnly;
  TRecordingCanvas CN;
  TBikeViewState view = AllOnView(1200, 800);
  const TBikeDrawResult result = DrawQuivertC(CN, *locked, view, true, false);
  // The first character of a message gives its kind and is not part of the drawn text, hence
  // mid(1) in the lookups below. The read-only protection and the failed calculation each bring
  // one message.
  ASSERT_EQ(result.Msg.size(), 2);
  EXPECT_TRUE(result.Msg[0].startsWith(QLatin1Char('W')));
  EXPECT_TRUE(result.Msg[1].startsWith(QLatin1Char('E')));
  EXPECT_TRUE(result.Msg[1].endsWith(QString::number(locked->ErrorPos)));
  const TRecordedOp* warning = TextOp(CN, result.Msg[0].mid(1));
  const TRecordedOp* error = TextOp(CN, result.Msg[1].mid(1));
  ASSERT_TRUE(warning && error);
  EXPECT_TRUE(At(warning->Pts[0], QPoint(10, 10)));
  EXPECT_EQ(warning->Rgb(), 0x808080);
  EXPECT_EQ(error->Rgb(), 0x0000FF);
  EXPECT_EQ(error->Pts[0].x, 10);
  // The next message starts one text height plus 4 pixels lower: with a height of 12, the second
  // begins at 26.
  EXPECT_EQ(error->Pts[0].y, 10 + CN.TextHeight(result.Msg[0].mid(1)) + 4);
}

TEST_F(BikeDrawingTest, HiddenValuesLimitTheZoomAndHideEveryMark) {
  bike->Protection = plHideValues;
  TRecordingCanvas CN;
  // A canvas this large leaves room for a much higher zoom, as a picture 2000 mm wide would fill
  // it at 2.0, so a result of 0.4 comes from the limit and not from the fit.
  TBikeViewState view = AllOnView(4000, 3000);
  const TBikeDrawResult result = Record(CN, view);
  bike->Protection = plNone;
  EXPECT_DOUBLE_EQ(view.VP.Zoom, 0.4);
  EXPECT_TRUE(result.LastPtDrawHidden[size_t(piRW)]);
  EXPECT_TRUE(result.LastPtDrawHidden[size_t(piSHK1)]);
  EXPECT_TRUE(CirclesAt(CN, ShownAt(result, piSHK1)).empty());
}

TEST_F(BikeDrawingTest, DimensionLinesCarryTheirLabelRectanglesAndHints) {
  TRecordingCanvas CN;
  TBikeViewState view = AllOnView(1200, 800);
  const TBikeDrawResult result = Record(CN, view);
  const auto shock = std::find_if(result.DimLines.begin(), result.DimLines.end(), [](const TDimLineRec& d) {
    return d.Hint.contains(QLatin1String("Shock"), Qt::CaseInsensitive);
  });
  ASSERT_NE(shock, result.DimLines.end());
  EXPECT_FALSE(shock->Rect.isEmpty());
  const TRecordedOp* label = TextOp(CN, shock->S);
  ASSERT_NE(label, nullptr);
  // The rectangle has to start where the text was really drawn, including any shift of the label,
  // so it is compared with the recorded text position and not with a calculated one.
  EXPECT_EQ(shock->Rect.topLeft(), QPoint(int(label->Pts[0].x), int(label->Pts[0].y)));
}

TEST_F(BikeDrawingTest, LevelledOnItsGroundTheBikeSinksWhileTheGroundStays) {
  TBikeViewState view = AllOnView(1200, 800);
  view.SetOption(cbHorizontal, true);
  TRecordingCanvas CN;
  // Fits the view once. The draws in the loop reuse it with both flags off, as screen heights at
  // different travel positions can be compared only under one viewport.
  Record(CN, view);
  std::vector<QPoint> cr, bb;
  for (const int rear : {0, 60, 120}) {
    view.RearPos = rear;
    const TBikeDrawResult result = DrawQuivertC(CN, *bike, view, false, false);
    cr.push_back(ShownAt(result, piCR));
    bb.push_back(ShownAt(result, piBB));
  }
  EXPECT_NEAR(cr[1].y(), cr[0].y(), 1);
  EXPECT_NEAR(cr[2].y(), cr[0].y(), 1);
  // Screen y grows downwards, so a larger value means the bottom bracket has sunk. The ground
  // contact may vary by one pixel of rounding, while the bracket must move by more than 5.
  EXPECT_GT(bb[2].y(), bb[0].y() + 5);
}

TEST_F(BikeDrawingTest, APassWithoutPictureHandlesReleasesWhatItRegistered) {
  // Uses a bike of its own, since the added pictures would otherwise stay on the shared one.
  const auto fc = FourBarBike();
  QImage image(8, 8, QImage::Format_ARGB32);
  image.fill(Qt::red);
  fc->ImageAdd(std::make_unique<QImage>(image), 0);
  fc->ImageAdd(std::make_unique<QImage>(image.copy()), 0);
  fc->Images[1].Selected = true;
  TRecordingCanvas CN;
  TBikeViewState view = AllOnView(800, 600);
  DrawQuivertC(CN, *fc, view, true, false);
  // The recorder counts images registered and released. Equal counts of two show that the pass
  // gives back what it registered, so repeated drawing does not pile up images on the canvas.
  EXPECT_EQ(CN.Added, 2);
  EXPECT_EQ(CN.Deleted, 2);
  // Unselected at full opacity, the selected one on top at 192 with its handles.
  const auto images = FindOps(CN, [](const TRecordedOp& op) { return op.Kind == TRecordedOp::kImage; });
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0]->ImageAlpha, 255);
  EXPECT_EQ(images[1]->ImageAlpha, 192);
}

}  // namespace
