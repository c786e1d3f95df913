/*
 * An application-wide event filter that delays tool-tip events in two passes. The first pass
 * swallows the event, remembers widget and position and starts the timer; a further event restarts
 * it. When the time is up, a copy of the event is sent with fForceShowNextHint set, which the
 * filter lets through or answers itself.
 */
#include "appframe/hint_hold_back.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QHelpEvent>
#include <QToolButton>

#include "appframe/hint_window2.h"
#include "appframe/no_scroll_check_list_box.h"

THintHoldBack::THintHoldBack(QObject* parent) : QObject(parent) {
  fTimer.setSingleShot(true);
  fTimer.setInterval(kHoldBackMs);
  connect(&fTimer, &QTimer::timeout, this, &THintHoldBack::ShowWaitingHint);
  if (qApp) qApp->installEventFilter(this);
}

THintHoldBack::~THintHoldBack() {
  if (qApp) qApp->removeEventFilter(this);
}

bool THintHoldBack::HeldBack(const QWidget* w) {
  if (qobject_cast<const QToolButton*>(w) || qobject_cast<const QCheckBox*>(w)) return true;
  // A check list's hint events reach its viewport.
  return qobject_cast<const TNoScrollCheckListBox*>(w) ||
         (w && qobject_cast<const TNoScrollCheckListBox*>(w->parentWidget()));
}

bool THintHoldBack::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  if (!HeldBack(w)) return false;
  if (fForceShowNextHint) {
    fForceShowNextHint = false;
    // A button's own hint stays its five seconds; a list's item hints are the list's to show.
    if (qobject_cast<QAbstractButton*>(w) && !w->toolTip().isEmpty()) {
      THintWindow2::ShowText(static_cast<QHelpEvent*>(event)->globalPos(), w->toolTip(), w, kHideAfterMs);
      return true;
    }
    return false;
  }
  fWidget = w;
  fMouse = static_cast<QHelpEvent*>(event)->globalPos();
  fTimer.start();
  return true;
}

void THintHoldBack::ShowWaitingHint() {
  // The QPointer is null if the widget was destroyed during the wait; a mouse even one pixel away
  // drops the hint.
  if (!fWidget || QCursor::pos() != fMouse) return;
  THintWindow2::HideText();
  fForceShowNextHint = true;
  QHelpEvent again(QEvent::ToolTip, fWidget->mapFromGlobal(fMouse), fMouse);
  QApplication::sendEvent(fWidget, &again);
  // Cleared here as well, in case the event never reached the filter's branch that resets it;
  // otherwise the next real hint would skip its wait.
  fForceShowNextHint = false;
}
