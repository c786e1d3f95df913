/*
 * Enter and leave run the label's own handling before the owner's callback; a wheel turn passes on
 * to the parent unless the callback sets handled.
 */
#include "appframe/image2.h"

#include <QWheelEvent>

void TImage2::enterEvent(QEnterEvent* e) {
  QLabel::enterEvent(e);
  if (OnMouseEnter) OnMouseEnter();
}

void TImage2::leaveEvent(QEvent* e) {
  QLabel::leaveEvent(e);
  if (OnMouseExit) OnMouseExit();
}

void TImage2::wheelEvent(QWheelEvent* e) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(e->modifiers(), e->angleDelta().y(), e->position().toPoint(), handled);
  e->setAccepted(handled);
}
