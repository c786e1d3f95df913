/*
 * Replaces the style's tool-tip wake-up delay with kHintPauseMs and passes other style hints on;
 * installing it twice changes nothing, which avoids wrapping the style again.
 */
#include "appframe/hint_timing_style.h"

#include <QApplication>

int THintTimingStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                QStyleHintReturn* returnData) const {
  if (hint == SH_ToolTip_WakeUpDelay) return kHintPauseMs;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void InstallHintTiming() {
  if (qobject_cast<THintTimingStyle*>(QApplication::style())) return;
  // The application owns the new style.
  QApplication::setStyle(new THintTimingStyle(QApplication::style()->name()));
}
