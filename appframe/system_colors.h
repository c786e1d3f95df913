#pragma once
// The desktop's colours behind the system colour values (top byte $FF, the low bytes an index:
// 5 window, 8 window text, 13 highlight, 15 button face ...).

#include <QColor>

#include "foundation/color_utils.h"

// System colour values of the windows the program uses by name.
constexpr TColor kClWindow = TColor(0xFF000005u);
constexpr TColor kClWindowText = TColor(0xFF000008u);
constexpr TColor kClBtnFace = TColor(0xFF00000Fu);
// No colour at all (no background).
constexpr TColor kClNone = TColor(0x1FFFFFFFu);

// The current colour of a system colour value, from the application's palette (top byte 0); an
// unknown index gives 0 (black). Other colours, -1 included, are returned unchanged.
TColor SysColorToRGB(TColor c);

// The colour as Qt's colour (system colours resolved, alpha ignored).
QColor TColorToQColor(TColor c);
// The colour value of a Qt colour (top byte 0).
TColor QColorToTColor(const QColor& c);
