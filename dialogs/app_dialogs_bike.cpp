// The bike dialogs as the project window reaches them.
#include "bikemodel/frame_calculator.h"
#include "dialogs/app_dialogs.h"
#include "dialogs/new_settings_form.h"
#include "dialogs/sag_calc_form.h"
#include "projectwindow/project_window.h"

// The form is kept between showings, so the bike and the window are lent to it for this one and
// taken back afterwards. ShowModal blocks until the dialog ends, and its result is held in saved
// while the pointers are cleared.
bool TAppDialogs::ShowSagCalculator(TProjectWindow& Wnd) {
  TSagCalcForm& form = Bike.SagCalc();
  form.Bike = Wnd.Bike();
  form.Wnd = &Wnd;
  const bool saved = form.ShowModal() == QDialog::Accepted;
  form.Bike = nullptr;
  form.Wnd = nullptr;
  return saved;
}

bool TAppDialogs::ShowParametersForm(TTemplateParams& P, TParamGroups Allowed) {
  return Bike.NewSettings().ShowParametersForm(P, Allowed);
}

bool TAppDialogs::ShowParametersForm(TFrameCalculator& F, TParamGroups Allowed, TTemplateParams& Res,
                                     bool HideDisabledEdits) {
  return Bike.NewSettings().ShowParametersForm(F, Allowed, Res, HideDisabledEdits);
}
