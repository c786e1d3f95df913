#include "appframe/no_scroll_check_list_box.h"

#include <QStyledItemDelegate>

namespace {

// Items of the list's own height.
class TItemHeightDelegate : public QStyledItemDelegate {
 public:
  explicit TItemHeightDelegate(TNoScrollCheckListBox* list) : QStyledItemDelegate(list), fList(list) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    if (fList->ItemHeight() > 0) s.setHeight(fList->ItemHeight());
    return s;
  }

 private:
  TNoScrollCheckListBox* fList;
};

}  // namespace

TNoScrollCheckListBox::TNoScrollCheckListBox(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new TItemHeightDelegate(this));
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
}

QListWidgetItem* TNoScrollCheckListBox::AddCheckItem(const QString& Text, bool Checked) {
  auto* item = new QListWidgetItem(Text, this);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
  return item;
}
