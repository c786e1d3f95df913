#pragma once
// An edit grid bound to an option store: one typed row per visible option (field id = the option's
// position among the store's keys), an editor that suits the option's type, values shown in their
// display form (lengths in the user's unit, stored in millimetres), and edited cells written back
// into the store with the value and rule errors collected as text.

#include <QObject>
#include <QStringList>
#include <functional>
#include <map>

#include "appframe/adv_grid_edit.h"
#include "foundation/options_handler.h"

// One field of G's current group per visible option of Options, its id id0 + the option's position
// among all keys: the caption (or the key as a sentence), the grid type of the option's type,
// read-only for a lower-case type, header colours for "!"; options of a "~" type get none.
void AddFieldsToAdvGridEdit(const TOptionsHandler& Options, TAdvGridModel& G, int id0);

class TOptionsHandlerGrid : public QObject, public TAdvGridHost, public TAdvGridEditorHost {
  Q_OBJECT

 public:
  // The grid is a child of Parent, laid out by the caller.
  explicit TOptionsHandlerGrid(QWidget* Parent);
  ~TOptionsHandlerGrid() override;

  TAdvGridEdit* Grid() const { return fGrid; }
  TOptionsHandler& Values() { return fValues; }

  // Declares the options of s (defaults as values) under one group titled GridTitle.
  void ProcessKeyString(const QString& GridTitle, const QString& s, bool aFillGrid);
  // Stores every cell, checks every value against its descriptor and, when asked, the rules.
  // True when no error was collected. A malformed rule raises EInvalidOperation.
  bool Valid(bool CheckRulesToo);
  QString ErrorMsg() const { return fErrStr; }
  // Cells into the store (cells the user did not change are left alone).
  void StoreValues();
  // Value cells from the store.
  void FillGrid();
  // Opens the editor of the option Key; unknown keys do nothing.
  void EditIDNow(const QString& Key);
  // Rows as high as an editor: an open editor's height is remembered; the rows take the remembered
  // height, or that of a text edit while none is.
  void SetDefaultRowHeight();
  // The key of a field id; empty for an unknown one.
  QString KeyOfID(int ID) const;

  // A cell the user changed: option key, cell text before and after. Fired from the event loop
  // after the edit ends, so that the handler may refill the grid.
  std::function<void(const QString& Key, const QString& OldValue, const QString& NewValue)> OnFieldChanged;
  // Every editor the grid creates, for key handling by the dialog.
  std::function<void(QWidget* Editor)> OnEditorCreated;

  // The grid field type of an option type letter.
  static TGridDataType FieldType(QChar Type);
  // The list texts of a list option (captions, "~" read as "_", translated) and the index of its
  // value among them; a value that names no item gives -1.
  QStringList ListCaptions(const QString& Key) const;
  int ListIndex(const QString& Key) const;

  // TAdvGridHost
  void GridAddGroup(int) override {}
  TFieldValue GridFieldValue(int ID) override;
  QStringList GridComboItems(int ID) override;
  bool GridComboIsList(int) override { return true; }
  void GridStoreField(int ID, const TFieldValue& V) override;
  // TAdvGridEditorHost
  QWidget* GridGetEditor(int ID, QWidget* Parent) override;

 private:
  void AddError(const QString& Key, const QStringList* Limits, const QString& Msg);
  void FieldCommitted(int ID);
  void RememberCells();

  TOptionsHandler fValues;
  TAdvGridEdit* fGrid = nullptr;
  QString fErrStr;
  QString fFieldError;            // a typed text the grid refused, reported with the next check
  std::map<int, QString> fCells;  // cell texts as last seen, for the change notification
  int fRowHeight = 0;
};
