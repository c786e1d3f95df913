/*
 * Widens a combo box's popup to its longest item each time it opens, measured in the list's own
 * font.
 */
#include "appframe/wide_combo_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <algorithm>

namespace {

int gComboExtraWidth = 0;

int StyleExtraWidth() {
  return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
}

}  // namespace

int ComboExtraWidth() {
  return gComboExtraWidth > 0 ? gComboExtraWidth : StyleExtraWidth();
}

void InitWideComboBox() {
  gComboExtraWidth = StyleExtraWidth();
}

int TWideComboBox::DroppedWidth() const {
  const int extra = ComboExtraWidth();
  // The extra is taken off first and added back at the end, so it pads only the items: width 100,
  // extra 20 and a 90-pixel item give 110, an empty list 100.
  int w = width() - extra;
  const QFontMetrics fm(view() ? view()->font() : font());
  for (int i = 0; i < count(); ++i) w = std::max(w, fm.horizontalAdvance(itemText(i)));
  return w + extra;
}

void TWideComboBox::showPopup() {
  if (view()) view()->setMinimumWidth(DroppedWidth());
  QComboBox::showPopup();
}
