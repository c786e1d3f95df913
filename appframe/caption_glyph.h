#pragma once
// Small glyphs for the caption buttons the program draws itself, and bitmap transparency.

#include <QImage>

// A new size x size picture (24 bits) in light grey with a black symbol: kind 0 a cross, 1 two
// overlapping window frames (restore), 2 a bar along the bottom (minimise); other kinds nothing.
// Lines are 2 pixels wide when the last used monitor has more than 144 dots per inch.
QImage MakeCaptionButtonGlyph(int kind, int size);

// The bitmap is drawn opaque from now on: its alpha channel is dropped.
void ClearBitmapTransparency(QImage& bitmap);
