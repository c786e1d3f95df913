#pragma once
// The view state of one project window as the bike drawing reads it: viewport, display switches,
// travel positions, fill mode, mode buttons, mouse mode, ghost and grid settings, selection. The
// window fills one and passes it to DrawQuivertC; a test or an export fills one without a window
// and gets the same picture the screen shows.

#include <QRect>
#include <QtGlobal>
#include <functional>
#include <vector>

#include "foundation/enum_set.h"
#include "foundation/point_index.h"
#include "foundation/pt_index.h"
#include "foundation/qv_const.h"
#include "foundation/viewport_2d.h"
#include "geometry/vectors.h"

class TFrameCalculator;

// What the mouse does on the bike picture.
enum TPrjWndMouseMode : quint8 {
  mmNone,
  mmDistance,
  mmMove,
  mmZoom,
  mmRTravel,
  mmFTravel,
  mmPolyPointMove,
  mmPolyMove,
  mmPolyRotate,
  mmPolyNew,
  mmElemMove,
  mmElemRotate,
  mmImageMove,
  mmImageRotate,
  mmImageScale,
  mmCurrValDrag
};

// The mode buttons of the window's tool bar; one of them is down.
enum TToolbarButton1 : quint8 { bPan, bTravel, bMove, bRuler, bElements, bPolygons, bImages };

inline constexpr int kDisplayOptionCount = cbHideDriveTrain + 1;
using TDisplayOptions = TEnumSet<TDisplayOption, kDisplayOptionCount>;

struct TBikeViewState {
  // The viewport. The pass sets its centre and axes from the bike, and with fitting its zoom and
  // view centre; the window keeps what the pass leaves.
  TViewport2D VP = DefaultViewport();
  TDisplayOptions Options = DefaultOptions();
  // Travel positions in whole millimetres.
  int RearPos = 0;
  int FrontPos = 0;
  // The pass lowers 3D-shaded fill to plain fill when OpenGL runs without its shader.
  TPolyFillMode2 PolyFillMode = fmFilled;
  TToolbarButton1 ModeButton = bPan;
  TPrjWndMouseMode MouseMode = mmNone;
  // The point being dragged, -1 for none.
  TPointIndex MovePtIndex = -1;
  bool WheelMoving = false;  // a wheel is being dragged
  bool FWMoving = false;     // the front wheel is being dragged
  double ZoomFactor = 1.05;
  // Fitting uses the rear part of the bike only; the pass clears it after fitting.
  bool ZoomRearOnly = false;
  // Screen area (the values panel) a fitted bike keeps clear of where the view has room for that,
  // and the dimension labels always.
  QRect KeepClear;
  bool GridVisible = true;
  bool HideGrid = false;
  bool HideCG = false;
  bool ShowGhostBikes = false;
  bool BWGhost = false;
  bool DrawAllICs = false;
  bool Exporting = false;
  // The frame goes to the window's own control (label sizes follow the screen's limits).
  bool DrawingOnScreen = true;
  // Animation that shows its play time and speed in the message column.
  bool Animating = false;
  TAnimationMode AnimMode = amNone;
  double AnimTimeSec = 0.0;
  double AnimSpeed = UnsetValue();  // km/h
  // Selection: the outline selected in polygon mode and the elements selected in element mode.
  int SelectedPolyTag = -1;
  TByteSet SelectedElements;
  // The point the coordinates and the view are anchored to, resolved by the window.
  TPointIndex RefPointIndex = piBB;
  // Points whose travel paths are shown, and whether the path list is visible.
  std::vector<TPointIndex> Paths;
  bool PathsVisible = false;
  bool ImagesDisplay = true;
  // The chosen force mode 0..2, -1 for none.
  int ForceMode = -1;
  // Pixels per inch of the monitor the window is on.
  int MonitorDPI = 96;
  // The window's force calculation of the current position into the bike's current point set;
  // may raise. Without one the pass has no force points.
  std::function<void(TFrameCalculator&)> CalculateCurrentForces;

  static TViewport2D DefaultViewport();
  // Frame geometry, contact points and instant centres on; everything else off.
  static TDisplayOptions DefaultOptions();

  bool GetOption(TDisplayOption N) const { return Options.Contains(N); }
  void SetOption(TDisplayOption N, bool b);
  // The bike is shown in its own vertical frame, not levelled on its ground line.
  bool GetAbsVertical() const { return !GetOption(cbHorizontal); }
  // A button for dragging points, outlines, elements or pictures is down.
  bool IsEditMode() const;
  bool DrawingElements() const { return ModeButton == bElements; }
  // A point is being dragged.
  bool PointMoving() const { return MouseMode == mmMove && MovePtIndex != -1; }
  // 3D-shaded fill counts as plain fill off OpenGL while outlines or elements are edited.
  TPolyFillMode2 EffectivePolyFillMode() const;
  // n pixels at 96 pixels per inch on this monitor, truncated.
  int ScaleToCurrentMonitorDPI(int n) const;
};
