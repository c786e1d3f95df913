#pragma once
// The link-mode tables in point indexes: per mode the points of every element, the pivot joining
// two elements, each element's frame pivot and the pivot counts, plus the process-wide point sets
// of the bike model. Built once at start-up (step "FrameCalc", after the point names are
// registered) from the texts of link_modes.h, read-only afterwards.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>
#include <bitset>
#include <functional>
#include <tuple>
#include <vector>

#include "bikemodel/link_modes.h"
#include "foundation/point_index.h"

// Element types 0..113 (the slots of a TElemAttachArray); a mode's own elements are 0..5, the
// shared ones 100..113.
inline constexpr int ElemTypeCount = static_cast<int>(std::tuple_size_v<TElemAttachArray>);
// Symmetric table of the point joining elements i and j (0..5), -1 when they share none.
using TPivotTable = std::array<std::array<TPointIndex, MaxModeElement + 1>, MaxModeElement + 1>;
// Up to four elements (1..5) that contain a point, in element order; -1 fills the rest.
using TPointElements = std::array<qint8, 4>;

// A set of point indexes 0..207; other numbers are never members.
class TPointIndexSet {
 public:
  static constexpr int Size = 208;

  bool Contains(int index) const {
    return index >= 0 && index < Size && fBits.test(static_cast<size_t>(index));
  }
  // Indexes outside 0..207 are ignored.
  void Include(int index);
  // The members in ascending order.
  QList<TPointIndex> Members() const;
  bool operator==(const TPointIndexSet&) const = default;

 private:
  std::bitset<Size> fBits;
};

// What the tables need from the point-name registry.
struct TPointNameLookup {
  // Index of the first registered name equal to a short name (aliases and swapped halves count as
  // equal); -1 when none.
  std::function<TPointIndex(const QString&)> Translate;
  // Number of registered indexes (0 .. IndexCount - 1).
  int IndexCount = 0;
  // Whether the registry flags of an index contain fFork.
  std::function<bool(TPointIndex)> IsFork;
};

class TLinkModeTables {
 public:
  explicit TLinkModeTables(const TPointNameLookup& lookup);

  // Per mode: slots of elements 1..5 hold the element's points in list order, element 0 the frame
  // pivots found on them, 106 (FBRW, FBPV), 107 (FBPV, FBMT), 108 (SHK1, SHK2); all others -1.
  const TElemAttachArray& ElemAttachByMode(int mode) const;
  // The four slots of one element type (0..113) of a mode.
  const TElemAttach& ElemAttach(int mode, int element) const;
  // Pivot of element 0..5 on the main frame (the first of its slots that is a frame pivot of the
  // mode), -1 when it has none; the frame itself has none.
  TPointIndex FramePivotOfElement(int mode, int element) const;
  const TPivotTable& PivotTableByMode(int mode) const;
  // Pivot joining elements e1 and e2 (0..5), -1 when they share none.
  TPointIndex PivotOf(int mode, int e1, int e2) const;
  // Elements of the mode that contain a point; all -1 for an index that is not registered.
  TPointElements PointElementsByMode(int mode, TPointIndex point) const;
  // Distinct points of elements 1..5 other than RW and BB.
  int PivotCountByMode(int mode) const;
  // Entries of the mode's frame-pivot list.
  int FramePivotCountByMode(int mode) const;
  int MovingPivotCountByMode(int mode) const;

  // The indexes of the registered names of FrameFixedPointNames, in that order.
  const QList<TPointIndex>& FrameFixedPoints() const { return fFrameFixedPoints; }
  // The points that a loaded project may keep among its design points, each once.
  const QList<TPointIndex>& StoredDesignPoints() const { return fStoredDesignPoints; }
  bool IsStoredDesignPoint(TPointIndex point) const { return fStoredDesignSet.Contains(point); }
  // Registered points flagged fFork.
  const TPointIndexSet& ForkPointSet() const { return fForkPointSet; }
  // FW, HTBT and HTTP.
  const TPointIndexSet& FrontEndPointSet() const { return fFrontEndPointSet; }

 private:
  struct TModeTables {
    TElemAttachArray Attach{};
    std::array<TPointIndex, MaxModeElement + 1> FramePivot{};
    TPivotTable Pivots{};
    std::vector<TPointElements> PointElements;
    int PivotCount = 0;
    int FramePivotCount = 0;
  };

  const TModeTables& Mode(int mode) const;
  void BuildMode(int mode, const TPointNameLookup& lookup, TModeTables& t) const;

  std::array<TModeTables, LinkModeCount> fModes;
  QList<TPointIndex> fFrameFixedPoints;
  QList<TPointIndex> fStoredDesignPoints;
  TPointIndexSet fStoredDesignSet;
  TPointIndexSet fForkPointSet;
  TPointIndexSet fFrontEndPointSet;
};

// Builds the process-wide tables; only the first call builds, later calls return at once.
void InitLinkModeTables(const TPointNameLookup& lookup);
bool LinkModeTablesBuilt();
// The process-wide tables; EInvalidOperation before InitLinkModeTables has run.
const TLinkModeTables& LinkModeTables();
