#pragma once
// Curve table: (x, y) pairs of doubles kept sorted by x and read back at any x by interpolation. Every
// result curve (one entry per travel millimetre), force curve, spring curve and plotted graph is one.
// The table is a value: copying it copies items, bounds, mode and content identity.

#include <memory>
#include <span>
#include <vector>

#include "foundation/base_object.h"
#include "foundation/coll_dbl_items.h"
#include "geometry/vectors.h"

using ATCollDblItem = TCollDblItems;

enum TInterpolateMode : int { imNone, imLinear, imCubic, imCatmullRom };

class TRealCollection : public TBaseObject {
 public:
  // aDelta is the growth step of the item store (at least 1).
  explicit TRealCollection(int aDelta);
  TRealCollection(const TRealCollection& C);
  TRealCollection& operator=(const TRealCollection& C);
  TRealCollection(TRealCollection&&) = default;
  TRealCollection& operator=(TRealCollection&&) = default;
  ~TRealCollection() override = default;

  int Count() const { return static_cast<int>(fItems.size()); }
  int Limit() const { return fLimit; }
  int Delta() const { return fDelta; }
  std::span<const TCollDblItem> Items() const { return {fItems.data(), fItems.size()}; }
  // Identity of the content: renewed whenever the table is created or emptied, copied by Assign, kept
  // by adding, removing and scaling. Users of a derived copy compare it to skip recomputing.
  int ContentID() const { return fContentID; }
  TInterpolateMode InterpolateMode() const { return fInterpolateMode; }
  void SetInterpolateMode(TInterpolateMode Mode) { fInterpolateMode = Mode; }

  // An x within 1e-5 of an item's x replaces that item's y.
  void Add(double x, double y);
  void FreeAll();
  // FreeAll for a table that is filled again to about its size: the item store keeps its block.
  void FreeAllKeepStore();
  void Clear() { FreeAll(); }
  void Assign(const TRealCollection& C);
  void RemoveFirstItem();
  void RemoveLastItem();
  // Drops items until y never falls (reverse: never rises) from one item to the next.
  void RemoveRegressiveItems(bool reverse);
  // x values change without sorting again; callers use positive factors.
  void ScaleX(double n);
  void ScaleY(double n);
  void Shift(double DeltaX, double DeltaY);
  // Keeps [aXMin, aXMax] with interpolated end items.
  void Crop(double aXMin, double aXMax);
  // Replaces the items by NewCount (at least 2) evenly spaced ones over the x range.
  void ResampleN(int NewCount);
  // Replaces the items by the multiples of Step (positive) that cover the x range.
  void ResampleD(double Step);

  // Interpolated y; outside the x range the first or last segment continues.
  double At(double x) const;
  // The same for a table that may not exist: 0 without one.
  static double At(const TRealCollection* Table, double x);
  // Weighted mean of the curve over [x - eps/2, x + eps/2], reflected through the centre value at the ends.
  double AtAvg(double x, double eps) const;
  // The x where the curve reaches Y, searched outwards from the item nearest to StartFromX; 0 if none.
  double GetX(double Y, double StartFromX) const;
  // x and index of the item nearest to X (the first on a tie); 10,000,000 and -1 for an empty table.
  double GetNearestX(double X, int& n) const;
  double NearestX(double X) const;
  bool HasX(double x) const { return fXMin <= x && x <= fXMax; }

  // An empty table reports 0..1 for both ranges.
  void CalcBounds(bool Forced) const;
  double XMin() const;
  double XMax() const;
  double YMin() const;
  double YMax() const;
  void GetBounds(double& MinX, double& MaxX, double& MinY, double& MaxY) const;
  // y range between X1 and X2 (either order): the interpolated ends and every item between.
  void GetBoundsX1X2(double X1, double X2, double& MinY, double& MaxY) const;
  // No items, or all of them at one point within 1e-5.
  bool Empty() const;
  // Mean x step; with FailOnDiffDeltas 0 when the steps are not even.
  double GetXDelta(bool FailOnDiffDeltas) const;

  // Dst gets the change of y over one unit of x, every deltaX over [aXMin, aXMax] clipped to the
  // table, smoothed over AvgRange when that exceeds 1; Dst ends in Catmull-Rom mode. A missing Dst is
  // created with growth step 100, an existing one is cleared first. Dst holds at most
  // kMaxGradientSteps items: a wider range is sampled more coarsely.
  static constexpr double kMaxGradientSteps = 100000;
  void CreateGradient(TRealCollection& Dst, double aXMin, double aXMax, double deltaX, double AvgRange) const;
  void CreateGradient(TRealCollection& Dst, double deltaX, double AvgRange) const;
  void CreateGradient(std::unique_ptr<TRealCollection>& Dst, double aXMin, double aXMax, double deltaX,
                      double AvgRange) const;
  void CreateGradient(std::unique_ptr<TRealCollection>& Dst, double deltaX, double AvgRange) const;

  // y values on the XStep grid, starting at ResXMin. The table resamples itself on the first call
  // after a change and later calls return the cached values, whatever XStep they pass.
  void GetYValues(TRealDArray& Val, double& ResXMin, double XStep);

 private:
  void Grow();
  // Add for any x.
  [[gnu::noinline]] void AddSorted(double x, double y);
  // Index of the item nearest to X as GetNearestX finds it (-1 for an empty table); Lower receives
  // the index of the first item at or past X.
  int NearestIndex(double X, int& Lower) const;
  double InterpolateSegment(int a, double x) const;
  void RenewContentID();
  void Resample(double x0, double step, int n);

  mutable bool fChanged = true;
  mutable double fXMin = 0;
  mutable double fXMax = 0;
  mutable double fYMin = 0;
  mutable double fYMax = 0;
  int fLimit = 0;
  int fDelta = 1;
  ATCollDblItem fItems;
  TRealDArray fYValues;
  int fContentID = 0;
  TInterpolateMode fInterpolateMode = imLinear;
};
