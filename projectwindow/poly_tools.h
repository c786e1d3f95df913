#pragma once
// The outline polygons as the polygons and elements tools edit them: which outline is selected,
// the outline being drawn, the element selection, the hit tests on the outlines as the screen
// shows them, and the buttons of the polygon strip. Every change is one undo step of the outlines
// kind; the design outlines follow through the host's refresh without a recalculation.

#include <QPointF>
#include <memory>
#include <vector>

#include "foundation/elem_poly.h"
#include "projectwindow/poly_hit_test.h"
#include "projectwindow/shape_host.h"

class TPolyTools {
 public:
  explicit TPolyTools(TShapeHost& Host) : fHost(Host) {}

  // The outline being drawn with the mouse; nil when none.
  std::unique_ptr<TElemPoly> NewPoly;
  // An outline changed since the design outlines were last rebuilt.
  bool PolyEdited = false;

  int SelectedPolyTag() const;
  void ClearPolySelection();
  // The first current outline with the selected tag; nil when none.
  TElemPoly* GetSelectedPoly() const;
  // -2 nothing under (X, Y). With QueryOnly the element type of the outline there; otherwise it
  // becomes the selected outline and the result is -1 (its edge or area) or its point n.
  int SelectPolygonAt(QPointF Screen, bool QueryOnly);
  int NearestSelectedPolyVertex(QPointF Screen) const;
  // The edge of the selected outline under Screen and the foot point on it in the model.
  bool NearestSelectedPolyEdge(QPointF Screen, int& EdgeIndex, QPointF& Foot) const;
  void CancelNewPolygon();
  void DeletePolyByTag(int Tag);
  // The design outlines become the current ones (after a change of the current ones), and the
  // current ones are made anew from them.
  void UpdatePolys();

  // ---- buttons of the polygon strip
  void DrawGroupClick();
  void ClosedClick();
  void SmoothClick();
  void SetType(int ElementType);
  void DeleteClick();
  void CopyClick();
  void PasteClick();
  static bool ClipboardFilled();
  static void ClearClipboard();

  // ---- elements
  void ToggleElement(int Element);

  // The current outlines as the screen shows them.
  std::vector<TScreenPoly> ScreenPolys() const;
  TScreenPoly ScreenOf(const TElemPoly& P) const;

 private:
  // One change of the selected outline: undo step, the change, refresh.
  template <class F>
  void ChangeSelected(F Change);

  TShapeHost& fHost;
};
