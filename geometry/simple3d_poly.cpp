/*
 * Keeps a 3D polygon as a ring of dots, each with a position, normal, texture coordinates and a
 * flag for the edge to the next dot, together with the holes it owns. The dot buffer can be larger
 * than the ring: entries below fCount are in use, the rest is room to grow. Normal, bounds, areas
 * and transformed copies are cached, so methods here that move, add or remove dots or add holes
 * end in ResetCaches. Insertions call GrowDots before they shift or store anything. Assign makes a
 * deep copy of dots, holes and caches.
 */
#include "geometry/simple3d_poly.h"
#include "geometry/simple3d_poly_helpers.h"

#include <algorithm>
#include <cmath>

#include "foundation/exceptions.h"
#include "geometry/tolerance.h"

using polyhelp::SameWithin;

namespace {

[[noreturn]] void RaiseIndexError(const char* method) {
  throw EInvalidOperation(QStringLiteral("Invalid index @ TSimple3DPoly.") + QLatin1String(method));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TPolyTransformItem

void TPolyTransformItem::Assign(const TPolyTransformItem& P) {
  fXAxle = P.fXAxle;
  fYAxle = P.fYAxle;
  fHolesToo = P.fHolesToo;
  fMoveToZero = P.fMoveToZero;
  // The copy gets a polygon of its own, so later changes to one do not show in the other. When the
  // source has none, the result is an empty polygon, not a null pointer; object data stays behind.
  fPoly = std::make_shared<TSimple3DPoly>(10, 50);
  if (P.fPoly) fPoly->Assign(*P.fPoly, false);
}

// Tells whether this entry was made for the same request: the flags must match exactly, the axes
// within the tolerance of NearlyEqual3 per component.
bool TPolyTransformItem::Equals(const Vect3& XAxle, const Vect3& YAxle, bool HolesToo,
                                bool MoveToZero) const {
  if (HolesToo != fHolesToo || MoveToZero != fMoveToZero) return false;
  for (int i = 0; i < 3; ++i)
    if (!NearlyEqual3(XAxle[i], fXAxle[i]) || !NearlyEqual3(YAxle[i], fYAxle[i])) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Life cycle

TSimple3DPoly::TSimple3DPoly(int Size0, int GrowDelta) : fGrowDelta(GrowDelta) {
  // Size0 only makes room and adds no dots; a negative size counts as 0.
  fDots.resize(static_cast<size_t>(std::max(0, Size0)));
  fHoles.reserve(5);
}

TSimple3DPoly::~TSimple3DPoly() {
  if (fFreeObjectDataOnDestroy) FreeObjectData(true);
}

void TSimple3DPoly::FreeObjectData(bool HolesToo) {
  for (auto& o : ObjectData) o.reset();
  if (HolesToo)
    for (auto& h : fHoles)
      for (auto& o : h->ObjectData) o.reset();
}

// Can be const because the caches are mutable. A flag left set after a dot has moved would keep
// the old value in use.
void TSimple3DPoly::ResetCaches() const {
  fHasNormal = false;
  fHasBoundRect = false;
  fHasArea = false;
  fHasAreaNoHole = false;
  fTransformCache.clear();
}

// Makes room for one more dot. Resizing can move the buffer, so references into fDots do not
// survive this call.
void TSimple3DPoly::GrowDots() {
  if (fCount < Limit()) return;
  // A growth step below 1 would leave no room for the dot about to be stored.
  fDots.resize(fDots.size() + static_cast<size_t>(std::max(1, fGrowDelta)));
}

void TSimple3DPoly::Clear(bool KeepHoles) {
  // The buffer keeps its size and old contents for reuse, which is why the adding methods reset a
  // slot before filling it.
  fCount = 0;
  if (!KeepHoles) fHoles.clear();
  ResetCaches();
}

std::unique_ptr<TSimple3DPoly> TSimple3DPoly::Clone(bool CopyObjectData) const {
  auto r = std::make_unique<TSimple3DPoly>(10, 50);
  r->Assign(*this, CopyObjectData);
  return r;
}

void TSimple3DPoly::Assign(const TSimple3DPoly& P, bool CopyObjectData) {
  if (&P == this) return;
  // One of this polygon's own holes dies when the holes are replaced: copy it out first.
  for (const auto& h : fHoles)
    if (h.get() == &P) {
      const std::unique_ptr<TSimple3DPoly> keep = P.Clone(CopyObjectData);
      // The clone is not among the holes, so this second call takes the normal path below and goes
      // no deeper.
      Assign(*keep, CopyObjectData);
      return;
    }
  ResetCaches();
  // Must come before the flag is overwritten further down: the old flag decides about the old
  // data. If it is not set and CopyObjectData is false, this polygon keeps its own object data.
  if (fFreeObjectDataOnDestroy) FreeObjectData(true);

  // The buffer is enlarged when too small but not shrunk, so it may stay larger than P's.
  if (Limit() < P.fCount) fDots.assign(static_cast<size_t>(P.fCount), TSimple3DPolyItem{});
  fCount = P.fCount;
  std::copy(P.fDots.begin(), P.fDots.begin() + P.fCount, fDots.begin());

  fHoles.clear();

  Data = P.Data;
  // The cached values can be taken over with their flags because dots and holes become equal to
  // P's. This has to follow ResetCaches, which would clear the flags again.
  fHasNormal = P.fHasNormal;
  fHasBoundRect = P.fHasBoundRect;
  fNVect = P.fNVect;
  fNVectS = P.fNVectS;
  f3DMatr = P.f3DMatr;
  fDVN = P.fDVN;
  fBoundMin = P.fBoundMin;
  fBoundMax = P.fBoundMax;
  fDVal = P.fDVal;
  fHasTexCoord = P.fHasTexCoord;
  fHasArea = P.fHasArea;
  fHasAreaNoHole = P.fHasAreaNoHole;
  fArea = P.fArea;
  fAreaNoHole = P.fAreaNoHole;
  fIsHole = P.fIsHole;

  if (CopyObjectData) ObjectData = P.ObjectData;
  fFreeObjectDataOnDestroy = P.fFreeObjectDataOnDestroy;

  for (const auto& h : P.fHoles) {
    auto copy = std::make_unique<TSimple3DPoly>(10, 50);
    copy->Assign(*h, CopyObjectData);
    fHoles.push_back(std::move(copy));
  }

  fDoTransformCache = P.fDoTransformCache;
  if (fDoTransformCache) {
    fTransformCache.clear();
    for (const auto& item : P.fTransformCache) {
      auto copy = std::make_unique<TPolyTransformItem>();
      copy->Assign(*item);
      fTransformCache.push_back(std::move(copy));
    }
  }
}

// Appends positions only: normals, texture coordinates, edge flags and holes of P are not carried
// over. Duplicates are allowed, so a dot common to both rings appears twice.
void TSimple3DPoly::Merge(const TSimple3DPoly& P, bool Reverse) {
  // P may be this polygon: take the positions first.
  const std::vector<Vect3> dots = P.GetCoordsArray();
  if (Reverse)
    for (auto it = dots.rbegin(); it != dots.rend(); ++it) AddDot(*it, true);
  else
    for (const auto& d : dots) AddDot(d, true);
}

void TSimple3DPoly::CompactMemory() {
  // An empty polygon keeps its buffer.
  if (fCount >= 1 && fCount != Limit()) {
    fDots.resize(static_cast<size_t>(fCount));
    fDots.shrink_to_fit();
  }
}

std::vector<Vect3> TSimple3DPoly::GetCoordsArray() const {
  std::vector<Vect3> r;
  r.reserve(static_cast<size_t>(fCount));
  for (int i = 0; i < fCount; ++i) r.push_back(fDots[i].P);
  return r;
}

// nC1 and nC2 count the axes from 1, so 1 and 3 give X and Z. They are not checked and must lie in
// 1 to 3.
std::vector<Vect2> TSimple3DPoly::GetCoordsArray2D(int nC1, int nC2) const {
  std::vector<Vect2> r;
  r.reserve(static_cast<size_t>(fCount));
  for (int i = 0; i < fCount; ++i) r.push_back(Vect2{fDots[i].P[nC1 - 1], fDots[i].P[nC2 - 1]});
  return r;
}

// ---------------------------------------------------------------------------------------------
// Holes

TSimple3DPoly* TSimple3DPoly::GetHole(int n) const {
  // A bad index gives null here, whereas the dot accessors raise. The polygon still owns the hole,
  // so the pointer dies when the holes are cleared or replaced.
  if (n < 0 || n >= HolesCount()) return nullptr;
  return fHoles[static_cast<size_t>(n)].get();
}

void TSimple3DPoly::AddHole(std::unique_ptr<TSimple3DPoly> P, bool MoveToPlane) {
  if (!P || P.get() == this) return;
  P->fHoles.clear();  // a hole has no holes
  // Projected along this polygon's normal; a polygon without a plane leaves the hole as it is.
  if (MoveToPlane) P->ProjectToPlane(NormalVect(), nullptr);
  P->fIsHole = true;
  fHoles.push_back(std::move(P));
  // Values cached so far were made without this hole.
  ResetCaches();
}

void TSimple3DPoly::SetHoleFreeObjectDataOnDestroy(bool b) {
  for (auto& h : fHoles) h->fFreeObjectDataOnDestroy = b;
}

// ---------------------------------------------------------------------------------------------
// Dots

int TSimple3DPoly::AddDotN(const Vect3& D, bool AllowSame, double Eps) {
  // A dot already within Eps is reported by its index and nothing is stored: with a dot at the
  // origin and Eps 1, adding (0.5, 0, 0) returns the origin's index.
  if (!AllowSame) {
    const int i = IndexOf(D, Eps, 0);
    if (i != -1) return i;
  }
  GrowDots();
  fDots[static_cast<size_t>(fCount)] = TSimple3DPolyItem{};
  fDots[static_cast<size_t>(fCount)].P = D;
  ++fCount;
  ResetCaches();
  return fCount - 1;
}

bool TSimple3DPoly::AddDot(const Vect3& D, bool AllowSame) {
  // The result is also true when a dot within 1.0 was found and none was added.
  return AddDotN(D, AllowSame, 1.0) != -1;
}

bool TSimple3DPoly::AddDot(double x, double y, double z, bool AllowSame) {
  return AddDot(Vect3{x, y, z}, AllowSame);
}

bool TSimple3DPoly::AddDot(const Vect3& D, const Vect3S& N, double texu, double texv, bool AllowSame) {
  AddDot(D, AllowSame);
  auto& item = fDots[static_cast<size_t>(fCount - 1)];
  item.N = N;
  item.U[0] = static_cast<float>(texu);
  item.V[0] = static_cast<float>(texv);
  return true;
}

void TSimple3DPoly::AddDotFront(const Vect3& D) {
  GrowDots();
  // The shift runs from the back because source and target overlap; a forward move would overwrite
  // dots not yet moved.
  std::move_backward(fDots.begin(), fDots.begin() + fCount, fDots.begin() + fCount + 1);
  fDots[0] = TSimple3DPolyItem{};
  fDots[0].P = D;
  ++fCount;
  ResetCaches();
}

// Inserts before dot n, or appends when n equals fCount. With fAutoGrowByIndex, gaps are filled
// with dots at the origin: inserting at 5 into three dots adds two of them first and ends with
// six. Without it, an index past the end is ignored without an error.
void TSimple3DPoly::AddDotAt(const Vect3& D, int n) {
  if (fAutoGrowByIndex)
    while (n > fCount) AddDot(Vect3{0, 0, 0}, true);
  if (n < 0 || n > fCount) return;
  GrowDots();
  if (n < fCount) std::move_backward(fDots.begin() + n, fDots.begin() + fCount, fDots.begin() + fCount + 1);
  fDots[static_cast<size_t>(n)] = TSimple3DPolyItem{};
  fDots[static_cast<size_t>(n)].P = D;
  ++fCount;
  ResetCaches();
}

void TSimple3DPoly::DeleteDot(int n) {
  if (!ValidIndex(n)) RaiseIndexError("DeleteDot");
  if (n < fCount - 1) {
    const bool hidden = fDots[static_cast<size_t>(n)].LineHidden;
    std::move(fDots.begin() + n + 1, fDots.begin() + fCount, fDots.begin() + n);
    // The edge from the predecessor now runs to the successor and carries the deleted edge's flag;
    // for dot 0 the predecessor is the dot that is last after the removal.
    const int pred = n > 0 ? n - 1 : fCount - 2;
    // Of four dots, deleting dot 1 gives dot 0 the flag of the old edge 1-2. Deleting dot 0 gives
    // index 2, the old dot 3, the flag of the old edge 0-1.
    fDots[static_cast<size_t>(pred)].LineHidden = hidden;
  }
  --fCount;
  ResetCaches();
}

// With fAutoGrowByIndex the ring is first padded with origin dots up to and including n, so the
// store below hits an existing dot. A negative n raises in either case.
void TSimple3DPoly::SetDot(int n, const Vect3& D) {
  if (fAutoGrowByIndex)
    while (n >= fCount) AddDot(Vect3{0, 0, 0}, true);
  if (!ValidIndex(n)) RaiseIndexError("SetDot");
  fDots[static_cast<size_t>(n)].P = D;
  ResetCaches();
}

Vect3 TSimple3DPoly::GetDot(int n) const {
  if (fCount <= 0) RaiseIndexError("GetDot");
  // Indexes wrap around the ring in both directions.
  int i = n % fCount;
  // The remainder takes the sign of n in C++: with four dots, -1 stays -1 and becomes 3 here.
  if (i < 0) i += fCount;
  return fDots[static_cast<size_t>(i)].P;
}

TVect TSimple3DPoly::GetVect(int n) const {
  // Unlike GetDot, this does not wrap.
  if (!ValidIndex(n)) RaiseIndexError("GetVect");
  return MakeVect3Item(fDots[static_cast<size_t>(n)].P, 1.0);
}

TVect TSimple3DPoly::GetNextVect(int n) const {
  // On an empty polygon NextIndex yields 0, which GetVect rejects, so this raises where GetNextDot
  // returns an unset vector.
  return GetVect(NextIndex(n));
}

TVect TSimple3DPoly::GetPrevVect(int n) const {
  return GetVect(PrevIndex(n));
}

Vect3 TSimple3DPoly::GetNextDot(int n) const {
  if (fCount <= 0) {
    Vect3 v;
    SetUnsetVect(v);
    return v;
  }
  return GetDot(NextIndex(n));
}

Vect3 TSimple3DPoly::GetPrevDot(int n) const {
  if (fCount <= 0) {
    Vect3 v;
    SetUnsetVect(v);
    return v;
  }
  return GetDot(PrevIndex(n));
}

int TSimple3DPoly::NextIndex(int n) const {
  if (fCount <= 0) return 0;
  return (n + 1) % fCount;
}

int TSimple3DPoly::PrevIndex(int n) const {
  if (fCount <= 0) return 0;
  // Adding fCount first keeps the dividend from going negative at n = 0: with four dots, (0 + 4 -
  // 1) % 4 is 3.
  return (n + fCount - 1) % fCount;
}

// ---------------------------------------------------------------------------------------------
// Texture coordinates, dot normals and edge visibility

void TSimple3DPoly::ClearTexCoords() {
  for (int i = 0; i < fCount; ++i) {
    fDots[static_cast<size_t>(i)].U = {0, 0};
    fDots[static_cast<size_t>(i)].V = {0, 0};
  }
  fHasTexCoord = false;
}

void TSimple3DPoly::SetTexCoord(int n, double U, double V, int TextureStage) {
  // Only two stages exist; a third would write beyond the dot.
  if (!ValidIndex(n) || TextureStage < 0 || TextureStage > 1) RaiseIndexError("SetTexCoord");
  fDots[static_cast<size_t>(n)].U[static_cast<size_t>(TextureStage)] = static_cast<float>(U);
  fDots[static_cast<size_t>(n)].V[static_cast<size_t>(TextureStage)] = static_cast<float>(V);
}

float TSimple3DPoly::GetTexU(int n, int Stage) const {
  if (!ValidIndex(n) || Stage < 0 || Stage > 1) RaiseIndexError("GetTexU");
  return fDots[static_cast<size_t>(n)].U[static_cast<size_t>(Stage)];
}

float TSimple3DPoly::GetTexV(int n, int Stage) const {
  if (!ValidIndex(n) || Stage < 0 || Stage > 1) RaiseIndexError("GetTexV");
  return fDots[static_cast<size_t>(n)].V[static_cast<size_t>(Stage)];
}

Vect3S TSimple3DPoly::GetDotNormal(int n) const {
  if (!ValidIndex(n)) RaiseIndexError("GetDotNormal");
  return fDots[static_cast<size_t>(n)].N;
}

void TSimple3DPoly::SetDotNormal(int n, const Vect3S& V) {
  if (!ValidIndex(n)) RaiseIndexError("SetDotNormal");
  fDots[static_cast<size_t>(n)].N = V;
}

// Edge n runs from dot n to the next one. Indexes past the end wrap around, negative ones raise,
// and an empty polygon has no visible edge. SetLineVisible takes existing indexes only.
bool TSimple3DPoly::GetLineVisible(int n) const {
  if (fCount <= 0) return false;
  if (n < 0) RaiseIndexError("GetLineVisible");
  return !fDots[static_cast<size_t>(n % fCount)].LineHidden;
}

void TSimple3DPoly::SetLineVisible(int n, bool v) {
  if (!ValidIndex(n)) RaiseIndexError("SetLineVisible");
  fDots[static_cast<size_t>(n)].LineHidden = !v;
}

void TSimple3DPoly::SetAllLineVisible(bool Value, bool HolesToo) {
  for (int i = 0; i < fCount; ++i) SetLineVisible(i, Value);
  if (HolesToo)
    for (auto& h : fHoles)
      for (int i = 0; i < h->fCount; ++i) h->SetLineVisible(i, Value);
}

// ---------------------------------------------------------------------------------------------
// Search

int TSimple3DPoly::IndexOf(const Vect3& V, double Eps, int nStart) const {
  // A comparison with an unordered value is false, so such a search finds nothing.
  for (int i = std::max(0, nStart); i < fCount; ++i)
    if (SameWithin(fDots[static_cast<size_t>(i)].P, V, Eps)) return i;
  return -1;
}

// Axes count from 1 as in GetCoordsArray2D, and the third coordinate is ignored, so of several
// dots differing only there the first is returned. Each axis is compared on its own.
int TSimple3DPoly::IndexOf2D(const Vect3& V, double Eps, int nC1, int nC2) const {
  const int a = nC1 - 1;
  const int b = nC2 - 1;
  for (int i = 0; i < fCount; ++i) {
    const Vect3& p = fDots[static_cast<size_t>(i)].P;
    if (NearlyEqualEps(p[a], V[a], Eps) && NearlyEqualEps(p[b], V[b], Eps)) return i;
  }
  return -1;
}

int TSimple3DPoly::LastIndexOf(const Vect3& V, double Eps) const {
  for (int i = fCount - 1; i >= 0; --i)
    if (SameWithin(fDots[static_cast<size_t>(i)].P, V, Eps)) return i;
  return -1;
}

bool TSimple3DPoly::HasDot(const Vect3& P) const {
  // The same tolerance as in AddDot: when this is true, AddDot without AllowSame adds no dot.
  return IndexOf(P, 1.0, 0) != -1;
}

bool TSimple3DPoly::HasDot2D(const Vect3& P) const {
  return IndexOf2D(P, 1.0, 1, 2) != -1;
}

// An edge is named by the dot it starts from, and the two dots may come in either order: with four
// dots, (3, 0) and (0, 3) both give 3, while (0, 2) are not neighbours and give -1.
int TSimple3DPoly::IndexOfLine(int n1, int n2) const {
  if (fCount <= 0) return -1;
  if (n2 == (n1 + 1) % fCount) return n1;
  if (n1 == (n2 + 1) % fCount) return n2;
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Flags

void TSimple3DPoly::SetTransformCache(bool Value) {
  // Switching off drops the stored copies at once, so switching on again starts with an empty
  // cache.
  if (!Value) fTransformCache.clear();
  fDoTransformCache = Value;
}
