#pragma once
// The "Options" dialog: one option grid with OK and Cancel. The caller declares the options with
// a descriptor string, optional rules and an optional settings-store section that remembers the
// last values, runs it, reads the values through the store's typed getters and saves them.

#include <QString>
#include <functional>
#include <memory>

#include "appframe/base_form.h"
#include "appframe/options_handler_grid.h"

class QHBoxLayout;
class QPushButton;
class TRegistryIniFile;

class TValueGridForm : public TBaseForm {
  Q_OBJECT

 public:
  using TFieldChangedEvent = std::function<void(TValueGridForm& Sender, const QString& Key,
                                                const QString& OldValue, const QString& NewValue)>;
  using TValidateEvent = std::function<bool(TValueGridForm& Sender)>;

  explicit TValueGridForm(QWidget* Owner = nullptr);
  ~TValueGridForm() override;

  TOptionsHandler& Values() { return fGrid->Values(); }
  TOptionsHandlerGrid& EditGrid() { return *fGrid; }

  // Caption (empty: "Settings"), options, rules and, with R, the section whose values are loaded.
  void ProcessDescr(const QString& WinCaption, const QString& s, const QString& Rules, TRegistryIniFile* R,
                    const QString& RegKey);
  // Shows the dialog modally: 1 for OK, 2 for Cancel.
  int Execute(TFieldChangedEvent aOnFieldChanged = nullptr, TValidateEvent aOnValidate = nullptr);
  void StoreValues() { fGrid->StoreValues(); }
  void SaveValuesToRegistry(TRegistryIniFile& R, const QString& RegKey) {
    Values().SaveToRegistry(R, RegKey);
  }
  void StoreFieldsAndSaveValuesToRegistry(TRegistryIniFile& R, const QString& RegKey);
  void FillGrid() { fGrid->FillGrid(); }
  // Opens the editor of option Key unless OK or Cancel has the focus.
  void EditIDNow(const QString& Key);
  // A button before OK in the bottom row, sized as OK, with the icon archive's picture
  // aImageFile (none when the archive lacks it) and aOnClick as its click.
  QPushButton* AddButton(const QString& aCaption, const QString& aImageFile, std::function<void()> aOnClick);
  void SetButtonWidth(int Pct);

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void OkClick();
  void FitSize();

  TOptionsHandlerGrid* fGrid = nullptr;
  QHBoxLayout* fButtons = nullptr;
  QPushButton* bOk = nullptr;
  QPushButton* bCancel = nullptr;
  int fLastKey = 0;
  TFieldChangedEvent fOnFieldChanged;
  TValidateEvent fOnValidate;
};

// A new dialog for one use; the caller owns it.
std::unique_ptr<TValueGridForm> NewValueGridForm(QWidget* Owner);
