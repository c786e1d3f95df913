#pragma once
// The two mouse cursors the program draws itself ("CR_PEN", "CR_ROTATE"): the pen of the tools
// that add points to an outline and the turning arrow of the rotating tools. Their pictures are
// drawn once; a cursor is made from them on each call (a kept pixmap would outlive the
// application object).

#include <QCursor>
#include <QImage>

const QImage& PenCursorImage();
const QImage& RotateCursorImage();
QCursor PenCursor();
QCursor RotateCursor();
