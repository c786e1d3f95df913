#pragma once
// What the mouse does on the bike view with the pan, drag-points, ruler and compress tools, and with
// the floating current-values panel: a small state machine fed with press, move, release, double
// click and cancel (world and screen position, buttons, modifiers). It changes the project only
// through its host and answers with what the view should do (redraw, hint, cursor, read-out). No
// widgets, so tests drive it with world coordinates.

#include <QCursor>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>
#include <vector>

#include "bikepicture/bike_view_state.h"
#include "bikepicture/current_values_panel.h"
#include "foundation/point_index.h"
#include "projectwindow/bike_mouse_texts.h"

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
  // The hint belongs to a point or a dimension line under the resting mouse: show it at once.
  bool HintNow = false;
  QCursor Cursor = Qt::ArrowCursor;
  // The coordinates read-out; only moves set it.
  bool SetCoords = false;
  QString Coords;
};

// A travel scroll bar: its top (position 0) is full travel, one millimetre is 10 units.
struct TTravelBar {
  int Position = 0;
  int Max = 0;
};

// What the tool asks of its window.
class TBikeMouseHost {
 public:
  virtual ~TBikeMouseHost() = default;
  // The points drawn within the hit square of Screen, nearest first; with Alt the first two change
  // places, so that Alt picks the second nearest.
  virtual std::vector<TPointIndex> PointsAt(QPoint Screen, bool EditOnly, TPointIndex Except, bool Alt) = 0;
  // The position of a point in the design set, millimetres.
  virtual QPointF PointPos(TPointIndex P) = 0;
  // Where the last frame drew a point, millimetres (the travel position may differ from design).
  virtual QPointF ShownPos(TPointIndex P) { return PointPos(P); }
  virtual bool CanDragPoint(TPointIndex P) = 0;
  // A press armed a drag of the front wheel or the head tube: the fork goes to front travel 0.
  virtual void FrontWheelDragArmed() {}
  // The drag starts: one undo step for the whole drag.
  virtual void BeginPointDrag(TPointIndex P) = 0;
  // Moves P to World and recalculates; false (and the bike as it was) when the bike cannot be
  // calculated there, with the reason in Why.
  virtual bool DragPointTo(TPointIndex P, QPointF World, QString& Why) = 0;
  virtual void EndPointDrag(TPointIndex P, bool Cancelled) = 0;
  // Pans the view by a screen offset from where the pan started (0, 0 starts it).
  virtual void PanBy(QPoint Offset) = 0;
  virtual TTravelBar TravelBar(bool Front) = 0;
  virtual void SetTravelBar(bool Front, int Position) = 0;
  // The snap step of lengths.
  virtual double Snap(double Length) = 0;
  // Pixels a press must be left by before a drag starts.
  virtual int DeadZone() { return 3; }

  // ---- hints and read-out
  // The point takes part in hints: drawn, not hidden, and of a kind the display shows.
  virtual bool ShownForHints(TPointIndex) { return true; }
  virtual THintPoint HintPoint(TPointIndex P) { return {QString::number(P), ShownPos(P), ShownPos(P)}; }
  virtual bool HideValues() { return false; }
  // The hint of the dimension line under Screen when frame geometry is shown; empty otherwise.
  virtual QString DimLineHint(QPoint) { return {}; }
  // The reference point of shown coordinates, millimetres.
  virtual QPointF RefPoint() { return {}; }
  // A world direction along the view's axes.
  virtual QPointF ViewDir(QPointF d) { return d; }
  virtual QString DistanceCaption() { return QStringLiteral("Distance"); }

  // ---- the floating current-values panel; an empty rectangle when it is not shown
  virtual QRect ValuesRect() { return {}; }
  virtual QSize ViewSize() { return {}; }
  virtual TCurrentValuesPanel* ValuesPanel() { return nullptr; }
  // The whole text of a shortened label of the panel at Screen; empty for none.
  virtual QString ValuesHint(QPoint) { return {}; }
};

class TBikeMouseTool {
 public:
  explicit TBikeMouseTool(TBikeMouseHost& Host) : fHost(Host) {}

  TToolbarButton1 Tool = bPan;
  // Compressing one end moves the other end's bar in proportion.
  bool CommonMouseTravel = false;

  TToolReply Press(const TToolEvent& E);
  TToolReply Move(const TToolEvent& E);
  TToolReply Release(const TToolEvent& E);
  // The press that follows a double click is not a new press.
  void DoubleClick() { fAfterDblClick = true; }
  // Ends any drag; a point drag is put back to where it started.
  TToolReply Cancel();
  // The cursor of the tool while nothing is dragged.
  QCursor ToolCursor() const;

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
  TToolReply Hover(const TToolEvent& E, const std::vector<TPointIndex>& Under, QPointF& Mouse, bool& Drawn);
  void TravelStep(const TToolEvent& E);
  bool InDeadZone(QPoint Screen) const;
  bool OnValues(QPoint Screen);
  void Reset();

  TBikeMouseHost& fHost;
  TPrjWndMouseMode fMode = mmNone;
  bool fPanning = false;
  bool fArmed = false;
  bool fDragStarted = false;
  bool fAfterDblClick = false;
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
