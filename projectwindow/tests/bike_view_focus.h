#pragma once
// Tabbing into the project window's bike view and reading the focus frame it shows, for the window
// tests of every drawing back-end.

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QPoint>
#include <QTest>
#include <QWidget>

#include "projectwindow/tests/shown_window.h"

namespace projectwindowtests {

// Whether the focus is on View or on a control inside it (the panel of another back-end).
inline bool FocusIn(const QWidget* View) {
  const QWidget* f = QApplication::focusWidget();
  return f != nullptr && (f == View || View->isAncestorOf(f));
}

// Activates W and tabs from the control before the bike view into it; the view, nil when the
// focus did not get there.
inline QWidget* TabIntoBikeView(QWidget* W) {
  W->activateWindow();
  auto* before = W->findChild<QWidget*>(QStringLiteral("clPaths"));
  auto* view = W->findChild<QWidget*>(QStringLiteral("BikeImage32"));
  if (!QTest::qWaitForWindowActive(W) || before == nullptr || view == nullptr) return nullptr;
  before->setFocus(Qt::TabFocusReason);
  if (!WaitUntil([before] { return before->hasFocus(); }, 2000)) return nullptr;
  QTest::keyClick(before, Qt::Key_Tab);
  return WaitUntil([view] { return FocusIn(view); }, 2000) ? view : nullptr;
}

// Whether View, as it shows on screen with whatever covers it, has the highlight-coloured frame
// along all four edges.
inline bool ShowsFocusFrame(QWidget* View) {
  const QImage shot = View->grab().toImage();
  const qreal r = shot.devicePixelRatio();
  const int w = View->width(), h = View->height();
  const QColor mark = View->palette().color(QPalette::Highlight);
  for (const QPoint at : {QPoint(1, h / 2), QPoint(w - 2, h / 2), QPoint(w / 2, 1), QPoint(w / 2, h - 2)})
    if (shot.pixelColor(int(at.x() * r), int(at.y() * r)) != mark) return false;
  return true;
}

}  // namespace projectwindowtests
