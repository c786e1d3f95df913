#pragma once
// Hands the mouse, wheel and key events of a control that shows a canvas to the handlers the
// canvas was given (SetupMouseEvents). Shared by the OpenGL panel and the Skia paint box.

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class TDrawing;

namespace canvas_input {

enum class TMouseKind { Down, Up, Move, DblClick };
void Mouse(TDrawing* Canvas, TMouseKind Kind, const QMouseEvent* e);
// Answers whether a handler took the wheel event.
bool Wheel(TDrawing* Canvas, QWheelEvent* e);
// Answers whether the key is left for the control (no handler swallowed it).
bool Key(TDrawing* Canvas, bool Down, const QKeyEvent* e);

}  // namespace canvas_input
