// Element outlines and the bars of elements without outlines.
#include <cmath>

#include "bikemodel/link_mode_tables.h"
#include "bikemodel/link_modes.h"
#include "bikepicture/bike_draw_context.h"
#include "bikepicture/bike_layers.h"
#include "foundation/elem_poly.h"

namespace {

constexpr TColor kSelectedRed = 0x0000FF;
constexpr quint8 kFillAlpha = 64;

// False passes every outline except the selected one, true only the selected one, so the two
// DrawElemPolys calls of a pass share out the outlines without overlap.
bool PassesSelection(const TBikeDrawContext& C, const TElemPoly& Poly, bool Selected) {
  return (Poly.Tag == C.View.SelectedPolyTag) == Selected;
}

// The selected outline, when polygon mode shows one.
TElemPoly* SelectedPoly(TBikeDrawContext& C) {
  if (C.Polys == nullptr) return nullptr;
  for (const auto& poly : *C.Polys)
    if (poly && poly->Tag == C.View.SelectedPolyTag) return poly.get();
  return nullptr;
}

}  // namespace

// Replaces the contents of Pts, so callers can reuse one buffer. The shift dx, dy is added before
// the conversion and is therefore in bike millimetres, not pixels.
void PolyToScreen(TBikeDrawContext& C, TElemPoly& Poly, bool Smoothed, TArrayOfDrawCoordPoint& Pts, double dx,
                  double dy) {
  const TArrayOfDrawCoordPoint& source = Smoothed ? *Poly.GetSmoothPoints(false) : Poly.Points();
  Pts.clear();
  Pts.reserve(source.size());
  for (const TDrawCoordPoint& p : source) {
    const TDrawCoordPoint s =
        TDrawCoordPoint::Create(C.ToScreenX(p.x + dx, p.y + dy), C.ToScreenY(p.x + dx, p.y + dy));
    // Points closer than two pixels add nothing but work for the canvas.
    if (!Pts.empty() && std::hypot(s.x - Pts.back().x, s.y - Pts.back().y) <= 2) continue;
    // Distance is measured from the last point kept, not the last one seen: of points at 0, 1.5
    // and 3 pixels, 0 and 3 remain.
    Pts.push_back(s);
  }
}

// In a ghost pass, or with KeepColour, the canvas colour set by the caller is used and nothing is
// highlighted.
void DrawElemPoly(TBikeDrawContext& C, TElemPoly& Poly, bool Closed, double dx, double dy, bool KeepColour,
                  double WidthMM) {
  C.CN.SetLineStyle(psSolid);
  C.SetScaledLineWidth(WidthMM, 1);
  bool highlighted = false;
  if (!C.GhostMode && !KeepColour) {
    const TBikeViewState& v = C.View;
    highlighted = !v.Exporting && ((v.ModeButton == bPolygons && v.SelectedPolyTag == Poly.Tag) ||
                                   (v.DrawingElements() && v.SelectedElements.Contains(Poly.GetType())));
    if (highlighted)
      C.CN.SetColorSolid(kSelectedRed);
    else
      C.CN.SetColorKeepAlpha(TColor32(C.Bike.GetElemColor(Poly.GetType())));
  }
  TArrayOfDrawCoordPoint pts;
  PolyToScreen(C, Poly, true, pts, dx, dy);
  C.CN.Lines(pts, Closed);
  if (highlighted && C.View.ModeButton == bPolygons) {
    // The marks use the unsmoothed points, which are the outline's own corners; pts is
    // overwritten, so the line has to be drawn first.
    PolyToScreen(C, Poly, false, pts, 0, 0);
    C.CN.SetColorSolid(TColor32(ScaleColor(kSelectedRed, 0.5f)));
    for (const TDrawCoordPoint& p : pts) C.CN.Point(p.x, p.y, float(C.Result.PointMarkSize), psSquare);
  }
}

void DrawElemPolys(TBikeDrawContext& C, bool Selected) {
  if (C.Polys == nullptr) return;
  if (!C.CN.CanFill() || C.FillMode == fmNone) {
    for (const auto& poly : *C.Polys)
      if (poly && PassesSelection(C, *poly, Selected))
        DrawElemPoly(C, *poly, !poly->OpenEnd(), 0, 0, false, 1);
    return;
  }
  // Outlines that are open or have fewer than three points cannot be filled and are drawn as
  // lines.
  for (const auto& poly : *C.Polys)
    if (poly && (poly->Count() < 3 || poly->OpenEnd()) && PassesSelection(C, *poly, Selected))
      DrawElemPoly(C, *poly, true, 0, 0, false, 1);

  std::vector<int> types{0, 1, 2, 3, 4, 5};
  if (C.Bike.FloaterBrake) types.insert(types.end(), {106, 107});
  TArrayOfDrawCoordPoint pts;
  for (const int type : types) {
    const TColor colour = C.Bike.GetElemColor(type);
    // Half-bright colour in the low 24 bits and the alpha of 64 in the top byte: 0x00007F becomes
    // 0x4000007F, about a quarter opaque.
    const TColor32 rim = (TColor32(ScaleColor(colour, 0.5f)) & 0xFFFFFFu) | (TColor32(kFillAlpha) << 24);
    // Group -1 gets rim lines only; groups 0 to 2 are filled. The fill colour is set anew for each
    // group, because the rim colour of the previous one replaced it.
    for (int group = -1; group <= 2; ++group) {
      if (!C.GhostMode) C.CN.SetColor(TColor32(colour), kFillAlpha);
      if (group == -1) {
        for (const auto& poly : *C.Polys) {
          if (!poly || poly->GetType() != type || poly->DrawGroup != -1 ||
              !PassesSelection(C, *poly, Selected))
            continue;
          PolyToScreen(C, *poly, true, pts, 0, 0);
          if (!C.GhostMode) C.CN.SetColor(rim);
          C.CN.Lines(pts, !poly->OpenEnd());
        }
        continue;
      }
      // Outlines of one group are filled together so that inner ones cut holes.
      TArrayOfArrayOfDrawCoordPoint contours;
      for (const auto& poly : *C.Polys) {
        if (!poly || poly->GetType() != type || poly->DrawGroup != group || poly->OpenEnd() ||
            poly->Count() < 3 || !PassesSelection(C, *poly, Selected))
          continue;
        PolyToScreen(C, *poly, true, pts, 0, 0);
        // Stores a copy, since pts is refilled for the next outline.
        contours.push_back(pts);
      }
      if (contours.empty()) continue;
      C.CN.FillPolygon(contours);
      if (!C.GhostMode) C.CN.SetColor(rim);
      for (const TArrayOfDrawCoordPoint& contour : contours) C.CN.Lines(contour, true);
    }
  }
  // Draws the selected outline once more over its fill, so that its highlight is not hidden; in
  // polygon mode the line is twice as wide.
  if (Selected && !C.GhostMode)
    if (TElemPoly* poly = SelectedPoly(C))
      DrawElemPoly(C, *poly, !poly->OpenEnd(), 0, 0, false, C.View.ModeButton == bPolygons ? 2 : 1);
}

// Collects, for each element without an outline, the points attached to it and joins them with
// bars. Element 0 is skipped. An element holding the first shock end and the rear wheel, for
// instance, gets piSHK1 and piRW after its link points.
void DrawLinkBars(TBikeDrawContext& C) {
  TFrameCalculator& bike = C.Bike;
  const int mode = bike.LinkMode();
  if (!IsValidLinkMode(mode)) return;
  const int count = ElementCountByMode(mode);
  for (int e = 1; e < count; ++e) {
    if (bike.HasPoly(e)) continue;
    C.ElementPoints.clear();
    // Negative entries in the table stand for no point and are passed over.
    for (const TPointIndex p : LinkModeTables().ElemAttach(mode, e))
      if (p >= 0) C.AddPathPoint(p);
    // In mode 12 the shock ends are not added to any bar.
    if (mode != 12) {
      if (bike.ShockAttach1 == e) C.AddPathPoint(piSHK1);
      if (bike.ShockAttach2 == e) C.AddPathPoint(piSHK2);
    }
    if (bike.GetRWAttach() == e) C.AddPathPoint(piRW);
    if (IsShockLinkMode(mode)) {
      if (bike.ShockLinkAttach1 == e) C.AddPathPoint(piSLP1);
      if (bike.ShockLinkAttach2 == e) C.AddPathPoint(piSLP3);
    }
    if (bike.BBAttach == e) C.AddPathPoint(piBB);
    if (bike.ChainGuideType() != ctNone && bike.ChainGuideAttach == e) C.AddPathPoint(piCHGU);
    if (bike.FloaterBrake && bike.FloaterBrakeAttach2 == e) C.AddPathPoint(piFBMT);
    C.DrawElementLinks(C.ElementPoints, 20, bike.GetElemColor(e));
  }
}
