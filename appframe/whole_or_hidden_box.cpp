/*
 * Shows its content only while the box is at least as wide as the content's size hint: with a hint
 * of 120, a width of 120 shows it and 119 hides it.
 */
#include "appframe/whole_or_hidden_box.h"

#include <QResizeEvent>

TWholeOrHiddenBox::TWholeOrHiddenBox(QWidget* Content, QWidget* Parent) : QWidget(Parent), fContent(Content) {
  fContent->setParent(this);
  setSizePolicy(QSizePolicy::Preferred, fContent->sizePolicy().verticalPolicy());
}

QSize TWholeOrHiddenBox::sizeHint() const {
  return fContent->sizeHint();
}

QSize TWholeOrHiddenBox::minimumSizeHint() const {
  // The zero width lets a layout squeeze the box below its content.
  return {0, fContent->minimumSizeHint().height()};
}

void TWholeOrHiddenBox::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const QSize whole = fContent->sizeHint();
  const bool fits = width() >= whole.width();
  if (fits) fContent->setGeometry(0, 0, width(), height());
  fContent->setVisible(fits);
}
