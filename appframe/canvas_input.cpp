/*
 * Copies position, buttons and modifiers of Qt events into the drawing's own records and calls the
 * matching handler if one is set. The two answers run opposite ways: Wheel returns true when the
 * event was taken, Key when it was not.
 */
#include "appframe/canvas_input.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "drawing/drawing.h"

namespace canvas_input {

void Mouse(TDrawing* Canvas, TMouseKind Kind, const QMouseEvent* e) {
  if (Canvas == nullptr) return;
  TDrawingMouse m;
  m.X = static_cast<int>(e->position().x());
  m.Y = static_cast<int>(e->position().y());
  m.Button = e->button();
  m.Buttons = e->buttons();
  m.Modifiers = e->modifiers();
  const TDrawing::TEvents& ev = Canvas->Events();
  switch (Kind) {
    case TMouseKind::Down:
      if (ev.OnMouseDown) ev.OnMouseDown(m);
      break;
    case TMouseKind::Up:
      if (ev.OnMouseUp) ev.OnMouseUp(m);
      break;
    case TMouseKind::Move:
      if (ev.OnMouseMove) ev.OnMouseMove(m);
      break;
    case TMouseKind::DblClick:
      // Qt sends the double click in place of the second press, so OnDblClick comes first and then
      // the press that pairs with the coming release.
      if (ev.OnDblClick) ev.OnDblClick();
      // The second press of a double click still reaches the tools, which know to ignore it.
      if (ev.OnMouseDown) ev.OnMouseDown(m);
      break;
  }
}

bool Wheel(TDrawing* Canvas, QWheelEvent* e) {
  if (Canvas == nullptr || !Canvas->Events().OnMouseWheel) return false;
  TDrawingMouse m;
  m.X = static_cast<int>(e->position().x());
  m.Y = static_cast<int>(e->position().y());
  m.Buttons = e->buttons();
  m.Modifiers = e->modifiers();
  m.WheelDelta = e->angleDelta().y();
  // Some devices report single steps.
  if (m.WheelDelta == 1 || m.WheelDelta == -1) m.WheelDelta *= 120;
  return Canvas->Events().OnMouseWheel(m);
}

bool Key(TDrawing* Canvas, bool Down, const QKeyEvent* e) {
  TDrawingKey k{e->key(), e->modifiers()};
  if (Canvas != nullptr) {
    const TDrawing::TKeyEvent& handler =
        Down ? Canvas->Events().OnKeyDownForward : Canvas->Events().OnKeyUpForward;
    // A handler swallows the key by setting k.Key to 0; without a canvas or handler the key stays
    // with the control.
    if (handler) handler(k);
  }
  return k.Key != 0;
}

}  // namespace canvas_input
