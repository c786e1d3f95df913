#pragma once
// Desktop state and metrics: keys held, the clipboard's picture, screen resolution and the sizes of
// standard window parts.

#include <QImage>
#include <QWidget>

#include "appframe/shift_state.h"

// The keys and mouse buttons held down now.
TShiftState GetShiftStateNow();
// The clipboard's picture: true with it in picture when it is at least 1 x 1, else false and a
// null picture.
bool GetClipboardPicture(QImage& picture);
// n * the primary screen's logical dots per inch / 96, rounded to the nearest whole number.
int ScaleToScreenDPI(int n);
// Width of a vertical scroll bar made (hidden) on owner, so that the owner's style applies.
int GetScrollBarWidth(QWidget* owner);
// The application style's vertical scroll bar width, caption height and window frame width.
int GetSysVScrollWidth();
int GetSysCaptionHeight();
int GetSysFrameWidth();
