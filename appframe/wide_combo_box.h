#pragma once
// A combo box whose open list is as wide as its longest item, and never narrower than the control.

#include <QComboBox>

class TWideComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TWideComboBox(QWidget* parent = nullptr) : QComboBox(parent) {}
  // The width the open list gets: the widest item plus room for a scroll bar, at least the
  // control's width.
  int DroppedWidth() const;
  void showPopup() override;
};

// Room the open list keeps beside the widest item: the scroll bar's width and 4 pixels. Set by the
// start-up step "widecombo"; until then taken from the style at each use.
int ComboExtraWidth();
// The start-up step "widecombo".
void InitWideComboBox();
