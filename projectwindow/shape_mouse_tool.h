#pragma once
// What the mouse does on the bike view with the polygons, elements and images tools: select, move
// and turn outlines and their points, draw new outlines, insert and delete points, move and turn
// elements, and move, turn and scale pictures. Fed with press, move, release, double click and
// cancel like the point tool; it changes the project through the polygon tools and its host, and
// answers with what the view should do. A drag takes its undo snapshot once, when it leaves its
// dead zone.

#include "bikepicture/bike_view_state.h"
#include "projectwindow/bike_mouse_tool.h"
#include "projectwindow/poly_tools.h"

enum TPolyAction : quint8 { paSelect, paRotate, paNew, paInsPoint, paDelPoint };
enum TElemAction : quint8 { eaMove, eaRotate };

struct TShapeReply : TToolReply {
  // The press closed the new outline: the window runs the double-click action.
  bool RunDblClick = false;
};

// Pixels a drag must leave before it starts.
inline constexpr int kMoveDeadZone = 3;
inline constexpr int kRotateDeadZone = 10;
// Half-size of a picture handle, pixels.
inline constexpr int kImageHandle = 6;
// Pictures are not scaled to 5 mm or less.
inline constexpr double kMinImageSize = 5.0;

// The turn of one rotation step in degrees: half the change of the mouse angle (radians, brought
// into [-pi, pi)). Zero when the step is below half of StepDeg (when StepDeg is above 1e-5).
double HalfTurnDeg(double From, double To, double StepDeg, bool& Passes);

class TShapeMouseTool {
 public:
  TShapeMouseTool(TShapeHost& Host, TPolyTools& Polys) : fHost(Host), fPolys(Polys) {}

  TToolbarButton1 Tool = bPolygons;
  TPolyAction PolyAction = paSelect;
  TElemAction ElemAction = eaMove;

  TShapeReply Press(const TToolEvent& E);
  TShapeReply Move(const TToolEvent& E);
  TShapeReply Release(const TToolEvent& E);
  void DoubleClick() { fAfterDblClick = true; }
  // The delayed work of a double click: finish the new outline, or open the picture properties.
  void DblClickAction();
  TShapeReply Cancel();
  QCursor ToolCursor() const;

  TPrjWndMouseMode Mode() const { return fMode; }
  int MoveIndex() const { return fMoveIndex; }
  bool WheelMoving() const { return fWheelMoving; }
  // The world position of the mouse, for drawing the outline being drawn.
  QPointF Mouse() const { return fMouse; }
  // Where the drag was pressed on the screen: the centre of an element rotation.
  QPoint PressScreen() const { return fPressScreen; }

 private:
  TShapeReply PressPolygons(const TToolEvent& E);
  TShapeReply PressImages(const TToolEvent& E);
  void HoverImages(const TToolEvent& E, TShapeReply& R);
  void MoveImages(const TToolEvent& E);
  bool Armed(const TToolEvent& E, int DeadZone) const;
  // Rotation modes: the first step and each turn; false when the step turns nothing.
  bool RotateStep(const TToolEvent& E, int UndoInfo, double& TurnDeg, QString& Hint);
  void Reset();
  // E with its world position on the point it snaps to, when there is one; Snapped tells.
  TToolEvent SnapToPoint(const TToolEvent& E, TPointIndex Except, bool* Snapped = nullptr) const;

  TShapeHost& fHost;
  TPolyTools& fPolys;
  TPrjWndMouseMode fMode = mmNone;
  bool fArmed = false;
  bool fAfterDblClick = false;
  QPoint fPressScreen;  // mpx1, mpy1
  QPointF fPress;       // mx1, my1
  QPointF fLast;        // mx2, my2
  bool fDragged = false;
  QPointF fMouse;
  double fA0 = 0;
  double fA1 = 0;
  int fMoveIndex = -1;
  TPointIndex fMovePt = -1;  // the point under the press, which an element drag carries along
  bool fWheelMoving = false;
};
