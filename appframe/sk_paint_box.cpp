/*
 * Paints a borrowed picture, unscaled, over white and passes mouse and wheel events on to
 * canvas_input. The picture is read at each paint, so it must outlive its use here.
 */
#include "appframe/sk_paint_box.h"

#include <QPainter>
#include <QWheelEvent>

#include "appframe/canvas_input.h"

using canvas_input::TMouseKind;

TSkPaintBox::TSkPaintBox(QWidget* parent) : QWidget(parent) {
  // Holds only because paintEvent fills the whole widget; Qt no longer erases it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Otherwise moves arrive only while a button is held.
  setMouseTracking(true);
}

void TSkPaintBox::paintEvent(QPaintEvent*) {
  ++fPaintCount;
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (fPicture != nullptr && !fPicture->isNull()) p.drawImage(0, 0, *fPicture);
}

void TSkPaintBox::mousePressEvent(QMouseEvent* e) {
  canvas_input::Mouse(Canvas, TMouseKind::Down, e);
}

void TSkPaintBox::mouseReleaseEvent(QMouseEvent* e) {
  canvas_input::Mouse(Canvas, TMouseKind::Up, e);
}

void TSkPaintBox::mouseMoveEvent(QMouseEvent* e) {
  canvas_input::Mouse(Canvas, TMouseKind::Move, e);
}

void TSkPaintBox::mouseDoubleClickEvent(QMouseEvent* e) {
  canvas_input::Mouse(Canvas, TMouseKind::DblClick, e);
}

void TSkPaintBox::wheelEvent(QWheelEvent* e) {
  e->setAccepted(canvas_input::Wheel(Canvas, e));
}
