#pragma once
// Enumerations and records that the bike model, the drawing, the dialogs and the windows exchange.

#include <cstdint>

// Drawing back end: raster, OpenGL, plain system drawing, Skia.
enum TRenderMode : std::uint8_t { rmGR32, rmOGL, rmGDI, rmSKIA };

// Notation of wheel sizes.
enum TWheelFormat : std::uint8_t { wfInch, wfMetricDiam, wfMetricTyre };
