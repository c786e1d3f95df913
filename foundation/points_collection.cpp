/*
 * Holds one slot per point name index, and an empty slot means that the point is absent. Callers
 * address a point either by its name index or by its position among the present points, which
 * NthNameIndex turns into a name index for the methods ending in At. Changes by index go through
 * Add, Modify and Delete, which test the range first and report through IndexError. That call
 * returns quietly unless raising is demanded or the index check is on, so its callers also handle
 * the miss themselves. Names, flags and the default point come from the class-wide registry.
 */
#include "foundation/points_collection.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <span>

#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/str_util.h"

namespace {

constexpr int kPositionErrorCode = -123;

// 0 = not yet decided, 1 = on, 2 = off.
std::atomic<int> gIndexCheck{0};

// Flags of the index's first name; none for an index beyond the registry.
TQvPointFlags RegisteredFlags(int aNameIndex) {
  // PointFlags raises for an unregistered index, and a table can have such a slot: with 5
  // registered indexes, 0 to 4, the constructor makes 6 slots.
  if (aNameIndex > TPointsCollection::MaxNameIndex()) return {};
  return TPointsCollection::PointFlags(aNameIndex);
}

double LimitToBound(double v, double bound) {
  return std::abs(v) > bound ? std::copysign(bound, v) : v;
}

}  // namespace

TCollPointsItem TCollPointsItem::Create(TPointIndex aNameIndex, const TQvPoint& aP) {
  TCollPointsItem item;
  item.NotNIL = aP.NotNIL;
  item.P = aP;
  item.NameIndex = aNameIndex;
  return item;
}

bool TCollPointsItem::ShortStringNameMatch(const QString& s) const {
  const QStringList names = TPointsCollection::PointIndexToShortNameAll(NameIndex);
  return std::any_of(names.begin(), names.end(),
                     [&](const QString& n) { return TPointsCollection::EqualShortStringName(n, s); });
}

// The environment variable is read on the first call and the decision is then kept. If another
// thread or SetIndexCheck decides in the meantime, the exchange fails and loads that state into
// expected, which is used instead.
bool TPointsCollection::IndexCheckOn() {
  int state = gIndexCheck.load();
  if (state == 0) {
    const QByteArray v = qgetenv("QUIVERT_POINT_INDEX_CHECK");
    state = (!v.isEmpty() && v != "0") ? 1 : 2;
    int expected = 0;
    if (!gIndexCheck.compare_exchange_strong(expected, state)) state = expected;
  }
  return state == 1;
}

void TPointsCollection::SetIndexCheck(bool on) {
  gIndexCheck.store(on ? 1 : 2);
}

void TPointsCollection::IndexError(int code, bool MustRaise) {
  if (!MustRaise && !IndexCheckOn()) return;
  // Positions are reported under this one code, so the number is left out of the message.
  if (code == kPositionErrorCode) throw EInvalidOperation(QStringLiteral("Point index out of bounds."));
  throw EInvalidOperation(Format(u"Point index out of bounds. (%d)", code));
}

// The limit is fixed from the registry at construction; names registered later do not widen the
// table. Reserving the full room at once lets the table be resized up to kPointSlotCount without
// moving slots, so pointers to points stay valid.
TPointsCollection::TPointsCollection() : fLimit(std::min(RegPointIndexCount() + 1, kPointSlotCount)) {
  fItems.reserve(kPointSlotCount);
  fItems.resize(static_cast<size_t>(fLimit));
}

void TPointsCollection::FreeAll() {
  for (int i = 0; i < fLimit; ++i) fItems[static_cast<size_t>(i)].Free();
}

void TPointsCollection::Assign(const TPointsCollection* Coll2) {
  if (!Coll2 || Coll2 == this) return;
  fLimit = Coll2->fLimit;
  // Within the reserved room: the slots stay where they are.
  fItems.assign(Coll2->fItems.begin(), Coll2->fItems.end());
}

std::unique_ptr<TPointsCollection> TPointsCollection::Clone() const {
  auto c = std::make_unique<TPointsCollection>();
  c->Assign(this);
  return c;
}

// Points present in Coll2 replace those here; its empty slots leave the points here untouched.
void TPointsCollection::Merge(const TPointsCollection* Coll2) {
  if (!Coll2 || Coll2 == this) return;
  fLimit = std::max(fLimit, Coll2->fLimit);
  fItems.resize(static_cast<size_t>(fLimit));
  for (int i = 0; i < Coll2->fLimit; ++i) {
    const TCollPointsItem& item = Coll2->fItems[static_cast<size_t>(i)];
    if (item.NotNIL) fItems[static_cast<size_t>(i)] = item;
  }
}

void TPointsCollection::AssignMerged(const TPointsCollection* Base, const TPointsCollection* Over) {
  if (!Base || !Over || Over == Base || Base == this || Over == this) {
    Assign(Base);
    Merge(Over);
    return;
  }
  // Result tables start from the design and the previous position: a table is large, and copying
  // it twice per position showed in the profile.
  fLimit = std::max(Base->fLimit, Over->fLimit);
  fItems.resize(static_cast<size_t>(fLimit));
  // Each slot is written, including those that neither table fills, because resize keeps old
  // contents. A present point of Over goes before that of Base.
  for (int i = 0; i < fLimit; ++i) {
    const size_t k = static_cast<size_t>(i);
    const bool over = i < Over->fLimit && Over->fItems[k].NotNIL;
    if (over)
      fItems[k] = Over->fItems[k];
    else if (i < Base->fLimit)
      fItems[k] = Base->fItems[k];
    else
      fItems[k] = TCollPointsItem{};
  }
}

void TPointsCollection::ClearForceData(TForceMode Mode) {
  // Most points never carry a force: their empty force data alone tells.
  for (TCollPointsItem& item : std::span(fItems.data(), static_cast<size_t>(fLimit))) {
    if (!item.P.ForceData.Empty() && item.NotNIL && item.P.NotNIL) item.P.ClearForces(Mode);
  }
}

// Origo becomes (0, 0) and is not added back: with Origo (10, 0) and factor 2, (15, 5) becomes
// (10, 10). Origo must not refer to a point of this table, since it would change during the loop.
void TPointsCollection::ScaleRel(const TQvPoint& Origo, double zoomfactor) {
  for (int i = 0; i < fLimit; ++i) {
    if (!Present(i)) continue;
    TQvPoint& p = fItems[static_cast<size_t>(i)].P;
    p.X = (p.X - Origo.X) * zoomfactor;
    p.Y = (p.Y - Origo.Y) * zoomfactor;
  }
}

// An index outside the table raises if Fail is set or the index check is on. An empty slot raises
// for Fail alone.
bool TPointsCollection::CheckNameIndex(int aNameIndex, bool Fail) const {
  if (!InRange(aNameIndex)) {
    IndexError(aNameIndex, Fail);
    return false;
  }
  if (Present(aNameIndex)) return true;
  if (Fail) IndexError(aNameIndex, true);
  return false;
}

// With AllowAddIfNotExists an empty slot is first filled from DefaultNewPoint. An index outside
// the table is still a miss.
TQvPoint* TPointsCollection::GetChecked(int aNameIndex, bool FailOnError, bool AllowAddIfNotExists) {
  if (AllowAddIfNotExists && InRange(aNameIndex) && !Present(aNameIndex))
    Add(aNameIndex, DefaultNewPoint().Clone(false));
  // Callers that ask to fail go on with the point unchecked, so a miss must raise in every build.
  if (!CheckNameIndex(aNameIndex, FailOnError)) return nullptr;
  return &fItems[static_cast<size_t>(aNameIndex)].P;
}

TQvPoint* TPointsCollection::GetByShortName(const QString& aName, bool FailOnError,
                                            bool AllowAddIfNotExists) {
  const TPointIndex i = TranslateShortStringName(aName);
  if (i < 0) return nullptr;
  return Get(i, FailOnError, AllowAddIfNotExists);
}

// Adding a NIL point empties the slot, so what is stored is a present point or nothing.
void TPointsCollection::Add(int aNameIndex, const TQvPoint& aP) {
  if (!InRange(aNameIndex)) {
    IndexError(aNameIndex);
    return;
  }
  TCollPointsItem& item = fItems[static_cast<size_t>(aNameIndex)];
  if (aP.NotNIL)
    item = TCollPointsItem::Create(static_cast<TPointIndex>(aNameIndex), aP);
  else
    item.Free();
}

void TPointsCollection::ModifyChecked(int aNameIndex, double X, double Y) {
  if (!InRange(aNameIndex)) {
    IndexError(aNameIndex);
    return;
  }
  if (Present(aNameIndex))
    fItems[static_cast<size_t>(aNameIndex)].P.Modify(X, Y);
  else
    Add(aNameIndex, TQvPoint::Create(X, Y));
}

void TPointsCollection::Modify(int aNameIndex, const TQvPoint& Value) {
  if (Value.IsNIL())
    Delete(aNameIndex);
  else
    Add(aNameIndex, Value);
}

void TPointsCollection::Modify(int aNameIndex, const TQvPoint* Value) {
  if (!Value)
    Delete(aNameIndex);
  else
    Modify(aNameIndex, *Value);
}

// Other points keep their name index, but the positions of later points drop by one.
void TPointsCollection::Delete(int aNameIndex) {
  if (!InRange(aNameIndex)) {
    IndexError(aNameIndex);
    return;
  }
  fItems[static_cast<size_t>(aNameIndex)].Free();
}

void TPointsCollection::CopyFrom(TPointsCollection& C, int aNameIndex) {
  if (!InRange(aNameIndex)) {
    IndexError(aNameIndex);
    return;
  }
  // The last argument lets C create a missing point, which is why C is not const.
  const TQvPoint* p = C.Get(aNameIndex, false, true);
  if (!p) return;  // outside C's table; already reported
  Add(aNameIndex, *p);
}

// The inverse of NthNameIndex: with points at 0, 2 and 5, index 5 has position 2, and index 3
// gives -1.
int TPointsCollection::AtIndexOf(int aNameIndex) const {
  if (!HasPoint(aNameIndex)) return -1;
  int n = 0;
  for (int i = 0; i < aNameIndex; ++i)
    if (Present(i)) ++n;
  return n;
}

int TPointsCollection::CountPoints() const {
  int n = 0;
  for (int i = 0; i < fLimit; ++i)
    if (Present(i)) ++n;
  return n;
}

int TPointsCollection::NthNameIndex(int n) const {
  if (n < 0) return -1;
  for (int i = 0; i < fLimit; ++i) {
    if (!Present(i)) continue;
    if (n == 0) return i;
    --n;
  }
  return -1;
}

PCollPointsItem TPointsCollection::ItemAt(int aIndex, bool RaiseOnError) {
  const int i = NthNameIndex(aIndex);
  if (i < 0) {
    if (RaiseOnError) IndexError(kPositionErrorCode, true);
    return nullptr;
  }
  return &fItems[static_cast<size_t>(i)];
}

// Unlike ItemAt with RaiseOnError, a bad position raises just while the index check is on;
// otherwise the caller gets -1 and must test for it.
int TPointsCollection::IndexAt(int aIndex) const {
  const int i = NthNameIndex(aIndex);
  if (i < 0) IndexError(kPositionErrorCode);
  return i;
}

TQvPoint* TPointsCollection::GetAt(int aIndex) {
  const int i = IndexAt(aIndex);
  return i < 0 ? nullptr : &fItems[static_cast<size_t>(i)].P;
}

void TPointsCollection::DeleteAt(int aIndex) {
  const int i = IndexAt(aIndex);
  if (i >= 0) Delete(i);
}

void TPointsCollection::ModifyAt(int aIndex, const TQvPoint* aValue) {
  const int i = IndexAt(aIndex);
  if (i >= 0) Modify(i, aValue);
}

void TPointsCollection::ModifyAt(int aIndex, const TQvPoint& aValue) {
  const int i = IndexAt(aIndex);
  if (i >= 0) Modify(i, aValue);
}

// Without ResP the search stops at the first common point. With ResP the common indexes are
// collected in a new table whose coordinates are all 0, and *ResP becomes null if there are none.
bool TPointsCollection::HasCommonPointsWith(const TPointsCollection& C, PPointsCollection ResP) const {
  std::unique_ptr<TPointsCollection> common;
  for (int i = 0; i <= MaxNameIndex(); ++i) {
    if (!HasPoint(i) || !C.HasPoint(i)) continue;
    if (!ResP) return true;
    if (!common) common = std::make_unique<TPointsCollection>();
    common->Add(i, 0.0, 0.0);
  }
  if (!ResP) return false;
  const bool found = common != nullptr;
  *ResP = std::move(common);
  return found;
}

void TPointsCollection::CalcBounds(TQvPointFlags ExcludeFlags, double CoordBound, TQvPoint& MinVal,
                                   TQvPoint& MaxVal) const {
  const int first = NthNameIndex(0);
  if (first < 0) {
    MinVal.X = MinVal.Y = MaxVal.X = MaxVal.Y = 0.0;
    return;
  }
  MinVal = fItems[static_cast<size_t>(first)].P;
  MaxVal = MinVal;
  // Until a point qualifies, the bounds hold the first present point, which remains the result if
  // all are excluded. The first qualifying point replaces them: with (0, 0) excluded, (100, 50)
  // and (300, 20) give (100, 20) to (300, 50).
  bool any = false;
  for (int i = first; i < fLimit; ++i) {
    if (!Present(i)) continue;
    const TQvPointFlags flags = RegisteredFlags(i);
    if (flags.Has(fNoExtents) || flags.HasAny(ExcludeFlags)) continue;
    const TQvPoint& p = fItems[static_cast<size_t>(i)].P;
    if (!any) {
      MinVal.X = MaxVal.X = p.X;
      MinVal.Y = MaxVal.Y = p.Y;
      any = true;
      continue;
    }
    MinVal.X = std::min(MinVal.X, p.X);
    MinVal.Y = std::min(MinVal.Y, p.Y);
    MaxVal.X = std::max(MaxVal.X, p.X);
    MaxVal.Y = std::max(MaxVal.Y, p.Y);
  }
  // Limits each coordinate with its sign kept: -1500 with a bound of 1000 becomes -1000.
  for (double* v : {&MinVal.X, &MinVal.Y, &MaxVal.X, &MaxVal.Y}) *v = LimitToBound(*v, CoordBound);
}

QString TPointsCollection::GetAsStringAt(int aIndex, const QString& LongName) const {
  const int i = NthNameIndex(aIndex);
  if (i < 0) {
    IndexError(aIndex);
    return QString();
  }
  const TQvPoint& p = fItems[static_cast<size_t>(i)].P;
  return Format(u"%s \"%s\" %.6f %.6f", PointIndexToShortName(i), LongName, p.X, p.Y);
}

// Reads the layout that GetAsStringAt writes: short name, quoted long name, X and Y. An unknown
// short name changes nothing and gives an empty text, which a known point with an empty long name
// can give too.
QString TPointsCollection::AddFromString(const QString& s) {
  QString rest = s;
  const QString shortName = CutToken(rest, u" ", false);
  const QString longName = CutTokenBetween(rest, u"\"", u"");
  rest = TrimStr(rest);
  const double x = CutFloat(rest, u" ");
  const double y = CutFloat(rest, u" ");
  const TPointIndex i = TranslateShortStringName(shortName);
  if (i < 0) return QString();
  Modify(i, x, y);
  return longName;
}
