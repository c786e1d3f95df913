// The bars of a rigid element drawn between its points.
#include "bikepicture/bike_draw_context.h"
#include "bikepicture/element_pair_table.h"
#include "foundation/points_collection.h"
#include "geometry/mechanism_math.h"
#include "geometry/poly2d_rec.h"

namespace {

enum TBarState { bsNone, bsFull, bsHalf };

// Restores the canvas's line ends however the bars end.
class TLineEndScope {
 public:
  TLineEndScope(TDrawing& CN, TLineEndStyle S) : fCN(CN), fOld(CN.LineEndStyle()) { CN.SetLineEndStyle(S); }
  ~TLineEndScope() { fCN.SetLineEndStyle(fOld); }
  TLineEndScope(const TLineEndScope&) = delete;
  TLineEndScope& operator=(const TLineEndScope&) = delete;

 private:
  TDrawing& fCN;
  TLineEndStyle fOld;
};

}  // namespace

void TBikeDrawContext::AddPathPoint(TPointIndex Idx) {
  // A point the set lacks has no place to draw a bar to.
  const TQvPoint* P = Pt(Idx);
  if (P == nullptr) return;
  for (TPointIndex q : ElementPoints) {
    if (q == Idx) return;
    const TQvPoint* Q = Pt(q);
    if (Q != nullptr && Q->EqualCoord(*P)) return;
  }
  ElementPoints.push_back(Idx);
}

void TBikeDrawContext::DrawElementLinks(const std::vector<TPointIndex>& Points, double WidthMM,
                                        TColor Colour) {
  const int n = static_cast<int>(Points.size());
  if (n <= 1) return;
  const TLineEndScope ends(CN, lesRound);
  if (n == 2) {
    DrawLink(Points[0], Points[1], WidthMM, Colour);
    return;
  }
  if (n == 3) {
    DrawTriangleLinks(Points[0], Points[1], Points[2], Colour, WidthMM);
    return;
  }
  std::vector<TQvPoint> P;
  for (TPointIndex i : Points)
    P.push_back(Pt(i) ? *Pt(i) : TQvPoint::Create(TPointsCollection::DefaultNewPoint()));
  const TElementPairs& pairs = ElementPairTable(n);
  std::vector<TBarState> state(pairs.size(), bsFull);
  // Bars that cross another bar would hide the element's shape.
  for (size_t a = 0; a < pairs.size(); ++a)
    for (size_t b = a + 1; b < pairs.size(); ++b) {
      const auto [i1, j1] = pairs[a];
      const auto [i2, j2] = pairs[b];
      if (QvPointSegmentsCross(P[size_t(i1)], P[size_t(j1)], P[size_t(i2)], P[size_t(j2)], false))
        state[a] = state[b] = bsNone;
    }
  // A point inside the others' outline hangs on half-width bars.
  for (int k = 0; k < n; ++k) {
    TPoly2DRec poly;
    InitPoly2DRec(poly, n - 1);
    for (int m = 0; m < n; ++m)
      if (m != k) poly.Dots[size_t(poly.Count++)] = {P[size_t(m)].X, P[size_t(m)].Y};
    if (!DotInPoly2DRec(poly, P[size_t(k)].X, P[size_t(k)].Y, false)) continue;
    for (size_t a = 0; a < pairs.size(); ++a)
      if (pairs[a].first == k || pairs[a].second == k) state[a] = bsHalf;
  }
  for (size_t a = 0; a < pairs.size(); ++a) {
    if (state[a] == bsNone) continue;
    const double width = state[a] == bsFull ? WidthMM : double(int(WidthMM) / 2);
    DrawLink(Points[size_t(pairs[a].first)], Points[size_t(pairs[a].second)], width, Colour);
  }
}
