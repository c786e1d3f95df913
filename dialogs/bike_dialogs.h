#pragma once
// The bike dialogs of the program, made on first use and kept for the whole run: the new-bike
// wizard (also the parameters dialog), the picture form and the sag calculator.

#include <memory>

class TNewSettingsForm;
class TPictureForm;
class TSagCalcForm;

class TBikeDialogs {
 public:
  TBikeDialogs();
  ~TBikeDialogs();
  TBikeDialogs(const TBikeDialogs&) = delete;
  TBikeDialogs& operator=(const TBikeDialogs&) = delete;

  TNewSettingsForm& NewSettings();
  TPictureForm& Picture();
  TSagCalcForm& SagCalc();

 private:
  std::unique_ptr<TNewSettingsForm> fNewSettings;
  std::unique_ptr<TPictureForm> fPicture;
  std::unique_ptr<TSagCalcForm> fSagCalc;
};
