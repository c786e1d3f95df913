#pragma once
// The one delegate of the typed field grid: it asks the owner for the editor of a field (get
// editor), loads the cell text into it by the editor's kind and lets the owner set it up (prepare
// edit), and hands the edited text back to the model, which checks and keeps it (store).

#include <QStyledItemDelegate>

class TAdvGridModel;

// What the grid asks its owner about editors.
class TAdvGridEditorHost {
 public:
  virtual ~TAdvGridEditorHost() = default;
  // A new editor for field ID with the given parent; nil: the field has no editor.
  virtual QWidget* GridGetEditor(int ID, QWidget* Parent) = 0;
  // Called after the cell text was loaded into the editor.
  virtual void GridPrepareEdit(int /*ID*/, QWidget* /*Editor*/) {}
};

class TAdvGridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  TAdvGridDelegate(TAdvGridModel& Model, TAdvGridEditorHost& Host, QObject* parent = nullptr);

  // The text an editor holds, as the cell would show it.
  static QString EditorText(QWidget* Editor);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

 private:
  // The editor's own commit gestures (OK button, Enter, a chosen item) end the edit.
  void WireCommit(QWidget* Editor) const;
  void Commit(QWidget* Editor) const;
  void Cancel(QWidget* Editor) const;

  TAdvGridModel& fModel;
  TAdvGridEditorHost& fHost;
};
