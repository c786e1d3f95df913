/*
 * Turns the mouse events of the polygon, element and image tools into edits of outlines, elements
 * and pictures. Press chooses a mode and usually only arms it; Move takes the undo snapshot once
 * the mouse leaves a dead zone and then applies the drag step by step; Release finishes the edit
 * or, for elements and outline rotation, treats an undragged press as a click. Drawing a new
 * outline is the exception: its mode outlives Release and lasts over several presses until
 * DblClickAction or Cancel ends it. The mode is mirrored in the host's view state. Dead zones and
 * hit tests use screen pixels, while outlines and elements move by world coordinates.
 */
#include "projectwindow/shape_mouse_tool.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "bikemodel/frame_calculator.h"
#include "foundation/globals.h"
#include "geometry/display_units.h"
#include "geometry/simple3d_poly.h"
#include "projectwindow/tool_cursors.h"

namespace {

// Placeholder for fLast between a press and the first real step; the step that starts a drag
// overwrites it with fPress before any difference is taken.
constexpr double kNoDrag = 1e7;

// a brought into [-pi, pi).
double Wrap(double a) {
  const double pi = std::numbers::pi;
  // fmod keeps the sign of its first argument, so a negative remainder is lifted by a full turn
  // below. For example 3*pi/2 becomes pi/2 here and -pi/2 on return, and pi itself comes out as
  // -pi.
  a = std::fmod(a + pi, 2 * pi);
  if (a < 0) a += 2 * pi;
  return a - pi;
}

double Deg(double Rad) {
  return Rad * 180.0 / std::numbers::pi;
}

QString AngleHint(double Degrees) {
  return QString::number(Degrees, 'f', 1) + QChar(0x00B0);
}

// Whether the press lies on the picture as drawn: inside its outline or on its border.
bool OnPicture(const TImageScreenGeometry& G, QPoint At) {
  // The test uses the four drawn corners as a polygon, so a turned picture is hit by its real
  // shape and not by its bounding box.
  TSimple3DPoly outline(4, 50);
  for (const QPoint& c : G.Corners) outline.AddDot(Vect3{double(c.x()), double(c.y()), 0.0}, true);
  return outline.DotInPoly(Vect3{double(At.x()), double(At.y()), 0.0}, 1, 2, true, 1e-5, false, true);
}

}  // namespace

// Half the angle the mouse has gone, in degrees and not rounded. Passes is false while that half
// turn would round to zero steps: with a step of 5, a mouse angle of 4 gives 2 and fails, and 6
// gives 3, which rounds to 5 and passes. With a step of practically zero every call passes, even
// one without any turn.
double HalfTurnDeg(double From, double To, double StepDeg, bool& Passes) {
  const double h = Deg(Wrap(To - From)) / 2;
  Passes = !(std::abs(StepDeg) > 1e-5 && std::abs(std::round(h / StepDeg) * StepDeg) < 1e-9);
  return h;
}

// Ends the mode both here and in the view state. fMoveIndex is not touched, so callers that need
// the handle forgotten set it to -1 themselves.
void TShapeMouseTool::Reset() {
  fMode = mmNone;
  fArmed = false;
  fDragged = false;
  fLast = {kNoDrag, kNoDrag};
  fWheelMoving = false;
  fHost.ShapeView().MouseMode = mmNone;
  fHost.ShapeView().WheelMoving = false;
}

// True while a press has not yet become a drag. The zone is a square that includes its border, and
// as fArmed is cleared by the first step, coming back to the press point later does not stop the
// drag.
bool TShapeMouseTool::Armed(const TToolEvent& E, int DeadZone) const {
  const QPoint d = E.Screen - fPressScreen;
  return fArmed && std::abs(d.x()) <= DeadZone && std::abs(d.y()) <= DeadZone;
}

QCursor TShapeMouseTool::ToolCursor() const {
  switch (Tool) {
    case bPolygons:
      if (PolyAction == paRotate) return RotateCursor();
      if (PolyAction == paNew || PolyAction == paInsPoint) return PenCursor();
      return Qt::ArrowCursor;
    case bElements:
      if (fHost.ShapeView().SelectedElements.IsEmpty()) return Qt::ArrowCursor;
      return ElemAction == eaMove ? QCursor(Qt::SizeAllCursor) : RotateCursor();
    default:
      return Qt::ArrowCursor;
  }
}

// Only World is replaced by the point's position. Screen stays the real mouse position, so dead
// zones and hit tests are not affected by snapping.
TToolEvent TShapeMouseTool::SnapToPoint(const TToolEvent& E, TPointIndex Except, bool* Snapped) const {
  TToolEvent s = E;
  const TSnapPoint p = fHost.SnapPointAt(E.Screen, Except);
  if (p.Point >= 0) s.World = p.Pos;
  if (Snapped) *Snapped = p.Point >= 0;
  return s;
}

TShapeReply TShapeMouseTool::Press(const TToolEvent& Raw) {
  TShapeReply r;
  r.Cursor = ToolCursor();
  // A press on a point starts from the point itself.
  const TToolEvent E = SnapToPoint(Raw, -1);
  // Remembered so that an element move can leave this point out of its snapping; otherwise the
  // drag would catch on the point it carries.
  fMovePt = fHost.SnapPointAt(Raw.Screen, -1).Point;
  fMouse = E.World;
  // Swallows one press and clears the flag, so the next press works normally again.
  if (fAfterDblClick) {
    fAfterDblClick = false;
    return r;
  }
  if (E.Button == Qt::RightButton && Tool == bImages) {
    fHost.ImagesMenu(E.Screen);
    return r;
  }
  if (E.Button != Qt::LeftButton) return r;
  fPressScreen = E.Screen;
  fPress = E.World;
  fLast = {kNoDrag, kNoDrag};
  fDragged = false;
  switch (Tool) {
    case bPolygons:
      return PressPolygons(E);
    case bElements: {
      TFrameCalculator& b = fHost.ShapeBike();
      const TByteSet& sel = fHost.ShapeView().SelectedElements;
      // A press without a selection is a click that selects on release.
      fMode = sel.IsEmpty() ? mmNone : (ElemAction == eaMove ? mmElemMove : mmElemRotate);
      // Armed even without a selection: Release takes an armed press that was never dragged as a
      // click.
      fArmed = true;
      fWheelMoving = !sel.IsEmpty() && sel.Contains(b.GetRWAttach());
      fHost.ShapeView().MouseMode = fMode;
      fHost.ShapeView().WheelMoving = fWheelMoving;
      return r;
    }
    case bImages:
      return PressImages(E);
    default:
      return r;
  }
}

TShapeReply TShapeMouseTool::PressPolygons(const TToolEvent& E) {
  TShapeReply r;
  r.Cursor = ToolCursor();
  const QPointF at(E.Screen);
  // A new outline keeps its mode between presses; the other actions start each press afresh.
  if (PolyAction != paNew) fMode = mmNone;
  switch (PolyAction) {
    case paRotate:
      // Without a selection this press selects the outline under the mouse first. Once one is
      // selected, the press may be anywhere, and its position becomes the centre of the turn.
      if (!fPolys.GetSelectedPoly() && fPolys.SelectPolygonAt(at, false) >= -1) r.Redraw = true;
      if (fPolys.GetSelectedPoly()) {
        fMode = mmPolyRotate;
        fArmed = true;
      }
      break;
    case paSelect: {
      // The result is a vertex index from 0 up, or -1 for the outline as a whole. Anything lower
      // is a miss, which leaves the tool disarmed.
      const int hit = fPolys.SelectPolygonAt(at, false);
      if (hit == -1) fMode = mmPolyMove;
      if (hit >= 0) {
        fMode = mmPolyPointMove;
        fMoveIndex = hit;
      }
      fArmed = hit >= -1;
      fHost.ControlsChanged();
      r.Redraw = true;
      break;
    }
    case paNew:
      if (fPolys.NewPoly) {
        TElemPoly& p = *fPolys.NewPoly;
        const int i = NearestScreenVertex(fPolys.ScreenOf(p), at, fHost.HitRadius());
        // A press on the first point closes the outline, but only when it has at least three
        // points. A press on another existing point adds nothing, so no point is doubled.
        if (p.Count() > 2 && i == 0) {
          DoubleClick();
          r.RunDblClick = true;
        } else if (i == -1) {
          p.Add(E.World.x(), E.World.y());
          r.Redraw = true;
        }
      } else {
        // The outline stays in NewPoly, outside the bike, until DblClickAction hands it over. Its
        // tag is made the selected one at once.
        fPolys.NewPoly = std::make_unique<TElemPoly>(fHost.NewPolyType(), TElemPoly::NewElemPolyTag());
        fPolys.NewPoly->Add(E.World.x(), E.World.y());
        fPolys.NewPoly->SetOpenEnd(true);
        fHost.ShapeView().SelectedPolyTag = fPolys.NewPoly->Tag;
        r.Redraw = true;
      }
      fMode = mmPolyNew;
      break;
    case paDelPoint: {
      TElemPoly* p = fPolys.GetSelectedPoly();
      const int i = fPolys.NearestSelectedPolyVertex(at);
      if (!p || i < 0) break;
      fHost.UndoLevel(1);
      // An outline keeps at least two points: deleting from three leaves two, while deleting from
      // two removes the whole outline and its selection.
      if (p->Count() > 2) {
        p->Delete(i);
        fPolys.PolyEdited = true;
      } else {
        fPolys.DeletePolyByTag(p->Tag);
        fPolys.ClearPolySelection();
      }
      fPolys.UpdatePolys();
      break;
    }
    case paInsPoint: {
      TElemPoly* p = fPolys.GetSelectedPoly();
      int edge = -1;
      QPointF foot;
      if (!p || !fPolys.NearestSelectedPolyEdge(at, edge, foot)) break;
      fHost.UndoLevel(1);
      // The foot goes in after the point the edge starts from, so a hit on edge 0 makes the new
      // point number 1.
      p->AddAt(edge + 1, foot.x(), foot.y());
      fPolys.PolyEdited = true;
      fPolys.UpdatePolys();
      break;
    }
  }
  // Reached by the actions that break out early too, so the view does not keep an old mode.
  fHost.ShapeView().MouseMode = fMode;
  return r;
}

TShapeReply TShapeMouseTool::PressImages(const TToolEvent& E) {
  TShapeReply r;
  // A press during a mode already in progress must not pick another picture.
  if (!fHost.ImagesDisplayed() || fMode != mmNone) return r;
  TFrameCalculator& b = fHost.ShapeBike();
  // The handle under the mouse, as the hover found it.
  TShapeReply hover;
  HoverImages(E, hover);
  // A handle of the selected picture wins over whatever lies below it. A press on its body (6)
  // picks again, so that a smaller picture on top of or under it can be reached.
  if (fMoveIndex < 0 || fMoveIndex == 6) {
    fMoveIndex = -1;
    int pick = -1;
    double area = 0;
    for (int i = 0; i < static_cast<int>(b.Images.size()); ++i) {
      b.Images[size_t(i)].Selected = false;
      if (!OnPicture(fHost.ImageGeometry(i), E.Screen)) continue;
      // The smallest picture under the mouse is taken: 50 x 50 (2500) wins over 200 x 100 (20000).
      // On equal areas the first in the list stays. When none is hit, all end up deselected and no
      // drag starts.
      const double a = std::abs(b.Images[size_t(i)].Size[0] * b.Images[size_t(i)].Size[1]);
      if (pick < 0 || a < area) {
        pick = i;
        area = a;
      }
    }
    if (pick >= 0) {
      b.Images[size_t(pick)].Selected = true;
      fMoveIndex = 6;
    }
  }
  if (fMoveIndex >= 0) {
    fMode =
        fMoveIndex == 0 || fMoveIndex == 6 ? mmImageMove : (fMoveIndex == 5 ? mmImageRotate : mmImageScale);
    fArmed = true;
  }
  fHost.ShapeView().MouseMode = fMode;
  r.Redraw = true;
  return r;
}

// Sets fMoveIndex: 0 the centre, 1 to 4 the corners, 5 the rotation handle, 6 the body, -1
// nothing. PressImages derives its mode from the same numbers, so the order of the handles array
// must stay in step with it.
void TShapeMouseTool::HoverImages(const TToolEvent& E, TShapeReply& R) {
  fMoveIndex = -1;
  if (!fHost.ImagesDisplayed()) return;
  TFrameCalculator& b = fHost.ShapeBike();
  for (int i = 0; i < static_cast<int>(b.Images.size()); ++i) {
    if (!b.Images[size_t(i)].Selected) continue;
    const TImageScreenGeometry g = fHost.ImageGeometry(i);
    const QPoint handles[6] = {g.Center, g.Corners[0], g.Corners[1], g.Corners[2], g.Corners[3], g.RotHandle};
    // The first match wins, so where handles overlap on a small picture the centre goes before the
    // corners.
    for (int h = 0; h < 6 && fMoveIndex < 0; ++h)
      if (std::abs(E.Screen.x() - handles[h].x()) <= kImageHandle &&
          std::abs(E.Screen.y() - handles[h].y()) <= kImageHandle)
        fMoveIndex = h;
    if (fMoveIndex < 0 && OnPicture(g, E.Screen)) fMoveIndex = 6;
    // Only the first selected picture is looked at.
    break;
  }
  if (fMoveIndex == 0 || fMoveIndex == 6) R.Cursor = Qt::SizeAllCursor;
  if (fMoveIndex >= 1 && fMoveIndex <= 4) R.Cursor = Qt::PointingHandCursor;
  if (fMoveIndex == 5) R.Cursor = RotateCursor();
}

// One step of a turn about fPress, shared by outlines and elements. Returns false inside the dead
// zone or while the turn is too small for the snap step; the caller must then change nothing.
bool TShapeMouseTool::RotateStep(const TToolEvent& E, int UndoInfo, double& TurnDeg, QString& Hint) {
  if (fArmed) {
    if (Armed(E, kRotateDeadZone)) return false;
    fLast = fPress;
    fHost.UndoLevel(UndoInfo);
    fArmed = false;
    // The reference angle is taken where the mouse leaves the dead zone, as an angle at the press
    // point itself would be meaningless. The first step therefore turns by nothing.
    fA1 = std::atan2(E.World.y() - fPress.y(), E.World.x() - fPress.x());
    fA0 = fA1;
  }
  fLast = E.World;
  const double angle = std::atan2(fLast.y() - fPress.y(), fLast.x() - fPress.x());
  bool passes = false;
  TurnDeg = HalfTurnDeg(fA1, angle, GlobalSettings().MouseRotateBy, passes);
  if (!passes) return false;
  // Moves on only after a step that passed, so small mouse movements add up until they reach the
  // snap step.
  fA1 = angle;
  // The hint shows the whole half turn since the drag began, with the sign reversed: a mouse angle
  // 60 degrees past fA0 reads -30.0.
  Hint = AngleHint(-Deg(Wrap(angle - fA0)) / 2);
  return true;
}

TShapeReply TShapeMouseTool::Move(const TToolEvent& Raw) {
  TShapeReply r;
  r.Cursor = ToolCursor();
  // A drag puts what it moves onto a point under the mouse; an element drag leaves out the point it
  // carries.
  bool snapped = false;
  const TToolEvent E = fMode == mmNone ? Raw : SnapToPoint(Raw, fMode == mmElemMove ? fMovePt : -1, &snapped);
  fMouse = E.World;
  switch (fMode) {
    case mmNone:
      if (Tool == bImages) HoverImages(E, r);
      return r;
    case mmPolyPointMove:
    case mmPolyMove: {
      const QPoint d = E.Screen - fPressScreen;
      if (std::abs(d.x()) <= kMoveDeadZone && std::abs(d.y()) <= kMoveDeadZone) return r;
      const QPointF delta = E.World - fPress;
      // Each step moves by the difference to the last one. A step skipped above leaves fPress
      // alone, so its distance is included in the next.
      fPress = E.World;
      // One snapshot per drag, taken before the first change.
      if (fArmed) {
        fHost.UndoLevel(1);
        fArmed = false;
      }
      TElemPoly* p = fPolys.GetSelectedPoly();
      if (!p || p->Count() == 0) return r;
      if (fMode == mmPolyMove) {
        p->MoveBy(delta.x(), delta.y());
      } else {
        // Keeps the index inside the outline should it have fewer points than at the press.
        fMoveIndex = std::clamp(fMoveIndex, 0, p->Count() - 1);
        p->ModifyAt(fMoveIndex, p->X(fMoveIndex) + delta.x(), p->Y(fMoveIndex) + delta.y());
      }
      p->InvalidateCache();
      // Tells Release and Cancel that there is a change to publish with UpdatePolys.
      fPolys.PolyEdited = true;
      r.Redraw = true;
      return r;
    }
    case mmPolyRotate: {
      double turn = 0;
      if (!RotateStep(E, 1, turn, r.Hint)) return r;
      if (TElemPoly* p = fPolys.GetSelectedPoly()) {
        const TQvPoint centre = TQvPoint::Create(fPress.x(), fPress.y());
        p->RotateDeg(turn, &centre);
        p->InvalidateCache();
        fPolys.PolyEdited = true;
      }
      r.Redraw = true;
      return r;
    }
    case mmPolyNew:
      // The line to the mouse follows fMouse, so there is something to draw once the first point
      // is set.
      r.Redraw = fPolys.NewPoly && fPolys.NewPoly->Count() > 0;
      return r;
    case mmElemMove: {
      if (fArmed) {
        if (Armed(E, kMoveDeadZone)) return r;
        fLast = fPress;
        fHost.UndoLevel(0);
        fArmed = false;
      }
      fDragged = true;
      // On a snapped point the distance is taken unrounded, so that the drag lands exactly on it;
      // otherwise each axis is rounded by the host.
      const double dx = snapped ? E.World.x() - fLast.x() : fHost.Snap(E.World.x() - fLast.x());
      const double dy = snapped ? E.World.y() - fLast.y() : fHost.Snap(E.World.y() - fLast.y());
      // The elements stay under the mouse: what the rounding left over is moved by the next step.
      fLast += QPointF(dx, dy);
      const QString refused = dx != 0 || dy != 0 ? fHost.TransformElements(dx, dy, 0, fPress) : QString();
      r.Hint = refused.isEmpty() ? MoveHintText(E.World - fPress) : refused;
      return r;
    }
    case mmElemRotate: {
      double turn = 0;
      // Checked ahead of RotateStep, whose false may also mean too small a turn. fDragged must be
      // set only past the dead zone, or Release would take a click for a drag.
      if (fArmed && Armed(E, kRotateDeadZone)) return r;
      fDragged = true;
      if (!RotateStep(E, 0, turn, r.Hint)) return r;
      // The half turn in degrees, rounded as a number with the angle snap.
      if (const QString refused = fHost.TransformElements(0, 0, SnapAngle(turn), fPress); !refused.isEmpty())
        r.Hint = refused;
      return r;
    }
    case mmImageMove:
    case mmImageRotate:
    case mmImageScale:
      // The first step saves each selected picture's placement in TrSave. Moving and scaling start
      // from that copy and not from the previous step, so rounding does not build up.
      if (fArmed) {
        if (Armed(E, kMoveDeadZone)) return r;
        fHost.UndoLevel(0);
        fArmed = false;
        for (TFrameCalcImage& i : fHost.ShapeBike().Images)
          if (i.Selected) i.TrSave = {i.Pos, i.Size, i.Rot};
      }
      MoveImages(E);
      if (fMode == mmImageMove) r.Hint = MoveHintText(E.World - fPress);
      if (fMode == mmImageRotate)
        for (const TFrameCalcImage& i : fHost.ShapeBike().Images)
          if (i.Selected) r.Hint = AngleHint(-i.Rot);
      r.Redraw = true;
      return r;
    default:
      return r;
  }
}

void TShapeMouseTool::MoveImages(const TToolEvent& E) {
  TFrameCalculator& b = fHost.ShapeBike();
  for (int k = 0; k < static_cast<int>(b.Images.size()); ++k) {
    TFrameCalcImage& i = b.Images[size_t(k)];
    if (!i.Selected) continue;
    // A picture with Attach -2 is placed in view pixels, the others in bike millimetres, so the
    // two take their distances from Screen and World respectively.
    const bool inView = i.Attach == -2;
    if (fMode == mmImageMove) {
      const QPointF d = inView ? QPointF(E.Screen - fPressScreen) : E.World - fPress;
      i.Pos = SnapVect({i.TrSave.Pos[0] + d.x(), i.TrSave.Pos[1] + d.y(), i.TrSave.Pos[2]});
      continue;
    }
    // The centre and the mouse where the picture is placed: view pixels or bike millimetres.
    const TImageScreenGeometry g = fHost.ImageGeometry(k);
    const QPointF centre = inView ? QPointF(g.Center) : QPointF(g.Pos[0], g.Pos[1]);
    const QPointF mouse = inView ? QPointF(E.Screen) : E.World;
    const QPointF d = mouse - centre;
    if (fMode == mmImageRotate) {
      double a = std::atan2(d.y(), d.x());
      // Screen y grows downwards: a mouse straight above the centre gives -90 degrees, which
      // becomes 90 here.
      if (inView) a = -a;
      i.Rot = Deg(SnapAngle(a));
      continue;
    }
    const double a = i.Rot * std::numbers::pi / 180;
    const QPointF u(std::cos(a), std::sin(a)), v(-u.y(), u.x());
    // The centre stays put, so a side is twice the mouse's distance from it along the axis turned
    // by Rot. With Rot 0 and an offset of (30, 20) this gives 60 x 40.
    double w = 2 * std::abs(d.x() * u.x() + d.y() * u.y());
    double h = 2 * std::abs(d.x() * v.x() + d.y() * v.y());
    const double w0 = i.TrSave.Size[0], h0 = i.TrSave.Size[1];
    // Without Shift the saved proportions are kept, led by the longer side: a saved 100 x 50 turns
    // 60 x 40 into 60 x 30. A saved side of zero has no proportion to keep and would divide by
    // zero.
    if (!E.Modifiers.testFlag(Qt::ShiftModifier) && w0 > 0 && h0 > 0) {
      if (h0 >= w0)
        w = w0 * h / h0;
      else
        h = h0 * w / w0;
    }
    const Vect3 size = SnapVect({w, h, i.Size[2]});
    // When either side would be too small, the picture keeps the size of the last accepted step.
    if (size[0] > kMinImageSize && size[1] > kMinImageSize) i.Size = size;
  }
}

TShapeReply TShapeMouseTool::Release(const TToolEvent& E) {
  TShapeReply r;
  r.Cursor = ToolCursor();
  const TPrjWndMouseMode mode = fMode;
  switch (mode) {
    case mmNone:
    case mmElemMove:
    case mmElemRotate:
      if (Tool != bElements) break;
      fWheelMoving = false;
      // A drag commits the design; a plain click toggles the element under the mouse in the
      // selection, and a click on none (below 1) clears it.
      if (fDragged) {
        fHost.ElementsCommitted();
      } else if (fArmed || mode == mmNone) {
        const int e = fPolys.SelectPolygonAt(QPointF(E.Screen), true);
        TByteSet& sel = fHost.ShapeView().SelectedElements;
        if (e < 1)
          sel.Clear();
        else if (sel.Contains(e))
          sel.Exclude(e);
        else
          sel.Include(e);
        fHost.ControlsChanged();
        r.Redraw = true;
      }
      break;
    case mmPolyPointMove:
    case mmPolyMove:
      // A press that changed nothing needs no update.
      if (fPolys.PolyEdited) fPolys.UpdatePolys();
      break;
    case mmPolyRotate:
      // A press that never turned the outline counts as a click and selects the outline under the
      // mouse instead.
      if (fPolys.PolyEdited)
        fPolys.UpdatePolys();
      else
        fPolys.SelectPolygonAt(QPointF(E.Screen), false);
      r.Redraw = true;
      break;
    case mmPolyNew:
      return r;  // the outline grows with further presses
    default:
      r.Redraw = true;
      break;
  }
  Reset();
  return r;
}

void TShapeMouseTool::DblClickAction() {
  if (fMode == mmPolyNew && fPolys.NewPoly) {
    // A single point is no outline: the user is warned and drawing goes on with NewPoly untouched.
    if (fPolys.NewPoly->Count() < 2) {
      fHost.Warn(QStringLiteral("PolyNotComplete"));
      return;
    }
    // Ownership leaves NewPoly first, so the next press with the tool starts a fresh outline.
    std::unique_ptr<TElemPoly> p = std::move(fPolys.NewPoly);
    p->SetType(fHost.NewPolyType());
    // Two points stay an open line; three or more are closed.
    p->SetOpenEnd(p->Count() < 3);
    fHost.UndoLevel(1);
    fHost.ShapeBike().AddElemPoly(std::move(p));
    fPolys.UpdatePolys();
    fHost.ControlsChanged();
    return;
  }
  if (Tool == bImages) {
    // Reset before the properties open, so that the press of the double click is not left behind
    // as an armed drag.
    Reset();
    fMoveIndex = -1;
    fHost.OpenImageProperties();
  }
}

TShapeReply TShapeMouseTool::Cancel() {
  TShapeReply r;
  // A press held back for a double click belongs to the action that is left.
  fAfterDblClick = false;
  if (fMode == mmPolyNew || fPolys.NewPoly) fPolys.CancelNewPolygon();
  // A drag in progress ends where it is; its undo step takes it back.
  if (fPolys.PolyEdited) fPolys.UpdatePolys();
  // Has to come before Reset, which clears fDragged.
  if (fDragged) fHost.ElementsCommitted();
  Reset();
  fMoveIndex = -1;
  r.Redraw = true;
  r.Cursor = ToolCursor();
  return r;
}
