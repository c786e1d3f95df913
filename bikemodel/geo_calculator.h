#pragma once
// The position solver: moves the pivots of a link system from the design (topped-out) position to
// the position in which the rear axle stands a wanted travel higher, for every link mode.

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "bikemodel/geo_calc_attach.h"
#include "foundation/base_object.h"
#include "foundation/point_index.h"
#include "foundation/points_collection.h"

// What the solver needs of a bike; the bike project (or a test bike) hands it over. The current set
// may change between calls (the point-set stack), so it is asked for on every call.
class TGeoCalcHost {
 public:
  virtual ~TGeoCalcHost() = default;
  virtual TPointsCollection* GeoDesignPoints() = 0;
  virtual TPointsCollection* GeoCurrentPoints() = 0;
  virtual int GeoLinkMode() const = 0;
  virtual TGeoCalcAttach GeoAttach() const = 0;
  // One point of the detailed axle path: travel reached, axle X.
  virtual void GeoAddAxlePathPoint(double RealDY, double X) = 0;
};

class TGeoCalculator : public TBaseObject {
 public:
  // A nil host raises EInvalidArgument "GeoCalc create not bike?".
  TGeoCalculator(TGeoCalcHost* aBike, TSuspensionKind aKind);
  // The solver owns its host.
  TGeoCalculator(std::unique_ptr<TGeoCalcHost> aBike, TSuspensionKind aKind);
  ~TGeoCalculator() override;

  virtual void BeforeCalcAll();
  // Solves travel dy; RealDY receives the travel reached. The base class solves nothing.
  virtual bool CalcPosition(double dy, double& RealDY);
  float GetAvgIter() const;

  TGeoCalcHost* BikeObj = nullptr;
  TSuspensionKind SKind = 0;
  TPointsCollection* OPoints = nullptr;
  int LinkMode = 0;
  int NIter = 0;
  int TotalIter = 0;

 private:
  std::unique_ptr<TGeoCalcHost> fOwnedHost;
};

class TGeoCalculatorOmbrel : public TGeoCalculator {
 public:
  TGeoCalculatorOmbrel(TGeoCalcHost* aBike, TSuspensionKind aKind);
  TGeoCalculatorOmbrel(std::unique_ptr<TGeoCalcHost> aBike, TSuspensionKind aKind);
  ~TGeoCalculatorOmbrel() override;

  void BeforeCalcAll() override;
  bool CalcPosition(double dy, double& RealDY) override;

  // Modes 4, 6, 8, 9, 10 drive the other link; set by the driver's retry, kept between passes.
  bool VPPSwitchPoints = false;
  // The last construction met a step without solution.
  bool Error = false;
  double LastDY = 0.0;
  double MacPhLenRate = 0.0;
  std::array<double, 4> CalcTmp{};
  // Modes 3 and 5 run their search trials on plain numbers; off, every trial goes the general way,
  // with the same results.
  bool FourBarTrials = true;
  // Modes 11 and 13: the slope of the midbar loop's error over the chainstay turn (mm per degree)
  // where the last search ended; the first step of the next one.
  double MidbarSlope = 0.0;

 private:
  // Without the tail only the points that carry the axle are placed.
  bool ConstructPosition(double& RealDY, double x, bool WithTail = true);
  // The tail of a position placed without it.
  bool ConstructRest(double& RealDY);
  void Construct(double x);
  void ConstructTail();
  void ConstructSixBarCHMB(double x);
  bool ConstructStrut();

  // Design and current points are read a dozen times per trial: inline, the miss out of line.
  const TQvPoint& D(TPointIndex i) const {
    const TQvPoint* p = OPoints ? OPoints->Get(i, false, false) : nullptr;
    if (!p || p->IsNIL()) MissingDesignPoint(i);
    return *p;
  }
  const TQvPoint& C(TPointIndex i) const {
    if (i >= 0 && i < kPointSlotCount) {
      const std::int16_t slot = fPlacedSlot[static_cast<size_t>(i)];
      if (slot >= 0) return fPlaced[static_cast<size_t>(slot)].second;
    }
    const TQvPoint* p = fCur->Get(i, false, false);
    if (!p || p->IsNIL()) return D(i);
    return *p;
  }
  [[noreturn]] static void MissingDesignPoint(TPointIndex i);
  // Inline: every trial places a handful of points.
  void Set(TPointIndex i, const TQvPoint& P) {
    if (!std::isfinite(P.X) || !std::isfinite(P.Y)) NoSolution();
    if (i < 0 || i >= kPointSlotCount) return SetOutside(i, P);
    std::int16_t& slot = fPlacedSlot[static_cast<size_t>(i)];
    if (slot < 0) {
      // Room for every index is there from the start: what C() handed out never moves.
      if (fPlaced.empty()) fPlaced.resize(kPointSlotCount);
      slot = static_cast<std::int16_t>(fPlacedCount++);
      fPlaced[static_cast<size_t>(slot)].first = i;
    }
    // Placed points carry no forces: the coordinates are all there is to set.
    TQvPoint& placed = fPlaced[static_cast<size_t>(slot)].second;
    placed.NotNIL = true;
    placed.X = P.X;
    placed.Y = P.Y;
  }
  [[noreturn]] static void NoSolution();
  void SetOutside(TPointIndex i, const TQvPoint& P);
  // P's design point carried by the current position of segment A-B.
  TQvPoint Carry(TPointIndex a, TPointIndex b, TPointIndex p) const;
  // The same for the segment a-b standing at A-B.
  TQvPoint CarryOn(const TQvPoint& A, const TQvPoint& B, TPointIndex a, TPointIndex b, TPointIndex p) const;
  // P's design point carried by the reference segment of element e; the design point for e = 0.
  TQvPoint CarryByElement(int e, TPointIndex p) const;
  // Third corner on A-B (current) keeping P's design distances to A and B; hint: current P.
  TQvPoint TriangleKeep(TPointIndex a, TPointIndex b, TPointIndex p) const;
  // The design distance of a and b.
  double DesignLength(TPointIndex a, TPointIndex b) const;

  // What the trials take from the design over and over, worked out once per calculation
  // (BeforeCalcAll): design lengths, and where a point sits on the design segment that carries it.
  struct TDesignMemo {
    std::uint64_t Key = 0;
    double A = 0.0;
    double B = 0.0;
    bool Valid = false;
  };
  static std::uint64_t MemoKey(TPointIndex a, TPointIndex b, TPointIndex p) {
    const auto u = [](TPointIndex i) { return static_cast<std::uint64_t>(static_cast<std::uint16_t>(i)); };
    return u(a) << 32 | u(b) << 16 | u(p);
  }
  template <typename TCompute>
  const TDesignMemo& Memo(std::vector<TDesignMemo>& memo, std::uint64_t key, TCompute compute) const {
    for (const TDesignMemo& m : memo)
      if (m.Key == key) return m;
    memo.push_back(compute());
    memo.back().Key = key;
    return memo.back();
  }
  // The carry of p by the segment a-b, and p's design distances to a and b.
  const TDesignMemo& CarryFactor(TPointIndex a, TPointIndex b, TPointIndex p) const;
  const TDesignMemo& KeptLengths(TPointIndex a, TPointIndex b, TPointIndex p) const;
  mutable std::vector<TDesignMemo> fLengthMemo;
  mutable std::vector<TDesignMemo> fCarryMemo;

  TPointsCollection* fCur = nullptr;
  // Modes 11 and 13: x and the chainstay turn of the last two accepted trials (fMidbarKnown of them).
  std::array<double, 2> fMidbarX{};
  std::array<double, 2> fMidbarV{};
  int fMidbarKnown = 0;
  TGeoCalcAttach fAttach;
  // The search of one position; CalcPosition hands what it placed to the table.
  bool SearchPosition(double dy, double& RealDY);

  // Modes 3 and 5: a search trial on plain numbers, placing nothing. The four-bar's search runs
  // about eighteen trials per millimetre, and only the axle of each is wanted. What stays put during
  // one search is taken once; a trial that meets anything unusual goes the general way.
  struct TFourBarTrial {
    const TQvPoint* Centre = nullptr;  // the driving link's frame pivot
    const TQvPoint* Frame = nullptr;   // the other link's frame pivot
    const TQvPoint* Hint = nullptr;    // the coupler pivot of the last accepted position
    double Radius = 0.0;
    double DriveY = 0.0;  // design height of the driving link's moving pivot
    double AxleY = 0.0;   // design height of the axle
    double LenA = 0.0;
    double LenB = 0.0;
    TDesignMemo Carry;
  };
  // The points a trial moves: the driving link's moving pivot, the coupler pivot and the axle.
  struct TFourBarPoints {
    double DriveX = 0.0, DriveY = 0.0;
    double CouplerX = 0.0, CouplerY = 0.0;
    double AxleX = 0.0, AxleY = 0.0;
  };
  bool PrepareFourBarTrial(TFourBarTrial& T) const;
  // False when the trial must go the general way; RealDY and P are then of no use.
  static bool FourBarTrial(const TFourBarTrial& T, double x, double& RealDY, TFourBarPoints& P);
  // Places what a trial found, as the general trial would have.
  void PlaceFourBar(const TFourBarPoints& P);
  // p = A + (B - A) * k as complex numbers; false for a segment or result the carry cannot take.
  static bool CarryBy(const TDesignMemo& k, double ax, double ay, double bx, double by, double& x, double& y);
  // Drops the points placed so far: the next trial starts from the table again.
  void ForgetPlaced();

  // The points the current trial placed (the first fPlacedCount, in placing order), and where each
  // index sits among them (-1: not placed). The table keeps the last accepted position until the
  // search ends.
  std::vector<std::pair<TPointIndex, TQvPoint>> fPlaced;
  int fPlacedCount = 0;
  std::array<std::int16_t, kPointSlotCount> fPlacedSlot = MakeNoSlots();
  static std::array<std::int16_t, kPointSlotCount> MakeNoSlots() {
    std::array<std::int16_t, kPointSlotCount> a{};
    a.fill(-1);
    return a;
  }
};
