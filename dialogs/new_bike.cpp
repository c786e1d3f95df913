#include "dialogs/new_bike.h"

#include "bikemodel/bike_templates.h"
#include "bikemodel/frame_calculator.h"
#include "dialogs/new_settings_form.h"

std::unique_ptr<TFrameCalculator> CreateBikeFromWizard(TNewSettingsForm& Wizard) {
  const TTemplateParams& p = Wizard.BikeParams();
  auto bike = CreateBikeFromTemplate(Wizard.Typ, Wizard.SubTyp, p);
  bike->SetupDriveTrain(p.Drivetrain.FCogsDef, p.Drivetrain.RCogsDef, 0, 0);
  if (!Wizard.Brandname.isEmpty()) bike->BrandName = Wizard.Brandname;
  if (!Wizard.Modelname.isEmpty()) bike->ModelName = Wizard.Modelname;
  bike->Year = Wizard.ModelYear;
  bike->FrameSize = Wizard.FrameSize;
  return bike;
}
