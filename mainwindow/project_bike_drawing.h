#pragma once
// Lets a project window draw its bike with the full bike drawing until the window wires the drawing
// in itself: the view state lives with the painter.

class TProjectWindow;

void UseBikeDrawing(TProjectWindow* W);
