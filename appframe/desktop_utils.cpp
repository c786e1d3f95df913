/*
 * Reads the desktop's state and measures through Qt, keeping nothing between calls, so a changed
 * style, screen or clipboard shows in the next answer.
 */
#include "appframe/desktop_utils.h"

#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <cmath>

TShiftState GetShiftStateNow() {
  TShiftState state;
  // Asks the window system itself, while the buttons below are as of the events Qt has received.
  const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
  const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  if (keys & Qt::ShiftModifier) state |= ssShift;
  if (keys & Qt::AltModifier) state |= ssAlt;
  if (keys & Qt::ControlModifier) state |= ssCtrl;
  if (buttons & Qt::LeftButton) state |= ssLeft;
  if (buttons & Qt::RightButton) state |= ssRight;
  if (buttons & Qt::MiddleButton) state |= ssMiddle;
  return state;
}

bool GetClipboardPicture(QImage& picture) {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  picture = clipboard ? clipboard->image() : QImage();
  if (picture.width() > 0 && picture.height() > 0) return true;
  picture = QImage();
  return false;
}

int ScaleToScreenDPI(int n) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int ppi = screen ? qRound(screen->logicalDotsPerInch()) : 96;
  // Halves go to the even number: at 120 dots per inch 2 gives 2.5 and so 2, 6 gives 7.5 and so 8.
  return int(std::nearbyint(double(n) * ppi / 96.0));
}

int GetScrollBarWidth(QWidget* owner) {
  // The local bar is the owner's child only until return, when its destructor unlinks it.
  QScrollBar bar(Qt::Vertical, owner);
  return bar.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &bar);
}

int GetSysVScrollWidth() {
  return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

int GetSysCaptionHeight() {
  return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

int GetSysFrameWidth() {
  return QApplication::style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
}
