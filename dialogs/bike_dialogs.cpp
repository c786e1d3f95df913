/*
 * Makes each bike form when it is first asked for and returns the same object from then on. Asking
 * for the picture form makes the wizard too, since its constructor takes the wizard by reference.
 */
#include "dialogs/bike_dialogs.h"

#include "dialogs/new_settings_form.h"
#include "dialogs/picture_form.h"
#include "dialogs/sag_calc_form.h"

TBikeDialogs::TBikeDialogs() = default;

TBikeDialogs::~TBikeDialogs() {
  // The picture form asks pages of the wizard: it goes first.
  fPicture.reset();
  fNewSettings.reset();
  fSagCalc.reset();
}

TNewSettingsForm& TBikeDialogs::NewSettings() {
  if (!fNewSettings) fNewSettings = std::make_unique<TNewSettingsForm>();
  return *fNewSettings;
}

TPictureForm& TBikeDialogs::Picture() {
  if (!fPicture) fPicture = std::make_unique<TPictureForm>(NewSettings());
  return *fPicture;
}

TSagCalcForm& TBikeDialogs::SagCalc() {
  if (!fSagCalc) fSagCalc = std::make_unique<TSagCalcForm>();
  return *fSagCalc;
}
