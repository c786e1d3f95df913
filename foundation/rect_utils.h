#pragma once
// Placing points and rectangles inside rectangles (plot areas, previews, thumbnails).

#include <QPoint>
#include <QRect>

// p with x limited to r.left() .. r.right() and y to r.top() .. r.bottom().
QPoint ClampPointToRect(QPoint p, const QRect& r);

// src scaled to fit into dest keeping its aspect ratio. align 0 centres it, 1 puts it top left,
// 2 top right, 3 bottom left, any other value bottom right. An empty src raises EZeroDivide.
QRect FitRectInRect(const QRect& src, const QRect& dest, int align);
