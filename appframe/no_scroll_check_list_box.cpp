#include "appframe/no_scroll_check_list_box.h"

#include <QScrollArea>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

#include "appframe/dpi_metrics_style.h"

QSize TCheckListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize s = QStyledItemDelegate::sizeHint(option, index);
  if (fCheckList->ItemHeight() > 0) s.setHeight(fCheckList->ItemHeight());
  return s;
}

TNoScrollCheckListBox::TNoScrollCheckListBox(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new TCheckListItemDelegate(this));
  // A row too long for the list ends in "..." with its whole text as its hint: a sideways scroll
  // bar would take a row's room from a list that has few.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTextElideMode(Qt::ElideRight);
  // A list that shows all its rows grows and shrinks with them.
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(model(), signal, this, [this] { FitHeightToRows(); });
  connect(model(), &QAbstractItemModel::modelReset, this, [this] { FitHeightToRows(); });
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
constexpr int kLeastRows = 2;
}  // namespace

int TNoScrollCheckListBox::RowsWanted() const { return std::min(fRowsShown, count()); }

void TNoScrollCheckListBox::FitHeightToRows() {
  if (fRowsShown <= 0 || count() == 0) return;
  const int rows = RowsWanted();
  const int most = ListHeightForRows(this, rows);
  // A list lower than its rows scrolls: it keeps room for its whole scroll bar, whose arrows and
  // handle grow with the scale faster than a small font's rows, in whole rows.
  int leastRows = std::min(rows, kLeastRows);
  if (fEnableVScrollbar && leastRows < rows) {
    const QScrollBar* bar = verticalScrollBar();
    const int barHeight = bar->sizeHint().expandedTo(bar->minimumSizeHint()).height() + 2 * frameWidth();
    while (leastRows < rows && ListHeightForRows(this, leastRows) < barHeight) ++leastRows;
  }
  setMinimumHeight(ListHeightForRows(this, leastRows));
  setMaximumHeight(most);
  setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
  updateGeometry();
}

QSize TNoScrollCheckListBox::sizeHint() const {
  QSize s = QListWidget::sizeHint();
  if (fRowsShown > 0 && count() > 0) s.setHeight(ListHeightForRows(this, RowsWanted()));
  return s;
}

bool TNoScrollCheckListBox::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(e);
    const QModelIndex index = indexAt(help->pos());
    if (index.isValid() && !index.data(Qt::ToolTipRole).isValid()) {
      const QRect cell = visualRect(index);
      const int need = sizeHintForIndex(index).width();
      if (need > viewport()->width() - cell.left())
        QToolTip::showText(help->globalPos(), index.data(Qt::DisplayRole).toString(), viewport(), cell);
      else
        QToolTip::hideText();
      return true;
    }
  }
  return QListWidget::viewportEvent(e);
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
