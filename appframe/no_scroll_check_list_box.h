#pragma once
// A check list whose vertical scroll bar can be switched off (the display options, comparison list
// and point-path list of the project window, which are sized to their items).

#include <QListWidget>
#include <QStyledItemDelegate>

class TNoScrollCheckListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit TNoScrollCheckListBox(QWidget* parent = nullptr);
  bool EnableVScrollbar() const { return fEnableVScrollbar; }
  void SetEnableVScrollbar(bool On);
  // Adds a checkable item.
  QListWidgetItem* AddCheckItem(const QString& Text, bool Checked);
  // The height of every item; 0: as the style sizes them.
  int ItemHeight() const { return fItemHeight; }
  void SetItemHeight(int H);
  // The list asks for the height of Rows whole rows (or all it has, if fewer) and never takes more,
  // and keeps so as the item height and its rows change; a pane with less room gives it less, down
  // to two rows and its scroll bar, and the rest scroll. 0: the height is left to the caller.
  void SetRowsShown(int Rows);
  static constexpr int kAllRows = 1 << 20;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;

 private:
  void FitHeightToRows();
  int RowsWanted() const;
  void KeepCurrentRowInSight();

  bool fEnableVScrollbar = true;
  int fItemHeight = 0;
  int fRowsShown = 0;
};

// Draws the items of a check list at the list's item height; lists that draw their items
// themselves derive their delegate from it.
class TCheckListItemDelegate : public QStyledItemDelegate {
 public:
  explicit TCheckListItemDelegate(TNoScrollCheckListBox* List)
      : QStyledItemDelegate(List), fCheckList(List) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  TNoScrollCheckListBox* fCheckList;
};
