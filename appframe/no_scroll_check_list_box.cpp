#include "appframe/no_scroll_check_list_box.h"

#include "appframe/dpi_metrics_style.h"

QSize TCheckListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize s = QStyledItemDelegate::sizeHint(option, index);
  if (fCheckList->ItemHeight() > 0) s.setHeight(fCheckList->ItemHeight());
  return s;
}

TNoScrollCheckListBox::TNoScrollCheckListBox(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new TCheckListItemDelegate(this));
}

void TNoScrollCheckListBox::SetEnableVScrollbar(bool On) {
  if (On == fEnableVScrollbar) return;
  fEnableVScrollbar = On;
  setVerticalScrollBarPolicy(On ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TNoScrollCheckListBox::SetItemHeight(int H) {
  if (H == fItemHeight) return;
  fItemHeight = H;
  doItemsLayout();
  FitHeightToRows();
}

void TNoScrollCheckListBox::SetRowsShown(int Rows) {
  fRowsShown = Rows;
  FitHeightToRows();
}

void TNoScrollCheckListBox::FitHeightToRows() {
  if (fRowsShown > 0 && count() > 0) setFixedHeight(ListHeightForRows(this, fRowsShown));
}

QListWidgetItem* TNoScrollCheckListBox::AddCheckItem(const QString& Text, bool Checked) {
  auto* item = new QListWidgetItem(Text, this);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
  return item;
}
