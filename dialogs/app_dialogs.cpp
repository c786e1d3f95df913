/*
 * Makes the shock curve form on first request, then runs it modally on the caller's collection,
 * which the form reaches through a pointer set before each showing.
 */
#include "dialogs/app_dialogs.h"

#include "appframe/work_area.h"
#include "dialogs/shock_curve_form.h"

TAppDialogs::TAppDialogs() = default;

// Defined here, where TShockCurveForm is complete, because the unique_ptr needs the full type to
// delete it.
TAppDialogs::~TAppDialogs() = default;

TShockCurveForm* TAppDialogs::ShockCurveForm() {
  if (!fShockCurveForm) fShockCurveForm = std::make_unique<TShockCurveForm>();
  return fShockCurveForm.get();
}

bool TAppDialogs::EditShockCurve(QWidget* Owner, TRealCollection& Values) {
  TShockCurveForm* form = ShockCurveForm();
  // Centred on the window that opens it, without becoming its child.
  if (Owner) CentreWindow(form, Owner->window()->frameGeometry().center());
  form->Values = &Values;
  return form->exec() == QDialog::Accepted;
}
