// Lower chain run through a rear derailleur: the cage angle at which the chain has its real length,
// and the setters of the chain guide points.

#include <cmath>
#include <numbers>

#include "bikemodel/chain_points.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_mode_tables.h"
#include "foundation/exceptions.h"
#include "foundation/logger.h"
#include "foundation/pt_index.h"
#include "geometry/circle_tangents.h"
#include "geometry/tolerance.h"
#include "geometry/vector_geometry.h"

namespace {

constexpr double kPi = std::numbers::pi;

TQvPoint Q(const Vect3& v) {
  return TQvPoint::Create(v[0], v[1]);
}

double Dist(const TQvPoint& a, const TQvPoint& b) {
  return std::hypot(a.X - b.X, a.Y - b.Y);
}

double Arc(const TQvPoint& a, const TQvPoint& b, const Vect3& m, double r) {
  return ArcLength(a.X, a.Y, b.X, b.Y, m[0], m[1], r);
}

// Brings an angle into -pi to pi; 3 pi / 2 becomes -pi / 2.
double WrapPi(double a) {
  a = std::remainder(a, 2 * kPi);
  return a;
}

}  // namespace

// Turns the cage step by step until the chain's path is as long as ChainEyes links. PChain follows
// the chain: 0 on the rear cog, 1 and 2 on the upper pulley, 3 and 4 on the lower pulley, 5 on the
// front sprocket or, with a lower guide, 5 and 6 on that guide and 7 on the front sprocket.
bool TFrameCalculator::GetRDPoints(TPointsCollection* PC, TQvPoint& PRDUp, TQvPoint& PRDDn, TQvPoint& PRDO,
                                   ARDPoints& PChain, bool& ChainShort, bool& ChainLong, bool& ChainError,
                                   bool& ChainGuideError) {
  ChainShort = ChainLong = ChainError = ChainGuideError = false;
  bool result = false;
  try {
    // Must come first, as the pulley size and offsets it sets are used below.
    AutoSetupRD();
    PRDO = PRDUp = PRDDn = TQvPoint::Create(0, 0);
    for (TQvPoint& p : PChain) p = TQvPoint::Create(0, 0);
    if (!PC || !PC->HasPoint(piRW)) return false;

    // Writes new chain points into PC; GetChainRes and the end point of the upper run below read
    // them.
    CalcChainPoints(PC);
    const double rc = GetCogRadius(RCogs, false);
    const double rf = GetCogRadius(fChainGuideType == ctJackShaft ? ChainGuideCogs2 : FCogs, false);
    const double ru = GetCogRadius(RDCogsUp, false);
    const double rd = GetCogRadius(RDCogsDown, false);
    const double r10 = GetCogRadius(10, false);
    const Vect3 RW = ChainPt(PC, piRW);
    const Vect3 F = (fChainGuideType == ctJackShaft || fChainGuideType == ctGearBox) ? ChainPt(PC, piCHGU)
                                                                                     : ChainPt(PC, piBB);
    const bool onCG = fChainGuideType == ctSimple && ChainIsOnCG(PC);

    double m = 0;
    {
      TPointsStackGuard guard = PushPointsScoped(PC);
      m = WrapPi(GetRearToFrameAngle());
    }
    const double slope = RDChainSlope * kPi / 180;
    // Moves the pivot further out for larger cogs. With rc 70 and r10 20 the first term is 50 /
    // 3.9 = 12.8; for a ten-tooth cog it is 0 and the offsets alone remain.
    const double X1 = (rc - r10) / (rc / 50 + 2.5) + RDCogsXOffs + RDUpOffsetX;
    const Vect3 O = {RW[0] + std::cos(m) * X1,
                     RW[1] + std::cos(m) * (-r10 - rc / 2 - ru) - std::sin(m + slope) * X1, 0};
    PRDO = Q(O);

    double upperRun = 0, firstRun = 0, total = 0;
    GetChainRes(PC, upperRun, firstRun, total);
    const double chainLen = ChainEyes * ChainEyeLength;
    const Vect3 G2 = ChainPt(PC, piCHG2);
    const double rg = GetCogRadius(LowerChainGuideCogs, false);

    // The search starts with the cage hanging straight down and moves in steps of 2 degrees.
    double u = -kPi / 2;
    double step = kPi / 90;
    int prevDir = 1;
    result = true;
    for (int pass = 0;; ++pass) {
      // Ends a search that keeps swinging around the target without meeting the tolerance.
      if (pass >= 1000) {
        result = false;
        break;
      }
      // The pulley offset turns with the cage. At the starting angle of -90 degrees, sine is -1
      // and cosine 0, so the offset is added unturned: (-20, -15) stays (-20, -15).
      const Vect3 up = {O[0] + RDUpOffsetX * -std::sin(u) + RDUpOffsetY * -std::cos(u),
                        O[1] + RDUpOffsetX * std::cos(u) + RDUpOffsetY * -std::sin(u), 0};
      const Vect3 dn = {O[0] + RDCageLen * std::cos(u), O[1] + RDCageLen * std::sin(u), 0};
      PRDUp = Q(up);
      PRDDn = Q(dn);

      Vect3 a1, a2, b1, b2;
      CircleTangents(up, RW, a1, ru, rc, a2, b1, b2, true);
      PChain[1] = Q(a1);
      PChain[0] = Q(b1);
      // The second crossed tangent is taken here, since the chain changes sides between the
      // pulleys.
      CircleTangents(up, dn, a1, ru, rd, a2, b1, b2, true);
      PChain[2] = Q(a2);
      PChain[3] = Q(b2);
      if (fLowerChainGuide) {
        CircleTangents(dn, G2, a1, rd, rg, a2, b1, b2, true);
        PChain[4] = Q(a1);
        PChain[5] = Q(b1);
        // Without a crossed tangent between guide and front sprocket there is no run to measure;
        // both points go to the guide's centre and the search stops on this pass.
        if (CircleTangents(G2, F, a1, rg, rf, a2, b1, b2, true)) {
          PChain[6] = Q(a2);
          PChain[7] = Q(b2);
        } else {
          PChain[6] = PChain[7] = Q(G2);
          ChainError = true;
        }
        double x = 0, y = 0;
        // Set when the runs before and after the guide cut each other. It does not stop the
        // search, so the value from the last pass is the one returned.
        ChainGuideError = SegmentIntersection2D(PChain[4].X, PChain[4].Y, PChain[5].X, PChain[5].Y,
                                                PChain[6].X, PChain[6].Y, PChain[7].X, PChain[7].Y, x, y);
      } else {
        CircleTangents(dn, F, a1, rd, rf, a2, b1, b2, false);
        PChain[4] = Q(a2);
        PChain[5] = Q(b2);
      }
      // Tested after the points are placed, so a chain found too short gets one more pass that
      // puts pulleys and chain at the final cage angle.
      if (ChainShort || ChainLong || ChainError) break;

      TQvPoint E;
      switch (fChainGuideType) {
        case ctNone:
        case ctJackShaft:
        case ctGearBox:
          E = PC->Get3(piCHN2);
          break;
        case ctSimple:
          E = PC->Get3(onCG ? piCHN6 : piCHN2);
          break;
        default:
          throw EInvalidOperation(QStringLiteral("Unhandled chain guide @GetRDPoints"));
      }

      // Adds up the loop from the upper touch point on the rear cog, through both pulleys and
      // round the front to E. The terms must match the points placed above, or the cage settles at
      // a wrong angle.
      double len = Arc(PC->Get3(piCHN1), PChain[0], RW, rc) + upperRun + Dist(PChain[0], PChain[1]) +
                   Arc(PChain[2], PChain[1], up, ru) + Dist(PChain[2], PChain[3]) +
                   Arc(PChain[3], PChain[4], dn, rd) + Dist(PChain[4], PChain[5]);
      // The front wrap runs around the sprocket the lower run reaches: the chainring, or the
      // jackshaft or gearbox sprocket.
      if (fLowerChainGuide)
        len += Arc(PChain[6], PChain[5], G2, rg) + Dist(PChain[6], PChain[7]) + Arc(PChain[7], E, F, rf);
      else
        len += Arc(PChain[5], E, F, rf);

      const double diff = len - chainLen;
      if (std::abs(diff) <= 1) break;
      const int dir = diff > 0 ? 1 : -1;
      // Each change of direction halves the step, 2 degrees to 1 to 0.5, which closes in on the
      // angle. A path that is too long raises u and swings the cage forward.
      if (dir != prevDir) step /= 2;
      prevDir = dir;
      u += dir * step;

      if (u >= kPi / 8 - m - 1e-5 ||
          IsDotOnSegmentEps(PChain[4].X, PChain[4].Y, PChain[2].X, PChain[2].Y, E.X, E.Y, 1e-5)) {
        ChainShort = true;
        // One degree short of the limit tested next, so a short chain is not also reported as
        // long.
        u = -m - kPi + kPi / 180;
      }
      // The cage has swung fully rearward and the path is still shorter than the chain.
      if (u <= -m - kPi + 1e-5) {
        ChainLong = true;
        break;
      }
    }
  } catch (const std::exception& e) {
    GetLogger()->Log(llInfo, QStringLiteral("Except GetRDPoints ") + ExceptionClassName(e));
  }
  return result;
}

void TFrameCalculator::SetChainGuideType(TChainGuideType T) {
  fChainGuideType = T;
  if (T == ctNone) {
    FOPoints->Delete(piCHGU);
    return;
  }
  // An existing guide point keeps its place when the type changes. A new one starts 100 behind and
  // 100 above the bottom bracket.
  if (!FOPoints->HasPoint(piCHGU)) {
    const TQvPoint bb = FOPoints->Get3(piBB);
    FOPoints->Add(piCHGU, bb.X - 100, bb.Y + 100);
    ChainGuideCogs = 11;
  }
  if (T == ctGearBox) {
    ChainGuideAttach = 0;  // the gearbox sits on the main frame
    // A gearbox changes gear itself, so no derailleur is kept.
    RDType = rdNone;
  }
}

void TFrameCalculator::SetLowerChainGuide(bool b) {
  fLowerChainGuide = b;
  // Switching the guide off leaves its point in the design, so switching it on again finds it
  // where it was.
  if (b && !FOPoints->HasPoint(piCHG2)) {
    const TQvPoint bb = FOPoints->Get3(piBB);
    FOPoints->Add(piCHG2, bb.X - 150, bb.Y - 50);
  }
}

namespace {

// Direction of From -> To in degrees; false when a point is missing.
bool DirDeg(const TPointsCollection* P, TPointIndex From, TPointIndex To, double& Deg) {
  // Negative indices count as missing and are sorted out before HasPoint is asked.
  if (!P || From < 0 || To < 0 || !P->HasPoint(From) || !P->HasPoint(To)) return false;
  const TQvPoint a = P->Get3(From), b = P->Get3(To);
  Deg = std::atan2(b.Y - a.Y, b.X - a.X) * 180 / kPi;
  return true;
}

}  // namespace

double TFrameCalculator::GetDerailleurAngleDegSRAM() {
  // The derailleur hanger turns with the element that carries the wheel; the chain line follows
  // the chainstay line RW -> BB.
  const TPointIndex A = LinkModeTables().ElemAttach(_LinkMode, GetRWAttach())[0];
  const TPointsCollection* sag = GetResultPoints(GetRZeroPosition());
  double a = 0, c = 0, g = 0, h = 0;
  if (!DirDeg(FOPoints.get(), piRW, A, a) || !DirDeg(FOPoints.get(), piRW, piBB, c) ||
      !DirDeg(sag, piRW, A, g) || !DirDeg(sag, piRW, piBB, h))
    return 0;
  // Compares the angle between hanger element and chainstay line at the zero position with that in
  // the design. With c 5 and a 20 the design has -15; with h -2 and g 16 the other has -18, so the
  // result is -3.
  return NormalizeAngleDeg(NormalizeAngleDeg(h - g) - NormalizeAngleDeg(c - a));
}

double TFrameCalculator::GetChainstayLengthSRAM() {
  const TPointsCollection* sag = GetResultPoints(GetRZeroPosition());
  // Without a result set for that position, or without either point, the length is 0.
  if (!sag || !sag->HasPoint(piRW) || !sag->HasPoint(piBB)) return 0;
  return sag->Get3(piRW).Distance(sag->Get3(piBB));
}
