#pragma once
// What a drag on the bike view does with the pan, drag-points, ruler and compress tools: a small
// state machine fed with press, move, release and cancel (world and screen position, buttons,
// modifiers). It changes the project only through its host and answers with what the view should
// do (redraw, hint, cursor). No widgets, so tests drive it with world coordinates.

#include <QPoint>
#include <QPointF>
#include <QString>
#include <Qt>

#include "foundation/point_index.h"
#include "projectwindow/bike_view_state.h"

struct TToolEvent {
  QPointF World;  // millimetres
  QPoint Screen;  // pixels
  Qt::MouseButton Button = Qt::NoButton;
  Qt::MouseButtons Buttons;
  Qt::KeyboardModifiers Modifiers;
};

struct TToolReply {
  bool Redraw = false;
  QString Hint;  // empty: none
  Qt::CursorShape Cursor = Qt::ArrowCursor;
};

// What the tool asks of its window.
class TBikeMouseHost {
 public:
  virtual ~TBikeMouseHost() = default;
  // The nearest point drawn within the hit square of Screen (Alt: the second nearest); -1 none.
  virtual TPointIndex PointAt(QPoint Screen, bool EditOnly, TPointIndex Except, bool Alt) = 0;
  // The position of a point in the shown set, millimetres.
  virtual QPointF PointPos(TPointIndex P) = 0;
  virtual bool CanDragPoint(TPointIndex P) = 0;
  // The drag starts: one undo step for the whole drag.
  virtual void BeginPointDrag(TPointIndex P) = 0;
  // Moves P to World and recalculates; false (and the bike as it was) when the bike cannot be
  // calculated there, with the reason in Why.
  virtual bool DragPointTo(TPointIndex P, QPointF World, QString& Why) = 0;
  virtual void EndPointDrag(TPointIndex P, bool Cancelled) = 0;
  // Pans the view by a screen offset from where the pan started (0, 0 starts it).
  virtual void PanBy(QPoint Offset) = 0;
  // Raises the rear (Front: front) travel by Mm millimetres.
  virtual void TravelBy(int Mm, bool Front) = 0;
  // The snap step of lengths.
  virtual double Snap(double Length) = 0;
  // Pixels a press must be left by before a drag starts.
  virtual int DeadZone() { return 3; }
};

class TBikeMouseTool {
 public:
  explicit TBikeMouseTool(TBikeMouseHost& Host) : fHost(Host) {}

  TToolbarButton1 Tool = bPan;
  TToolReply Press(const TToolEvent& E);
  TToolReply Move(const TToolEvent& E);
  TToolReply Release(const TToolEvent& E);
  // Ends any drag; a point drag is put back to where it started.
  TToolReply Cancel();

  TPrjWndMouseMode Mode() const { return fMode; }
  bool Panning() const { return fPanning; }
  TPointIndex MovePtIndex() const { return fMovePt; }
  bool WheelMoving() const { return fWheelMoving; }
  bool FWMoving() const { return fFWMoving; }
  // The ruler's start and end, millimetres.
  QPointF RulerStart() const { return fStart; }
  QPointF RulerEnd() const { return fEnd; }
  // Why the last step of a point drag was refused; empty while the drag goes well.
  const QString& Refused() const { return fRefused; }

 private:
  TBikeMouseHost& fHost;
  TPrjWndMouseMode fMode = mmNone;
  bool fPanning = false;
  bool fArmed = false;
  bool fDragStarted = false;
  QPoint fPressScreen;
  QPoint fLastScreen;
  QPointF fStart;
  QPointF fEnd;
  QPointF fSaved;  // the dragged point when the drag started
  TPointIndex fMovePt = -1;
  bool fWheelMoving = false;
  bool fFWMoving = false;
  QString fRefused;
};
