#include "bikemodel/geo_calculator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "bikemodel/link_mode_tables.h"
#include "foundation/exceptions.h"
#include "foundation/pt_index.h"
#include "geometry/circle_tangents.h"
#include "geometry/mechanism_math.h"
#include "geometry/tolerance.h"

namespace {

constexpr double kConverged = 0.0001;
constexpr double kAccepted = 0.002;
constexpr int kMaxSteps = 1000;
// The midbar loop closes to well below a micrometre: a few secant steps.
constexpr double kMidbarClosed = 1e-10;
constexpr int kMidbarSteps = 40;

bool IsFinitePoint(const TQvPoint& P) {
  return std::isfinite(P.X) && std::isfinite(P.Y);
}

// Point of the line A-B at distance dist(R1, R2) from Centre, nearer Hint; false when the line misses.
bool Slide(const TQvPoint& Centre, const TQvPoint& R1, const TQvPoint& R2, const TQvPoint& Hint,
           const TQvPoint& A, const TQvPoint& B, TQvPoint& Result) {
  return CircleLineNearestLP(Centre, R1, R2, Hint, A, B, Result);
}

double DistToLine(const TQvPoint& P, const TQvPoint& A, const TQvPoint& B) {
  const double dx = B.X - A.X, dy = B.Y - A.Y;
  const double len = std::hypot(dx, dy);
  if (len < 1e-9) return P.Distance(A);
  return std::abs((P.X - A.X) * dy - (P.Y - A.Y) * dx) / len;
}

// The touch point of the tangents from P to the circle (Centre, r) nearer the line A-B.
bool TangentNearLine(const TQvPoint& P, const TQvPoint& Centre, double r, const TQvPoint& A,
                     const TQvPoint& B, TQvPoint& T) {
  Vect3 t1{}, t2{};
  if (!PointCircleTangents(P.V(), Centre.V(), t1, t2, r)) return false;
  const TQvPoint p1 = TQvPoint::Create(t1), p2 = TQvPoint::Create(t2);
  T = DistToLine(p1, A, B) <= DistToLine(p2, A, B) ? p1 : p2;
  return IsFinitePoint(T);
}

template <typename TCloses>
void SearchSixBarTurn(double& v, double& err, const TCloses& closes) {
  // Where the secant stalls: steps that turn back at a quarter of their length on every overshoot.
  double s = -0.05235987755982989;
  double prev = 1000000.0;
  for (int i = 0; i < kMaxSteps; ++i) {
    if (!closes(v, err)) throw EInvalidOp(QStringLiteral("No solution for point."));
    if (std::abs(err) < kConverged - 1e-5) return;
    if ((prev < 0 && err < prev) || (prev > 0 && err > prev) || (prev < 0 && err > 0) ||
        (prev > 0 && err < 0))
      s = -s / 4;
    v += s;
    prev = err;
  }
}

}  // namespace

// ---- TGeoCalculator

TGeoCalculator::TGeoCalculator(TGeoCalcHost* aBike, TSuspensionKind aKind) : BikeObj(aBike), SKind(aKind) {
  if (!aBike) throw EInvalidArgument(QStringLiteral("GeoCalc create not bike?"));
}

TGeoCalculator::TGeoCalculator(std::unique_ptr<TGeoCalcHost> aBike, TSuspensionKind aKind)
    : TGeoCalculator(aBike.get(), aKind) {
  fOwnedHost = std::move(aBike);
}

TGeoCalculator::~TGeoCalculator() = default;

void TGeoCalculator::BeforeCalcAll() {
  OPoints = BikeObj->GeoDesignPoints();
  LinkMode = BikeObj->GeoLinkMode();
  TotalIter = 0;
  NIter = 0;
}

bool TGeoCalculator::CalcPosition(double, double& RealDY) {
  RealDY = 0.0;
  return false;
}

float TGeoCalculator::GetAvgIter() const {
  if (NIter <= 0) return 1.0f;
  return static_cast<float>(TotalIter) / static_cast<float>(NIter);
}

// ---- TGeoCalculatorOmbrel

TGeoCalculatorOmbrel::TGeoCalculatorOmbrel(TGeoCalcHost* aBike, TSuspensionKind aKind)
    : TGeoCalculator(aBike, aKind) {}

TGeoCalculatorOmbrel::TGeoCalculatorOmbrel(std::unique_ptr<TGeoCalcHost> aBike, TSuspensionKind aKind)
    : TGeoCalculator(std::move(aBike), aKind) {}

TGeoCalculatorOmbrel::~TGeoCalculatorOmbrel() = default;

void TGeoCalculatorOmbrel::BeforeCalcAll() {
  TGeoCalculator::BeforeCalcAll();
  fLengthMemo.clear();
  fCarryMemo.clear();
  CalcTmp = {};
  MidbarSlope = 0.0;
  fMidbarKnown = 0;
  if (LinkMode == 12 || LinkMode == 14 || LinkMode == 15) {
    const double div = std::abs(D(piRW).X - D(piHOFR).X);
    MacPhLenRate = div <= 1e-9 ? 0.001 : std::abs(D(piL1RT).X - D(piHOFR).X) / div;
  }
  if (LinkMode == 11 || LinkMode == 13) {
    CalcTmp[1] = D(piCHMB).Distance(D(piMBL2));
    CalcTmp[2] = D(piCHMB).Distance(D(piL1CH));
    CalcTmp[3] = D(piL2SS).Distance(D(piCHSS));
  }
  LastDY = 0.0;
}

void TGeoCalculatorOmbrel::MissingDesignPoint(TPointIndex i) {
  throw EInvalidOperation(QStringLiteral("Missing design point %1").arg(i));
}

void TGeoCalculatorOmbrel::NoSolution() {
  throw EInvalidOp(QStringLiteral("No solution for point."));
}

void TGeoCalculatorOmbrel::SetOutside(TPointIndex i, const TQvPoint& P) {
  fCur->Modify(i, P.X, P.Y);
}

TQvPoint TGeoCalculatorOmbrel::Carry(TPointIndex a, TPointIndex b, TPointIndex p) const {
  return CarryOn(C(a), C(b), a, b, p);
}

TQvPoint TGeoCalculatorOmbrel::CarryOn(const TQvPoint& A, const TQvPoint& B, TPointIndex a, TPointIndex b,
                                       TPointIndex p) const {
  double x = 0.0, y = 0.0;
  if (!CarryBy(CarryFactor(a, b, p), A.X, A.Y, B.X, B.Y, x, y))
    throw EInvalidOp(QStringLiteral("No solution for point."));
  return TQvPoint::Create(x, y);
}

const TGeoCalculatorOmbrel::TDesignMemo& TGeoCalculatorOmbrel::CarryFactor(TPointIndex a, TPointIndex b,
                                                                           TPointIndex p) const {
  // k = conj(u) * v / |u|^2 for complex numbers, with u and v the design vectors from a to b and to
  // p: the turn and scale that carry the design segment onto the current one.
  return Memo(fCarryMemo, MemoKey(a, b, p), [&] {
    const TQvPoint &ref = D(a), &u = D(b), &v = D(p);
    const double ux = u.X - ref.X, uy = u.Y - ref.Y;
    const double vx = v.X - ref.X, vy = v.Y - ref.Y;
    const double u2 = ux * ux + uy * uy;
    if (IsZeroWithin(u2, 1e-5)) return TDesignMemo{};
    return TDesignMemo{0, (ux * vx + uy * vy) / u2, (ux * vy - uy * vx) / u2, true};
  });
}

const TGeoCalculatorOmbrel::TDesignMemo& TGeoCalculatorOmbrel::KeptLengths(TPointIndex a, TPointIndex b,
                                                                           TPointIndex p) const {
  // Both design lengths under one key: one lookup per trial.
  return Memo(fLengthMemo, MemoKey(a, b, p), [&] {
    return TDesignMemo{0, D(a).Distance(D(p)), D(b).Distance(D(p)), true};
  });
}

bool TGeoCalculatorOmbrel::CarryBy(const TDesignMemo& k, double ax, double ay, double bx, double by,
                                   double& x, double& y) {
  const double dx = bx - ax, dy = by - ay;
  if (!k.Valid || IsZeroWithin(dx * dx + dy * dy, 1e-5)) return false;
  x = ax + (dx * k.A - dy * k.B);
  y = ay + (dx * k.B + dy * k.A);
  return std::isfinite(x) && std::isfinite(y);
}

bool TGeoCalculatorOmbrel::PrepareFourBarTrial(TFourBarTrial& T) const {
  if (!FourBarTrials || (LinkMode != 3 && LinkMode != 5)) return false;
  try {
    // The same design figures and points the general trial reads; nothing is placed yet.
    T.Centre = &D(piHOFR);
    T.Frame = &C(piFRL2);
    T.Hint = &C(piL1L2);
    T.Radius = DesignLength(piHOFR, piL1HO);
    T.DriveY = D(piL1HO).Y;
    T.AxleY = D(piRW).Y;
    const TDesignMemo& len = KeptLengths(piFRL2, piL1HO, piL1L2);
    T.LenA = len.A;
    T.LenB = len.B;
    T.Carry = CarryFactor(piL1HO, piL1L2, piRW);
    return T.Carry.Valid;
  } catch (const Exception&) {
    return false;
  }
}

bool TGeoCalculatorOmbrel::FourBarTrial(const TFourBarTrial& T, double x, double& RealDY, TFourBarPoints& P) {
  // Construct's modes 3 and 5 step by step, with the same operations in the same order.
  try {
    double X = 0.0;
    const double y = T.DriveY + x;
    if (!std::isfinite(y) || !CircleXAtHeightNearR(*T.Centre, T.Radius, nullptr, y, X)) return false;
    const TQvPoint drive = TQvPoint::Create(X, y);
    const TQvPoint coupler = TrianglePoint(*T.Frame, drive, *T.Hint, T.LenA, T.LenB);
    if (!CarryBy(T.Carry, drive.X, drive.Y, coupler.X, coupler.Y, P.AxleX, P.AxleY)) return false;
    P.DriveX = drive.X;
    P.DriveY = drive.Y;
    P.CouplerX = coupler.X;
    P.CouplerY = coupler.Y;
    RealDY = P.AxleY - T.AxleY;
    return true;
  } catch (const Exception&) {
    return false;
  }
}

void TGeoCalculatorOmbrel::PlaceFourBar(const TFourBarPoints& P) {
  Error = false;
  Set(piL1HO, TQvPoint::Create(P.DriveX, P.DriveY));
  Set(piL1L2, TQvPoint::Create(P.CouplerX, P.CouplerY));
  Set(piRW, TQvPoint::Create(P.AxleX, P.AxleY));
}

double TGeoCalculatorOmbrel::DesignLength(TPointIndex a, TPointIndex b) const {
  return Memo(fLengthMemo, MemoKey(a, b, b),
              [&] {
                return TDesignMemo{0, D(a).Distance(D(b)), 0.0, true};
              })
      .A;
}

TQvPoint TGeoCalculatorOmbrel::CarryByElement(int e, TPointIndex p) const {
  if (e <= 0) return D(p);
  const TElemAttach& ends = LinkModeTables().ElemAttach(LinkMode, e);
  if (ends[0] < 0 || ends[1] < 0)
    throw EInvalidOperation(QStringLiteral("Element without reference segment"));
  return Carry(ends[0], ends[1], p);
}

TQvPoint TGeoCalculatorOmbrel::TriangleKeep(TPointIndex a, TPointIndex b, TPointIndex p) const {
  const TDesignMemo& len = KeptLengths(a, b, p);
  return TrianglePoint(C(a), C(b), C(p), len.A, len.B);
}

bool TGeoCalculatorOmbrel::CalcPosition(double dy, double& RealDY) {
  // The trials place their points beside the table; the table gets what the last one placed, once,
  // on every way out.
  TPointsCollection* cur = BikeObj->GeoCurrentPoints();
  fCur = cur;
  fAttach = BikeObj->GeoAttach();
  struct TPlaceOnExit {
    TGeoCalculatorOmbrel& Solver;
    TPointsCollection* Table;
    ~TPlaceOnExit() {
      if (Table)
        for (int n = 0; n < Solver.fPlacedCount; ++n) {
          const auto& [i, p] = Solver.fPlaced[static_cast<size_t>(n)];
          Table->Modify(i, p.X, p.Y);
        }
      Solver.ForgetPlaced();
    }
  } placeOnExit{*this, cur};
  ForgetPlaced();
  return SearchPosition(dy, RealDY);
}

void TGeoCalculatorOmbrel::ForgetPlaced() {
  for (int n = 0; n < fPlacedCount; ++n)
    fPlacedSlot[static_cast<size_t>(fPlaced[static_cast<size_t>(n)].first)] = -1;
  fPlacedCount = 0;
}

bool TGeoCalculatorOmbrel::SearchPosition(double dy, double& RealDY) {
  RealDY = 0.0;
  const int m = LinkMode;
  if (m == 0 || m == 1 || m == 2 || m == 7) {
    const bool ok = ConstructPosition(RealDY, dy);
    if (ok) BikeObj->GeoAddAxlePathPoint(RealDY, C(piRW).X);
    return ok;
  }
  double c = 0.0;
  if (m == 3 || m == 5 || m == 17)
    c = 1.1;
  else if (m == 12 || m == 14 || m == 15)
    c = MacPhLenRate;
  else
    c = -0.1;
  double e = 0.0;
  if (std::abs(dy) > 1e-5) e = dy > 0 ? LastDY + c : LastDY - c;
  // Taken before the first trial places anything.
  TFourBarTrial fourBar;
  const bool fast = PrepareFourBarTrial(fourBar);
  // A quick trial places its points only when it ends the search; the others only tell where the
  // next one goes.
  TFourBarPoints quick;
  if (fast && FourBarTrial(fourBar, e, RealDY, quick)) {
    Error = false;
    if (std::abs(RealDY - dy) <= kConverged) {
      PlaceFourBar(quick);
      if (!ConstructRest(RealDY)) return false;
    }
  } else if (!ConstructPosition(RealDY, e)) {
    return false;
  }
  double err = RealDY - dy;
  int i = 0;
  bool failed = false;
  while (std::abs(err) > kConverged && i < kMaxSteps) {
    const double prev = err;
    e += c;
    // Every trial starts from the last accepted position: a trial that overshoots near a dead
    // point must not hand its mirror-side points on as the hints of the next trial.
    ForgetPlaced();
    // The points that only ride on the linkage (shock eyes, bottom bracket, ...) do not move the
    // axle: they are placed for the trial that ends the search only.
    bool placed = false;
    if (fast && FourBarTrial(fourBar, e, RealDY, quick)) {
      Error = false;
    } else {
      if (!ConstructPosition(RealDY, e, false)) {
        failed = true;
        break;
      }
      placed = true;
    }
    const bool lastTrial = std::abs(RealDY - dy) <= kConverged || i + 1 >= kMaxSteps;
    if (lastTrial) {
      if (!placed) PlaceFourBar(quick);
      placed = true;
      if (!ConstructRest(RealDY)) {
        failed = true;
        break;
      }
    }
    BikeObj->GeoAddAxlePathPoint(RealDY, placed ? C(piRW).X : quick.AxleX);
    err = RealDY - dy;
    if ((prev < 0 && err < prev) || (prev > 0 && err > prev) || (prev < 0 && err > 0) ||
        (prev > 0 && err < 0))
      c = -c / 4;
    ++i;
  }
  TotalIter += i;
  ++NIter;
  if (failed || std::abs(err) > kAccepted) return false;
  LastDY = e;
  return true;
}

bool TGeoCalculatorOmbrel::ConstructRest(double& RealDY) {
  try {
    ConstructTail();
    return true;
  } catch (const Exception&) {
    RealDY = -999999;
    return false;
  }
}

bool TGeoCalculatorOmbrel::ConstructPosition(double& RealDY, double x, bool WithTail) {
  Error = false;
  try {
    if (!fCur || !OPoints) throw EInvalidOperation(QStringLiteral("No point set"));
    if (LinkMode == 12 || LinkMode == 14 || LinkMode == 15) {
      const TQvPoint l1 = C(piL1RT);
      double X = l1.X;
      if (CircleXAtHeightNearR(D(piL1FR), DesignLength(piL1FR, piL1RT), &l1, D(piL1RT).Y + x, X))
        Set(piL1RT, TQvPoint::Create(X, D(piL1RT).Y + x));
      else
        Error = true;
      if (!ConstructStrut()) {
        Error = true;
        RealDY = -999999;
        return false;
      }
    } else {
      Construct(x);
    }
    if (WithTail) ConstructTail();
    const TQvPoint rw = C(piRW);
    if (!IsFinitePoint(rw)) throw EInvalidOp(QStringLiteral("No solution for point."));
    RealDY = rw.Y - D(piRW).Y;
    return true;
  } catch (const Exception&) {
    RealDY = -999999;
    return false;
  }
}

void TGeoCalculatorOmbrel::Construct(double x) {
  const auto wheelOnCircle = [&] {
    double X = 0.0;
    if (CircleXAtHeightNearR(D(piSWFR), DesignLength(piSWFR, piRW), nullptr, D(piRW).Y + x, X))
      Set(piRW, TQvPoint::Create(X, D(piRW).Y + x));
    else
      Error = true;
  };
  switch (LinkMode) {
    case 0:
      wheelOnCircle();
      break;
    case 1: {
      wheelOnCircle();
      Set(piEC, Carry(piSWFR, piRW, piEC));
      const double lenEC = std::max(10.0, D(piEC).Distance(D(piDBEC)));
      Set(piDBEC, TrianglePoint(C(piEC), C(piDBFR), C(piDBEC), lenEC, D(piDBFR).Distance(D(piDBEC))));
      Set(piBB, Carry(piEC, piDBEC, piBB));
      break;
    }
    case 2:
    case 7:
      wheelOnCircle();
      Set(piSWL1, Carry(piSWFR, piRW, piSWL1));
      Set(piL1L2, TriangleKeep(piFRL2, piSWL1, piL1L2));
      break;
    case 3:
    case 5: {
      double X = 0.0;
      if (CircleXAtHeightNearR(D(piHOFR), DesignLength(piHOFR, piL1HO), nullptr, D(piL1HO).Y + x, X))
        Set(piL1HO, TQvPoint::Create(X, D(piL1HO).Y + x));
      else
        Error = true;
      Set(piL1L2, TriangleKeep(piFRL2, piL1HO, piL1L2));
      Set(piRW, Carry(piL1HO, piL1L2, piRW));
      break;
    }
    case 4:
    case 6:
      if (!VPPSwitchPoints) {
        Set(piL2RT, RotateQvPointDeg(D(piL2RT), TempPQvPoint(D(piFRL2)), x));
        Set(piL1RT, TriangleKeep(piL1FR, piL2RT, piL1RT));
      } else {
        Set(piL1RT, RotateQvPointDeg(D(piL1RT), TempPQvPoint(D(piL1FR)), x));
        Set(piL2RT, TriangleKeep(piFRL2, piL1RT, piL2RT));
      }
      Set(piRW, Carry(piL1RT, piL2RT, piRW));
      break;
    case 8:
    case 9:
      if (!VPPSwitchPoints) {
        Set(piMBL2, RotateQvPointDeg(D(piMBL2), TempPQvPoint(D(piFRL2)), x));
        Set(piMBL1, TriangleKeep(piL1FR, piMBL2, piMBL1));
      } else {
        Set(piMBL1, RotateQvPointDeg(D(piMBL1), TempPQvPoint(D(piL1FR)), x));
        Set(piMBL2, TriangleKeep(piFRL2, piMBL1, piMBL2));
      }
      Set(piL2SS, Carry(piFRL2, piMBL2, piL2SS));
      Set(piL1CH, Carry(piL1FR, piMBL1, piL1CH));
      Set(piCHSS, TriangleKeep(piL2SS, piL1CH, piCHSS));
      if (LinkMode == 8)
        Set(piRW, Carry(piL1CH, piCHSS, piRW));
      else
        Set(piRW, Carry(piL2SS, piCHSS, piRW));
      break;
    case 10:
      if (!VPPSwitchPoints) {
        Set(piL3CH, RotateQvPointDeg(D(piL3CH), TempPQvPoint(D(piL3FR)), x));
        Set(piL1CH, TriangleKeep(piL1FR, piL3CH, piL1CH));
      } else {
        Set(piL1CH, RotateQvPointDeg(D(piL1CH), TempPQvPoint(D(piL1FR)), x));
        Set(piL3CH, TriangleKeep(piL3FR, piL1CH, piL3CH));
      }
      Set(piCHSS, Carry(piL1CH, piL3CH, piCHSS));
      Set(piL2SS, TriangleKeep(piCHSS, piFRL2, piL2SS));
      Set(piRW, Carry(piL2SS, piCHSS, piRW));
      break;
    case 11:
    case 13:
      ConstructSixBarCHMB(x);
      break;
    case 16: {
      Set(piL1RT, RotateQvPointDeg(D(piL1RT), TempPQvPoint(D(piL1FR)), x));
      TQvPoint l2 = TQvPoint::Create();
      if (Slide(C(piL1RT), D(piL1RT), D(piL2RT), C(piL2RT), D(piFRL2), D(piL2RT), l2))
        Set(piL2RT, l2);
      else
        Error = true;
      Set(piRW, Carry(piL1RT, piL2RT, piRW));
      break;
    }
    case 17: {
      const TQvPoint rw0 = D(piRW);
      const TQvPoint from = TQvPoint::Create(rw0.X, rw0.Y + x);
      const TQvPoint to = TQvPoint::Create(rw0.X + 100.0, rw0.Y + x);
      TQvPoint pa = TQvPoint::Create(), pb = TQvPoint::Create(), pc = TQvPoint::Create();
      if (SearchCircleLinePosition(D(piL1RT), D(piL2RT), rw0, D(piL1FR), D(piL1RT), D(piFRL2), D(piL2RT),
                                   from, to, C(piL1RT), from, to, kMaxSteps, kConverged, pa, pb, pc)) {
        Set(piRW, pc);
        Set(piL1RT, pa);
        Set(piL2RT, pb);
      } else {
        Error = true;
      }
      break;
    }
    default:
      throw EInvalidOperation(QStringLiteral("Unknown link mode"));
  }
}

void TGeoCalculatorOmbrel::ConstructSixBarCHMB(double x) {
  // Seatstay link and midbar turn together about FRL2.
  const double turn = x * std::numbers::pi / 180.0;
  const double cosX = std::cos(turn), sinX = std::sin(turn);
  Set(piL2SS, RotateQvPointCS(D(piL2SS), &D(piFRL2), cosX, sinX));
  Set(piMBL2, RotateQvPointCS(D(piMBL2), &D(piFRL2), cosX, sinX));
  // The chainstay turn v (degrees about L1FR) closes the loop when the seatstay keeps its design
  // length. The turns stay in local values and reach the table once, as the accepted one left them.
  const TQvPoint& l1ch0 = D(piL1CH);
  const TQvPoint& l1fr = D(piL1FR);
  const TQvPoint mbl2 = C(piMBL2), l2ss = C(piL2SS);
  TQvPoint chmb = C(piCHMB), l1ch, chss;
  // The loop's error at v; false where the midbar cannot reach (the points keep their values): a
  // trial past its dead point finds no triangle, which only tells the search to step back.
  const auto closes = [&](double v, double& err) {
    try {
      const TQvPoint a = RotateQvPointDeg(l1ch0, &l1fr, v);
      if (!IsFinitePoint(a)) return false;
      const TQvPoint b = TrianglePoint(a, mbl2, chmb, CalcTmp[2], CalcTmp[1]);
      if (!IsFinitePoint(b)) return false;
      const TQvPoint c = CarryOn(b, a, piCHMB, piL1CH, piCHSS);
      if (!IsFinitePoint(c)) return false;
      const double e = l2ss.Distance(c) - CalcTmp[3];
      if (!std::isfinite(e)) return false;
      l1ch = TQvPoint::Create(a.X, a.Y);
      chmb = TQvPoint::Create(b.X, b.Y);
      chss = TQvPoint::Create(c.X, c.Y);
      err = e;
      return true;
    } catch (const Exception&) {
      return false;
    }
  };
  double v = CalcTmp[0];
  double err = 0.0;
  // The turn follows x smoothly: the last two accepted trials give a start that all but closes the
  // loop; where the midbar cannot reach it, the last accepted turn is the start as before.
  bool started = false;
  if (fMidbarKnown >= 2 && fMidbarX[1] != fMidbarX[0]) {
    const double guess =
        fMidbarV[1] + (x - fMidbarX[1]) * (fMidbarV[1] - fMidbarV[0]) / (fMidbarX[1] - fMidbarX[0]);
    started = std::isfinite(guess) && closes(guess, err);
    if (started) v = guess;
  }
  if (!started && !closes(v, err)) throw EInvalidOp(QStringLiteral("No solution for point."));
  // Secant steps, the first along the slope the last search ended with; a step the midbar cannot
  // follow is halved.
  constexpr double kMaxTurn = 5.0;
  double dv = MidbarSlope != 0.0 ? -err / MidbarSlope : -0.05235987755982989;
  bool converged = std::abs(err) <= kMidbarClosed;
  for (int i = 0; i < kMidbarSteps && !converged; ++i) {
    dv = std::clamp(dv, -kMaxTurn, kMaxTurn);
    double e = 0.0;
    if (!closes(v + dv, e)) {
      dv /= 2;
      continue;
    }
    const double slope = (e - err) / dv;
    v += dv;
    err = e;
    converged = std::abs(err) <= kMidbarClosed;
    if (converged || slope == 0.0 || !std::isfinite(slope)) break;
    MidbarSlope = slope;
    dv = -err / slope;
    converged = std::abs(dv) <= 1e-13 * (1.0 + std::abs(v)) && std::abs(err) < kConverged;
  }
  if (!converged) SearchSixBarTurn(v, err, closes);
  Set(piL1CH, l1ch);
  Set(piCHMB, chmb);
  Set(piCHSS, chss);
  if (std::abs(err) <= kAccepted + 1e-5) {
    CalcTmp[0] = v;
    fMidbarX = {fMidbarX[1], x};
    fMidbarV = {fMidbarV[1], v};
    fMidbarKnown = std::min(fMidbarKnown + 1, 2);
    // The wheel rides on the element that carries it: the seatstay in one layout, the chainstay in
    // the other.
    if (LinkMode == 13)
      Set(piRW, Carry(piL1CH, piCHSS, piRW));
    else
      Set(piRW, Carry(piL2SS, piCHSS, piRW));
  }
}

bool TGeoCalculatorOmbrel::ConstructStrut() {
  const TPointIndex p = LinkMode == 12 ? piSHK1 : piMPFR;
  const TPointIndex o = LinkMode == 12 ? piSHK2 : piMPS2;
  if (fAttach.MacPhersonShockFixedToFrame) {
    TQvPoint on = TQvPoint::Create();
    if (Slide(C(piL1RT), D(piL1RT), D(o), C(o), D(p), D(o), on))
      Set(o, on);
    else
      Error = true;
    Set(piRW, Carry(piL1RT, o, piRW));
    return true;
  }
  const double r = DistToLine(D(piL1RT), D(p), D(o));
  TQvPoint t0 = TQvPoint::Create(), t = TQvPoint::Create();
  if (!TangentNearLine(D(p), D(piL1RT), r, D(p), D(o), t0)) return false;
  if (!TangentNearLine(C(p), C(piL1RT), r, C(p), C(o), t)) return false;
  const TQvPoint l0 = D(piL1RT), l = C(piL1RT);
  Set(o, MapPointBySegments(l, t, l0, t0, D(o)));
  Set(piRW, MapPointBySegments(l, t, l0, t0, D(piRW)));
  return true;
}

void TGeoCalculatorOmbrel::ConstructTail() {
  const int m = LinkMode;
  if (m == 5 || m == 6 || m == 7 || m == 15) {
    if (fAttach.ShockLinkAttach2 != 0) Set(piSLP3, CarryByElement(fAttach.ShockLinkAttach2, piSLP3));
    if (fAttach.ShockLinkAttach1 != 0) Set(piSLP1, CarryByElement(fAttach.ShockLinkAttach1, piSLP1));
    Set(piSLP2, TriangleKeep(piSLP3, piSLP1, piSLP2));
  }
  if (m != 12) {
    Set(piSHK1, CarryByElement(fAttach.ShockAttach1, piSHK1));
    Set(piSHK2, CarryByElement(fAttach.ShockAttach2, piSHK2));
  }
  // The drive-bone mode moves the bottom bracket itself; a frame attachment must not undo that.
  if (m != 1 || fAttach.BBAttach != 0) Set(piBB, CarryByElement(fAttach.BBAttach, piBB));
  if (fAttach.FloaterBrake) {
    Set(piFBRW, CarryByElement(fAttach.FloaterBrakeAttach1, piFBRW));
    Set(piFBMT, CarryByElement(fAttach.FloaterBrakeAttach2, piFBMT));
    Set(piFBPV, TriangleKeep(piFBRW, piFBMT, piFBPV));
  }
}
