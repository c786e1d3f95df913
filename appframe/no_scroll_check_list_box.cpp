#include "appframe/no_scroll_check_list_box.h"

#include <algorithm>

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

namespace {
// The fewest rows a list bounded by its pane keeps: room for its scroll bar to be used.
constexpr int kLeastRows = 3;
}  // namespace

void TNoScrollCheckListBox::FitHeightToRows() {
  if (fRowsShown <= 0 || count() == 0) return;
  setMinimumHeight(ListHeightForRows(this, std::min(fRowsShown, kLeastRows)));
  setMaximumHeight(ListHeightForRows(this, fRowsShown));
  setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
  updateGeometry();
}

QSize TNoScrollCheckListBox::sizeHint() const {
  QSize s = QListWidget::sizeHint();
  if (fRowsShown > 0 && count() > 0) s.setHeight(ListHeightForRows(this, fRowsShown));
  return s;
}

void TNoScrollCheckListBox::resizeEvent(QResizeEvent* e) {
  QListWidget::resizeEvent(e);
  // The row the keys act on stays in view however little room the pane leaves.
  if (currentIndex().isValid()) scrollTo(currentIndex());
}

QListWidgetItem* TNoScrollCheckListBox::AddCheckItem(const QString& Text, bool Checked) {
  auto* item = new QListWidgetItem(Text, this);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
  return item;
}
