// The shipped sample bikes (data/Bikes.zip): every member reads, calculates, saves the same text
// again, calculates as its design, the check turns down a spoilt design, and the archive is what
// the generator makes now.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "foundation/settings_store.h"
#include "tools/sample_bikes_maker/sample_bikes.h"

namespace {

// Equal but for the save time and numbers within 1e-5: the reader rebuilds the fork from the head
// tube, which may move the front axle in its last printed digit.
bool SameSampleLine(const QString& a, const QString& b) {
  if (a == b || (a.contains(QLatin1String("FileDateTime=")) && b.contains(QLatin1String("FileDateTime="))))
    return true;
  const QStringList ta = a.split(QLatin1Char(' ')), tb = b.split(QLatin1Char(' '));
  if (ta.size() != tb.size()) return false;
  for (qsizetype i = 0; i < ta.size(); ++i) {
    bool oka = false, okb = false;
    const double x = ta[i].toDouble(&oka), y = tb[i].toDouble(&okb);
    if (ta[i] != tb[i] && !(oka && okb && std::abs(x - y) <= 1e-5)) return false;
  }
  return true;
}

// Empty when both texts are equal, else the first pair of lines that differ.
std::string FirstSampleDifference(const QStringList& a, const QStringList& b) {
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
    if (!SameSampleLine(a.value(i), b.value(i)))
      return QStringLiteral("line %1: %2 | %3").arg(i).arg(a.value(i), b.value(i)).toStdString();
  return {};
}

const QString kArchive = QStringLiteral(QUIVERT_SOURCE_DIR "/data/Bikes.zip");

class SampleBikesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitSamplePointNames();
    // The writer stores the user's name; the generator runs without one. Another test may have
    // left a name in the cache: reading past the cache clears it.
    SettingsIni().EraseSection(QStringLiteral("Authorize"));
    GetUserNameStr(true, false);
  }

  // The archive unpacked as the program does on its first run: no password, every member.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    TZipper::CreateFromFile(kArchive, {}).ExtractToFolder(QStringLiteral("*.*"), dir.path());
  }

  QString Member(int index) const { return dir.filePath(samplebikes::MemberName(index)); }
  static int DesignCount() { return static_cast<int>(SampleDesigns().size()); }

  QTemporaryDir dir;
};

TEST_F(SampleBikesTest, HoldsOneProjectPerDesign) {
  QStringList expected;
  for (int i = 0; i < DesignCount(); ++i) expected << samplebikes::MemberName(i);
  expected.sort();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), expected);
  // Every link mode first, in its order.
  for (int mode = 0; mode < LinkModeCount; ++mode) EXPECT_EQ(SampleDesigns().at(size_t(mode)).Mode, mode);
}

// The shipped bikes hold every kind of spring an editor of the program opens: a coil, a custom
// curve (the shock curve editor) and a coil with air.
TEST_F(SampleBikesTest, ShipsACustomShockCurveAndACoilAirShock) {
  std::map<TShockType, int> kinds;
  for (int i = 0; i < DesignCount(); ++i) {
    SCOPED_TRACE(samplebikes::MemberName(i).toStdString());
    TFrameCalculator fc;
    ASSERT_TRUE(fc.LoadFromFile(Member(i), false, true));
    ++kinds[fc.Shock.ShockType];
    fc.CalcAll(0);
    ASSERT_FALSE(fc.Error());
    // The spring carries the rider at the sag the bike's sag position shows.
    const double stroke = fc.Shock.MaxStroke;
    const double want = kRearWheelLoad * fc.Res[LevRatio]->At(fc.GetRZeroPosition());
    EXPECT_NEAR(fc.GetShockForce(kSag * stroke, true), want, kSagForceTolerance * want);
    if (fc.Shock.ShockType == stCustom) {
      EXPECT_GE(fc.ShockCurve.XMax(), stroke);
    }
    if (fc.Shock.ShockType == stCoilAir) {
      // The air makes the end of the stroke stiffer than the coil alone.
      const double coil = fc.Shock.SpringData.Rate * stroke;
      EXPECT_GT(fc.GetShockForce(stroke, true) - coil, fc.GetShockForce(0, true));
    }
  }
  EXPECT_EQ(kinds[stCustom], 1);
  EXPECT_EQ(kinds[stCoilAir], 1);
  EXPECT_EQ(kinds[stCoil], LinkModeCount);
}

TEST_F(SampleBikesTest, EveryMemberReadsCalculatesAndSavesTheSameText) {
  for (int i = 0; i < DesignCount(); ++i) {
    SCOPED_TRACE(samplebikes::MemberName(i).toStdString());
    TFrameCalculator fc;
    ASSERT_TRUE(fc.LoadFromFile(Member(i), false, true));
    EXPECT_EQ(fc.LinkMode(), SampleDesigns().at(size_t(i)).Mode);
    EXPECT_EQ(fc.BrandName, QStringLiteral("Quivert Samples"));
    EXPECT_TRUE(fc.Images.empty());
    fc.CalcAll(0);
    EXPECT_FALSE(fc.Error()) << "fails at " << fc.ErrorPos;

    // Saved after the calculation, read and calculated again: the same project text.
    const QString again = dir.filePath(QStringLiteral("again.qvk"));
    fc.SaveToFile(again, true);
    TFrameCalculator back;
    ASSERT_TRUE(back.LoadFromFile(again, false, true));
    back.CalcAll(0);
    ASSERT_FALSE(back.Error());
    EXPECT_EQ(FirstSampleDifference(*fc.SaveToStringList(smLocalFile), *back.SaveToStringList(smLocalFile)),
              "");
  }
}

TEST_F(SampleBikesTest, MembersCalculateAsTheirDesigns) {
  const TCalcResult curves[] = {ShockCompression, LevRatio, APR, ChainGrowth, PedalKB, AntiSquat};
  for (int i = 0; i < DesignCount(); ++i) {
    SCOPED_TRACE(samplebikes::MemberName(i).toStdString());
    TFrameCalculator loaded;
    ASSERT_TRUE(loaded.LoadFromFile(Member(i), false, true));
    loaded.CalcAll(0);
    ASSERT_FALSE(loaded.Error());
    const auto direct = samplebikes::MakeSampleBike(i);
    direct->CalcAll(0);
    ASSERT_FALSE(direct->Error());
    ASSERT_EQ(loaded.CalcRTravel, direct->CalcRTravel);
    for (TCalcResult c : curves) {
      SCOPED_TRACE(int(c));
      ASSERT_TRUE(direct->Res[c] && loaded.Res[c]);
      const TRealCollection& want = *direct->Res[c];
      const TRealCollection& got = *loaded.Res[c];
      ASSERT_EQ(got.Count(), want.Count());
      ASSERT_GT(want.Count(), 1);
      for (int p = 0; p <= direct->CalcRTravel; ++p) {
        const double w = want.At(p);
        ASSERT_TRUE(std::isfinite(w));
        // The file stores points with a few decimals.
        EXPECT_NEAR(got.At(p), w, 1e-3 * std::max(1.0, std::abs(w))) << "at " << p;
      }
    }
  }
}

// The check turns down a bike that is not what a designer would ship.
TEST_F(SampleBikesTest, CheckFailsABikeThatDoesNotHold) {
  struct TCase {
    const char* What;
    std::function<void(TSampleDesign&)> Spoil;
    const char* Fault;
  };
  const auto point = [](TSampleDesign& d, std::string_view name) -> TSamplePoint& {
    return *std::find_if(d.Points.begin(), d.Points.end(),
                         [name](const TSamplePoint& p) { return p.Name == name; });
  };
  const TCase cases[] = {
      {"shock mounted so that it extends",
       [&point](TSampleDesign& d) {
         // The frame eye goes to the other side of the eye on the swingarm.
         TSamplePoint &frame = point(d, "SHK1"), &moving = point(d, "SHK2");
         frame.X = 2 * moving.X - frame.X;
         frame.Y = 2 * moving.Y - frame.Y;
       },
       "the shock extends"},
      {"both shock eyes on the swingarm", [](TSampleDesign& d) { d.Attach.ShockAttach1 = 1; },
       "message on opening"},
      {"stroke too short for the travel", [](TSampleDesign& d) { d.Travel = 200; }, "instead of 200 mm"},
      {"shock eye too near the main pivot",
       [&point](TSampleDesign& d) {
         TSamplePoint &pivot = point(d, "SWFR"), &eye = point(d, "SHK2");
         eye.X = pivot.X + 0.6 * (eye.X - pivot.X);
         eye.Y = pivot.Y + 0.6 * (eye.Y - pivot.Y);
       },
       "leverage ratio"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TSampleDesign design = SampleDesigns().at(0);
    c.Spoil(design);
    QStringList faults;
    TSampleFigures figures;
    samplebikes::SampleFile(design, faults, figures);
    EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [&c](const QString& f) {
      return f.contains(QLatin1String(c.Fault));
    })) << faults.join(QLatin1Char('\n')).toStdString();
  }
  // The untouched design holds.
  QStringList faults;
  TSampleFigures figures;
  samplebikes::SampleFile(SampleDesigns().at(0), faults, figures);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The check turns down a spring that is not the one the design asks for or does not carry the rider.
TEST_F(SampleBikesTest, CheckFailsASpringThatDoesNotHold) {
  const auto designOf = [](TShockType t) {
    return *std::find_if(SampleDesigns().begin(), SampleDesigns().end(),
                         [t](const TSampleDesign& d) { return d.Spring == t; });
  };
  struct TCase {
    const char* What;
    TShockType Spring;
    TShockType Asked;
    std::function<void(TFrameCalculator&)> Spoil;
    const char* Fault;
  };
  const TCase cases[] = {
      {"a coil where a custom curve is asked", stCoil, stCustom, [](TFrameCalculator&) {}, "instead of a"},
      {"a curve that stands at its end", stCustom, stCustom,
       [](TFrameCalculator& fc) {
         TRealCollection flat(100);
         for (const TCollDblItem& p : fc.ShockCurve.Items()) flat.Add(p.x, std::min(p.y, 2000.0));
         fc.ShockCurve.Assign(flat);
       },
       "falls or stands"},
      {"a curve short of the stroke", stCustom, stCustom,
       [](TFrameCalculator& fc) { fc.ShockCurve.Crop(0, fc.Shock.MaxStroke / 2); }, "ends before the stroke"},
      {"a curve too soft for the rider", stCustom, stCustom,
       [](TFrameCalculator& fc) { fc.ShockCurve.ScaleY(0.5); }, "at sag instead of"},
      {"a coil-air shock without its air", stCoilAir, stCoilAir,
       [](TFrameCalculator& fc) { fc.Shock.AirPos.P0 = 0; }, "lacks its coil or its air"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const auto fc = samplebikes::MakeSampleBike(designOf(c.Spring));
    fc->CalcAll(0);
    ASSERT_FALSE(fc->Error());
    samplebikes::FitSpring(*fc);
    c.Spoil(*fc);
    TSampleFigures figures;
    const QStringList faults =
        CheckSampleFile(samplebikes::ProjectFileBytes(*fc), designOf(c.Spring).Travel, c.Asked, figures);
    EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [&c](const QString& f) {
      return f.contains(QLatin1String(c.Fault));
    })) << faults.join(QLatin1Char('\n')).toStdString();
  }
}

TEST_F(SampleBikesTest, ArchiveIsWhatTheGeneratorMakesNow) {
  QStringList failures;
  const auto members = samplebikes::MakeSampleBikes(failures);
  EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
  QFile shipped(kArchive);
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  // Member by member first, so that a stale archive names the bike that changed.
  for (const auto& [name, content] : members) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    EXPECT_TRUE(f.readAll() == content) << name.toStdString() << " is stale";
  }
  EXPECT_TRUE(samplebikes::SampleBikesArchive(members) == shipped.readAll())
      << "data/Bikes.zip is stale: cmake --build build --target quivert_sample_bikes";
}

}  // namespace
