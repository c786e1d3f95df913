#include "projectwindow/bike_view_host.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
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
  // The focus the keyboard brought here shows as on every other control (the style draws the frame
  // only then, not after a click).
  if (hasFocus()) {
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = rect().adjusted(1, 1, -1, -1);
    frame.backgroundColor = Qt::white;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &p, this);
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
