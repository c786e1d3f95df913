// The "new" command: the new-bike wizard, then the bike it describes (from a template, or from a
// side picture through the picture form) in a new project window.
#include <QRadioButton>
#include <QStackedWidget>

#include "appframe/message_dialogs.h"
#include "bikemodel/frame_calculator.h"
#include "dialogs/new_bike.h"
#include "dialogs/new_settings_form.h"
#include "dialogs/picture_form.h"
#include "foundation/exceptions.h"
#include "foundation/language_handler.h"
#include "mainwindow/main_form.h"
#include "projectwindow/project_window.h"

void TMainForm1::ExecNewBike() {
  if (AppClosing || !CheckWindowCount()) return;
  TNewSettingsForm& wizard = fDialogs.Bike.NewSettings();
  wizard.SetPage(TNewSettingsForm::pgMethod);
  if (wizard.ShowModal() != QDialog::Accepted) return;
  std::unique_ptr<TFrameCalculator> bike;
  if (wizard.rbTemplate->isChecked()) {
    try {
      bike = CreateBikeFromWizard(wizard);
    } catch (const Exception& e) {
      ShowErrorDlg(GetLanguageHandler()->GetString(QStringLiteral("Error")) + '\r' + e.Message());
      return;
    }
    // The bike opens all the same: the user sees which figures to work on and why.
    const QStringList missed = WizardShortfalls(wizard.BikeParams(), *bike);
    if (!missed.isEmpty())
      ShowWarningDlg(GetLanguageHandler()->GetString(QStringLiteral("NewBikeShortfall")) + '\r' +
                     missed.join('\r'));
  } else {
    TPictureForm& picture = fDialogs.Bike.Picture();
    picture.DoImagePaste = wizard.DoImagePaste;
    if (picture.ShowModal() != QDialog::Accepted) return;
    // A failed calibration was reported already ("ErrorBadPoints"); its bike is not opened.
    if (picture.Error || !picture.Bike) return;
    bike = std::move(picture.Bike);
  }
  LoadStringList(*bike->SaveToStringList(smLocalFile), wizard.rbTemplate->isChecked());
}

TProjectWindow* TMainForm1::LoadStringList(const QStringList& SL, bool FromTemplate) {
  return OpenAndPlace(
      [&] {
        auto w = std::make_unique<TProjectWindow>();
        // A child of the tab area, not a window of its own, also for the messages of the reading
        // (and for a tab list built while they are up).
        w->setParent(fClientArea, Qt::Widget);
        fClientArea->addWidget(w.get());
        // The window shows even when the text could not be read: it has reported why.
        w->LoadStringList(SL, FromTemplate, QString());
        // A bike made here (new, or a copy) is on no disk yet: closing it asks first.
        w->ModifiedByDefault = true;
        return w.release();
      },
      QStringLiteral("MainForm LoadStringList"));
}
