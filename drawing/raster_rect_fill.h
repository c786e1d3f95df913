#pragma once
// Solid rectangle fills of the raster back-end, straight into the picture's rows. A run of fills
// (the grid's hundreds of one-pixel columns and rows) is painted a few rows at a time: a column
// touches one cache line in every row, and walking each column down a large picture on its own
// costs many times the blending.

#include <QColor>
#include <QPainter>
#include <QRect>
#include <span>

struct TRectFill {
  QRect Rect;  // inclusive corners, as QRect keeps them
  QColor Color;
};

// Fills every rectangle over what is there (or in its place with Replace), in their order, giving
// the pixels of QPainter::fillRect; a painter on another kind of picture or with a transform
// other than a whole-pixel shift fills through QPainter.
void FillRects(QPainter& p, std::span<const TRectFill> Fills, bool Replace = false);
