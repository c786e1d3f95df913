/*
 * Turns mouse events into changes on the host and a reply for the view. Press chooses a mode from
 * button, tool and the point under the mouse; Move then acts on that mode, or hovers when there is
 * none; Release and Cancel finish it and return to idle through Reset. Panning is a separate flag,
 * tested before the mode in Move and Release. Point and panel drags start armed and take effect
 * once the mouse leaves the dead zone, so a plain click stays distinguishable from a drag.
 */
#include "projectwindow/bike_mouse_tool.h"

#include <cmath>

#include "foundation/pt_index.h"

namespace {

bool InFrontWheelSet(TPointIndex P) {
  return P >= 0 && (P == piFW || P == piHTBT || P == piHTTP);
}

// Tools that pick only points the user may edit.
bool EditOnly(TToolbarButton1 Tool) {
  return Tool == bMove || Tool == bPolygons || Tool == bElements || Tool == bImages;
}

// Tools whose presses never go to the values panel.
bool ShapeTool(TToolbarButton1 Tool) {
  return Tool == bPolygons || Tool == bElements || Tool == bImages;
}

}  // namespace

QCursor TBikeMouseTool::ToolCursor() const {
  switch (Tool) {
    case bTravel:
      return Qt::SizeVerCursor;
    case bPan:
      return Qt::OpenHandCursor;
    case bRuler:
      return Qt::CrossCursor;
    default:
      return Qt::ArrowCursor;
  }
}

// The zone is a square that includes its border: with 3 pixels, a move by (3, 3) is still inside
// and (4, 0) is outside.
bool TBikeMouseTool::InDeadZone(QPoint Screen) const {
  const QPoint d = Screen - fPressScreen;
  return std::abs(d.x()) <= fHost.DeadZone() && std::abs(d.y()) <= fHost.DeadZone();
}

bool TBikeMouseTool::OnValues(QPoint Screen) {
  return !ShapeTool(Tool) && fHost.ValuesPanel() && fHost.ValuesRect().contains(Screen);
}

TToolReply TBikeMouseTool::Press(const TToolEvent& E) {
  TToolReply r;
  r.Cursor = ToolCursor();
  // The flag swallows one press. The mode is left alone, so moves after it go on hovering instead
  // of dragging.
  if (fAfterDblClick) {
    fAfterDblClick = false;
    return r;
  }
  const bool onValues = OnValues(E.Screen);
  // The middle button pans with every tool, even over the values panel. The left button pans with
  // the pan tool, except on the panel, which takes the press for itself.
  if (E.Button == Qt::MiddleButton || (E.Button == Qt::LeftButton && Tool == bPan && !onValues)) {
    fPanning = true;
    fPressScreen = E.Screen;
    // A null offset makes the host note the starting centre. Move later passes the whole offset
    // from the press, not single steps, so this call has to come first.
    fHost.PanBy({0, 0});
    r.Cursor = Qt::ClosedHandCursor;
    return r;
  }
  fWheelMoving = fFWMoving = fArmed = fDragStarted = false;
  fRefused.clear();
  const bool alt = E.Modifiers.testFlag(Qt::AltModifier);
  const std::vector<TPointIndex> under = fHost.PointsAt(E.Screen, EditOnly(Tool), -1, alt);
  const TPointIndex p = under.empty() ? TPointIndex(-1) : under.front();
  // A point under the press gives the start its exact drawn position, so the ruler can begin on a
  // point without precise aiming.
  fStart = p >= 0 ? fHost.ShownPos(p) : E.World;
  fEnd = fStart;
  fPressScreen = fLastScreen = E.Screen;
  if (E.Button == Qt::LeftButton && onValues) {
    fMode = mmCurrValDrag;
    // Still armed at release means a click, which folds or unfolds the panel; leaving the dead
    // zone disarms it and makes it a move to another corner.
    fArmed = true;
  } else if (E.Button == Qt::LeftButton) {
    switch (Tool) {
      case bMove:
        // The point and the wheel flags are set even when the host refuses the drag. The mode then
        // stays as it was and Reset clears them at release.
        fMovePt = p;
        fFWMoving = InFrontWheelSet(p);
        fWheelMoving = fFWMoving || (p >= 0 && p == piRW);
        if (p >= 0 && fHost.CanDragPoint(p)) {
          fMode = mmMove;
          fArmed = true;
          if (fFWMoving) {
            fHost.FrontWheelDragArmed();
            r.Redraw = true;
          }
        }
        break;
      case bRuler:
        fMode = mmDistance;
        break;
      case bTravel:
        fMode = mmRTravel;
        break;
      default:
        break;
    }
  } else if (E.Button == Qt::RightButton && Tool == bTravel) {
    // The left button compresses the rear and the right button the front, with the same tool.
    fMode = mmFTravel;
  }
  switch (fMode) {
    case mmNone:
    case mmCurrValDrag:
      break;
    case mmRTravel:
    case mmFTravel:
      r.Cursor = Qt::SizeVerCursor;
      break;
    default:
      r.Cursor = Qt::CrossCursor;
      break;
  }
  return r;
}

// Mouse and Drawn are changed only when a point gives the hint; Move then takes the read-out from
// that point. The nearest point decides: if it is not shown for hints, the dimension lines are
// asked, even when a farther point would qualify.
TToolReply TBikeMouseTool::Hover(const TToolEvent& E, const std::vector<TPointIndex>& Under, QPointF& Mouse,
                                 bool& Drawn) {
  TToolReply r;
  if (OnValues(E.Screen)) {
    r.Cursor = Qt::PointingHandCursor;
    r.Hint = fHost.ValuesHint(E.Screen);
    r.HintNow = !r.Hint.isEmpty();
    return r;
  }
  r.Cursor = ToolCursor();
  if (Tool == bPolygons) return r;
  if (!Under.empty() && fHost.ShownForHints(Under.front())) {
    std::vector<THintPoint> shown;
    for (const TPointIndex p : Under)
      if (fHost.ShownForHints(p)) shown.push_back(fHost.HintPoint(p));
    r.Hint = PointHintText(shown, E.Modifiers.testFlag(Qt::AltModifier), fHost.HideValues());
    if (Tool == bMove) r.Cursor = Qt::PointingHandCursor;
    Mouse = fHost.ShownPos(Under.front());
    Drawn = true;
  } else {
    r.Hint = fHost.DimLineHint(E.Screen);
  }
  r.HintNow = !r.Hint.isEmpty();
  return r;
}

void TBikeMouseTool::TravelStep(const TToolEvent& E) {
  // Works in steps from the previous event. Going up from y 200 to 197 gives 3 and lowers the bar
  // position by 30, which is 3 mm more travel.
  const int dy = fLastScreen.y() - E.Screen.y();
  fLastScreen = E.Screen;
  if (dy == 0) return;
  const bool front = fMode == mmFTravel;
  // Up compresses: the top of a bar is full travel.
  fHost.SetTravelBar(front, fHost.TravelBar(front).Position - dy * 10);
  if (!CommonMouseTravel) return;
  // Read back from the host, so the other end follows the position the bar really has.
  const TTravelBar moved = fHost.TravelBar(front);
  const TTravelBar other = fHost.TravelBar(!front);
  if (moved.Max <= 0) return;
  // In proportion to the two ranges: 300 of 1500 on the moved bar puts another bar with a range of
  // 2000 at 400. The check above keeps a bar without range out of the division.
  fHost.SetTravelBar(!front, int(std::lrint(double(moved.Position) / moved.Max * other.Max)));
}

TToolReply TBikeMouseTool::Move(const TToolEvent& E) {
  TToolReply r;
  if (fPanning) {
    // With neither button down the release went unnoticed, so the pan ends here instead of
    // sticking to the mouse.
    if (E.Buttons & (Qt::LeftButton | Qt::MiddleButton)) {
      fHost.PanBy(E.Screen - fPressScreen);
      r.Redraw = true;
      r.Cursor = Qt::ClosedHandCursor;
    } else {
      fPanning = false;
      r.Cursor = ToolCursor();
    }
    return r;
  }
  const bool alt = E.Modifiers.testFlag(Qt::AltModifier);
  // The dragged point is left out of the search; otherwise it would lie under the mouse and snap
  // to itself.
  const std::vector<TPointIndex> under =
      fHost.PointsAt(E.Screen, EditOnly(Tool), fMode == mmMove ? fMovePt : TPointIndex(-1), alt);
  const TPointIndex snap = under.empty() ? TPointIndex(-1) : under.front();
  QPointF mouse = E.World;
  bool drawn = false;
  switch (fMode) {
    case mmNone:
      r = Hover(E, under, mouse, drawn);
      break;
    case mmDistance: {
      mouse = snap >= 0 ? fHost.ShownPos(snap) : QPointF(fHost.Snap(E.World.x()), fHost.Snap(E.World.y()));
      fEnd = mouse;
      const QPointF d = fEnd - fStart;
      r.Hint = DistanceHintText(fHost.DistanceCaption(), std::hypot(d.x(), d.y()), fHost.ViewDir(d));
      r.Redraw = true;
      r.Cursor = Qt::CrossCursor;
      break;
    }
    case mmMove: {
      r.Cursor = Qt::CrossCursor;
      if (fArmed) {
        if (InDeadZone(E.Screen)) break;
        fArmed = false;
        fDragStarted = true;
        // Runs once per drag, when the dead zone is left. The position is saved before the host
        // begins the drag, because each later step and Cancel count from it.
        fSaved = fHost.PointPos(fMovePt);
        fHost.BeginPointDrag(fMovePt);
      }
      mouse = snap >= 0 ? fHost.ShownPos(snap) : QPointF(fHost.Snap(E.World.x()), fHost.Snap(E.World.y()));
      // Measured from the saved position, not from the last step, so a refused step leaves no
      // error in the next one.
      QPointF d = mouse - fSaved;
      if (E.Modifiers.testFlag(Qt::ShiftModifier)) {
        // Only along the axis of the larger component.
        if (std::abs(d.x()) >= std::abs(d.y()))
          d.setY(0);
        else
          d.setX(0);
      }
      QString why;
      if (fHost.DragPointTo(fMovePt, fSaved + d, why)) {
        fRefused.clear();
        r.Hint = MoveHintText(d);
      } else {
        fRefused = why;
        r.Hint = why;
      }
      r.Redraw = true;
      break;
    }
    case mmRTravel:
    case mmFTravel:
      TravelStep(E);
      r.Cursor = Qt::SizeVerCursor;
      break;
    case mmCurrValDrag: {
      TCurrentValuesPanel* panel = fHost.ValuesPanel();
      if (!panel || !panel->ShownOpen || (fArmed && InDeadZone(E.Screen))) break;
      fArmed = false;
      r.Cursor = Qt::DragMoveCursor;
      const QSize view = fHost.ViewSize();
      const bool right = E.Screen.x() - view.width() / 2 > 0;
      const bool bottom = E.Screen.y() - view.height() / 2 > 0;
      // Right adds 1 and bottom adds 2, so the order of the corner constants matters. In a view of
      // 800 by 600, (500, 100) gives 1 and (500, 400) gives 3.
      const auto corner = static_cast<TCorner1>(int(right) + 2 * int(bottom));
      if (corner != panel->Corner) {
        panel->Corner = corner;
        r.Redraw = true;
      }
      break;
    }
    default:
      break;
  }
  // Set after the switch, because hovering replaces the whole reply.
  r.SetCoords = true;
  if (fMode == mmZoom || fMode == mmRTravel || fMode == mmFTravel)
    r.Coords.clear();
  else if (drawn)
    r.Coords = CoordsText(fHost.HintPoint(snap).DrawnOffset);
  else
    r.Coords = CoordsText(fHost.ViewDir(mouse - fHost.RefPoint()));
  return r;
}

TToolReply TBikeMouseTool::Release(const TToolEvent& E) {
  TToolReply r;
  r.Cursor = ToolCursor();
  if (fPanning) {
    fPanning = false;
    return r;
  }
  switch (fMode) {
    case mmMove:
      // Pairs with BeginPointDrag: a press that never left the dead zone began nothing and must
      // not end anything.
      if (fDragStarted) fHost.EndPointDrag(fMovePt, false);
      break;
    case mmCurrValDrag:
      if (fArmed && fHost.ValuesPanel() && fHost.ValuesRect().contains(E.Screen)) {
        // The user's choice from now on, also where the panel had folded itself.
        TCurrentValuesPanel* panel = fHost.ValuesPanel();
        panel->Expanded = panel->ShownOpen = !panel->ShownOpen;
        panel->Chosen = true;
        r.Redraw = true;
      }
      break;
    default:
      break;
  }
  // Has to read the mode before Reset clears it.
  r.Redraw = r.Redraw || fMode != mmNone;
  Reset();
  return r;
}

TToolReply TBikeMouseTool::Cancel() {
  TToolReply r;
  r.Cursor = ToolCursor();
  if (fMode == mmMove && fDragStarted) {
    QString why;
    // The point goes back before the drag is ended as cancelled, while the host still has the drag
    // open.
    fHost.DragPointTo(fMovePt, fSaved, why);
    fHost.EndPointDrag(fMovePt, true);
  }
  r.Redraw = fMode != mmNone || fPanning;
  fPanning = false;
  Reset();
  return r;
}

// The ruler's ends and the refusal text are kept, so they can still be read after the release; the
// next press that is not a pan renews them.
void TBikeMouseTool::Reset() {
  fMode = mmNone;
  fArmed = fDragStarted = fWheelMoving = fFWMoving = false;
  fMovePt = -1;
}
