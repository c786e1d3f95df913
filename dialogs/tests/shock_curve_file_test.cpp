// The shock-curve file and the editor's curve operations without widgets.

#include "dialogs/shock_curve_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

#include "appframe/options_handler_grid.h"
#include "dialogs/shock_curve_edit.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "foundation/options_handler.h"
#include "geometry/display_units.h"

namespace {

// Points on the line y = k * x. The slack of 1e-9 keeps the end point when repeated adding of a
// fractional step lands just above x1. Line(0, 4, 1, 7) gives five points, the last one 4;28.
TRealCollection Line(double x0, double x1, double step, double k) {
  TRealCollection c(100);
  for (double x = x0; x <= x1 + 1e-9; x += step) c.Add(x, k * x);
  c.CalcBounds(true);
  return c;
}

TEST(ShockCurveFile, ReadingVariants) {
  struct Case {
    const char* what;
    QStringList lines;
    bool ok;
    int count;
    double lastX, lastY;
  };
  // In these cases a line that does not begin with a digit, leading blanks aside, is passed over,
  // which is how headers and remarks drop out. A line that does begin with a digit must hold two
  // finite numbers, or the whole text is refused.
  const Case cases[] = {
      {"plain file", {"0.000;0.000", "10.000;1000.000", "20.000;2000.000"}, true, 3, 20, 2000},
      {"header, decimal commas, semicolons",
       {"Compression;Force", "# comment", "0,5;10,25", "10,5;1000,75"},
       true,
       2,
       10.5,
       1000.75},
      {"decimal points, comma between", {"x,y", "0.5,10.25", "10.5 , 1000.75"}, true, 2, 10.5, 1000.75},
      {"a tab is no separator", {"  0   0  ", "+5 500", "10\t1000"}, false, 0, 0, 0},
      {"blanks", {"0 0", "5  500", "10 1000"}, true, 3, 10, 1000},
      {"a numeric line without a second number", {"0;0", "5", "10;1000"}, false, 0, 0, 0},
      {"span of 1 mm or less", {"0;0", "1;1000"}, false, 0, 0, 0},
      {"span of 1 N or less", {"0;0", "50;1"}, false, 0, 0, 0},
      {"lines starting with a sign or a point are skipped",
       {"-5;100", ".5;3", "0;0", "10;1000"},
       true,
       2,
       10,
       1000},
      {"an x given twice keeps the later force", {"0;0", "10;500", "10;1000"}, true, 2, 10, 1000},
      {"infinite numbers", {"0;0", "10;1e999"}, false, 0, 0, 0},
      {"nothing", {}, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The target starts with five points, so a refused text that had already changed it would show
    // up in the count.
    TRealCollection curve = Line(0, 4, 1, 7);  // what the user had
    EXPECT_EQ(ParseShockCurveLines(c.lines, curve), c.ok);
    if (!c.ok) {
      EXPECT_EQ(curve.Count(), 5);  // unchanged
      continue;
    }
    // Stops here on a wrong count, because back() must not be called on an empty list.
    ASSERT_EQ(curve.Count(), c.count);
    EXPECT_DOUBLE_EQ(curve.Items().back().x, c.lastX);
    EXPECT_DOUBLE_EQ(curve.Items().back().y, c.lastY);
  }
}

TEST(ShockCurveFile, TooManyPointsOrTooMuchTextIsRefused) {
  QStringList lines;
  // The loop includes the limit itself and so makes one line too many; removing the last line
  // below leaves exactly the permitted number, which must load.
  for (int i = 0; i <= kShockCurveMaxPoints; ++i) lines << QStringLiteral("%1;%2").arg(i).arg(i * 10);
  TRealCollection curve(100);
  EXPECT_FALSE(ParseShockCurveLines(lines, curve));
  lines.removeLast();
  EXPECT_TRUE(ParseShockCurveLines(lines, curve));

  QTemporaryDir dir;
  QFile big(dir.filePath("big.csv"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  // One byte above the limit, so the size check decides and not the content.
  big.write(QByteArray(kShockCurveMaxBytes + 1, '1'));
  big.close();
  QStringList read;
  QString error;
  EXPECT_FALSE(ReadShockCurveLines(big.fileName(), read, error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(ReadShockCurveLines(dir.filePath("missing.csv"), read, error));
  EXPECT_TRUE(ShockCurveClipboardLines(QString(kShockCurveMaxBytes + 1, '1')).isEmpty());
  // Blanks around a line are trimmed and empty lines are dropped, so the parser gets just the two
  // data lines.
  EXPECT_EQ(ShockCurveClipboardLines("0;0\r\n\r\n 10;1000 \r\n"), QStringList({"0;0", "10;1000"}));
}

TEST(ShockCurveFile, LoadedCurvesEndAt500mm) {
  TRealCollection curve = Line(0, 600, 7, 10);
  // The point lies on the same slope of 10, so the force at 500 mm is still 5000. Resampling the
  // full range at 1 mm before cutting would make 100001 points instead of 501.
  curve.Add(100000, 1e6);  // a far point must not make the resampling huge
  PrepareLoadedShockCurve(curve, 1);
  EXPECT_DOUBLE_EQ(curve.Items().back().x, 500);
  EXPECT_NEAR(curve.Items().back().y, 5000, 1e-6);
  EXPECT_EQ(curve.Count(), 501);
  TRealCollection small = Line(0, 40, 3, 10);
  PrepareLoadedShockCurve(small, 2);
  EXPECT_NEAR(small.GetXDelta(false), 2, 1e-9);
  EXPECT_FALSE(HasRegressiveStep(small));
  // The force drops from several hundred to 1 at 50 mm, which is the falling step the check has to
  // find.
  small.Add(50, 1);
  EXPECT_TRUE(HasRegressiveStep(small));
}

TEST(ShockCurveFile, SavedFileReadsBackLineByLine) {
  // The slope is chosen so that 12 mm gives 1234.5678, which shows the rounding to three decimals:
  // 1234.568. From 0 to 50 mm in steps of 2 there are 26 lines, and index 6 is the one at 12 mm.
  const TRealCollection curve = Line(0, 50, 2, 1234.5678 / 12);
  const QStringList lines = ShockCurveSaveLines(curve, 2);
  ASSERT_EQ(lines.size(), 26);
  EXPECT_EQ(lines.first(), "0.000;0.000");
  EXPECT_EQ(lines[6], "12.000;1234.568");
  EXPECT_TRUE(lines.last().startsWith("50.000;"));
  QTemporaryDir dir;
  const QString name = dir.filePath("curve.csv");
  QString error;
  ASSERT_TRUE(WriteShockCurveFile(name, lines, error));
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray data = f.readAll();
  EXPECT_TRUE(data.endsWith("50.000;5144.033\r\n"));
  // As many line ends as lines: the last line is closed with CR LF too.
  EXPECT_EQ(data.count("\r\n"), 26);
  QStringList read;
  ASSERT_TRUE(ReadShockCurveLines(name, read, error));
  TRealCollection back(100);
  ASSERT_TRUE(ParseShockCurveLines(read, back));
  ASSERT_EQ(back.Count(), 26);
  // Three decimals in the file allow an error of up to 0.0005 per force; 0.0006 leaves a little
  // room for the floating-point arithmetic.
  for (int i = 0; i < back.Count(); ++i) EXPECT_NEAR(back.Items()[size_t(i)].y, curve.At(2.0 * i), 0.0006);
  EXPECT_FALSE(WriteShockCurveFile(dir.filePath("no/such/folder/x.csv"), lines, error));
}

TEST(ShockCurveEdit, ResolutionLadder) {
  SetMetricType(mtMM);
  struct Case {
    double step;
    double resolution;
  };
  // The step goes to the nearest of 1, 2, 5, 10 and 20, and a tie goes to the lower one: 3.5 lies
  // midway between 2 and 5 and gives 2, while 3.6 gives 5. Step 0 stands for an empty curve, and
  // 40 stays at the top value 20.
  const Case cases[] = {{0, 1}, {1, 1}, {1.5, 1}, {1.6, 2}, {3.5, 2}, {3.6, 5}, {7.5, 5}, {15, 10}, {40, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    const TRealCollection curve = c.step > 0 ? Line(0, 20 * c.step, c.step, 1) : TRealCollection(100);
    EXPECT_DOUBLE_EQ(GetResolution(curve), c.resolution);
  }
  EXPECT_DOUBLE_EQ(StepResolution(1, true), 2);
  EXPECT_DOUBLE_EQ(StepResolution(5, true), 10);
  EXPECT_DOUBLE_EQ(StepResolution(20, true), 20);
  EXPECT_DOUBLE_EQ(StepResolution(1, false), 1);
  EXPECT_DOUBLE_EQ(StepResolution(10, false), 5);
  EXPECT_DOUBLE_EQ(StartResolution(), 1);
  SetMetricType(mtInch);
  // With inches the ladder is in fractions of an inch, still expressed in millimetres: 1.27 is
  // 0.05 inch, and the top value 25.4 is one inch.
  EXPECT_DOUBLE_EQ(StartResolution(), 1.27);
  EXPECT_DOUBLE_EQ(StepResolution(1.27, true), 2.54);
  EXPECT_DOUBLE_EQ(StepResolution(25.4, true), 25.4);
  // A 5 mm curve gets the nearest inch value, 0.2 inch = 5.08 mm.
  EXPECT_DOUBLE_EQ(GetResolution(Line(0, 100, 5, 1)), 5.08);
  // The length unit is global, so millimetres are restored for the tests that follow.
  SetMetricType(mtMM);
}

TEST(ShockCurveEdit, MaximumCompression) {
  SetMetricType(mtMM);
  TRealCollection curve = Line(0, 50, 5, 10);
  // 9.9 lies just below the smallest permitted compression of 10 mm, so the request is ignored and
  // the curve still ends at 50.
  SetMaxCompression(curve, 9.9, 5);
  EXPECT_DOUBLE_EQ(curve.XMax(), 50);
  // The end falls on a whole number of steps: 37 / 5 = 7.4 gives 7 steps, which is 35 mm.
  SetMaxCompression(curve, 37, 5);
  EXPECT_DOUBLE_EQ(curve.XMax(), 35);
  SetMaxCompression(curve, 62, 5);  // extended along the last segment
  EXPECT_DOUBLE_EQ(curve.XMax(), 60);
  EXPECT_NEAR(curve.At(60), 600, 1e-9);
  TRealCollection empty(100);
  SetMaxCompression(empty, 20, 5);
  // A curve without points has no last segment to extend, yet it must still end at the requested
  // 20 mm.
  EXPECT_DOUBLE_EQ(empty.XMax(), 20);
}

// Every declaration and rule string the program hands to the option store parses and checks.
TEST(ShockCurveEdit, PresetDeclarationsAndRulesAreSound) {
  for (TMetricType unit : {mtMM, mtInch}) {
    SetMetricType(unit);
    // The declaration takes its default stroke from the curve if there is one and a fixed default
    // otherwise, so both ways are run.
    for (const TRealCollection& curve : {Line(0, 60, 2, 10), TRealCollection(100)}) {
      for (int p = 0; p < kShockPresetCount; ++p) {
        const auto preset = static_cast<TShockPreset>(p);
        SCOPED_TRACE(ShockPresetInfo(preset).Section.toStdString());
        const QString descr = ShockPresetDescr(preset, curve);
        TOptionsHandler h;
        QStringList errors;
        // Set before the declaration is parsed, so that errors in the parsing are collected as
        // well as those from the rules.
        h.OnError = [&](const QString& k, const QString&, const QString& v, const QStringList*,
                        const QString& m) { errors << k + '=' + v + m; };
        h.ProcessKeyString(descr, true, true);
        EXPECT_EQ(h.Keys().first(), "maxshockcompr");
        for (const QString& k : h.Keys())
          EXPECT_TRUE(TOptionsHandler::ValueValid(h.GetOption(k), h.Rec(k).Descr)) << k.toStdString();
        h.SetValidRules(ShockPresetInfo(preset).Rules);
        // An exception from evaluating the rule text is reported as a failure of this preset, and
        // the loop goes on to the next one.
        EXPECT_NO_THROW(EXPECT_TRUE(h.CheckRules()));
        EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
        TRealCollection built(100);
        BuildShockPreset(preset, h, 2, built);
        // The curve is built in steps of 2 mm, so its end may miss the requested stroke by up to
        // one step.
        EXPECT_NEAR(built.XMax(), h.GetOptionFloat("maxshockcompr"), 2);
        EXPECT_GT(built.YMax(), 0);
      }
    }
  }
  SetMetricType(mtMM);
  // The first number is the default stroke: 50 without a curve, otherwise the curve's own maximum
  // with two decimals. The limits 10 and 500 are the same in both.
  for (const auto& [curve, descr] :
       {std::pair{TRealCollection(100), "M(50_10_500)"}, std::pair{Line(0, 80, 2, 10), "M(80.00_10_500)"}}) {
    TOptionsHandler h;
    h.ProcessKeyString(ShockPresetDescr(spLinear, curve), true, true);
    EXPECT_EQ(h.Keys().first(), "maxshockcompr");
    EXPECT_EQ(h.Rec("maxshockcompr").Descr, descr);
  }
  // The bi-linear rule refuses a change position at the maximum compression.
  TOptionsHandler h;
  h.ProcessKeyString(ShockPresetDescr(spBiLinear, Line(0, 80, 2, 10)), true, true);
  // Equal to the maximum of 80, the boundary case: the rule asks for a change position strictly
  // below the maximum.
  h.SetOption("changepos", "80");
  h.SetValidRules(ShockPresetInfo(spBiLinear).Rules);
  EXPECT_FALSE(h.CheckRules());
}

TEST(ShockCurveEdit, LinearPresetFollowsItsRate) {
  SetMetricType(mtMM);
  TOptionsHandler h;
  h.ProcessKeyString(ShockPresetDescr(spLinear, Line(0, 60, 1, 1)), true, true);
  TRealCollection built(100);
  BuildShockPreset(spLinear, h, 5, built);
  EXPECT_DOUBLE_EQ(built.XMax(), 60);
  // 60 mm in steps of 5 are 12 segments and therefore 13 points.
  EXPECT_EQ(built.Count(), 13);
  // The option holds the rate in the unit on display, so it has to be converted back before it is
  // multiplied by millimetres.
  EXPECT_NEAR(built.At(60), 60 * SpringRateFromDisplay(h.GetOptionFloat("springrate")), 1e-6);
}

// The shipped English texts for one test. On leaving, however the test ends, the file goes and the
// tables are made again without it, and the units found come back.
class TShippedEnglishScope {
 public:
  // The units are already saved at this point, since the member initialisers run before this body.
  // An older copy is removed first because QFile::copy does not overwrite; without that the copy
  // would fail and Copied() would return false.
  TShippedEnglishScope() {
    QDir().mkpath(QFileInfo(fFile).path());
    QFile::remove(fFile);
    fCopied = QFile::copy(QUIVERT_SOURCE_DIR "/data/lng/lang.eng", fFile);
  }
  ~TShippedEnglishScope() {
    // The file has to go before the language is initialised again, or the tables would be filled
    // from it once more.
    QFile::remove(fFile);
    // The English table is read only once; "---" drops it so that "eng" reads the folder anew.
    InitLanguage("---");
    InitLanguage("eng");
    SetMetricType(fLength);
    SetSpringRateUnit(fSpring);
    SetPressureUnit(fPressure);
  }
  // A copy would run the destructor a second time and reset language and units while the first
  // object is still in use.
  TShippedEnglishScope(const TShippedEnglishScope&) = delete;
  TShippedEnglishScope& operator=(const TShippedEnglishScope&) = delete;
  bool Copied() const { return fCopied; }

 private:
  const QString fFile =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Quivert/lng/lang.eng";
  bool fCopied = false;
  const TMetricType fLength = GetMetricType();
  const std::uint8_t fSpring = GetSpringRateUnit();
  const std::uint8_t fPressure = GetPressureUnit();
};

// The preset dialogs speak English with the unit of every value, in whatever units the user chose.
TEST(ShockCurveEdit, PresetOptionsShowTheirWordsAndUnits) {
  // Created before any unit is changed, so it saves the user's units, and it restores them even
  // when an ASSERT leaves the test early.
  const TShippedEnglishScope english;
  ASSERT_TRUE(english.Copied());
  ASSERT_TRUE(InitLanguage("eng"));
  // The list of missing keys is kept between tests; emptied here, it holds at the end just what
  // these captions failed to find.
  TLanguageHandler::ClearMissingKeys();
  const struct {
    TMetricType length;
    std::uint8_t spring, pressure;
    TShockPreset preset;
    QStringList captions;
  } cases[] = {
      {mtMM,
       1,
       0,
       spBiLinear,
       {"Shock stroke (mm)", "Spring rate 1 (N/mm)", "Spring rate 2 (N/mm)", "Rate change at (mm)"}},
      {mtInch,
       0,
       0,
       spTriLinear,
       {"Shock stroke (inch)", "Spring rate 1 (lbs/in)", "Spring rate 2 (lbs/in)", "Spring rate 3 (lbs/in)",
        "First rate change at (inch)", "Second rate change at (inch)"}},
      {mtMM, 0, 0, spProgressive, {"Shock stroke (mm)", "Spring rate 1 (lbs/in)", "Spring rate 2 (lbs/in)"}},
      {mtMM, 1, 0, spLinear, {"Shock stroke (mm)", "Spring rate (N/mm)"}},
      {mtCM,
       1,
       1,
       spDualAir,
       {"Shock stroke (cm)", "Air chamber length (cm)", "Negative chamber length (cm)",
        "Air chamber bore (cm)", "Air shaft diameter (cm)", "Air pressure (PSI)",
        "Negative chamber pressure (PSI)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ShockPresetInfo(c.preset).Section.toStdString());
    SetMetricType(c.length);
    SetSpringRateUnit(c.spring);
    SetPressureUnit(c.pressure);
    QWidget dialog;
    // The dialog owns the grid as its parent and deletes it at the end of each round, so there is
    // no delete here.
    auto* grid = new TOptionsHandlerGrid(&dialog);
    grid->ProcessKeyString(QStringLiteral("Settings"), ShockPresetDescr(c.preset, Line(0, 60, 2, 10)), true);
    const TAdvGridModel& model = grid->Grid()->Model();
    QStringList shown;
    for (int i = 0; i < model.FieldCount(); ++i) shown << model.Caption(model.FieldIdAt(i));
    EXPECT_EQ(shown, c.captions);
  }
  EXPECT_EQ(TLanguageHandler::MissingKeys(), QStringList());
}

}  // namespace
