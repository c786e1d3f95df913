#pragma once
// The program settings dialog: language, skin, drawing back-end, fonts and scales, sizes and units,
// behaviour switches, the HTTP proxy and the backup folder. It edits the program-wide settings in
// place; which control shows which setting is the table of settings_table.h. Language, skin, length
// unit, proxy tick and font act at once while the dialog is open; everything else is stored by Close
// only. Cancel and Esc put back every setting as the dialog found it (the cleared message answers,
// an action of their own, stay cleared).

#include <QFont>
#include <functional>
#include <memory>

#include "appframe/base_form.h"
#include "mainwindow/settings_table.h"

class QComboBox;
class QLabel;
class QPushButton;

class TSettingsForm : public TBaseForm {
  Q_OBJECT

 public:
  // Modal result of Close when the user asked to restart at once.
  static constexpr int kRestartResult = 14;

  // Codes and Names: the languages found at start, in the same order. MaxCurves: the main window's.
  TSettingsForm(const QStringList& Codes, const QStringList& Names, int* MaxCurves,
                QWidget* parent = nullptr);

  // The project window's list of shortcuts; the button is hidden while none is set.
  void SetShowShortcuts(std::function<void()> Show);
  // The update check was switched on in this showing (the caller starts a check).
  bool CheckUpdateSwitchedOn() const;
  // The font dialog; replaceable so that tests need not drive the platform's dialog.
  std::function<bool(QFont& Font)> ChooseFont;
  // The folder dialog of the backup folder (Start: the current folder); empty when cancelled.
  std::function<QString(const QString& Start)> ChooseFolder;
  // The length unit changed while the dialog is open (picked, or put back by Cancel): the open
  // windows show the new one at once, all of them alike.
  std::function<void()> UnitsChanged;

  // Fills every control from its setting (also after a language, unit, proxy or renderer change).
  void FillControls();
  // Stores every control that Close stores into its setting.
  void StoreControls();
  // A rejected dialog first puts the settings back as it found them.
  void done(int Result) override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void BuildForm();
  void LoadTexts();
  void LoadIcons();
  void FillLists();
  void UpdateEnabled();
  void LanguageChanged(int Entry);
  void SkinPicked(int Entry);
  void UnitChanged();
  void ProxyTicked();
  void FontClicked();
  void ClearAnswersClicked();
  void SelectBackupDir();
  void ShowBackupDir();
  void StorePassword();
  void CloseClicked();
  void Clamp(QWidget* Edit, int Min, int Max);
  // Reads the typed numbers that have a range: a refused one is told (Close, unit change) and false
  // returned before anything is stored; a limited one is written back at the end of its range and
  // told in the note line. LimitedOnly: only the limited fields, silently skipping unreadable text.
  bool TakeTypedNumbers(bool LimitedOnly);
  // The settings as the dialog found them when shown, and putting them back.
  struct TShownState;
  void TakeShownState();
  void RestoreShownState();

  TSettingsTarget fTarget;
  QStringList fLanguageNames;
  int fW0 = 0, fH0 = 0;  // size at the first showing, at 96 DPI
  bool fCheckUpdate0 = false;
  int fQuality0 = 0;  // multisampling when shown
  bool fFilling = false;
  QString fProxyPassword0;
  std::function<void()> fShowShortcuts;
  QLabel* fProxyNote = nullptr;
  QLabel* fLimitNote = nullptr;
  QStringList fLimitNotes;  // what was taken instead of a typed number in this showing
  std::shared_ptr<const TShownState> fShown;
};
