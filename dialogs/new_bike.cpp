#include "dialogs/new_bike.h"

#include <algorithm>
#include <cmath>

#include "bikemodel/bike_templates.h"
#include "bikemodel/frame_calculator.h"
#include "dialogs/dialog_texts.h"
#include "dialogs/new_settings_form.h"
#include "foundation/length_text.h"

namespace {

constexpr double kLengthTolerance = 1.0;  // mm
// No chain of a bicycle is longer; beyond it the derailleur model cannot be helped by links.
constexpr int kMostChainLinks = 300;
constexpr double kAngleTolerance = 0.1;  // degrees

QString AngleText(double Deg) {
  return QString::number(Deg, 'f', 1) + QChar(0x00B0);
}

QString Figure(const char* Key, const QString& Asked, const QString& Made) {
  return DlgText(QStringLiteral("ShortfallFigure")).arg(DlgText(QString::fromLatin1(Key)), Asked, Made);
}

}  // namespace

std::unique_ptr<TFrameCalculator> CreateBikeFromWizard(TNewSettingsForm& Wizard) {
  const TTemplateParams& p = Wizard.BikeParams();
  // The bike the parameters page showed, when the wizard went through it with this link mode:
  // making it again from the template would not give quite the same pivots.
  TFrameCalculator* shown = Wizard.ShownBike();
  auto bike = shown && shown->LinkMode() == Wizard.Typ ? shown->Clone(true)
                                                       : CreateBikeFromTemplate(Wizard.Typ, Wizard.SubTyp, p);
  bike->SetupDriveTrain(p.Drivetrain.FCogsDef, p.Drivetrain.RCogsDef, 0, 0);
  FitChainToEveryGear(*bike);
  if (!Wizard.Brandname.isEmpty()) bike->BrandName = Wizard.Brandname;
  if (!Wizard.Modelname.isEmpty()) bike->ModelName = Wizard.Modelname;
  bike->Year = Wizard.ModelYear;
  bike->FrameSize = Wizard.FrameSize;
  return bike;
}

void FitChainToEveryGear(TFrameCalculator& Bike) {
  if (Bike.RDType != rdRD) return;
  // The chain is sized in the middle gear at top-out: the largest cogs, and the chain growth of the
  // travel, want more.
  const std::unique_ptr<TFrameCalculator> calc = Bike.Clone(true);
  calc->CalcAll(0);
  const auto tooShort = [&calc] {
    TQvPoint up, down, mount;
    TFrameCalculator::ARDPoints chain;
    bool isShort = false, isLong = false, error = false, guideError = false;
    calc->GetRDPoints(calc->Points(), up, down, mount, chain, isShort, isLong, error, guideError);
    return isShort;
  };
  for (const int front : calc->GetFrontCogsInt())
    for (const int rear : calc->GetRearCogsInt())
      for (int at = 0; at <= calc->CalcRTravel; ++at) {
        const TPointsStackGuard set = calc->UseResultScoped(at, 0, false);
        calc->FCogs = front;
        calc->RCogs = rear;
        while (calc->ChainEyes < kMostChainLinks && tooShort()) ++calc->ChainEyes;
      }
  Bike.ChainEyes = std::max(Bike.ChainEyes, calc->ChainEyes);
}

QStringList WizardShortfalls(const TTemplateParams& Asked, TFrameCalculator& Bike) {
  const std::unique_ptr<TFrameCalculator> calc = Bike.Clone(false);
  calc->CalcAll(0);
  TTemplateParams made;
  calc->GetParams(made, true, false);
  QStringList res;
  const QString geometry = DlgText(QStringLiteral("ShortfallGeometry"));

  // The travel is asked only where no stroke decides it.
  if (std::abs(Asked.ShockStroke) <= 1e-9 && Asked.RTravel > 0 &&
      (calc->Error() || std::abs(calc->CalcRTravel - Asked.RTravel) > kLengthTolerance)) {
    const int reached = calc->Error() ? calc->ErrorPos : calc->CalcRTravel;
    const QString why =
        calc->FixShockStroke
            ? DlgText(QStringLiteral("ShortfallStroke")).arg(LengthToStr(false, true, calc->Shock.MaxStroke))
            : DlgText(QStringLiteral("ShortfallLinkage")).arg(LengthToStr(false, true, reached));
    res << Figure("RearTravel", LengthToStr(false, true, Asked.RTravel), LengthToStr(false, true, reached)) +
               QLatin1Char(' ') + why;
  }
  const auto angle = [&](const char* Key, double Want, double Got) {
    if (std::abs(Want) >= 0.001 && std::abs(Got - Want) > kAngleTolerance)
      res << Figure(Key, AngleText(Want), AngleText(Got)) + QLatin1Char(' ') + geometry;
  };
  const auto length = [&](const char* Key, double Want, double Got) {
    if (std::abs(Want) >= 0.001 && std::abs(Got - Want) > kLengthTolerance)
      res << Figure(Key, LengthToStr(false, true, Want), LengthToStr(false, true, Got)) + QLatin1Char(' ') +
                 geometry;
  };
  angle("HeadAngle", Asked.HeadAngle, made.HeadAngle);
  angle("SeatTubeAngle", Asked.SeatTubeAngle, made.SeatTubeAngle);
  // The reach is what the front grows to only when neither top tube nor wheelbase is asked.
  if (std::abs(Asked.TopTubeLength) <= 1e-5 && std::abs(Asked.WheelBase) < 0.001)
    length("Reach", Asked.Reach, made.Reach);
  length("ChainStayLength", Asked.ChainstayLength, made.ChainstayLength);
  return res;
}
