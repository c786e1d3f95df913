/*
 * Translates the comma lists of point names into index tables, one set per link mode. The
 * constructor fills the front-end and fork sets, builds every mode, then collects the frame-fixed
 * and storable points. InitLinkModeTables creates the process-wide instance under a mutex and
 * publishes it through an atomic pointer, which LinkModeTables reads without locking. Accessors go
 * through Mode, which rejects a bad mode before anything is indexed.
 */
#include "bikemodel/link_mode_tables.h"

#include <QStringList>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

#include "foundation/exceptions.h"
#include "foundation/logger.h"

namespace {

constexpr int FloaterCaliperElement = 106;
constexpr int FloaterRodElement = 107;
constexpr int ShockElement = 108;

QStringList SplitNames(const QString& list) {
  return list.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Unused slots hold -1, so without the sign test two elements with free slots would seem to share
// a point.
bool SlotsContain(const TElemAttach& attach, TPointIndex point) {
  return point >= 0 && std::find(attach.begin(), attach.end(), point) != attach.end();
}

// The bound last is inclusive: 113 for attachment slots, 5 for the tables that cover only a mode's
// own elements.
void CheckElement(int element, int last) {
  if (element < 0 || element > last)
    throw ERangeError(QStringLiteral("Element %1 of a link mode out of range").arg(element));
}

}  // namespace

// The range test lets callers pass a failed lookup (-1) straight in; std::bitset::set would throw
// for it.
void TPointIndexSet::Include(int index) {
  if (index >= 0 && index < Size) fBits.set(static_cast<size_t>(index));
}

QList<TPointIndex> TPointIndexSet::Members() const {
  QList<TPointIndex> members;
  for (int i = 0; i < Size; ++i)
    if (fBits.test(static_cast<size_t>(i))) members.append(static_cast<TPointIndex>(i));
  return members;
}

TLinkModeTables::TLinkModeTables(const TPointNameLookup& lookup) {
  // An empty std::function would throw when called, and a negative IndexCount would turn into a
  // huge vector size in BuildMode.
  if (!lookup.Translate || !lookup.IsFork || lookup.IndexCount < 0)
    throw EInvalidArgument(QStringLiteral("Link-mode tables need a complete point-name lookup"));

  auto translate = [&lookup](const QString& name) { return lookup.Translate(name); };

  fFrontEndPointSet.Include(translate(QStringLiteral("FW")));
  fFrontEndPointSet.Include(translate(QStringLiteral("HTBT")));
  fFrontEndPointSet.Include(translate(QStringLiteral("HTTP")));
  for (int i = 0; i < std::min(lookup.IndexCount, static_cast<int>(TPointIndexSet::Size)); ++i)
    if (lookup.IsFork(static_cast<TPointIndex>(i))) fForkPointSet.Include(i);

  for (int m = 0; m < LinkModeCount; ++m) BuildMode(m, lookup, fModes[static_cast<size_t>(m)]);

  for (const QString& name : SplitNames(FrameFixedPointNames())) {
    const TPointIndex p = translate(name);
    if (p >= 0) fFrameFixedPoints.append(p);
  }

  // Drops unknown names and repeats, so the list keeps the order of first appearance while the set
  // answers membership quickly.
  auto keep = [this](TPointIndex p) {
    if (p < 0 || fStoredDesignPoints.contains(p)) return;
    fStoredDesignPoints.append(p);
    fStoredDesignSet.Include(p);
  };
  for (const char* name : {"BB", "RW", "FW", "CG", "CGAR", "SHK1", "SHK2", "STBT", "STTP", "FBRW", "FBPV",
                           "FBMT", "CHGU", "CHG2"})
    keep(translate(QString::fromLatin1(name)));
  for (int m = 0; m < LinkModeCount; ++m)
    for (const QString& name : SplitNames(PointNamesByMode(m).ShortNames)) keep(translate(name));
  // FW was already offered with the fixed names above, so this pass adds at most HTBT and HTTP.
  for (TPointIndex p : fFrontEndPointSet.Members()) keep(p);
}

// The steps depend on each other: the slots of elements 1..5 come first, the frame pivots are
// searched in them, and the pivot table and the counts read both.
void TLinkModeTables::BuildMode(int mode, const TPointNameLookup& lookup, TModeTables& t) const {
  for (TElemAttach& attach : t.Attach) attach.fill(-1);
  TPointElements none;
  none.fill(-1);
  t.PointElements.assign(static_cast<size_t>(lookup.IndexCount), none);

  for (int q = 1; q <= MaxModeElement; ++q) {
    const QStringList names = SplitNames(ElementPointsByMode(mode, q));
    TElemAttach& attach = t.Attach[static_cast<size_t>(q)];
    for (int k = 0; k < std::min(static_cast<int>(names.size()), 4); ++k) {
      const TPointIndex p = lookup.Translate(names[k]);
      // An unknown name still takes its slot as -1, so later names keep their list positions.
      attach[static_cast<size_t>(k)] = p;
      if (p < 0 || p >= lookup.IndexCount) continue;
      TPointElements& elems = t.PointElements[static_cast<size_t>(p)];
      // Because q rises, the entries end up in element order. In mode 2, L1L2 lies on elements 2
      // and 3 and gets 2, 3, -1, -1.
      auto freeEntry = std::find(elems.begin(), elems.end(), -1);
      if (freeEntry != elems.end()) *freeEntry = static_cast<qint8>(q);
    }
  }

  const QStringList frameNames = SplitNames(FramePivotsByMode(mode));
  std::vector<TPointIndex> framePivots;
  for (int i = 0; i < std::min(static_cast<int>(frameNames.size()), 5); ++i)
    framePivots.push_back(lookup.Translate(frameNames[i]));
  t.FramePivot.fill(-1);
  TElemAttach& frameAttach = t.Attach[0];
  // In mode 2 the frame pivots are SWFR and L2FR: element 1 gets SWFR, element 2 (SWL1, L1L2)
  // stays -1 and element 3 gets L2FR. Slots 0 and 1 of element 0 then hold SWFR and L2FR.
  for (int q = 1; q <= MaxModeElement; ++q) {
    for (TPointIndex p : t.Attach[static_cast<size_t>(q)]) {
      // An unknown name must not make two unknown points the same pivot.
      if (p < 0 || std::find(framePivots.begin(), framePivots.end(), p) == framePivots.end()) continue;
      t.FramePivot[static_cast<size_t>(q)] = p;
      auto freeSlot = std::find(frameAttach.begin(), frameAttach.end(), -1);
      if (freeSlot != frameAttach.end()) *freeSlot = p;
      break;
    }
  }
  // Writes only the first two slots; the other two keep the -1 from the fill at the top.
  auto setPair = [&](int element, const char* a, const char* b) {
    TElemAttach& attach = t.Attach[static_cast<size_t>(element)];
    attach[0] = lookup.Translate(QString::fromLatin1(a));
    attach[1] = lookup.Translate(QString::fromLatin1(b));
  };
  setPair(FloaterCaliperElement, "FBRW", "FBPV");
  setPair(FloaterRodElement, "FBPV", "FBMT");
  setPair(ShockElement, "SHK1", "SHK2");

  for (auto& row : t.Pivots) row.fill(-1);
  for (int q = 1; q <= MaxModeElement; ++q) {
    t.Pivots[0][static_cast<size_t>(q)] = t.FramePivot[static_cast<size_t>(q)];
    t.Pivots[static_cast<size_t>(q)][0] = t.FramePivot[static_cast<size_t>(q)];
  }
  // Each pair is visited once with q < k and stored both ways, which keeps the table symmetric and
  // its diagonal at -1. If two elements share several points, the first in the slot order of q
  // wins. In mode 4, elements 1 and 2 meet at L1RT.
  for (int q = 1; q <= MaxModeElement; ++q) {
    for (int k = q + 1; k <= MaxModeElement; ++k) {
      const TElemAttach& other = t.Attach[static_cast<size_t>(k)];
      for (TPointIndex p : t.Attach[static_cast<size_t>(q)]) {
        if (!SlotsContain(other, p)) continue;
        t.Pivots[static_cast<size_t>(q)][static_cast<size_t>(k)] = p;
        t.Pivots[static_cast<size_t>(k)][static_cast<size_t>(q)] = p;
        break;
      }
    }
  }

  const TPointIndex rw = lookup.Translate(QStringLiteral("RW"));
  const TPointIndex bb = lookup.Translate(QStringLiteral("BB"));
  std::vector<TPointIndex> distinct;
  for (int q = 1; q <= MaxModeElement; ++q)
    for (TPointIndex p : t.Attach[static_cast<size_t>(q)])
      if (p >= 0 && p != rw && p != bb && std::find(distinct.begin(), distinct.end(), p) == distinct.end())
        distinct.push_back(p);
  t.PivotCount = static_cast<int>(distinct.size());
  // Counted from the text, so an unregistered name counts here, while PivotCount sees only
  // translated points.
  t.FramePivotCount = static_cast<int>(FramePivotsByMode(mode).count(QLatin1Char(','))) + 1;
}

const TLinkModeTables::TModeTables& TLinkModeTables::Mode(int mode) const {
  if (!IsValidLinkMode(mode)) throw ERangeError(QStringLiteral("Link mode %1 out of range").arg(mode));
  return fModes[static_cast<size_t>(mode)];
}

const TElemAttachArray& TLinkModeTables::ElemAttachByMode(int mode) const {
  return Mode(mode).Attach;
}

const TElemAttach& TLinkModeTables::ElemAttach(int mode, int element) const {
  const TModeTables& t = Mode(mode);
  CheckElement(element, ElemTypeCount - 1);
  return t.Attach[static_cast<size_t>(element)];
}

TPointIndex TLinkModeTables::FramePivotOfElement(int mode, int element) const {
  const TModeTables& t = Mode(mode);
  CheckElement(element, MaxModeElement);
  return t.FramePivot[static_cast<size_t>(element)];
}

const TPivotTable& TLinkModeTables::PivotTableByMode(int mode) const {
  return Mode(mode).Pivots;
}

TPointIndex TLinkModeTables::PivotOf(int mode, int e1, int e2) const {
  const TModeTables& t = Mode(mode);
  CheckElement(e1, MaxModeElement);
  CheckElement(e2, MaxModeElement);
  return t.Pivots[static_cast<size_t>(e1)][static_cast<size_t>(e2)];
}

// A bad mode throws, but an unregistered point is an ordinary question and gets an empty answer.
TPointElements TLinkModeTables::PointElementsByMode(int mode, TPointIndex point) const {
  const TModeTables& t = Mode(mode);
  if (point < 0 || static_cast<size_t>(point) >= t.PointElements.size()) {
    TPointElements none;
    none.fill(-1);
    return none;
  }
  return t.PointElements[static_cast<size_t>(point)];
}

int TLinkModeTables::PivotCountByMode(int mode) const {
  return Mode(mode).PivotCount;
}

int TLinkModeTables::FramePivotCountByMode(int mode) const {
  return Mode(mode).FramePivotCount;
}

// Mode 2 with all names registered has four distinct pivots (SWFR, SWL1, L1L2, L2FR), two of them
// on the frame, which leaves 2.
int TLinkModeTables::MovingPivotCountByMode(int mode) const {
  const TModeTables& t = Mode(mode);
  return t.PivotCount - t.FramePivotCount;
}

namespace {

std::mutex gInitMutex;
std::unique_ptr<const TLinkModeTables> gTablesOwner;
// Published once built; never changed afterwards, so readers need no lock.
std::atomic<const TLinkModeTables*> gTables{nullptr};

}  // namespace

void InitLinkModeTables(const TPointNameLookup& lookup) {
  std::lock_guard<std::mutex> lock(gInitMutex);
  if (gTables.load(std::memory_order_acquire)) return;
  GetLogger()->Log(llDebug, QStringLiteral("framecalc init start"));
  // If the constructor throws, gTables stays null and a later call can try again.
  gTablesOwner = std::make_unique<const TLinkModeTables>(lookup);
  // Stored last, with release order, so a reader whose acquire load sees the pointer also sees the
  // finished tables.
  gTables.store(gTablesOwner.get(), std::memory_order_release);
  GetLogger()->Log(llDebug, QStringLiteral("calc init end"));
}

bool LinkModeTablesBuilt() {
  return gTables.load(std::memory_order_acquire) != nullptr;
}

const TLinkModeTables& LinkModeTables() {
  const TLinkModeTables* tables = gTables.load(std::memory_order_acquire);
  if (!tables) throw EInvalidOperation(QStringLiteral("Link-mode tables used before start-up built them"));
  return *tables;
}
