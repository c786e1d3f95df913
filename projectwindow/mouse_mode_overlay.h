#pragma once
// The marks of the current mouse mode, drawn over the bike at the end of each frame: the ruler
// line while measuring.

class TBikeMouseTool;
class TDrawing;
struct TViewport2D;

void DrawMouseModeOverlay(TDrawing& D, const TViewport2D& VP, const TBikeMouseTool& Tool);
