#pragma once
// Button glyphs from the icon library: the picture sized to the button (4/6 of its height, smaller
// beside a caption), its background made transparent against the button face, and, with two
// glyphs, a greyed picture for the disabled button. Every window sets its button pictures through
// these. A flat tool button counts as a speed button, a push button as a bit button.

#include <QString>
#include <memory>

#include "drawing/bitmap_ex.h"

class QAbstractButton;

// Logs "SetButtonGlyph " + Name and sets the archive's picture Name with its disabled form. Size 0
// sizes it to the button; BgColor -1 keys the background on the picture's bottom-left pixel. False
// when the archive lacks the picture or it cannot be decoded; the button is then left as it was.
bool SetButtonGlyph(QAbstractButton* Button, const QString& Name, int Size = 0, TColor BgColor = -1,
                    bool Transparent = true);
// The same without the log line and without the disabled form.
bool SetButtonGlyphPlain(QAbstractButton* Button, const QString& Name, int Size = 0, TColor BgColor = -1,
                         bool Transparent = true);
// For a picture the caller already has; the button takes it. False without a picture.
bool SetButtonGlyphBitmap(QAbstractButton* Button, std::unique_ptr<TBitmapEx> Bitmap, int Size = 0,
                          TColor BgColor = -1, bool Transparent = true);
bool SetButtonGlyphBitmapPlain(QAbstractButton* Button, std::unique_ptr<TBitmapEx> Bitmap, int Size = 0,
                               TColor BgColor = -1, bool Transparent = true);

// The glyph height for this button: Size, or 0 for the button's own share of its height.
int ButtonGlyphSizeFor(const QAbstractButton& Button, int Size);
