// Every shipped template made into a new bike through the wizard's template route with the
// template's own parameters, as the wizard offers them unchanged: the new bike is the template
// again, its travel within 1 mm and its main figures.

#include <gtest/gtest.h>

#include <cmath>

#include "bikemodel/bike_templates.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"
#include "dialogs/new_bike.h"
#include "dialogs/new_settings_form.h"
#include "dialogs/tests/dialog_test_support.h"
#include "foundation/qv_const.h"

namespace {

struct TemplateRouteTest : ::testing::Test {
  static void SetUpTestSuite() {
    UseFixturePointNames();
    InitQvConst();
    ASSERT_TRUE(InitTemplatesFrom(QStringLiteral(QUIVERT_SOURCE_DIR "/data/template.dat"),
                                  QByteArray(kDefaultTemplatePassword)));
  }
  static void TearDownTestSuite() { ClearTemplates(); }
};

// The parameters of a bike as the wizard reads them from its design.
TTemplateParams ParamsOf(TFrameCalculator& Bike) {
  TTemplateParams p;
  Bike.GetParams(p, true, false);
  return p;
}

TEST_F(TemplateRouteTest, EveryTemplateWithItsOwnParametersGivesTheTemplateBack) {
  struct TFigure {
    const char* Name;
    double TTemplateParams::*Field;
    double Tolerance;
  };
  const TFigure figures[] = {
      {"head angle", &TTemplateParams::HeadAngle, 0.05},
      {"seat tube angle", &TTemplateParams::SeatTubeAngle, 0.05},
      {"chainstay", &TTemplateParams::ChainstayLength, 1},
      {"wheelbase", &TTemplateParams::WheelBase, 1},
      {"bottom bracket drop", &TTemplateParams::BBDrop, 1},
      {"shock length", &TTemplateParams::ShockLength, 0.5},
      {"reach", &TTemplateParams::Reach, 2},
      {"stack", &TTemplateParams::Stack, 2},
  };
  TNewSettingsForm wizard;
  for (int mode = 0; mode < LinkModeCount; ++mode)
    for (int i = 0; i < TemplateCount(mode); ++i) {
      SCOPED_TRACE(TemplateEntry(mode, i).toStdString());
      TFrameCalculator templ;
      ASSERT_TRUE(templ.LoadFromStringList(*TemplateText(mode, i), false, true, true));
      const TTemplateParams own = ParamsOf(templ);
      templ.CalcAll(0);
      ASSERT_FALSE(templ.Error()) << "template fails at " << templ.ErrorPos;

      wizard.Typ = mode;
      wizard.SubTyp = i;
      wizard.BikeParams() = own;
      const auto bike = CreateBikeFromWizard(wizard);
      ASSERT_EQ(bike->LinkMode(), mode);
      const TTemplateParams got = ParamsOf(*bike);
      bike->CalcAll(0);
      ASSERT_FALSE(bike->Error()) << "new bike fails at " << bike->ErrorPos;
      EXPECT_LE(std::abs(bike->CalcRTravel - templ.CalcRTravel), 1)
          << bike->CalcRTravel << " mm of travel instead of " << templ.CalcRTravel;
      for (const TFigure& f : figures) EXPECT_NEAR(got.*f.Field, own.*f.Field, f.Tolerance) << f.Name;
      EXPECT_NEAR(bike->Res[LevRatio]->At(0), templ.Res[LevRatio]->At(0), 0.02) << "leverage at top-out";
    }
}

}  // namespace
