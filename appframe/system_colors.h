#pragma once
// The desktop's colours behind the system colour values (top byte $FF, the low bytes an index:
// 5 window, 8 window text, 13 highlight, 15 button face ...).

#include "foundation/color_utils.h"

// The current colour of a system colour value, from the application's palette (top byte 0); an
// unknown index gives 0 (black). Other colours, -1 included, are returned unchanged.
TColor SysColorToRGB(TColor c);
