// The shipped template archive (data/template.dat): every template is its design as the generator
// makes it now and holds the check of the sample bikes, and the check turns down a template that
// a designer would not start from, naming the figure that missed.

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <functional>
#include <string_view>

#include "bikemodel/bike_templates.h"
#include "bikemodel/link_modes.h"
#include "foundation/settings_store.h"
#include "tools/sample_bikes_maker/sample_build.h"
#include "tools/template_maker/template_build.h"

namespace {

class TemplateArchiveTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitSamplePointNames();
    // The writer stores the user's name; the generator runs without one.
    SettingsIni().EraseSection(QStringLiteral("Authorize"));
    GetUserNameStr(true, false);
  }
  void TearDown() override { ClearTemplates(); }
};

TEST_F(TemplateArchiveTest, EveryTemplateIsItsDesignAndHoldsTheCheck) {
  ASSERT_TRUE(InitTemplatesFrom(QStringLiteral(QUIVERT_SOURCE_DIR "/data/template.dat"),
                                QByteArray(kDefaultTemplatePassword)));
  for (int mode = 0; mode < LinkModeCount; ++mode)
    for (int i = 0; i < TemplateCount(mode); ++i) {
      const QString id = TemplateIdOf(TemplateEntry(mode, i));
      SCOPED_TRACE(id.toStdString());
      const TTemplateDesign* design = FindTemplateDesign(id);
      ASSERT_NE(design, nullptr);
      EXPECT_EQ(design->Design.Mode, mode);
      QStringList faults;
      TSampleFigures figures;
      const QStringList fresh = MakeTemplateText(*design, faults, figures);
      EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
      ASSERT_NE(TemplateText(mode, i), nullptr);
      EXPECT_TRUE(*TemplateText(mode, i) == fresh)
          << "data/template.dat is stale: cmake --build build --target quivert_templates";
      EXPECT_FALSE(TemplatePreview(mode, i).isNull());
    }
}

// The figure that misses is named, as the generator prints it before it stops.
TEST_F(TemplateArchiveTest, TheCheckTurnsDownATemplateThatDoesNotHold) {
  struct TCase {
    const char* Id;
    const char* What;
    std::function<void(TSampleDesign&)> Spoil;
    const char* Fault;
  };
  const TCase cases[] = {
      // Without its idler the chain pulls a high pivot far into the travel.
      {"swhighp", "high pivot without its idler", [](TSampleDesign& d) { d.IdlerTeeth = 0; }, "anti-squat"},
      {"4bfsr", "a stroke the travel does not use", [](TSampleDesign& d) { d.Travel += 40; }, "instead of"},
      {"monop", "shock eye near the main pivot",
       [](TSampleDesign& d) {
         const auto at = [&d](std::string_view name) -> TSamplePoint& {
           return *std::find_if(d.Points.begin(), d.Points.end(),
                                [name](const TSamplePoint& p) { return p.Name == name; });
         };
         TSamplePoint &pivot = at("SWFR"), &eye = at("SHK2");
         eye.X = pivot.X + 0.6 * (eye.X - pivot.X);
         eye.Y = pivot.Y + 0.6 * (eye.Y - pivot.Y);
       },
       "leverage ratio"},
      // Instant centres that run far up at top-out: fine at sag, a bike that sits up when pedalled
      // out of a corner.
      {"4barslider2", "slider rails whose instant centre is high at top-out",
       [](TSampleDesign& d) {
         d.Points = {{"RW", -437, 30},   {"L1FR", 0, 119},   {"L1RT", -106, 52}, {"L2RT", -233, 401},
                     {"L2FR", -59, 428}, {"SHK1", 192, 291}, {"SHK2", 48, 287}};
       },
       "at top-out"},
      {"6bch", "a six-bar whose anti-squat turns negative at top-out",
       [](TSampleDesign& d) {
         d.Points = {{"RW", -440, 30},   {"L1FR", 102, 142}, {"L1CH", 26, -9},    {"MBL1", -21, 51},
                     {"MBL2", 17, 281},  {"L2FR", 22, 373},  {"L2SS", -123, 441}, {"CHSS", -400, 60},
                     {"SHK1", 155, 189}, {"SHK2", 56, 482}};
       },
       "at top-out"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const TTemplateDesign* design = FindTemplateDesign(QString::fromLatin1(c.Id));
    ASSERT_NE(design, nullptr);
    TTemplateDesign spoilt = *design;
    c.Spoil(spoilt.Design);
    QStringList faults;
    TSampleFigures figures;
    MakeTemplateText(spoilt, faults, figures);
    EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [&c](const QString& f) {
      return f.contains(QLatin1String(c.Fault));
    })) << faults.join(QLatin1Char('\n')).toStdString();
  }
}

}  // namespace
