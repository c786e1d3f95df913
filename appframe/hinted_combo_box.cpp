/*
 * Asks the owner for each item's hint before the list opens, clearing hints that have become
 * empty.
 */
#include "appframe/hinted_combo_box.h"

void THintedComboBox::RefreshItemHints() {
  for (int i = 0; i < count(); ++i) {
    QString hint;
    if (OnGetDropDownHint) OnGetDropDownHint(i, hint);
    setItemData(i, hint.isEmpty() ? QVariant() : QVariant(hint), Qt::ToolTipRole);
  }
}

void THintedComboBox::showPopup() {
  RefreshItemHints();
  TWideComboBox::showPopup();
}
