#include "projectwindow/bike_view_host.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QWheelEvent>

#include "appframe/canvas_input.h"
#include "drawing/drawing.h"

using canvas_input::TMouseKind;

TBikeViewHost::TBikeViewHost(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("BikeImage32"));
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TBikeViewHost::paintEvent(QPaintEvent*) {
  ++fPaintCount;
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (!fPicture.isNull()) p.drawImage(0, 0, fPicture);
  // The focus the keyboard brought here shows as a frame in the highlight colour; after a click the
  // view shows none, as the other controls show none then.
  if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
}

void TBikeViewHost::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  update();
}

void TBikeViewHost::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
}

void TBikeViewHost::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (OnResized) OnResized();
}

void TBikeViewHost::mousePressEvent(QMouseEvent* e) {
  canvas_input::Mouse(fCanvas, TMouseKind::Down, e);
}

void TBikeViewHost::mouseReleaseEvent(QMouseEvent* e) {
  canvas_input::Mouse(fCanvas, TMouseKind::Up, e);
}

void TBikeViewHost::mouseMoveEvent(QMouseEvent* e) {
  canvas_input::Mouse(fCanvas, TMouseKind::Move, e);
}

void TBikeViewHost::mouseDoubleClickEvent(QMouseEvent* e) {
  canvas_input::Mouse(fCanvas, TMouseKind::DblClick, e);
}

void TBikeViewHost::wheelEvent(QWheelEvent* e) {
  e->setAccepted(canvas_input::Wheel(fCanvas, e));
}

void TBikeViewHost::keyPressEvent(QKeyEvent* e) {
  if (canvas_input::Key(fCanvas, true, e)) QWidget::keyPressEvent(e);
}

void TBikeViewHost::keyReleaseEvent(QKeyEvent* e) {
  if (canvas_input::Key(fCanvas, false, e)) QWidget::keyReleaseEvent(e);
}

void TBikeViewHost::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  if (OnLeave) OnLeave();
}
