/*
 * Filters the application's events to keep the wheel from changing unfocused combo and spin boxes.
 * The constructor lowers the focus policy of widgets that exist already, and the Polish event
 * catches those made later. For a wheel event, eventFilter asks AreaTakingWheelOn for the
 * surrounding scroll area and, if there is one, sends the event there instead.
 */
#include "appframe/wheel_focus.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QWheelEvent>

namespace {

bool ValueControl(const QObject* O) {
  return qobject_cast<const QComboBox*>(O) || qobject_cast<const QAbstractSpinBox*>(O);
}

// The wheel alone gives no focus: a control that took it would then change its value.
void NoWheelFocus(QWidget* W) {
  if (ValueControl(W) && W->focusPolicy() == Qt::WheelFocus) W->setFocusPolicy(Qt::StrongFocus);
}

}  // namespace

TWheelFocus::TWheelFocus(QObject* parent) : QObject(parent) {
  if (!qApp) return;
  for (QWidget* w : QApplication::allWidgets()) NoWheelFocus(w);
  qApp->installEventFilter(this);
}

TWheelFocus::~TWheelFocus() {
  if (qApp) qApp->removeEventFilter(this);
}

QAbstractScrollArea* TWheelFocus::AreaTakingWheelOn(const QWidget* W) {
  if (!ValueControl(W) || W->hasFocus()) return nullptr;
  for (QWidget* p = W->parentWidget(); p; p = p->parentWidget()) {
    auto* area = qobject_cast<QAbstractScrollArea*>(p);
    // Only what lies inside the viewport scrolls with the area; for a control beside it, such as a
    // corner widget, the search goes on upwards.
    if (area && area->viewport()->isAncestorOf(W)) return area;
    if (p->isWindow()) break;
  }
  return nullptr;
}

bool TWheelFocus::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  if (event->type() == QEvent::Polish) {
    NoWheelFocus(w);
    return false;
  }
  if (event->type() != QEvent::Wheel) return false;
  QAbstractScrollArea* area = AreaTakingWheelOn(w);
  if (!area) return false;
  // The area gets the wheel where the pointer is: the controls between may keep it from going up.
  const auto* wheel = static_cast<QWheelEvent*>(event);
  QWidget* view = area->viewport();
  QWheelEvent passed(view->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                     wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                     wheel->phase(), wheel->inverted(), wheel->source(), wheel->pointingDevice());
  // The copy runs through this filter again, but a viewport is no combo or spin box, so it passes
  // straight on.
  QCoreApplication::sendEvent(view, &passed);
  event->accept();
  return true;
}
