#include "projectwindow/bike_view_host.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "drawing/drawing.h"

namespace {

TDrawingMouse MouseOf(const QMouseEvent* e) {
  TDrawingMouse m;
  m.X = static_cast<int>(e->position().x());
  m.Y = static_cast<int>(e->position().y());
  m.Button = e->button();
  m.Buttons = e->buttons();
  m.Modifiers = e->modifiers();
  return m;
}

}  // namespace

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
}

void TBikeViewHost::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (OnResized) OnResized();
}

void TBikeViewHost::mousePressEvent(QMouseEvent* e) {
  if (fCanvas && fCanvas->Events().OnMouseDown) fCanvas->Events().OnMouseDown(MouseOf(e));
}

void TBikeViewHost::mouseReleaseEvent(QMouseEvent* e) {
  if (fCanvas && fCanvas->Events().OnMouseUp) fCanvas->Events().OnMouseUp(MouseOf(e));
}

void TBikeViewHost::mouseMoveEvent(QMouseEvent* e) {
  if (fCanvas && fCanvas->Events().OnMouseMove) fCanvas->Events().OnMouseMove(MouseOf(e));
}

void TBikeViewHost::mouseDoubleClickEvent(QMouseEvent* e) {
  if (fCanvas && fCanvas->Events().OnDblClick) fCanvas->Events().OnDblClick();
  // The second press of a double click still reaches the tools, which know to ignore it.
  mousePressEvent(e);
}

void TBikeViewHost::wheelEvent(QWheelEvent* e) {
  TDrawingMouse m;
  m.X = static_cast<int>(e->position().x());
  m.Y = static_cast<int>(e->position().y());
  m.Buttons = e->buttons();
  m.Modifiers = e->modifiers();
  m.WheelDelta = e->angleDelta().y();
  // Some devices report single steps.
  if (m.WheelDelta == 1 || m.WheelDelta == -1) m.WheelDelta *= 120;
  const bool handled = fCanvas && fCanvas->Events().OnMouseWheel && fCanvas->Events().OnMouseWheel(m);
  e->setAccepted(handled);
}

void TBikeViewHost::keyPressEvent(QKeyEvent* e) {
  TDrawingKey k{e->key(), e->modifiers()};
  if (fCanvas && fCanvas->Events().OnKeyDownForward) fCanvas->Events().OnKeyDownForward(k);
  if (k.Key != 0) QWidget::keyPressEvent(e);
}

void TBikeViewHost::keyReleaseEvent(QKeyEvent* e) {
  TDrawingKey k{e->key(), e->modifiers()};
  if (fCanvas && fCanvas->Events().OnKeyUpForward) fCanvas->Events().OnKeyUpForward(k);
  if (k.Key != 0) QWidget::keyReleaseEvent(e);
}

void TBikeViewHost::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  if (OnLeave) OnLeave();
}
