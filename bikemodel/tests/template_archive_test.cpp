// The shipped template archive (data/template.dat): every template is its design as the generator
// makes it now and holds the check of the sample bikes, and the check turns down a template that
// a designer would not start from, naming the figure that missed; a template made with a designer's
// sizes keeps its pivots around the crank.

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <functional>
#include <string_view>

#include "bikemodel/bike_templates.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"
#include "foundation/pt_index.h"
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

// Where a bike's main pivot sits, from its bottom bracket.
TQvPoint MainPivotFromBB(TFrameCalculator& fc) {
  const TPointIndex pivot = TPointsCollection::TranslateShortStringName(
      FramePivotsByMode(fc.LinkMode()).section(QLatin1Char(','), 0, 0));
  const TPointsCollection& o = *fc.OPoints();
  const TQvPoint p = o.Get3(pivot), bb = o.Get3(piBB);
  return TQvPoint::Create(p.X - bb.X, p.Y - bb.Y);
}

// A designer starts from a template with the sizes of the bike in mind: the template's pivots stay
// where such a bike has them around the crank, and the bike pedals as one of its kind, whatever
// bottom bracket drop, chainstay and wheels the sizes ask for.
TEST_F(TemplateArchiveTest, EveryTemplateKeepsItsPivotsAtADesignersSizes) {
  struct TSizes {
    const char* What;
    double HeadAngle, SeatTubeAngle, Chainstay, BBDrop, WheelBase, Wheel, Tyre, ShockLength, ShockStroke;
  };
  const TSizes sets[] = {
      {"29-inch trail bike, 230 x 62.5 shock", 64.5, 77, 437, 32, 1240, 29, 2.4, 230, 62.5},
      {"small 27.5-inch frame", 65.5, 76.5, 430, 12, 1160, 27.5, 2.4, 0, 0},
      {"e-bike with long chainstays", 64, 77.5, 455, 25, 1275, 29, 2.6, 0, 0},
  };
  // The pivots turn with the whole bike when its new head angle and wheels level it anew: a few
  // millimetres.
  constexpr double kPivotTolerance = 4;
  // Between the sag check of the templates at their own sizes and a bike that bobs or kicks.
  constexpr double kMinAntiSquatAtSizes = 40, kMaxAntiSquatAtSizes = 200;
  ASSERT_TRUE(InitTemplatesFrom(QStringLiteral(QUIVERT_SOURCE_DIR "/data/template.dat"),
                                QByteArray(kDefaultTemplatePassword)));
  for (int mode = 0; mode < LinkModeCount; ++mode)
    for (int i = 0; i < TemplateCount(mode); ++i) {
      SCOPED_TRACE(TemplateEntry(mode, i).toStdString());
      TFrameCalculator templ;
      ASSERT_TRUE(templ.LoadFromStringList(*TemplateText(mode, i), false, true, true));
      const TQvPoint own = MainPivotFromBB(templ);
      TTemplateParams p;
      templ.GetParams(p, true, false);
      for (const TSizes& s : sets) {
        SCOPED_TRACE(s.What);
        p.HeadAngle = s.HeadAngle;
        p.SeatTubeAngle = s.SeatTubeAngle;
        p.ChainstayLength = s.Chainstay;
        p.BBDrop = s.BBDrop;
        p.WheelBase = s.WheelBase;
        p.RWSize1 = p.FWSize1 = s.Wheel;
        p.RWSize2 = p.FWSize2 = s.Tyre;
        if (s.ShockLength > 0) {
          p.ShockLength = s.ShockLength;
          p.ShockStroke = s.ShockStroke;
        }
        // One ring and a 12-speed cassette, the chain on a cog of the middle.
        p.Drivetrain = {QStringLiteral("32"), QStringLiteral("10 12 14 16 18 21 24 28 33 39 45 51"), 32, 24};
        const auto bike = CreateBikeFromTemplate(mode, i, p);
        const TQvPoint at = MainPivotFromBB(*bike);
        EXPECT_NEAR(at.X, own.X, kPivotTolerance) << "main pivot " << at.X << "; " << at.Y;
        EXPECT_NEAR(at.Y, own.Y, kPivotTolerance) << "main pivot " << at.X << "; " << at.Y;
        // As the project window calculates it.
        bike->CheckHorstLinkVPP();
        bike->CheckShockAttachments(false);
        bike->CalcAll(0);
        ASSERT_FALSE(bike->Error()) << "calculation fails at " << bike->ErrorPos;
        ASSERT_EQ(bike->FCogs, 32);
        ASSERT_EQ(bike->RCogs, 24);
        const TSampleFigures f = SampleFigures(*bike);
        // Anti-squat through the chain is figured for a crank on the main frame only.
        if (f.BottomBracketMoves) continue;
        EXPECT_GE(f.AntiSquatAtSag, kMinAntiSquatAtSizes) << "at " << f.SagPosition << " mm";
        EXPECT_LE(f.AntiSquatAtSag, kMaxAntiSquatAtSizes) << "at " << f.SagPosition << " mm";
      }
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
