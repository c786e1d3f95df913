#include "projectwindow/bike_mouse_tool.h"

#include <cmath>

#include "foundation/pt_index.h"

namespace {

bool InFrontWheelSet(TPointIndex P) {
  return P == piFW || P == piHTBT || P == piHTTP;
}

QString Offset(double dx, double dy) {
  return QStringLiteral("dX: %1 dY: %2").arg(dx, 0, 'f', 1).arg(dy, 0, 'f', 1);
}

}  // namespace

TToolReply TBikeMouseTool::Press(const TToolEvent& E) {
  TToolReply r;
  if (E.Button == Qt::MiddleButton || (E.Button == Qt::LeftButton && Tool == bPan)) {
    fPanning = true;
    fPressScreen = E.Screen;
    fHost.PanBy({0, 0});
    r.Cursor = Qt::ClosedHandCursor;
    return r;
  }
  fWheelMoving = fFWMoving = fArmed = fDragStarted = false;
  fRefused.clear();
  const bool alt = E.Modifiers.testFlag(Qt::AltModifier);
  const TPointIndex p = fHost.PointAt(E.Screen, Tool == bMove, -1, alt);
  fStart = p >= 0 ? fHost.PointPos(p) : E.World;
  fEnd = fStart;
  fPressScreen = fLastScreen = E.Screen;
  if (E.Button == Qt::LeftButton) {
    switch (Tool) {
      case bMove:
        fMovePt = p;
        fFWMoving = InFrontWheelSet(p);
        fWheelMoving = fFWMoving || p == piRW;
        if (p >= 0 && fHost.CanDragPoint(p)) {
          fMode = mmMove;
          fArmed = true;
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
    fMode = mmFTravel;
  }
  r.Cursor = fMode == mmRTravel || fMode == mmFTravel ? Qt::SizeVerCursor
             : fMode == mmNone                        ? Qt::ArrowCursor
                                                      : Qt::CrossCursor;
  return r;
}

TToolReply TBikeMouseTool::Move(const TToolEvent& E) {
  TToolReply r;
  if (fPanning) {
    if (E.Buttons & (Qt::LeftButton | Qt::MiddleButton)) {
      fHost.PanBy(E.Screen - fPressScreen);
      r.Redraw = true;
      r.Cursor = Qt::ClosedHandCursor;
    } else {
      fPanning = false;
    }
    return r;
  }
  const TPointIndex snap =
      fHost.PointAt(E.Screen, Tool == bMove, fMode == mmMove ? fMovePt : TPointIndex(-1), false);
  switch (fMode) {
    case mmDistance: {
      fEnd = snap >= 0 ? fHost.PointPos(snap) : QPointF(fHost.Snap(E.World.x()), fHost.Snap(E.World.y()));
      const QPointF d = fEnd - fStart;
      r.Hint = QStringLiteral("Distance: %1").arg(std::hypot(d.x(), d.y()), 0, 'f', 1);
      r.Redraw = true;
      r.Cursor = Qt::CrossCursor;
      break;
    }
    case mmMove: {
      r.Cursor = Qt::CrossCursor;
      if (fArmed) {
        const QPoint d = E.Screen - fPressScreen;
        if (std::abs(d.x()) <= fHost.DeadZone() && std::abs(d.y()) <= fHost.DeadZone()) return r;
        fArmed = false;
        fDragStarted = true;
        fSaved = fHost.PointPos(fMovePt);
        fHost.BeginPointDrag(fMovePt);
      }
      QPointF target =
          snap >= 0 ? fHost.PointPos(snap) : QPointF(fHost.Snap(E.World.x()), fHost.Snap(E.World.y()));
      QPointF d = target - fSaved;
      if (E.Modifiers.testFlag(Qt::ShiftModifier)) {
        // Only along the axis of the larger component.
        if (std::abs(d.x()) >= std::abs(d.y()))
          d.setY(0);
        else
          d.setX(0);
        target = fSaved + d;
      }
      QString why;
      if (fHost.DragPointTo(fMovePt, target, why)) {
        fRefused.clear();
        r.Hint = Offset(d.x(), d.y());
      } else {
        fRefused = why;
        r.Hint = why;
      }
      r.Redraw = true;
      break;
    }
    case mmRTravel:
    case mmFTravel: {
      const int dy = fLastScreen.y() - E.Screen.y();
      fLastScreen = E.Screen;
      if (dy != 0) fHost.TravelBy(dy, fMode == mmFTravel);
      r.Cursor = Qt::SizeVerCursor;
      break;
    }
    default:
      break;
  }
  return r;
}

TToolReply TBikeMouseTool::Release(const TToolEvent&) {
  TToolReply r;
  if (fPanning) {
    fPanning = false;
    return r;
  }
  if (fMode == mmMove && fDragStarted) fHost.EndPointDrag(fMovePt, false);
  r.Redraw = fMode != mmNone;
  fMode = mmNone;
  fArmed = fDragStarted = fWheelMoving = fFWMoving = false;
  fMovePt = -1;
  return r;
}

TToolReply TBikeMouseTool::Cancel() {
  TToolReply r;
  if (fMode == mmMove && fDragStarted) {
    QString why;
    fHost.DragPointTo(fMovePt, fSaved, why);
    fHost.EndPointDrag(fMovePt, true);
  }
  r.Redraw = fMode != mmNone || fPanning;
  fPanning = false;
  fMode = mmNone;
  fArmed = fDragStarted = fWheelMoving = fFWMoving = false;
  fMovePt = -1;
  return r;
}
