#pragma once
// The point table of a bike: one slot per point index, so that a point is found without search and
// its address stays fixed while the table exists. Its class functions are the process-wide
// registry of point names: short names of two or four letters (aliases included) mapped to point
// indexes, with per-name flags and translation keys.

#include <QString>
#include <QStringList>
#include <array>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "foundation/base_object.h"
#include "foundation/point_index.h"
#include "foundation/qv_point.h"
#include "foundation/qv_point_flags.h"

// One registered name.
struct TRegPointDataItem {
  QString Name;  // upper case
  TQvPointFlags Flags;
  TPointIndex Index = -1;
  QString LngID;  // translation key of the long name; mostly empty
};

// One slot of a point table.
struct TCollPointsItem {
  // The point first: the two small fields then share one word (every table holds a slot for every
  // registered point, and tables are copied position after position).
  TQvPoint P;
  TPointIndex NameIndex = -1;  // -1 in an empty slot
  bool NotNIL = false;         // the slot holds a point

  static TCollPointsItem Create(TPointIndex aNameIndex, const TQvPoint& aP);
  void Free() { *this = TCollPointsItem{}; }
  bool IsNIL() const { return !NotNIL; }
  // S equals one of the names registered for NameIndex (which must be registered).
  bool ShortStringNameMatch(const QString& s) const;
};
using PCollPointsItem = TCollPointsItem*;

inline constexpr int kPointSlotCount = 200;
using aTCollPointsItem = std::array<TCollPointsItem, kPointSlotCount>;

class TPointsCollection;
using PPointsCollection = std::unique_ptr<TPointsCollection>*;

// A point of index i is present when slot i holds a set point. Positions (aIndex) count the present
// points in slot order from 0. Bad indexes and positions are reported to IndexError, which raises
// only while the diagnostic check is on; operations that are asked to fail (FailOnError,
// RaiseOnError) always raise.
class TPointsCollection : public TBaseObject {
 public:
  // Usable slots: one more than the registered indexes (88 once the standard points are in).
  TPointsCollection();
  TPointsCollection(const TPointsCollection&) = delete;
  TPointsCollection& operator=(const TPointsCollection&) = delete;
  ~TPointsCollection() override = default;

  int Limit() const { return fLimit; }
  // The fLimit slots, for walks over whole tables; a slot counts when NotNIL and P.NotNIL.
  std::span<const TCollPointsItem> Slots() const { return {fItems.data(), static_cast<size_t>(fLimit)}; }
  void FreeAll();
  void Clear() { FreeAll(); }
  // Copies the limit and every slot, forces included; nothing for nil or this.
  void Assign(const TPointsCollection* Coll2);
  std::unique_ptr<TPointsCollection> Clone() const;
  // Every slot Coll2 holds is copied over ours; the limit becomes the larger one.
  void Merge(const TPointsCollection* Coll2);
  // Assign(Base) then Merge(Over) in one pass, each slot copied once; Over may be nil.
  void AssignMerged(const TPointsCollection* Base, const TPointsCollection* Over);
  void ClearForceData(TForceMode Mode);
  // Every point becomes (P - Origo) * zoomfactor; Origo is not added back.
  void ScaleRel(const TQvPoint& Origo, double zoomfactor);

  // --- Access by point index.

  // The stored point. A missing point is first added as DefaultNewPoint when AllowAddIfNotExists;
  // otherwise the result is nil, and FailOnError raises EInvalidOperation instead.
  // The solver and the result curves look points up millions of times per calculation: a present
  // point is found inline, everything else goes the checked way.
  TQvPoint* Get(int aNameIndex, bool FailOnError, bool AllowAddIfNotExists) {
    if (InRange(aNameIndex) && Present(aNameIndex)) return &fItems[static_cast<size_t>(aNameIndex)].P;
    return GetChecked(aNameIndex, FailOnError, AllowAddIfNotExists);
  }
  TQvPoint* Get2(int aNameIndex) { return Get(aNameIndex, true, false); }
  // A copy of a present point; raises for a missing one.
  TQvPoint Get3(int aNameIndex) const {
    if (!InRange(aNameIndex) || !Present(aNameIndex)) CheckNameIndex(aNameIndex, true);
    return fItems[static_cast<size_t>(aNameIndex)].P;
  }
  // The same without the copy, which would take a share of the point's forces.
  const TQvPoint& PointRef(int aNameIndex) const {
    if (!InRange(aNameIndex) || !Present(aNameIndex)) CheckNameIndex(aNameIndex, true);
    return fItems[static_cast<size_t>(aNameIndex)].P;
  }
  // Nil for a name that is not registered.
  TQvPoint* GetByShortName(const QString& aName, bool FailOnError, bool AllowAddIfNotExists);
  // False for any index outside the table.
  bool HasPoint(int aNameIndex) const { return InRange(aNameIndex) && Present(aNameIndex); }
  bool NotHasPoint(int aNameIndex) const { return !HasPoint(aNameIndex); }
  // A copy with forces; a NIL aP leaves the slot empty.
  void Add(int aNameIndex, const TQvPoint& aP);
  void Add(int aNameIndex, const TQvPoint* aP) { Modify(aNameIndex, aP); }
  void Add(int aNameIndex, double X, double Y) { Modify(aNameIndex, X, Y); }
  void Add(int aNameIndex, const Vect3& aP) { Modify(aNameIndex, aP[0], aP[1]); }
  // A present point keeps its forces; a missing one is stored as a new set point. The result
  // passes move points millions of times: a present one is moved inline.
  void Modify(int aNameIndex, double X, double Y) {
    if (InRange(aNameIndex) && Present(aNameIndex)) {
      TQvPoint& p = fItems[static_cast<size_t>(aNameIndex)].P;
      p.X = X;
      p.Y = Y;
      return;
    }
    ModifyChecked(aNameIndex, X, Y);
  }
  void Modify(int aNameIndex, const Vect3& V) { Modify(aNameIndex, V[0], V[1]); }
  // A NIL value (or nil) deletes the point.
  void Modify(int aNameIndex, const TQvPoint& Value);
  void Modify(int aNameIndex, const TQvPoint* Value);
  void Delete(int aNameIndex);
  // Stores a copy of C's point; a point missing in C is first added there as DefaultNewPoint.
  void CopyFrom(TPointsCollection& C, int aNameIndex);
  // Position of the point among the present points; -1 when absent.
  int AtIndexOf(int aNameIndex) const;

  // --- Access by position among the present points.

  int CountPoints() const;
  PCollPointsItem ItemAt(int aIndex, bool RaiseOnError);
  int IndexAt(int aIndex) const;
  TQvPoint* GetAt(int aIndex);
  void DeleteAt(int aIndex);
  void ModifyAt(int aIndex, const TQvPoint* aValue);
  void ModifyAt(int aIndex, const TQvPoint& aValue);

  // --- Tables and extents.

  // Whether an index is present in both. With ResP, *ResP receives a new table with a point (0, 0)
  // for every common index, or nil when there is none.
  bool HasCommonPointsWith(const TPointsCollection& C, PPointsCollection ResP) const;
  // Extents of the present points, leaving out those whose first name has fNoExtents or any of
  // ExcludeFlags; each coordinate limited to +-CoordBound.
  void CalcBounds(TQvPointFlags ExcludeFlags, double CoordBound, TQvPoint& MinVal, TQvPoint& MaxVal) const;

  // --- One point as a line of the point section of project files: RW "Rear wheel" 10.500000 -3.000000

  // Empty for a position beyond the present points.
  QString GetAsStringAt(int aIndex, const QString& LongName) const;
  // Stores the point of a registered short name and returns the long name; else stores nothing and
  // returns an empty text. Missing or unreadable numbers read as 0.
  QString AddFromString(const QString& s);

  // The diagnostic check of IndexError: decided once per process (the environment variable
  // QUIVERT_POINT_INDEX_CHECK set to anything but 0 switches it on); tests may set it.
  static bool IndexCheckOn();
  static void SetIndexCheck(bool on);
  // Raises EInvalidOperation "Point index out of bounds." (code -123) or "... (code)" when
  // MustRaise or the diagnostic check is on; does nothing otherwise.
  static void IndexError(int code, bool MustRaise = false);

  // --- The name registry (class-wide; filled at start-up, read-only afterwards).

  // Registers a new point index under the blank-separated names (the first is the short name, the
  // others aliases) and stores it into every variable of Res. Raises EInvalidOperation when the
  // registry is full or a name equals one registered before.
  static int RegisterShortStringName(const QString& aNames, std::initializer_list<TPointIndex*> Res,
                                     TQvPointFlags Flags, const QString& LngID = QString());
  // Only names of two or four letters compare; case does not matter and four letters also match
  // with their halves swapped (FRL1 = L1FR).
  static bool EqualShortStringName(const QString& aN1, const QString& aN2);
  // -1 when no registered name equals aName.
  static TPointIndex TranslateShortStringName(const QString& aName);
  // Queries by index raise EInvalidOperation for an index that is not registered.
  static QString PointIndexToShortName(int aNameIndex);
  static QStringList PointIndexToShortNameAll(int aNameIndex);
  static QString PointLngID(int aNameIndex);
  static TQvPointFlags PointFlags(int aNameIndex);
  static bool PointHidden(int aNameIndex);
  // False for a name that is not registered.
  static bool PointHidden(const QString& aShortName);
  static int MaxNameIndex();
  // Number of registered indexes and names.
  static int RegPointIndexCount();
  static int RegPointNameCount();
  // The point a table adds on demand: (-1000, 0).
  static const TQvPoint& DefaultNewPoint();

 private:
  // Modify for a point that is missing or an index outside the table.
  void ModifyChecked(int aNameIndex, double X, double Y);
  bool Present(int i) const {
    return fItems[static_cast<size_t>(i)].NotNIL && fItems[static_cast<size_t>(i)].P.NotNIL;
  }
  bool InRange(int i) const { return i >= 0 && i < fLimit; }
  // A present point; an index outside the table always goes to IndexError, a missing point when Fail.
  bool CheckNameIndex(int aNameIndex, bool Fail) const;
  TQvPoint* GetChecked(int aNameIndex, bool FailOnError, bool AllowAddIfNotExists);
  // The index of the n-th present point, or -1.
  int NthNameIndex(int n) const;

  int fLimit = 0;
  // fLimit slots; room for kPointSlotCount from the start, so that no slot ever moves.
  std::vector<TCollPointsItem> fItems;
};

// Start-up step "CollPoints": a fresh, empty registry. Running it again starts over.
void InitPointNameRegistry();
// Its release step.
void ReleasePointNameRegistry();
