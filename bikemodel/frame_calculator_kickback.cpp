#include <cmath>
#include <numbers>

#include "bikemodel/frame_calculator.h"
#include "foundation/exceptions.h"
#include "foundation/pt_index.h"
#include "geometry/vector_geometry.h"

namespace {

// Ground direction g and its normal n = g turned by -90 degrees.
struct TRunFrame {
  double GX = 1.0, GY = 0.0;
  double NX() const { return GY; }
  double NY() const { return -GX; }
};

// The line CR -> CF of P; the x axis when asked for or when the contact points are missing.
TRunFrame FrameOf(const TPointsCollection* P, bool XAxis) {
  TRunFrame f;
  if (XAxis || !P || !P->HasPoint(piCR) || !P->HasPoint(piCF)) return f;
  const TQvPoint cr = P->Get3(piCR), cf = P->Get3(piCF);
  const double l = std::hypot(cf.X - cr.X, cf.Y - cr.Y);
  if (l <= 0.0) return f;
  f.GX = (cf.X - cr.X) / l;
  f.GY = (cf.Y - cr.Y) / l;
  return f;
}

struct TRunDir {
  double X = 0.0, Y = 0.0;
};

// Direction of the run A -> B in frame F; zero when a point is missing or they coincide.
TRunDir RunDir(const TPointsCollection* P, TPointIndex A, TPointIndex B, const TRunFrame& F) {
  if (!P || !P->HasPoint(A) || !P->HasPoint(B)) return {};
  const TQvPoint a = P->Get3(A), b = P->Get3(B);
  const double l = std::hypot(b.X - a.X, b.Y - a.Y);
  if (l <= 0.0) return {};
  const double vx = (b.X - a.X) / l, vy = (b.Y - a.Y) / l;
  return {vx * F.GX + vy * F.GY, vx * F.NX() + vy * F.NY()};
}

double Turn(const TRunDir& From, const TRunDir& To) {
  return AngleBetween2D(0.0, 0.0, From.X, From.Y, 0.0, 0.0, To.X, To.Y);
}

bool HasLine(const TPointsCollection* P, TPointIndex A, TPointIndex B) {
  return P && P->HasPoint(A) && P->HasPoint(B);
}

double LineAngleRad(const TPointsCollection* P, TPointIndex A, TPointIndex B) {
  const TQvPoint a = P->Get3(A), b = P->Get3(B);
  return AngleOfXY(b.X - a.X, b.Y - a.Y);
}

}  // namespace

double TFrameCalculator::GetCurrentPedalKickbackDeg(bool RelToFrame, bool NoRWRot, bool UpdatePedal) {
  if (!FPoints) throw EInvalidOperation(QStringLiteral("No current point set for the pedal kickback"));
  const TRealCollection* growth = Res[ChainGrowth].get();
  if (!growth || growth->Count() == 0)
    throw EInvalidOperation(QStringLiteral("The chain growth must be calculated before the pedal kickback"));
  const bool viaGearBox = fChainGuideType == ctGearBox || fChainGuideType == ctJackShaft;
  if (viaGearBox && GearBoxRatio == 0.0) throw EZeroDivide(QStringLiteral("Gearbox ratio is 0"));

  SafeCogNumbers();
  const double rR = GetCogRadius(RCogs, false);
  const double rF = GetCogRadius(FCogs, false);
  const double rG = GetCogRadius(ChainGuideCogs, false);
  const double rG2 = GetCogRadius(ChainGuideCogs2, false);

  double W = NoRWRot ? 0.0 : rR * DegreeToRad(GetCurrentRWRotationDeg());
  double G = growth->At(LastRearPos);
  double A = 0.0;
  const double rearPos = LastRearPos;
  const double frontPos = LastFrontPos;
  const int rearRounded = static_cast<int>(std::lround(rearPos));
  TPointsCollection* cur = FPoints;

  // The current set's contact points; the simple guide may replace them with the touch position's.
  std::unique_ptr<TPointsCollection> contacts = _NewPoints(nullptr);
  for (TPointIndex i : {piCR, piCF})
    if (cur->HasPoint(i)) contacts->Add(i, cur->Get3(i));

  // The design set as reference, with its chain points.
  auto designRuns = [&](TRunDir& R12, TRunDir& R56) {
    const auto guard = UseOPointsCopyScoped(false);
    if (!FOPoints->HasPoint(piCR) || !FOPoints->HasPoint(piCF)) CalcCurrentWCPs(FPoints);
    const TPointsCollection* frameSrc =
        FOPoints->HasPoint(piCR) && FOPoints->HasPoint(piCF) ? FOPoints.get() : FPoints;
    const TRunFrame f = FrameOf(frameSrc, AbsVertical);
    R12 = RunDir(FPoints, piCHN1, piCHN2, f);
    R56 = RunDir(FPoints, piCHN5, piCHN6, f);
    return f;
  };

  const bool onGuide = fChainGuideType == ctSimple && ChainIsOnCG(cur);
  if (onGuide) {
    if (CGChainContactPos == -1) CGChainContactPos = 0;
    TRunDir ref12, ref56;
    TRunFrame refFrame;
    {
      const auto guard = UseResultScoped(CGChainContactPos, static_cast<int>(std::lround(frontPos)), false);
      if (!AbsVertical) CalcCurrentWCPs(FPoints);
      refFrame = FrameOf(FPoints, AbsVertical);
      for (TPointIndex i : {piCR, piCF})
        if (FPoints->HasPoint(i)) contacts->Add(i, FPoints->Get3(i));
      ref12 = RunDir(FPoints, piCHN1, piCHN2, refFrame);
      ref56 = RunDir(FPoints, piCHN5, piCHN6, refFrame);
    }
    const TRunFrame curFrame = AbsVertical ? refFrame : FrameOf(contacts.get(), false);
    double t1 = Turn(ref12, RunDir(cur, piCHN1, piCHN2, curFrame));
    double t2 = Turn(ref56, RunDir(cur, piCHN5, piCHN6, refFrame));
    if (ChainGuideRoll == cgrTop) {
      t1 = (rR / rG - 1.0) * t1;
      t2 = (rG / rF - 1.0) * t2;
    } else {
      t1 = (rR * t1 - rR * std::sin(t1)) / rG + t1;
      t2 = (rG * t2 - rF * std::sin(t2)) / rF + t2;
    }
    A = rG * t1 / rF + t2 + CGChainContactdA;
    if (CGChainLeavePos - 1 == rearRounded) CGChainLeaveDA = A;
  } else if (fChainGuideType == ctSimple) {
    TRunDir ref12, unused;
    TRunFrame curFrame;
    if (ChainGuideRoll == cgrBottom) {
      const TRunFrame designFrame = designRuns(ref12, unused);
      curFrame = AbsVertical ? designFrame : FrameOf(contacts.get(), false);
    } else {
      {
        const auto guard = UseResultScoped(CGChainLeavePos, static_cast<int>(std::lround(frontPos)), false);
        CalcFrontShockPoints(frontPos, true, true, FPoints);
        CalcCurrentWCPs(FPoints);
        ref12 = RunDir(FPoints, piCHN1, piCHN2, FrameOf(FPoints, AbsVertical));
      }
      curFrame = FrameOf(contacts.get(), false);
    }
    A = (rR / rF - 1.0) * Turn(ref12, RunDir(cur, piCHN1, piCHN2, curFrame)) + CGChainLeaveDA;
    if (CGChainContactPos - 1 == rearRounded) CGChainContactdA = A;
  } else {
    TRunDir ref12, ref56;
    const TRunFrame designFrame = designRuns(ref12, ref56);
    const TRunFrame curFrame = AbsVertical ? designFrame : FrameOf(contacts.get(), false);
    const double turn12 = Turn(ref12, RunDir(cur, piCHN1, piCHN2, curFrame));
    if (fChainGuideType == ctJackShaft) {
      const double turn56 = Turn(ref56, RunDir(cur, piCHN5, piCHN6, designFrame));
      const double J = TRealCollection::At(Res[ChainGrowth1].get(), rearPos);
      // Rotation of the jackshaft, then the chain length its front sprocket hands to the crank.
      double t1 = (rR / rG2 - 1.0) * turn12 + (J + W) / rG2;
      A = (rG / rF - 1.0) * turn56;
      W = 0.0;
      t1 /= GearBoxRatio;
      G = rG * t1;
    } else {
      A = (rR / rF - 1.0) * turn12;
    }
  }

  double result = RadToDegree((W + G) / rF + A);
  if (fChainGuideType == ctGearBox) result /= GearBoxRatio;
  if (RelToFrame && !AbsVertical) result -= GetCurrentFrameRotationDeg();

  if (UpdatePedal && cur->HasPoint(piBB)) {
    const TQvPoint bb = cur->Get3(piBB);
    const double a = DegreeToRad(result);
    cur->Modify(piPEDL, bb.X + CrankLength * std::cos(a), bb.Y + CrankLength * std::sin(a));
  }
  return result;
}

double TFrameCalculator::GetPedalKickbackDeg(int RTravel, int FTravel, bool RelToFrame, bool NoRWRot,
                                             bool UpdatePedal) {
  const auto guard = UseResultScoped(RTravel, FTravel, false);
  return GetCurrentPedalKickbackDeg(RelToFrame, NoRWRot, UpdatePedal);
}

double TFrameCalculator::GetCurrentFrameRotationDeg() {
  // The ground queries may add head tube points to the design set only: measure the frame line
  // when both sets hold it, and across the +-180 degree seam.
  const double ground = GetFlatGroundAngleDeg() - GetOFlatGroundAngleDeg();
  const TPointsCollection* O = FOPoints.get();
  if (!HasLine(FPoints, piHTBT, piL1FR) || !HasLine(O, piHTBT, piL1FR)) return ground;
  const double d = LineAngleRad(FPoints, piHTBT, piL1FR) - LineAngleRad(O, piHTBT, piL1FR);
  return RadToDegree(std::remainder(d, 2.0 * std::numbers::pi)) + ground;
}
