#pragma once
// The polygons, elements and images tools of a project window: their tool strips (the polygon
// strip and the element strip below the tool bar), the mouse editing of outlines, elements and
// pictures on the bike view, and the outline being drawn over the frame. One object per window.

#include <QObject>
#include <QPointer>
#include <memory>

#include "projectwindow/poly_tools.h"
#include "projectwindow/shape_host.h"
#include "projectwindow/shape_mouse_tool.h"

class QAbstractButton;
class QComboBox;
class QCheckBox;
class QBoxLayout;
class QToolButton;
class QWidget;
class TDrawing;
class TProjectWindow;
struct TViewport2D;

class TShapeEditing : public QObject, public TShapeHost {
 public:
  explicit TShapeEditing(TProjectWindow& W);
  ~TShapeEditing() override;

  TPolyTools& Polys() { return fPolys; }
  TShapeMouseTool& Tool() { return fTool; }
  // The tool strips, in a row of the window's form below its tool bar.
  void BuildPanels(QBoxLayout* Form);
  // A mouse tool was chosen: no selection, no outline being drawn, no picture selected.
  void ModeChanged(TToolbarButton1 B);
  // The mouse goes to this object while one of its tools is down.
  bool Active() const;
  void Press(const TToolEvent& E);
  void Move(const TToolEvent& E);
  void Release(const TToolEvent& E);
  void DoubleClick();
  void Cancel();
  // The strips follow the window's state.
  void UpdateControls();
  // The element list's items are 4/5 of its strip's height, so that the list reads like a row of
  // buttons at any DPI.
  void FitElementItems();
  int ElementItemHeight() const { return fElementItemHeight; }
  // The outline being drawn, with the mouse position appended.
  void DrawOverlay(TDrawing& D, const TViewport2D& VP) const;

  // Strip buttons.
  void SetPolyAction(TPolyAction A);
  void SetElemAction(TElemAction A);
  void PolyTypeChosen(int Index);
  void ElementChosen(int Index);

  // ---- TShapeHost
  TFrameCalculator& ShapeBike() override;
  TBikeViewState& ShapeView() override;
  QPointF WorldToScreen(QPointF World) override;
  QPointF ScreenToWorld(QPointF Screen) override;
  double HitRadius() override;
  void UndoLevel(int Info) override;
  void PolysUpdated() override;
  void Redraw() override;
  void ControlsChanged() override;
  void Inform(const QString& Key) override;
  void Warn(const QString& Key) override;
  int NewPolyType() override;
  bool DistortConnected() override;
  QString TransformElements(double dx, double dy, double RotDeg, QPointF Centre) override;
  void ElementsCommitted() override;
  double Snap(double Length) override;
  TSnapPoint SnapPointAt(QPoint Screen, TPointIndex Except) override;
  bool ImagesDisplayed() override;
  TImageScreenGeometry ImageGeometry(int Index) override;
  void OpenImageProperties() override;
  void ImagesMenu(QPoint Screen) override;

 private:
  void Apply(const TShapeReply& R, QPoint At);
  void FillElementLists();
  QToolButton* Button(QWidget* Parent, const char* Name, const QString& Text, bool Checkable);

  TProjectWindow& fWnd;
  TPolyTools fPolys{*this};
  TShapeMouseTool fTool{*this, fPolys};
  QPointer<QWidget> fRow;
  QPointer<QWidget> fPolyPanel;
  QPointer<QWidget> fElemPanel;
  QPointer<QComboBox> fPolyType;
  QPointer<QComboBox> fElements;
  QPointer<QCheckBox> fDistort;
  int fElementItemHeight = 0;
};
