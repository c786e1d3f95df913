/*
 * Watches one widget through an event filter and runs a callback for a left click or a left
 * double-click.
 */
#include "dialogs/click_actions.h"

#include <QMouseEvent>
#include <QWidget>

TClickActions::TClickActions(QWidget* Target, std::function<void()> OnClick,
                             std::function<void()> OnDoubleClick)
    : QObject(Target), fOnClick(std::move(OnClick)), fOnDoubleClick(std::move(OnDoubleClick)) {
  Target->installEventFilter(this);
}

TClickActions* TClickActions::Install(QWidget* Target, std::function<void()> OnClick,
                                      std::function<void()> OnDoubleClick) {
  // Target becomes the QObject parent and deletes the filter with itself, so the caller need not
  // keep the pointer.
  return new TClickActions(Target, std::move(OnClick), std::move(OnDoubleClick));
}

bool TClickActions::eventFilter(QObject* Watched, QEvent* Event) {
  const auto type = Event->type();
  if (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
    return QObject::eventFilter(Watched, Event);
  const auto* e = static_cast<QMouseEvent*>(Event);
  if (e->button() != Qt::LeftButton) return false;
  if (type == QEvent::MouseButtonDblClick) {
    if (!fOnDoubleClick) return false;
    fOnDoubleClick();
    return true;
  }
  // A click ends with the release over the widget.
  auto* w = static_cast<QWidget*>(parent());
  // The position is relative to the widget, so a press dragged off it and released outside runs
  // nothing. Returning false lets the widget handle the release too.
  if (fOnClick && w->rect().contains(e->position().toPoint())) fOnClick();
  return false;
}
