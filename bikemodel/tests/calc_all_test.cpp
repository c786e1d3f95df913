/*
 * Runs the whole suspension calculation on fixture bikes and checks what it leaves behind. Most
 * tests load a bike, change a few fields, call CalcAll and then read the stored point sets by
 * travel, the result curves and the error state. Expected values are worked out separately, by
 * plain geometry, by a second solver or by a fresh project. Point names, logger, message-box
 * handler and curvature settings are shared by the process, so tests that change them put them
 * back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/frame_calculator_geometry_support.h"
#include "bikemodel/geo_calculator.h"
#include "bikemodel/ic_calculator.h"
#include "bikemodel/link_mode_tables.h"
#include "bikemodel/link_modes.h"
#include "bikemodel/tests/bike_test_support.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "bikemodel/tests/fixture_project.h"
#include "bikemodel/tests/hand_made_bike.h"
#include "foundation/exceptions.h"
#include "foundation/logger.h"
#include "foundation/message_box.h"
#include "foundation/pt_index.h"
#include "foundation/qv_const.h"
#include "foundation/tests/log_capture.h"
#include "geometry/display_units.h"
#include "geometry/shocks.h"

namespace {

std::string NameOf(const TFixtureBike& bike) {
  return bike.Name.toStdString();
}

TPointIndex Idx(const char* name) {
  return TPointsCollection::TranslateShortStringName(QString::fromLatin1(name));
}

// The index is the travel in millimetres; negative indices are the sets before top-out. The bare
// pointer is good only as long as the bike keeps that set, so fetch it again after another
// CalcAll.
const TPointsCollection* Result(const TFrameCalculator& fc, int q) {
  return fc.ResultPoints()->At(q).get();
}

// Distance between the two shock mounts of one point set, the length from which the expected
// compression is derived.
double EyeToEye(const TPointsCollection* P) {
  return P->Get3(piSHK1).Distance(P->Get3(piSHK2));
}

// Records the boxes instead of showing them; optionally raises from inside the box.
class TRecordingBoxes : public TMessageBoxHandler {
 public:
  // Installs itself as the program-wide handler, and the destructor sets none instead of the
  // previous one. Keep one recorder at a time, and let it live across the calls it should observe.
  explicit TRecordingBoxes(bool raise = false) : fRaise(raise) { SetMessageBoxHandler(this); }
  ~TRecordingBoxes() override { SetMessageBoxHandler(nullptr); }
  void ShowMessageBox(const QString&, const QString& text, TMsgBoxKind kind) override {
    // The box is recorded before the exception leaves, so a test that lets it raise can still
    // check what was shown.
    Texts.push_back(text);
    Kinds.push_back(kind);
    Keys.push_back(QString());
    if (fRaise) throw EInvalidOperation(QStringLiteral("closed by force"));
  }
  int ShowMessageHideAgain(const QString& caption, const QString& text, TMsgBoxKind kind,
                           const QString& key) override {
    // Records through the plain box first, which adds an empty key, then fills that key in. If the
    // recorder raises, the key stays empty.
    ShowMessageBox(caption, text, kind);
    Keys.back() = key;
    return 1;
  }
  std::vector<QString> Texts;
  std::vector<TMsgBoxKind> Kinds;
  std::vector<QString> Keys;  // remembered-answer key; empty for a plain box

 private:
  bool fRaise;
};

class CalcAllTest : public ::testing::Test {
 protected:
  // Runs before any test makes a bike, because TFrameCalculator needs the point names when it is
  // constructed.
  static void SetUpTestSuite() { UseFixturePointNames(); }

  // Replaces the bike held by the test, so a reference returned by an earlier call dangles
  // afterwards. Loops therefore take the new reference in each round.
  TFrameCalculator& Load(const TFixtureBike& bike, int maxTravel) {
    fc = std::make_unique<TFrameCalculator>();
    LoadFixtureProject(*fc, bike, maxTravel);
    return *fc;
  }

  // The first travel at which the fixture's own solver fails, as a pass meets it; -1 when none
  // up to limit.
  static int FirstFailure(const TFixtureBike& bike, int limit) {
    // Steps a solver of its own through the travel, without CalcAll, so the expected lock position
    // does not come from the code being tested.
    TFixtureBikeHost host(bike);
    TGeoCalculatorOmbrel solver(&host, 0);
    solver.VPPSwitchPoints = bike.VPPSwitchPoints;
    solver.BeforeCalcAll();
    for (int q = 0; q <= limit; ++q) {
      double real = 0;
      // A position also counts as failed when the solver succeeds but lands on another millimetre:
      // asked for 80 and reaching 79.4, it rounds to 79 and the result is 80.
      if (!solver.CalcPosition(q, real) || std::lround(real) != q) return q;
    }
    return -1;
  }

  // The bike with a linear coil of 50 N/mm, calculated.
  TFrameCalculator& CalcWithCoil(const TFixtureBike& bike) {
    TFrameCalculator& b = Load(bike, 100);
    // The spring has to be set before CalcAll, which works out the forces in the same run.
    b.Shock.ShockType = stCoil;
    b.Shock.SpringData.Rate = 50;
    b.Shock.SpringData.Exponent = 1;
    b.CalcAll(0);
    return b;
  }

  std::unique_ptr<TFrameCalculator> fc;
};

TEST_F(CalcAllTest, EveryFixtureBikeCalculatesItsWholeTravel) {
  for (const TFixtureBike& bike : FixtureBikes()) {
    TFrameCalculator& b = Load(bike, bike.Travel);
    b.CalcAll(0);
    SCOPED_TRACE(NameOf(bike));
    EXPECT_FALSE(b.Error()) << "error at " << b.ErrorPos;
    EXPECT_TRUE(b.Calculated);
    EXPECT_FALSE(b.Calculating);
    EXPECT_EQ(b.CalcRTravel, bike.Travel);
    EXPECT_EQ(b.MaxRTravel, bike.Travel);
    // Count covers the sets from 0 to five past the travel, so 100 mm give 106; the five sets
    // before top-out are counted apart in MinusCount.
    ASSERT_EQ(b.ResultPoints()->Count(), bike.Travel + 6);
    EXPECT_EQ(b.ResultPoints()->MinusCount(), 5);
    const TPointsCollection* O = b.OPoints();
    for (int q = -5; q <= bike.Travel + 5; ++q) {
      const TPointsCollection* P = Result(b, q);
      ASSERT_NE(P, nullptr) << q;
      // The travel index means vertical movement of the rear axle from the design, not distance
      // along its path.
      EXPECT_NEAR(P->Get3(piRW).Y - O->Get3(piRW).Y, q, 0.002) << q;
    }
    const TRealCollection& c = *b.Res[ShockCompression];
    EXPECT_DOUBLE_EQ(c.XMin(), 0);
    // The extra sets at both ends serve as neighbours only; the curve itself stops at the travel
    // asked for.
    EXPECT_DOUBLE_EQ(c.XMax(), bike.Travel);
    // Each point set pushed during the calculation must have been popped again.
    EXPECT_EQ(b.PointsStackDepth(), 0);
  }
}

TEST_F(CalcAllTest, HundredMillimetresGiveTheResultSetsOfBothPasses) {
  TFrameCalculator& b = Load(FixtureBikes()[3], 100);
  b.CalcAll(0);
  EXPECT_FALSE(b.Error());
  EXPECT_EQ(b.ResultPoints()->Count(), 106);
  EXPECT_EQ(b.ResultPoints()->MinusCount(), 5);
  EXPECT_EQ(b.CalcRTravel, 100);
  EXPECT_EQ(b.Res[ShockCompression]->Count(), 101);
  EXPECT_GE(b.AvgIter, 1.0f);
  // The design is turned level with the rear axle at the origin.
  EXPECT_NEAR(b.OPoints()->Get3(piRW).X, 0, 1e-9);
  EXPECT_NEAR(b.OPoints()->Get3(piRW).Y, 0, 1e-9);
}

TEST_F(CalcAllTest, ShockCompressionIsTheShortenedEyeToEyeLengthOfEveryStoredSet) {
  // The linkage is the same in both rounds; only the sign turns. An eye-to-eye length shortened by
  // 20 is stored as 20 for a push shock and as -20 for a pull shock.
  for (bool pull : {false, true}) {
    TFrameCalculator& b = Load(FixtureBikes()[4], 100);
    b.Shock.PullShock = pull;
    b.CalcAll(0);
    ASSERT_FALSE(b.Error());
    // Measured after the calculation, since CalcAll may itself turn the design before using it.
    const double design = EyeToEye(b.OPoints());
    EXPECT_DOUBLE_EQ(b.Shock.Length, design);
    const TRealCollection& c = *b.Res[ShockCompression];
    for (int q = 0; q <= 100; ++q) {
      const double shortened = design - EyeToEye(Result(b, q));
      EXPECT_NEAR(c.At(q), pull ? -shortened : shortened, 1e-9) << q << " pull " << pull;
    }
    // Guards against a curve of zeros, which would satisfy little of the purpose of the comparison
    // above.
    EXPECT_GT(pull ? -c.At(100) : c.At(100), 20);
  }
}

TEST_F(CalcAllTest, ACalculationStartedFromInsideOneReturnsAtOnce) {
  TFrameCalculator& b = Load(FixtureBikes()[0], 20);
  quint32 innerBefore = 0, innerAfter = 0;
  bool innerRan = false;
  // The log callback is the way into a running calculation. The flag lets it act once; without it,
  // a message logged by the inner call could enter the callback again.
  GetLogger()->SetOnLog([&](TLogger*) {
    if (innerRan || !b.Calculating) return;
    innerRan = true;
    innerBefore = b.CalcCounter;
    b.CalcAll(0);
    innerAfter = b.CalcCounter;
  });
  b.CalcAll(0);
  // Must be removed before the test ends, because the callback refers to local variables.
  GetLogger()->SetOnLog(nullptr);
  ASSERT_TRUE(innerRan);
  EXPECT_EQ(innerAfter, innerBefore);
  EXPECT_EQ(b.CalcCounter, 1u);
  EXPECT_FALSE(b.Error());
  EXPECT_FALSE(b.Calculating);

  // A project marked as calculating is left alone.
  b.Calculating = true;
  // The address shows whether the curve was replaced: a calculation that returns at once leaves
  // the same object in place.
  const TRealCollection* before = b.Res[ShockCompression].get();
  b.CalcAll(0);
  EXPECT_EQ(b.CalcCounter, 1u);
  EXPECT_EQ(b.Res[ShockCompression].get(), before);
  b.Calculating = false;
}

TEST_F(CalcAllTest, ABikeThatLocksStopsAtThatTravel) {
  const TFixtureBike& bike = LockingFourBar();
  const int lock = FirstFailure(bike, 150);
  // The lock must come late enough to leave a useful run of sets before it.
  ASSERT_GT(lock, 10);
  TFrameCalculator& b = Load(bike, 150);
  b.CalcAll(0);
  EXPECT_TRUE(b.Error());
  // If the solver fails at 80, the error position and the calculated travel are both 80, the sets
  // run from 0 to 79 and number 80, and the compression curve ends at 79.
  EXPECT_EQ(b.ErrorPos, lock);
  EXPECT_EQ(b.CalcRTravel, lock);
  EXPECT_TRUE(b.Calculated);
  // Pass 2 did not run; everything before the lock is there and usable.
  EXPECT_EQ(b.ResultPoints()->MinusCount(), 0);
  EXPECT_EQ(b.ResultPoints()->Count(), lock);
  for (int q = 0; q < lock; ++q)
    EXPECT_NEAR(Result(b, q)->Get3(piRW).Y - b.OPoints()->Get3(piRW).Y, q, 0.002);
  EXPECT_DOUBLE_EQ(b.Res[ShockCompression]->XMax(), lock - 1);
  EXPECT_EQ(b.PointsStackDepth(), 0);
}

TEST_F(CalcAllTest, ASixBarThatLocksRetriesWithTheOtherDrivingLink) {
  // Taken as a copy, because the switch is changed here and other tests use the same fixture.
  TFixtureBike bike = SwitchPointSixBar();
  bike.VPPSwitchPoints = false;
  // Confirms that the bike really locks with the switch off; otherwise the retry would go
  // untested. The limit of 155 includes the five positions calculated past the travel.
  ASSERT_GT(FirstFailure(bike, 155), 0);
  TFrameCalculator& b = Load(bike, 150);
  b.CalcAll(0);
  EXPECT_FALSE(b.Error()) << b.ErrorPos;
  EXPECT_EQ(b.CalcRTravel, 150);
  EXPECT_EQ(b.ResultPoints()->MinusCount(), 5);
  // The switch is kept for the next calculation.
  EXPECT_TRUE(b.GetGeoCalc(0)->VPPSwitchPoints);
  b.CalcAll(0);
  EXPECT_FALSE(b.Error());
  EXPECT_TRUE(b.GetGeoCalc(0)->VPPSwitchPoints);
}

TEST_F(CalcAllTest, TheShockStrokeCanSetTheTravel) {
  for (bool once : {false, true}) {
    TFrameCalculator& b = Load(FixtureBikes()[3], 150);
    b.Shock.MaxStroke = 57.5;
    (once ? b.TmpFixShockStroke : b.FixShockStroke) = true;
    b.CalcAll(0);
    SCOPED_TRACE(once ? "for one calculation" : "always");
    EXPECT_FALSE(b.Error()) << b.ErrorPos;
    // The one-time request is cleared by the calculation that used it, while FixShockStroke stays
    // for later ones.
    EXPECT_FALSE(b.TmpFixShockStroke);
    const TRealCollection& c = *b.Res[ShockCompression];
    // The travel is now a result instead of an input: MaxRTravel is overwritten with the position
    // where the stroke is used up.
    const int last = b.MaxRTravel;
    EXPECT_EQ(b.CalcRTravel, last);
    EXPECT_DOUBLE_EQ(c.XMax(), last);
    // The last position is the first to reach the stroke, within 1e-5. With compressions of 57.2
    // and 57.6 at neighbouring positions, the travel ends at the second.
    EXPECT_GE(c.At(last), 57.5 - 1e-5);
    EXPECT_LT(c.At(last - 1), 57.5 - 1e-5);
    // No sets are kept past the end here, so the count is the travel plus one, while the five
    // before top-out remain.
    EXPECT_EQ(b.ResultPoints()->Count(), last + 1);
    EXPECT_EQ(b.ResultPoints()->MinusCount(), 5);
  }
}

TEST_F(CalcAllTest, AShockThatNeverReachesItsStrokeEndsInAnError) {
  TFrameCalculator& b = Load(FixtureBikes()[3], 150);
  // Far more than this linkage can compress the shock, so the search passes the 150 mm it was
  // loaded with and ends where the linkage gives out.
  b.Shock.MaxStroke = 500;
  b.FixShockStroke = true;
  b.CalcAll(0);
  EXPECT_TRUE(b.Error());
  EXPECT_GT(b.CalcRTravel, 150);
  EXPECT_EQ(b.ErrorPos, b.CalcRTravel);
  EXPECT_EQ(b.MaxRTravel, b.CalcRTravel);
  EXPECT_LT(b.Res[ShockCompression]->YMax(), 500);
  EXPECT_EQ(b.PointsStackDepth(), 0);
}

TEST_F(CalcAllTest, OnlyTheFirstTenAndEveryHundredthCalculationAreLogged) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString log = dir.filePath(QStringLiteral("calc.log"));
  TLogger* logger = GetLogger();
  // The logger belongs to the whole program; its file and level are noted here and put back at the
  // end.
  const QString oldFile = logger->AttachedFileName();
  const TLogLevel oldLevel = logger->Level();
  logger->SetLevel(llDebug);
  logger->AttachToFile(log, true);

  TFrameCalculator& b = Load(FixtureBikes()[0], 3);
  b.FileName = QStringLiteral("/some/folder/My Bike.v2.qvt");
  // Reads the whole file anew on each call and keeps the lines about calculations. The second
  // pattern matches both the start and the end line, so a logged run gives three lines.
  auto calcLines = [&] {
    QFile f(log);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList lines;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
      if (l.contains(QLatin1String("calc init \"")) || l.contains(QLatin1String("do calc"))) lines << l;
    return lines;
  };
  // Lines counted so far; the difference to the new total is what one calculation wrote.
  int seen = 0;
  for (int n = 1; n <= 101; ++n) {
    b.CalcAll(0);
    const QStringList lines = calcLines();
    const int added = static_cast<int>(lines.size()) - seen;
    seen = static_cast<int>(lines.size());
    // Runs 1 to 10 add three lines each, runs 11 to 100 add none, and run 101 logs again.
    EXPECT_EQ(added, n <= 10 || n == 101 ? 3 : 0) << "calculation " << n;
    if (n == 1) {
      ASSERT_EQ(lines.size(), 3);
      // The name is the file name without folder and last extension, so the dot inside "My
      // Bike.v2" stays.
      EXPECT_TRUE(lines[0].endsWith(QLatin1String("calc init \"My Bike.v2\" 1"))) << lines[0].toStdString();
      EXPECT_TRUE(lines[1].endsWith(QLatin1String("do calc \"My Bike.v2\" 1"))) << lines[1].toStdString();
      EXPECT_TRUE(lines[2].contains(QLatin1String("do calc end \"My Bike.v2\" 1 ")))
          << lines[2].toStdString();
      EXPECT_TRUE(lines[2].endsWith(QLatin1String(" 0"))) << lines[2].toStdString();
    }
  }
  // Detached before the temporary folder is removed with its file.
  logger->DetachFile();
  if (!oldFile.isEmpty()) logger->AttachToFile(oldFile, false);
  logger->SetLevel(oldLevel);
}

// Values that no file holds but an edit may give: a calculation over them that ends with numbers
// that are not finite has failed, and says so.
TEST_F(CalcAllTest, ResultsThatAreNotFiniteMakeTheCalculationAnError) {
  // Each change takes a calculation out of the range of double or off its domain. A mount at
  // 1e160, for example, overflows as soon as its distance is squared, since 1e320 is beyond the
  // largest double of about 1.8e308.
  const struct {
    const char* Name;
    void (*Change)(TFrameCalculator&);
  } cases[] = {
      {"negative rider mass", [](TFrameCalculator& b) { b.Rider.Mass = -80; }},
      {"rider mass near the largest double", [](TFrameCalculator& b) { b.Rider.Mass = 1.7e308; }},
      {"shock mount far out",
       [](TFrameCalculator& b) { b.OPoints()->Modify(piSHK1, 1e160, b.OPoints()->Get3(piSHK1).Y); }},
  };
  // As read from a file: with the centre of gravity the anti-squat forces are calculated too.
  TFrameCalculator& raw = Load(FixtureBikes()[0], 100);
  const std::unique_ptr<QStringList> text = raw.SaveToStringList(smLocalFile);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new bike for each case, read from the same text, so one extreme value cannot reach the
    // next case.
    TFrameCalculator b;
    ASSERT_TRUE(b.LoadFromStringList(*text, false, true, true));
    c.Change(b);
    const QStringList logged = LoggedWhile([&b] { b.CalcAll(0); });
    EXPECT_TRUE(b.Error());
    // The flag alone could come from an ordinary lock, so the log has to give the reason as well.
    EXPECT_GE(logged.filter(QStringLiteral("not finite")).size(), 1) << logged.join('\n').toStdString();
  }
  // The sound bike stays without error.
  TFrameCalculator b;
  ASSERT_TRUE(b.LoadFromStringList(*text, false, true, true));
  b.CalcAll(0);
  EXPECT_FALSE(b.Error());
}

// The bounds' walk over the stored sets is the finite check's walk as well: it must name the set of
// lowest travel holding a point that is no number, and that set's first such point.
TEST_F(CalcAllTest, TheBoundsWalkFindsTheFirstSetThatIsNotFinite) {
  TFrameCalculator& b = Load(FixtureBikes()[3], 100);
  b.CalcAll(0);
  ASSERT_FALSE(b.Error());
  // Walked tells a check that ran and found nothing from one that did not run; Found alone could
  // not.
  TNonFiniteSet clean;
  b.CalcBounds(&clean);
  EXPECT_TRUE(clean.Walked);
  EXPECT_FALSE(clean.Found);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The set at 40 is spoiled before the one at 30, and there the axle before the bracket, so
  // neither the order of editing nor the last point touched can pass for the right answer.
  b.ResultPoints()->At(40)->Modify(piBB, nan, 0.0);
  b.ResultPoints()->At(30)->Modify(piRW, 0.0, nan);
  b.ResultPoints()->At(30)->Modify(piBB, nan, nan);
  TNonFiniteSet sets;
  b.CalcBounds(&sets);
  EXPECT_TRUE(sets.Walked);
  ASSERT_TRUE(sets.Found);
  EXPECT_EQ(sets.Travel, 30);
  EXPECT_EQ(sets.Point, std::min(piRW, piBB));
}

// The rear-wheel element turns about IC: the step of any of its points is square to the line from
// IC to the point.
TEST_F(CalcAllTest, TheInstantCentreOfEveryPositionIsTheCentreOfTheRearElementsTurn) {
  for (const TFixtureBike& bike : FixtureBikes()) {
    // Modes without an instant centre have nothing to compare.
    if (!IsICMode(bike.LinkMode)) continue;
    TFrameCalculator& b = Load(bike, 100);
    b.CalcAll(0);
    SCOPED_TRACE(NameOf(bike));
    ASSERT_FALSE(b.Error());
    const int rwElem = RearWheelElementByMode(bike.LinkMode);
    const TElemAttach& points = LinkModeTables().ElemAttach(bike.LinkMode, rwElem);
    // Some second point on the rear-wheel element, to show that the whole element turns about the
    // centre and not just the axle.
    const TPointIndex other = points[0] == piRW ? points[1] : points[0];
    EXPECT_TRUE(b.OPoints()->HasPoint(piIC));
    for (int q = 5; q <= 95; q += 15) {
      const TPointsCollection* P = Result(b, q);
      ASSERT_TRUE(P->HasPoint(piIC)) << q;
      const TQvPoint ic = P->Get3(piIC);
      for (TPointIndex p : {piRW, other}) {
        // The chord between the neighbouring sets stands for the direction of movement at q, which
        // is why q stays inside the stored range.
        const TQvPoint a = Result(b, q - 1)->Get3(p), c = Result(b, q + 1)->Get3(p), m = P->Get3(p);
        const double sx = c.X - a.X, sy = c.Y - a.Y, rx = m.X - ic.X, ry = m.Y - ic.Y;
        // Dividing by both lengths gives the cosine of the angle between step and radius; 0.01
        // allows a little over half a degree off square.
        EXPECT_NEAR((sx * rx + sy * ry) / std::hypot(sx, sy) / std::hypot(rx, ry), 0, 0.01)
            << q << " point " << p;
      }
    }
  }
}

TEST_F(CalcAllTest, TheFourBarsCentreIsTheCrossingOfItsLinks) {
  TFrameCalculator& b = Load(FixtureBikes()[3], 100);
  b.CalcAll(0);
  ASSERT_FALSE(b.Error());
  for (int q : {0, 33, 100}) {
    const TPointsCollection* P = Result(b, q);
    // Each pair of points spans one link between the frame and the rear-wheel element; the two
    // lines are extended until they meet.
    const TQvPoint a1 = P->Get3(piHOFR), a2 = P->Get3(Idx("HOL1"));
    const TQvPoint b1 = P->Get3(piFRL2), b2 = P->Get3(piL1L2);
    // Crossing by Cramer's rule.
    const double d = (a2.X - a1.X) * (b2.Y - b1.Y) - (a2.Y - a1.Y) * (b2.X - b1.X);
    // Position of the crossing along the first line, 0 at a1 and 1 at a2. Values outside that
    // range are normal, because the links usually meet beyond their ends.
    const double t = ((b1.X - a1.X) * (b2.Y - b1.Y) - (b1.Y - a1.Y) * (b2.X - b1.X)) / d;
    const TQvPoint ic = P->Get3(piIC);
    EXPECT_NEAR(ic.X, a1.X + t * (a2.X - a1.X), 1e-6) << q;
    EXPECT_NEAR(ic.Y, a1.Y + t * (a2.Y - a1.Y), 1e-6) << q;
  }
  EXPECT_NEAR(b.OPoints()->Get3(piIC).X, Result(b, 0)->Get3(piIC).X, 1e-9);
}

TEST_F(CalcAllTest, AFourElementCentreIsExactlyWhatTheCentresTableFinds) {
  // Four-element chains take their centre straight from the crossing of the links; it must be the
  // table's answer to the last bit, at every position.
  for (const TFixtureBike& bike : FixtureBikes()) {
    const int n = ElementCountByMode(bike.LinkMode);
    // Only chains of exactly four elements with an instant centre are compared.
    if (!IsICMode(bike.LinkMode) || n != 4) continue;
    TFrameCalculator& b = Load(bike, bike.Travel);
    b.CalcAll(0);
    SCOPED_TRACE(NameOf(bike));
    ASSERT_FALSE(b.Error());
    const auto [e1, e2] = LinkModeICPair(bike.LinkMode);
    const TPivotTable& joints = LinkModeTables().PivotTableByMode(bike.LinkMode);
    for (int q = -5; q <= bike.Travel; ++q) {
      const TPointsCollection* P = Result(b, q);
      // A new table for each position, since the joints move. It receives the address of each
      // point inside P, and P stays unchanged until the centre has been read.
      TICCalculator table(n);
      for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
          // Only pairs with j above i are read, so each joint is entered once; a negative index
          // means the two elements share none.
          const TPointIndex pivot = joints[static_cast<size_t>(i)][static_cast<size_t>(j)];
          if (pivot >= 0 && P->HasPoint(pivot)) table.AddKnown(i, j, &P->PointRef(pivot));
        }
      const TQvPoint want = table.Calculate(e1, e2);
      ASSERT_TRUE(want.NotNIL) << q;
      ASSERT_TRUE(P->HasPoint(piIC)) << q;
      // Compared for exact equality on purpose. A tolerance would hide a different order of
      // arithmetic between the direct crossing and the table.
      EXPECT_EQ(P->Get3(piIC).X, want.X) << q;
      EXPECT_EQ(P->Get3(piIC).Y, want.Y) << q;
    }
  }
}

TEST_F(CalcAllTest, TheAxlePathNormalIsSquareToTheChord) {
  TFrameCalculator& b = Load(FixtureBikes()[8], 120);
  b.CalcAll(0);
  ASSERT_FALSE(b.Error());
  // Position 0 can be checked too, because the set at -1 exists.
  for (int p = 0; p <= 120; ++p) {
    const TPointsCollection* P = Result(b, p);
    ASSERT_TRUE(P->HasPoint(piAP)) << p;
    const TQvPoint n = P->Get3(piAP);
    const TQvPoint a = Result(b, p - 1)->Get3(piRW), c = Result(b, p + 1)->Get3(piRW);
    EXPECT_NEAR(std::hypot(n.X, n.Y), 1, 1e-9) << p;
    // Divided by the chord's length, the product is the cosine between normal and chord, so the
    // tolerance does not depend on how far the axle moved.
    EXPECT_NEAR((n.X * (c.X - a.X) + n.Y * (c.Y - a.Y)) / a.Distance(c), 0, 1e-9) << p;
    // A line has two unit normals; the one stored does not point towards negative X.
    EXPECT_GE(n.X, 0) << p;
  }
  // 125 is the last stored set, so it has no following neighbour to form a chord with.
  EXPECT_FALSE(Result(b, 125)->HasPoint(piAP));
}

TEST_F(CalcAllTest, TheCurvatureCentreIsEquallyFarFromThreeAxlePoints) {
  // The program-wide settings the project window's keys change are the ones the calculation reads.
  struct Case {
    bool UseAxlePath;
    double Density;  // mm of travel to the neighbours on the detail axle path
  };
  const Case cases[] = {{true, 1.0}, {true, 2.5}, {false, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "axle path " << c.UseAxlePath << " density " << c.Density);
    // Both settings are global and hold for this round only; the guards put the old values back
    // when the round ends, also when an assertion returns early.
    const TRestore<bool> use(CCUseAxlePath, c.UseAxlePath);
    const TRestore<double> density(CCCalcDensity, c.Density);
    TFrameCalculator& b = Load(FixtureBikes()[3], 100);
    b.CalcAll(0);
    ASSERT_FALSE(b.Error());
    for (int p = 0; p < 100; p += 7) {
      const TPointsCollection* P = Result(b, p);
      ASSERT_TRUE(P->HasPoint(piCC)) << p;
      const TQvPoint cc = P->Get3(piCC);
      std::vector<TQvPoint> three;
      for (int k = -1; k <= 1; ++k) {
        // With the axle path, the neighbours lie a density apart: at 7 mm and a density of 2.5 the
        // points are at 4.5, 7 and 9.5. Otherwise they come from the stored sets one millimetre to
        // either side.
        if (c.UseAxlePath)
          three.push_back(TQvPoint::Create(b.DetailAxlePath.At(p + k * c.Density), p + k * c.Density));
        else
          three.push_back(Result(b, p + k)->Get3(piRW));
      }
      // The centre of the circle through the three points, worked out on its own.
      const double ax = three[0].X, ay = three[0].Y, bx = three[1].X, by = three[1].Y;
      const double cx = three[2].X, cy = three[2].Y;
      // Twice the signed area term of the triangle; it is zero when the points lie on a line and
      // no circle exists, hence the fatal check before the division.
      const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
      ASSERT_NE(d, 0.0) << p;
      const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
      const double ux = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
      const double uy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
      const double r = std::hypot(ux - bx, uy - by);
      // The tolerance grows with the radius, because for a nearly straight path tiny differences
      // in the points shift the centre by a large distance.
      EXPECT_NEAR(cc.X, ux, 1e-6 * r) << p;
      EXPECT_NEAR(cc.Y, uy, 1e-6 * r) << p;
      // The four-bar's axle path is a gentle curve, not a straight line.
      EXPECT_LT(r, 1e5);
    }
    // The curvature centre ends before the last travel position, though further sets are stored.
    EXPECT_FALSE(Result(b, 100)->HasPoint(piCC));
  }
}

TEST_F(CalcAllTest, AnExceptionNeverLeavesTheCalculation) {
  // An old project stored sagged whose top-out cannot be solved: the box that reports it raises.
  TFrameCalculator& b = Load(LockingFourBar(), 100);
  // Version 0 together with a zero position other than 0 makes CalcAll convert the design to
  // top-out first; -140 is out of reach for this linkage.
  b.SagCalcVersion = 0;
  TFrameCalculatorTestAccess::RZeroPosition(b) = -140;
  TRecordingBoxes boxes(true);
  EXPECT_NO_THROW(b.CalcAll(0));
  EXPECT_TRUE(b.Error());
  EXPECT_FALSE(b.Calculating);
  EXPECT_EQ(b.PointsStackDepth(), 0);
  // Exactly one box was shown before it raised, so the exception really came from inside the
  // calculation and was caught there.
  ASSERT_EQ(boxes.Texts.size(), 1u);
  EXPECT_EQ(boxes.Texts[0],
            QStringLiteral("Could not convert Sag point positions.\rProject may have changed."));
  EXPECT_EQ(boxes.Kinds[0], mbError);
}

TEST_F(CalcAllTest, ASaggedDesignIsTurnedBackToTopOut) {
  const TFixtureBike& bike = FixtureBikes()[0];
  TFrameCalculator ref;
  LoadFixtureProject(ref, bike, 100);
  ref.CalcAll(0);
  ASSERT_FALSE(ref.Error());

  // The design of an old file showed the bike at 30 mm of sag.
  TFrameCalculator& b = Load(bike, 100);
  // The reference's calculated set at 30 mm becomes the design, which gives a sagged project whose
  // right top-out position is already known.
  b.OPoints()->Assign(Result(ref, 30));
  b.SagCalcVersion = 0;
  TFrameCalculatorTestAccess::RZeroPosition(b) = 30;
  TRecordingBoxes boxes;
  b.CalcAll(0);
  EXPECT_TRUE(boxes.Texts.empty());
  EXPECT_FALSE(b.Error());
  // The new version marks the design as converted.
  EXPECT_EQ(b.SagCalcVersion, 1);
  for (TPointIndex p : {piRW, piSHK2}) {
    EXPECT_NEAR(b.OPoints()->Get3(p).X, ref.OPoints()->Get3(p).X, 1e-3) << p;
    EXPECT_NEAR(b.OPoints()->Get3(p).Y, ref.OPoints()->Get3(p).Y, 1e-3) << p;
  }
}

TEST_F(CalcAllTest, ATiltedDesignIsMadeLevel) {
  fc = std::make_unique<TFrameCalculator>();
  handmade::SetUp(*fc, 4);
  fc->OPoints()->Add(piSHK1, 700, 300);
  fc->OPoints()->Add(piSHK2, 300, 150);
  auto dist = [this](TPointIndex a, TPointIndex b) {
    return fc->OPoints()->Get3(a).Distance(fc->OPoints()->Get3(b));
  };
  // Measured before the calculation. Turning the design as a whole keeps these distances; moving
  // single points would not.
  const double rwbb = dist(piRW, piBB), bbPivot = dist(piBB, piL1FR);
  fc->CalcAll(0);
  const TPointsCollection* O = fc->OPoints();
  EXPECT_NEAR(O->Get3(piRW).X, 0, 1e-9);
  EXPECT_NEAR(O->Get3(piRW).Y, 0, 1e-9);
  // The ground under the two tyres of different size was 4 degrees off before.
  EXPECT_NEAR(O->Get3(piCR).Y, O->Get3(piCF).Y, 0.05);
  EXPECT_NEAR(dist(piRW, piBB), rwbb, 1e-6);
  EXPECT_NEAR(dist(piBB, piL1FR), bbPivot, 1e-6);
}

TEST_F(CalcAllTest, BothShockEndsOnOneElementAreReportedButCalculated) {
  TFrameCalculator& b = Load(FixtureBikes()[3], 100);
  b.ShockAttach1 = b.ShockAttach2 = 3;
  TRecordingBoxes boxes;
  b.CalcAll(0);
  EXPECT_TRUE(b.ShockError);
  // The calculation only sets the flag; the box appears when the check is called with true.
  EXPECT_TRUE(boxes.Texts.empty());
  EXPECT_EQ(b.ResultPoints()->Count(), 106);
  b.CheckShockAttachments(true);
  ASSERT_EQ(boxes.Texts.size(), 1u);
  EXPECT_EQ(boxes.Texts[0], QStringLiteral("ShockSameEnds"));
  EXPECT_EQ(boxes.Kinds[0], mbError);

  b.ShockAttach1 = 0;
  b.CalcAll(0);
  EXPECT_FALSE(b.ShockError);
}

TEST_F(CalcAllTest, TheOtherFourBarIsSuggestedWhenTheLayoutFitsIt) {
  const struct {
    int Fixture;  // the pivot layout
    int Mode;
    int Suggested;  // -1: none
  } cases[] = {{3, 4, 3}, {3, 6, 5}, {4, 3, 4}, {4, 5, 6}, {3, 3, -1}, {4, 4, -1}, {4, 2, -1}};
  for (const auto& c : cases) {
    TFrameCalculator& b = Load(FixtureBikes()[static_cast<size_t>(c.Fixture)], 100);
    // Written straight into the field, so the pivots of the fixture stay while the mode claims
    // another type. The pivots of fixture 3 under mode 4, for example, lead back to mode 3.
    TFrameCalculatorTestAccess::LinkMode(b) = c.Mode;
    TRecordingBoxes boxes;
    b.CheckHorstLinkVPP();
    SCOPED_TRACE(c.Mode);
    if (c.Suggested < 0) {
      EXPECT_TRUE(boxes.Texts.empty());
      EXPECT_EQ(b.LinkMode(), c.Mode);
      continue;
    }
    // The mode is corrected as well as reported.
    EXPECT_EQ(b.LinkMode(), c.Suggested);
    ASSERT_EQ(boxes.Texts.size(), 1u);
    EXPECT_EQ(boxes.Kinds[0], mbInformation);
    // A key shows that this was the box that can be hidden for the future, not a plain one.
    EXPECT_EQ(boxes.Keys[0], QStringLiteral("fixlinkmode"));
    EXPECT_EQ(boxes.Texts[0], QStringLiteral("This bike should be of type \"%1\",\rinstead of \"%2\".")
                                  .arg(GetLinkModeName(c.Suggested), GetLinkModeName(c.Mode)));
  }
}

TEST_F(CalcAllTest, TheFloaterBrakePointsFollowTheSwitch) {
  TFrameCalculator& b = Load(FixtureBikes()[3], 100);
  b.FloaterBrake = true;
  // Element 9 does not exist on this four-bar; the calculation replaces it with 3.
  b.FloaterBrakeAttach2 = 9;
  b.CalcAll(0);
  EXPECT_EQ(b.FloaterBrakeAttach1, 2);
  EXPECT_EQ(b.FloaterBrakeAttach2, 3);
  const TPointsCollection* O = b.OPoints();
  for (TPointIndex p : {piFBRW, piFBPV, piFBMT}) EXPECT_TRUE(O->HasPoint(p)) << p;
  EXPECT_NEAR(O->Get3(piFBPV).Y - O->Get3(piRW).Y, 100, 1e-9);

  // Both on the wheel's element: the arm goes to the wheel, the rod to the frame.
  b.FloaterBrakeAttach2 = 2;
  b.CalcAll(0);
  EXPECT_EQ(b.FloaterBrakeAttach1, 2);
  EXPECT_EQ(b.FloaterBrakeAttach2, 0);
  EXPECT_FALSE(b.Error()) << b.ErrorPos;
  EXPECT_TRUE(Result(b, 100)->HasPoint(piFBPV));

  b.FloaterBrake = false;
  b.CalcAll(0);
  for (TPointIndex p : {piFBRW, piFBPV, piFBMT}) EXPECT_FALSE(O->HasPoint(p)) << p;
}

// The brake's instant centre is kept at every travel position, where the caliper and the rod put
// it at that position, and left out of every set once the bike has no floating brake.
TEST_F(CalcAllTest, EveryResultSetHoldsTheFloatingBrakeCentre) {
  TFrameCalculator& b = Load(FixtureBikes()[3], 100);
  b.FloaterBrake = true;
  // The rod is tied to the frame, element 0.
  b.FloaterBrakeAttach2 = 0;
  b.CalcAll(0);
  ASSERT_FALSE(b.Error()) << b.ErrorPos;
  // Every position the travel bar reaches.
  ASSERT_EQ(b.CalcRTravel, 100);
  TQvPoint first, last;
  for (int q = 0; q <= b.CalcRTravel; ++q) {
    SCOPED_TRACE(q);
    const TPointsCollection* stored = Result(b, q);
    ASSERT_TRUE(stored->HasPoint(piFBIC));
    const TQvPoint fbic = stored->Get3(piFBIC);
    // The same construction by hand on a copy of the set without the stored centre.
    std::unique_ptr<TPointsCollection> copy = stored->Clone();
    // Removed so that GetARIC has to construct the centre and cannot hand back the stored one.
    copy->Delete(piFBIC);
    // Makes the copy the bike's current points until the end of this round. The pointer from
    // GetARIC is used only while the guard holds the set.
    const TPointsStackGuard used = b.PushPointsScoped(std::move(copy));
    const TQvPoint* expected = b.GetARIC();
    ASSERT_NE(expected, nullptr);
    EXPECT_NEAR(fbic.X, expected->X, 1e-6);
    EXPECT_NEAR(fbic.Y, expected->Y, 1e-6);
    if (q == 0) first = fbic;
    last = fbic;
  }
  EXPECT_GT(first.Distance(last), 1.0) << "the centre moves with the suspension";

  b.FloaterBrake = false;
  b.CalcAll(0);
  for (int q = 0; q < b.ResultPoints()->Count(); ++q) EXPECT_FALSE(Result(b, q)->HasPoint(piFBIC)) << q;
}

TEST_F(CalcAllTest, ForcesAreSolvedAtEveryPosition) {
  TFrameCalculator& b = CalcWithCoil(FixtureBikes()[3]);
  ASSERT_FALSE(b.Error());
  const TRealCollection& f = *b.ResForce.F[fmAngled];
  ASSERT_EQ(f.Count(), 101);
  EXPECT_EQ(b.ResForce.Grad[fmAngled]->Count() > 0, true);
  for (int q : {0, 50, 100}) {
    // The same solve by hand on a copy of the stored set, straight up as in the calculation.
    std::unique_ptr<TPointsCollection> P = Result(b, q)->Clone();
    double r = 0;
    ASSERT_TRUE(
        b.ForceCalc.ForceSolveWithShock(P.get(), &b, b.GetShockForceForTravel(q, true), 0, 1, r, fmAngled));
    // The curve is kept in display units, the solver's result is not, hence the factor.
    EXPECT_NEAR(f.At(q), r * ForceDisplayFactor(), 1e-6 * std::max(1.0, std::abs(r))) << q;
    // The stored sets carry the force data of their position.
    EXPECT_TRUE(Result(b, q)->Get3(piRW).ForceData[fmAngled][0].NotNIL) << q;
  }
}

// The force refresh after a calculation leaves the vertical to the ground unless it is asked to
// keep the drawing's: the wheel force leans by the design's ground angle on top of ForceDeg.
TEST_F(CalcAllTest, WheelForceDirectionFollowsForceDegAndTheGround) {
  struct TCase {
    double ForceDeg;
    double TiltDeg;  // the design turned about the rear axle after the calculation
    bool AbsVertical;
    double ExpectedDeg;
  };
  // With the drawing's vertical the tilt has no effect: 60 with -8 stays 60. With the ground's
  // vertical it is added: 120 with -8 gives 112, and 75 with 15 gives 90.
  const TCase cases[] = {{90, 10, true, 90},    {90, 10, false, 100}, {60, 0, false, 60},
                         {120, -8, false, 112}, {60, -8, true, 60},   {75, 15, false, 90}};
  TFrameCalculator& b = CalcWithCoil(FixtureBikes()[0]);
  ASSERT_FALSE(b.Error());
  ASSERT_NEAR(b.GetOFlatGroundAngleDeg(), 0.0, 1e-2);
  const TRealCollection& f = *b.ResForce.F[fmAngled];
  const std::unique_ptr<TPointsCollection> level = b.OPoints()->Clone();
  // Only the wheel force's lever about the pivot changes with its direction: R is proportional to
  // 1 / ((RW - pivot) x d).
  const auto lever = [&](int q, double deg) {
    const TQvPoint rw = Result(b, q)->Get3(piRW), pv = Result(b, q)->Get3(piSWFR);
    const double a = deg * biketests::kDeg;
    return (rw.X - pv.X) * std::sin(a) - (rw.Y - pv.Y) * std::cos(a);
  };
  b.ForceDeg = 90;
  b.AbsVertical = true;
  b.CalcAllForces(0);
  // Forces for a vertical wheel load, from which the other directions are scaled by the ratio of
  // levers.
  std::vector<double> upright;
  for (int q : {0, 40, 100}) upright.push_back(f.At(q));
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ForceDeg << " deg, design turned " << c.TiltDeg
                                    << (c.AbsVertical ? ", drawing's vertical" : ", ground's vertical"));
    // Back to the level design first, or the tilts of successive cases would add up.
    b.OPoints()->Assign(level.get());
    const double t = c.TiltDeg * biketests::kDeg;
    const TQvPoint rw0 = level->Get3(piRW);
    for (int k = 0; k < level->CountPoints(); ++k) {
      const int i = level->IndexAt(k);
      const TQvPoint p = level->Get3(i);
      const double dx = p.X - rw0.X, dy = p.Y - rw0.Y;
      // Turns each point about the rear axle, which itself stays in place.
      b.OPoints()->Modify(i, rw0.X + dx * std::cos(t) - dy * std::sin(t),
                          rw0.Y + dx * std::sin(t) + dy * std::cos(t));
    }
    b.ForceDeg = c.ForceDeg;
    b.AbsVertical = c.AbsVertical;
    // Only the forces are refreshed. A full CalcAll would level the design again and undo the
    // tilt.
    b.CalcAllForces(0);
    ASSERT_EQ(f.Count(), 101);
    size_t k = 0;
    for (int q : {0, 40, 100}) {
      // Force times lever is constant at one position: if the lever shrinks to 0.8 of the upright
      // one, the force grows to 1.25 times.
      const double expected = upright[k++] * lever(q, 90) / lever(q, c.ExpectedDeg);
      EXPECT_NEAR(f.At(q), expected, 1e-4 * std::abs(expected)) << "at " << q;
    }
  }
  b.OPoints()->Assign(level.get());
}

}  // namespace

namespace {

TEST_F(CalcAllTest, ADualAirShockIsBalancedAtTopOut) {
  for (double stroke : {65.0, 0.0}) {
    TFrameCalculator& b = Load(FixtureBikes()[3], 100);
    b.Shock.ShockType = stDualAir;
    b.Shock.MaxStroke = stroke;
    b.Shock.AirNeg.P0 = 3;
    // The expected pressure is worked out on a copy, so the bike still enters the calculation
    // unbalanced.
    TShockDataRecord balanced = b.Shock;
    const double before = std::abs(DualAirForce(balanced, 0, 65));
    BalanceAirChambers(balanced, 65);
    EXPECT_NO_THROW(b.CalcAll(0));
    EXPECT_FALSE(b.Error()) << stroke;
    // With a stroke of 0 the test asks only that the calculation neither raises nor fails.
    if (stroke > 0) {
      EXPECT_DOUBLE_EQ(b.Shock.AirNeg.P0, balanced.AirNeg.P0);
      EXPECT_LT(std::abs(DualAirForce(b.Shock, 0, stroke)), before);
    }
  }
}

}  // namespace

namespace {

TEST_F(CalcAllTest, AResultSetStillHeldSurvivesTheNextCalculation) {
  TFrameCalculator& b = Load(FixtureBikes()[3], 100);
  b.CalcAll(0);
  ASSERT_FALSE(b.Error());
  // Sharing ownership keeps the set alive after the bike drops it; a bare pointer from Result
  // would not. It also means the new set cannot reuse its address, so comparing addresses is
  // meaningful.
  const std::shared_ptr<TPointsCollection> held = b.ResultPoints()->At(40);
  const double y = held->Get3(piRW).Y;
  b.MaxRTravel = 60;
  b.CalcAll(0);
  ASSERT_FALSE(b.Error());
  EXPECT_NE(b.ResultPoints()->At(40).get(), held.get());
  EXPECT_DOUBLE_EQ(held->Get3(piRW).Y, y);
  // 60 mm of travel plus position 0 and the five sets past the end.
  EXPECT_EQ(b.ResultPoints()->Count(), 66);
}

}  // namespace

namespace {

// A calculation keeps what it computes once (fork, ground, wheel radii, design chain runs) only
// for itself: after an edit of the design, the wheels, the fork and the gear, a recalculation
// gives what a new project with the edited design gives, to the last bit.
TEST_F(CalcAllTest, ARecalculationAfterAnEditEqualsAFreshCalculation) {
  // The centre of gravity and the drive train are added so that the curves depending on them take
  // part in the comparison.
  auto setUp = [](TFrameCalculator& b) {
    b.OPoints()->Add(piCG, 150, 1000);
    b.SetupDriveTrain(QStringLiteral("34 24"), QStringLiteral("10 14 21 33 51"), 34, 21);
  };
  // Applied to both bikes after their design is settled: one has already been calculated, the
  // other has not.
  auto edit = [](TFrameCalculator& b) {
    b.RWSize1 = 27.5;
    b.RWSize2 = 2.6;
    b.ForkAxleToCrown += 12;
    b.HeadAngleOffset = 1.5;
    b.FCogs = 24;
    b.RCogs = 33;
  };
  TFrameCalculator& edited = Load(FixtureBikes()[3], 120);
  setUp(edited);
  edited.CalcAll(0);
  ASSERT_FALSE(edited.Error());
  TQvPoint pivot = edited.OPoints()->Get3(piL1FR);
  pivot.X += 1;
  edited.ModifyOPoint(piL1FR, pivot);
  edit(edited);

  TFrameCalculator fresh;
  LoadFixtureProject(fresh, FixtureBikes()[3], 120);
  setUp(fresh);
  // The first calculation may have levelled the edited design. Copying it after the pivot was
  // moved gives both bikes the same coordinates to the last bit.
  fresh.OPoints()->Assign(edited.OPoints());
  edit(fresh);

  edited.CalcAll(0);
  fresh.CalcAll(0);
  ASSERT_FALSE(edited.Error());
  ASSERT_FALSE(fresh.Error());
  for (int c = 0; c < kCalcResultCount; ++c) {
    SCOPED_TRACE(c);
    const TRealCollection* a = edited.Res[static_cast<size_t>(c)].get();
    const TRealCollection* b = fresh.Res[static_cast<size_t>(c)].get();
    // A curve must be absent from both bikes or present in both.
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (!a) continue;
    ASSERT_EQ(a->Count(), b->Count());
    for (int i = 0; i < a->Count(); ++i) {
      // Exact equality is intended; a value left over from the first calculation might differ too
      // little for a tolerance to show it.
      EXPECT_EQ(a->Items()[static_cast<size_t>(i)].x, b->Items()[static_cast<size_t>(i)].x);
      EXPECT_EQ(a->Items()[static_cast<size_t>(i)].y, b->Items()[static_cast<size_t>(i)].y);
    }
  }
  // The edit reaches the curves at all.
  EXPECT_NE(edited.Res[PedalKB]->At(60), 0.0);
}

}  // namespace
