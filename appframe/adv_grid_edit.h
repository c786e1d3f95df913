#pragma once
// The typed field grid: a two-column table view over TAdvGridModel with TAdvGridDelegate. Selecting
// a value cell opens its editor at once; a caption cell edits the value cell of its row; a click on
// a group header's sign collapses or expands the group.

#include <QPointer>
#include <QTableView>
#include <functional>

class QLabel;

#include "appframe/adv_grid_delegate.h"
#include "appframe/adv_grid_model.h"

class TAdvGridEdit : public QTableView {
  Q_OBJECT

 public:
  TAdvGridEdit(TAdvGridHost& Host, TAdvGridEditorHost& EditorHost, QWidget* parent = nullptr);

  TAdvGridModel& Model() { return fModel; }
  TAdvGridDelegate& Delegate() { return fDelegate; }

  // Opens the editor of a cell; a cell outside the grid or without an editor closes the editor.
  void EditNow(int aCol, int aRow);
  // Expands the field's group when it is collapsed, then edits its value; unknown ids do nothing.
  void EditIDNow(int aID);
  // Expands the group, scrolls it to the top and edits its first field.
  void EditGroup(int grID);
  // Id of the field being edited, -1 without an editor.
  int CurrentID() const;
  // The text of the current cell; writing reaches a value cell only (captions are the fields').
  QString GetCurrentCell() const;
  void SetCurrentCell(const QString& s);
  // The editor placed now, nil when none.
  QWidget* Editor() const;
  // Closes the editor without storing its text. The editor says nothing as it goes: a list would
  // report its old text as a choice when it loses the focus.
  void DropEditor();
  // The editor placed now becomes visible and usable.
  void ShowEditor();
  // The editor goes (as DropEditor); HideEditorDelayed once the current event is done.
  void HideEditor() { DropEditor(); }
  void HideEditorDelayed();
  // An editor is placed and the focus of the grid's window is in it.
  bool Editing() const;

  // The look of a cell by column and row: its text and background colours and its picture, the
  // grid's own (window text, window, none) where the cell has none or lies outside the grid.
  QColor GetCellColor(int c, int r) const;
  QColor GetCellBgColor(int c, int r) const;
  QImage GetCellImage(int c, int r) const;
  // The next (previous) editable cell down (up) the column, going on at the top (bottom) of the
  // next (previous) column; nothing past the last (first) one.
  void CursorDown();
  void CursorUp();

  // While set, no cell is selected or edited: the owner sets it while it rebuilds the rows, and the
  // grid while its model is reset.
  void SetChanging(bool On) { fChanging = On; }
  bool Changing() const { return fChanging; }

  // Cell texts break into lines at blanks (rows keep their heights; see GetNeededCellHeight).
  void SetWordWrap(bool On);
  bool WordWrap() const { return fDelegate.WordWrap; }
  // The height a cell needs: the default row height without word wrap, else its lines' height.
  int GetNeededCellHeight(int ACol, int ARow) const;

  // A short message about a field's value (why a text was refused, which rule changed a value) in a
  // box right below the field's row (above it at the bottom of the grid), until the next edit
  // starts, the edit is given up, the focus leaves the grid or the grid scrolls; an unknown or
  // hidden field puts it below the current row.
  void ShowCellMessage(int ID, const QString& Text);
  void HideCellMessage();
  // The message box while it is shown, nil otherwise.
  QLabel* CellMessage() const;

  // The caption column's width from the grid's width (without a vertical scroll bar) and the width
  // of the widest caption; unset, the column widths stay as they are.
  std::function<int(int GridWidth, int WidestCaption)> CaptionColumnWidth;
  // The width the widest caption cell of a field row needs, as the delegate draws it.
  int WidestCaption() const;
  // The width the widest number of a value cell needs, as the delegate draws it with its sign.
  int WidestNumber() const;
  // Applies CaptionColumnWidth, as far as the value column keeps the room of the widest number (a
  // number is never cut; a caption that does not fit ends in "…"); the value column takes the rest
  // of the width without the scroll bar.
  void FitColumns();
  // The text a cell shows (shortened to "…" when it does not fit) and its hint: the whole text when
  // it was shortened, else empty.
  QString ShownCellText(const QModelIndex& Index) const;
  QString CellHint(const QModelIndex& Index) const;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  // A new font (a form scaled to another DPI) makes the texts wider or narrower.
  void changeEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  using QTableView::edit;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  // Up, Down and the page keys typed into an editor move the edit cell, as they do in the grid.
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void scrollContentsBy(int dx, int dy) override;
  // The grid keeps the focus that any part of a closing editor had; an edit given up takes its
  // message along.
  void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event = nullptr) const override;

 private:
  // W is the grid or lies in it.
  bool HasPart(const QWidget* W) const;
  // Each group header row is one cell across both columns.
  void SpanHeaders();
  void EditRow(int Row);
  // Up, Down, Page Up or Page Down as a key the grid takes from the editor with the focus (not one
  // that works its open list or its drop-down button).
  bool MovesEditCell(QObject* Receiver, const QKeyEvent& Key) const;
  void EditCell(const QModelIndex& i);
  // The editable cell after (Step 1) or before (Step -1) the current one, column by column.
  QModelIndex NextEditableCell(int Step) const;
  bool fChanging = false;
  bool fResetting = false;
  QPointer<QLabel> fCellMessage;
  TAdvGridModel fModel;
  TAdvGridDelegate fDelegate;
};
