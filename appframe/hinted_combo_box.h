#pragma once
// A wide combo box that shows a hint for the item under the mouse in its open list; the owner
// supplies the hint of an item when the list opens.

#include <functional>

#include "appframe/wide_combo_box.h"

class THintedComboBox : public TWideComboBox {
  Q_OBJECT

 public:
  explicit THintedComboBox(QWidget* parent = nullptr) : TWideComboBox(parent) {}
  // The hint of an item; an empty hint shows none.
  std::function<void(int ItemIndex, QString& ResHint)> OnGetDropDownHint;
  // Puts the owner's hints on the items (the list shows them as tool tips while hovered).
  void RefreshItemHints();
  void showPopup() override;
};
