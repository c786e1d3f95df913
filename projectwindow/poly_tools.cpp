/*
 * Edits the outlines of the host's bike, which holds them twice: ElemPolys is the design and
 * CurrentPolys is what is shown and hit. Changes of the selected outline go into the current list
 * and are saved back to the design, whereas delete and paste alter the design list directly.
 * Either way UpdatePolys then rebuilds the current list. The selection is kept as a tag in the
 * host's view, and the clipboard is shared by all instances.
 */
#include "projectwindow/poly_tools.h"

#include <cmath>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/bike_view_state.h"

namespace {

// One copied outline for every project window of the process.
std::unique_ptr<TElemPoly>& Clipboard() {
  // Made on first use and living until the process ends, so a copied outline outlasts the window
  // it came from.
  static std::unique_ptr<TElemPoly> clip;
  return clip;
}

QPointF Rounded(QPointF p) {
  return {std::round(p.x()), std::round(p.y())};
}

}  // namespace

int TPolyTools::SelectedPolyTag() const {
  return fHost.ShapeView().SelectedPolyTag;
}

void TPolyTools::ClearPolySelection() {
  fHost.ShapeView().SelectedPolyTag = -1;
}

// Looked up by tag on every call, since UpdatePolys makes the current outlines anew: do not keep
// the pointer across it. A negative tag means no selection.
TElemPoly* TPolyTools::GetSelectedPoly() const {
  const int tag = SelectedPolyTag();
  TFrameCalculator& b = fHost.ShapeBike();
  if (tag < 0 || !b.CurrentPolys) return nullptr;
  for (const auto& p : *b.CurrentPolys)
    if (p && p->Tag == tag) return p.get();
  return nullptr;
}

TScreenPoly TPolyTools::ScreenOf(const TElemPoly& P) const {
  TScreenPoly s;
  s.Open = P.OpenEnd();
  s.Points.reserve(size_t(P.Count()));
  for (const TDrawCoordPoint& q : P.Points()) s.Points.push_back(Rounded(fHost.WorldToScreen({q.x, q.y})));
  if (P.Smooth) {
    auto& poly = const_cast<TElemPoly&>(P);  // the smoothed outline is a cache
    if (const TArrayOfDrawCoordPoint* sp = poly.GetSmoothPoints(false); sp && P.Smoothed())
      for (const TDrawCoordPoint& q : *sp) s.Smooth.push_back(Rounded(fHost.WorldToScreen({q.x, q.y})));
  }
  return s;
}

std::vector<TScreenPoly> TPolyTools::ScreenPolys() const {
  std::vector<TScreenPoly> r;
  TFrameCalculator& b = fHost.ShapeBike();
  if (!b.CurrentPolys) return r;
  r.reserve(size_t(b.CurrentPolys->Count()));
  // An empty slot still gets an entry, so that an index into the result is also an index into
  // CurrentPolys. SelectPolygonAt relies on this when it passes hit.Poly to At.
  for (const auto& p : *b.CurrentPolys) r.push_back(p ? ScreenOf(*p) : TScreenPoly{});
  return r;
}

int TPolyTools::SelectPolygonAt(QPointF Screen, bool QueryOnly) {
  // Cleared before the search, so that a click on nothing removes the selection.
  if (!QueryOnly) ClearPolySelection();
  TFrameCalculator& b = fHost.ShapeBike();
  if (!b.CurrentPolys) return -2;
  TPolyHit hit = HitScreenPolys(ScreenPolys(), Screen, fHost.HitRadius());
  // Points and edges within the radius come first; only without such a hit does the enclosing area
  // count, and then no point is reported.
  if (hit.Poly < 0) {
    std::vector<TElemPoly*> polys;
    // Empty slots go in as null, which SmallestPolyContaining skips, to keep the indices equal.
    for (const auto& p : *b.CurrentPolys) polys.push_back(p.get());
    const QPointF w = fHost.ScreenToWorld(Screen);
    hit.Poly = SmallestPolyContaining(polys, w.x(), w.y());
    hit.Point = -1;
  }
  if (hit.Poly < 0) return -2;
  const TElemPoly& p = *b.CurrentPolys->At(hit.Poly);
  if (QueryOnly) return p.GetType();
  fHost.ShapeView().SelectedPolyTag = p.Tag;
  return hit.Point;
}

int TPolyTools::NearestSelectedPolyVertex(QPointF Screen) const {
  const TElemPoly* p = GetSelectedPoly();
  return p ? NearestScreenVertex(ScreenOf(*p), Screen, fHost.HitRadius()) : -1;
}

bool TPolyTools::NearestSelectedPolyEdge(QPointF Screen, int& EdgeIndex, QPointF& Foot) const {
  const TElemPoly* p = GetSelectedPoly();
  if (!p || p->Count() < 2) return false;
  EdgeIndex = NearestScreenEdge(ScreenOf(*p), Screen, fHost.HitRadius());
  if (EdgeIndex < 0) return false;
  // The edge was chosen on rounded screen points; the foot is worked out again from the model
  // points, so that it is not tied to whole pixels.
  const int n = p->Count();
  const QPointF a(p->X(EdgeIndex), p->Y(EdgeIndex));
  const QPointF c(p->X((EdgeIndex + 1) % n), p->Y((EdgeIndex + 1) % n));
  if (!FootOnSegment(fHost.ScreenToWorld(Screen), a, c, Foot)) Foot = {0, 0};
  return true;
}

void TPolyTools::CancelNewPolygon() {
  // The mouse mode is reset even when no outline is being drawn; the redraw is needed only when
  // one is dropped.
  fHost.ShapeView().MouseMode = mmNone;
  if (!NewPoly) return;
  NewPoly.reset();
  fHost.Redraw();
}

void TPolyTools::DeletePolyByTag(int Tag) {
  TFrameCalculator& b = fHost.ShapeBike();
  for (int i = 0; i < b.ElemPolys->Count(); ++i)
    if (b.ElemPolys->At(i) && b.ElemPolys->At(i)->Tag == Tag) {
      b.ElemPolys->AtFree(i);
      // Leaves at once, because the list has just been changed under the loop.
      return;
    }
}

// Saving must come before CalcPolygons, which would otherwise rebuild the current outlines from
// the old design and lose the edit.
void TPolyTools::UpdatePolys() {
  TFrameCalculator& b = fHost.ShapeBike();
  if (PolyEdited && b.CurrentPolys) {
    // The current outlines are the design ones at the design position, where they are edited;
    // with none left the design has none either.
    if (b.CurrentPolys->Count() > 0)
      b.SaveCurrentPolysAsZeroPos();
    else
      b.ElemPolys->FreeAll();
    PolyEdited = false;
  }
  {
    // The inner block ends the guard's life before PolysUpdated, so the host does not refresh
    // while the design points are in use.
    const TPointsStackGuard design = b.UseOPointsScoped();
    b.CalcPolygons();
  }
  fHost.PolysUpdated();
}

template <class F>
void TPolyTools::ChangeSelected(F Change) {
  TElemPoly* p = GetSelectedPoly();
  if (!p) return;
  // Taken before the change, so that the step belongs to the state to return to. Without a
  // selection the method has already left and no step is made.
  fHost.UndoLevel(1);
  Change(*p);
  // The smoothed outline is cached and would still show the old shape or setting.
  p->InvalidateCache();
  PolyEdited = true;
  UpdatePolys();
}

void TPolyTools::DrawGroupClick() {
  // Cycles through -1, 0, 1, 2 and back to -1.
  ChangeSelected([](TElemPoly& p) { p.DrawGroup = p.DrawGroup >= 2 ? -1 : p.DrawGroup + 1; });
}

void TPolyTools::ClosedClick() {
  ChangeSelected([](TElemPoly& p) { p.SetOpenEnd(!p.OpenEnd()); });
}

void TPolyTools::SmoothClick() {
  ChangeSelected([](TElemPoly& p) { p.Smooth = !p.Smooth; });
}

void TPolyTools::SetType(int ElementType) {
  const TElemPoly* p = GetSelectedPoly();
  // Choosing the type it already has must not leave an empty undo step.
  if (!p || p->GetType() == ElementType) return;
  ChangeSelected([ElementType](TElemPoly& q) { q.SetType(ElementType); });
}

void TPolyTools::DeleteClick() {
  if (NewPoly) {
    CancelNewPolygon();
    return;
  }
  if (!GetSelectedPoly()) {
    fHost.Inform(QStringLiteral("NoPolySelected"));
    return;
  }
  fHost.UndoLevel(1);
  // This edits the design list, so PolyEdited must not be set here: UpdatePolys would save the
  // current outlines, the deleted one among them, over the deletion.
  DeletePolyByTag(SelectedPolyTag());
  ClearPolySelection();
  UpdatePolys();
}

void TPolyTools::CopyClick() {
  const TElemPoly* p = GetSelectedPoly();
  if (!p) {
    fHost.Inform(QStringLiteral("NoPolySelected"));
    return;
  }
  // A copy of its own, so later edits of the outline do not reach the clipboard.
  Clipboard() = TElemPoly::CreateFromPoly(*p);
  fHost.ControlsChanged();
}

void TPolyTools::PasteClick() {
  std::unique_ptr<TElemPoly>& clip = Clipboard();
  if (!clip) return;
  TFrameCalculator& b = fHost.ShapeBike();
  // Each paste lands beside the outlines already there, so that repeated pastes fan out.
  for (bool moved = true; moved;) {
    moved = false;
    for (const auto& p : *b.ElemPolys)
      if (p && p->Equals(*clip)) {
        // The clipboard outline itself moves and stays there for the next paste. The list is then
        // scanned from the start again, as the new place may match an outline already passed.
        clip->MoveBy(50, -50);
        moved = true;
        break;
      }
  }
  fHost.UndoLevel(1);
  ClearPolySelection();
  auto copy = TElemPoly::CreateFromPoly(*clip);
  // Selection and deletion both take the first outline with a given tag, so the copy needs one of
  // its own.
  copy->Tag = TElemPoly::NewElemPolyTag();
  b.AddElemPoly(std::move(copy));
  UpdatePolys();
}

bool TPolyTools::ClipboardFilled() {
  return Clipboard() != nullptr;
}

void TPolyTools::ClearClipboard() {
  Clipboard().reset();
}

void TPolyTools::ToggleElement(int Element) {
  TByteSet& s = fHost.ShapeView().SelectedElements;
  if (s.Contains(Element))
    s.Exclude(Element);
  else
    s.Include(Element);
  fHost.Redraw();
}
