#include "appframe/no_scroll_check_list_box.h"

#include <QScrollArea>
#include <QScrollBar>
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
  const int most = ListHeightForRows(this, fRowsShown);
  // A list lower than its rows scrolls: it keeps room for its whole scroll bar, whose arrows and
  // handle grow with the scale faster than a small font's rows.
  int least = ListHeightForRows(this, std::min(fRowsShown, kLeastRows));
  if (fEnableVScrollbar && least < most) {
    const QScrollBar* bar = verticalScrollBar();
    least = std::max(least, bar->sizeHint().expandedTo(bar->minimumSizeHint()).height() + 2 * frameWidth());
  }
  setMinimumHeight(std::min(least, most));
  setMaximumHeight(most);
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
  KeepCurrentRowInSight();
}

void TNoScrollCheckListBox::currentChanged(const QModelIndex& Current, const QModelIndex& Previous) {
  QListWidget::currentChanged(Current, Previous);
  KeepCurrentRowInSight();
}

void TNoScrollCheckListBox::KeepCurrentRowInSight() {
  if (!currentIndex().isValid()) return;
  scrollTo(currentIndex());
  // A pane lower than the list's least rows scrolls the list with its neighbours: it shows the row
  // too.
  for (QWidget* p = parentWidget(); p; p = p->parentWidget()) {
    auto* pane = qobject_cast<QScrollArea*>(p);
    if (!pane || !pane->widget() || !pane->widget()->isAncestorOf(this)) continue;
    const QRect row = visualRect(currentIndex()).intersected(viewport()->rect());
    if (row.isEmpty()) return;
    const QPoint centre = viewport()->mapTo(pane->widget(), row.center());
    pane->ensureVisible(centre.x(), centre.y(), 0, row.height() / 2 + 1);
    return;
  }
}

QListWidgetItem* TNoScrollCheckListBox::AddCheckItem(const QString& Text, bool Checked) {
  auto* item = new QListWidgetItem(Text, this);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
  return item;
}
