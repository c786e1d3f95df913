#include "appframe/wide_combo_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <algorithm>

int TWideComboBox::DroppedWidth() const {
  const int extra = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
  int w = width() - extra;
  const QFontMetrics fm(view() ? view()->font() : font());
  for (int i = 0; i < count(); ++i) w = std::max(w, fm.horizontalAdvance(itemText(i)));
  return w + extra;
}

void TWideComboBox::showPopup() {
  if (view()) view()->setMinimumWidth(DroppedWidth());
  QComboBox::showPopup();
}
