#pragma once
// What the polygon tools and the shape mouse tool ask of their window: the bike, the view state
// that the drawing reads (selected outline, selected elements), screen positions, undo steps and
// refreshes. No widgets, so tests can drive the tools with a window or without one.

#include <QPoint>
#include <QPointF>
#include <QString>

#include "bikepicture/project_image_drawing.h"

#include "foundation/point_index.h"

class TFrameCalculator;
struct TBikeViewState;

// A drawn point of the bike that a shape drag snaps to.
struct TSnapPoint {
  TPointIndex Point = -1;  // -1: none under the mouse
  QPointF Pos;             // where it was drawn, millimetres
};

class TShapeHost {
 public:
  virtual ~TShapeHost() = default;
  virtual TFrameCalculator& ShapeBike() = 0;
  virtual TBikeViewState& ShapeView() = 0;
  virtual QPointF WorldToScreen(QPointF World) = 0;
  virtual QPointF ScreenToWorld(QPointF Screen) = 0;
  // The hit radius of outlines and their points, pixels (4 at 96 DPI).
  virtual double HitRadius() { return 4; }
  // The snapshot before a change: 0 the whole project, 1 the outlines only.
  virtual void UndoLevel(int Info) = 0;
  // The outlines changed: the view and the controls follow, nothing is recalculated.
  virtual void PolysUpdated() = 0;
  virtual void Redraw() = 0;
  virtual void ControlsChanged() = 0;
  // A message box with the translation of Key.
  virtual void Inform(const QString& Key) = 0;
  virtual void Warn(const QString& Key) = 0;
  // The element type chosen for new outlines.
  virtual int NewPolyType() { return 0; }

  // ---- elements
  // Connected outlines follow the moved points of an element.
  virtual bool DistortConnected() { return true; }
  // One step of an element drag: the selected elements and their outlines turn by RotDeg about
  // Centre and move by (dx, dy) in the design; the bike is recalculated and drawn. A step the bike
  // cannot be calculated after is taken back: the result is why, empty when the step was taken.
  virtual QString TransformElements(double dx, double dy, double RotDeg, QPointF Centre) = 0;
  // The drag ended: everything that shows the design follows.
  virtual void ElementsCommitted() = 0;
  virtual double Snap(double Length) { return Length; }
  // The nearest editable point drawn within the hit square of Screen, other than Except.
  virtual TSnapPoint SnapPointAt(QPoint, TPointIndex) { return {}; }

  // ---- pictures
  virtual bool ImagesDisplayed() { return true; }
  virtual TImageScreenGeometry ImageGeometry(int Index) = 0;
  virtual void OpenImageProperties() {}
  virtual void ImagesMenu(QPoint) {}
};
