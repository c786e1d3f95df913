#include "appframe/no_scroll_check_list_box.h"

void TNoScrollCheckListBox::SetEnableVScrollbar(bool On) {
  if (On == fEnableVScrollbar) return;
  fEnableVScrollbar = On;
  setVerticalScrollBarPolicy(On ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

QListWidgetItem* TNoScrollCheckListBox::AddCheckItem(const QString& Text, bool Checked) {
  auto* item = new QListWidgetItem(Text, this);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
  return item;
}
