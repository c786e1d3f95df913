#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <optional>

#include "bikemodel/bike_geometry.h"
#include "bikemodel/calc_context.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/gear_pass.h"
#include "foundation/exceptions.h"
#include "foundation/pt_index.h"
#include "geometry/vector_geometry.h"

namespace {

using TRunFrame = TGroundFrame;

// The ground under P (the line CR -> CF); the x axis when asked for or when the contact points
// are missing.
TRunFrame FrameOf(const TPointsCollection* P, bool XAxis) {
  const TRunFrame xAxis = GroundFrameAlong({1.0, 0.0, 0.0}, {});
  if (XAxis || !P || !P->HasPoint(piCR) || !P->HasPoint(piCF)) return xAxis;
  const TRunFrame f = MakeGroundFrame(P->Get3(piCR), P->Get3(piCF));
  return f.DirX[0] == 0.0 && f.DirX[1] == 0.0 ? xAxis : f;
}

// Direction of a run against a ground frame: along the ground and downwards from it, so that a
// run turning clockwise turns the positive way.
struct TRunDir {
  double X = 0.0, Y = 0.0;
};

// Direction of the run of length l from (ax, ay) to (bx, by) in frame F; zero when they coincide.
TRunDir RunDir(double ax, double ay, double bx, double by, double l, const TRunFrame& F) {
  if (l <= 0.0) return {};
  double along = 0.0, up = 0.0;
  F.FlatDistance(ax, ay, ax + (bx - ax) / l, ay + (by - ay) / l, along, up);
  return {along, -up};
}

// Direction of the run A -> B of P in frame F; zero when a point is missing or they coincide.
TRunDir RunDir(const TPointsCollection* P, TPointIndex A, TPointIndex B, const TRunFrame& F) {
  if (!P || !P->HasPoint(A) || !P->HasPoint(B)) return {};
  const TQvPoint a = P->Get3(A), b = P->Get3(B);
  return RunDir(a.X, a.Y, b.X, b.Y, std::hypot(b.X - a.X, b.Y - a.Y), F);
}

TRunDir RunDirOf(const Vect2& V) {
  return {V[0], V[1]};
}

double Turn(const TRunDir& From, const TRunDir& To) {
  return AngleBetween2D(0.0, 0.0, From.X, From.Y, 0.0, 0.0, To.X, To.Y);
}

bool SameBits(const TRunDir& A, const TRunDir& B) {
  return std::bit_cast<std::uint64_t>(A.X) == std::bit_cast<std::uint64_t>(B.X) &&
         std::bit_cast<std::uint64_t>(A.Y) == std::bit_cast<std::uint64_t>(B.Y);
}

bool HasLine(const TPointsCollection* P, TPointIndex A, TPointIndex B) {
  return P && P->HasPoint(A) && P->HasPoint(B);
}

double LineAngleRad(const TPointsCollection* P, TPointIndex A, TPointIndex B) {
  const TQvPoint a = P->Get3(A), b = P->Get3(B);
  return AngleOfXY(b.X - a.X, b.Y - a.Y);
}

// Whether sorting the cog definition would give it back unchanged: single blanks between whole
// numbers in ascending order. Anything else is left to the full sort.
bool CogDefInOrder(const QString& Def) {
  int previous = -1, value = 0, digits = 0;
  for (const QChar c : Def) {
    if (c.isDigit() && c.unicode() < 128) {
      if (++digits > 9) return false;
      value = value * 10 + (c.unicode() - u'0');
      continue;
    }
    if (c != QLatin1Char(' ') || digits == 0 || value < previous) return false;
    previous = value;
    value = 0;
    digits = 0;
  }
  return digits > 0 && value >= previous;
}

// The same, remembered for a calculation: Known is the text last found in order.
bool CogDefInOrder(const QString& Def, QString* Known) {
  if (Known && !Known->isEmpty() && Known->constData() == Def.constData() && Known->size() == Def.size())
    return true;
  if (!CogDefInOrder(Def)) return false;
  if (Known) *Known = Def;
  return true;
}

bool CogCountsInRange(std::initializer_list<int> Counts) {
  for (const int n : Counts)
    if (n < 4 || n > 99) return false;
  return true;
}

}  // namespace

double TFrameCalculator::GetCurrentPedalKickbackDeg(bool RelToFrame, bool NoRWRot, bool UpdatePedal) {
  double result = 0.0;
  GetCurrentPedalKickbacksDeg(RelToFrame, NoRWRot ? nullptr : &result, NoRWRot ? &result : nullptr);
  TPointsCollection* cur = FPoints;
  if (UpdatePedal && cur->HasPoint(piBB)) {
    const TQvPoint bb = cur->Get3(piBB);
    const double a = DegreeToRad(result);
    cur->Modify(piPEDL, bb.X + CrankLength * std::cos(a), bb.Y + CrankLength * std::sin(a));
  }
  return result;
}

void TFrameCalculator::GetCurrentPedalKickbacksDeg(bool RelToFrame, double* Rolling, double* NotRolling) {
  if (!FPoints) throw EInvalidOperation(QStringLiteral("No current point set for the pedal kickback"));
  const TRealCollection* growth = Res[ChainGrowth].get();
  if (!growth || growth->Count() == 0)
    throw EInvalidOperation(QStringLiteral("The chain growth must be calculated before the pedal kickback"));
  const bool viaGearBox = fChainGuideType == ctGearBox || fChainGuideType == ctJackShaft;
  if (viaGearBox && GearBoxRatio == 0.0) throw EZeroDivide(QStringLiteral("Gearbox ratio is 0"));

  // Runs once per gear and position: the clamping and sorting is skipped when it would change nothing.
  if (!CogCountsInRange({FCogs, RCogs, ChainGuideCogs, ChainGuideCogs2, LowerChainGuideCogs}) ||
      !CogDefInOrder(FCogDef, fCalcContext ? &fCalcContext->OrderedFCogDef : nullptr) ||
      !CogDefInOrder(RCogDef, fCalcContext ? &fCalcContext->OrderedRCogDef : nullptr))
    SafeCogNumbers();
  const double rR = GetCogRadius(RCogs, false);
  const double rF = GetCogRadius(FCogs, false);
  const double rG = GetCogRadius(ChainGuideCogs, false);
  const double rG2 = GetCogRadius(ChainGuideCogs2, false);

  const double growthHere = growth->At(LastRearPos);
  const double rearPos = LastRearPos;
  TPointsCollection* cur = FPoints;

  // The runs of the design set that leave the cog and that reach the crank's sprocket.
  const TKickbackRef ref = KickbackDesignRuns(false);
  const TRunFrame& designFrame = ref.Frame;
  const TRunDir refIn = RunDirOf(ref.In), refOut = RunDirOf(ref.Out);
  const TRunFrame curFrame = AbsVertical ? designFrame : FrameOf(cur, false);
  const TRunDir curIn = RunDir(cur, piCHN1, piCHN2, curFrame);
  const double turnIn = Turn(refIn, curIn);

  double turnOut = 0.0, frameTurn = 0.0;
  if (fChainGuideType == ctJackShaft) {
    // The front chain of a frame-mounted jackshaft keeps its place: its runs are compared in the
    // design frame.
    turnOut = Turn(refOut, RunDir(cur, piCHN5, piCHN6, designFrame));
  } else {
    // The chain is pulled off the cog where its run leaves it and wound onto the crank's sprocket
    // where its last run arrives; a guide wheel in between turns freely and only adds its wrap,
    // which the chain growth holds. Off the guide both runs are the one straight run, so the value
    // goes on without a step where the chain touches or leaves the guide.
    const bool onGuide = fChainGuideType == ctSimple && ChainIsOnCG(cur);
    // Without a split both design runs are the one run, and so are both turns.
    turnOut = onGuide                   ? Turn(refOut, RunDir(cur, piCHN5, piCHN6, curFrame))
              : SameBits(refOut, refIn) ? turnIn
                                        : Turn(refOut, curIn);
  }
  if (RelToFrame && !AbsVertical) frameTurn = GetCurrentFrameRotationDeg();
  // The crank's turn with the wheel rolling by W (as chain length) besides.
  auto crankTurn = [&](double W) {
    double G = growthHere;
    double A = 0.0;
    if (fChainGuideType == ctJackShaft) {
      const double J = TRealCollection::At(Res[ChainGrowth1].get(), rearPos);
      // Rotation of the jackshaft, then the chain length its front sprocket hands to the crank.
      double t1 = (rR / rG2 - 1.0) * turnIn + (J + W) / rG2;
      A = (rG / rF - 1.0) * turnOut;
      W = 0.0;
      t1 /= GearBoxRatio;
      G = rG * t1;
    } else {
      A = rR / rF * turnIn - turnOut;
    }
    double result = RadToDegree((W + G) / rF + A);
    if (fChainGuideType == ctGearBox) result /= GearBoxRatio;
    if (RelToFrame && !AbsVertical) result -= frameTurn;
    return result;
  };
  if (Rolling) *Rolling = crankTurn(rR * DegreeToRad(GetCurrentRWRotationDeg()));
  if (NotRolling) *NotRolling = crankTurn(0.0);
}

TKickbackRef TFrameCalculator::KickbackDesignRuns(bool OnCopy) {
  // The design runs depend on the gear alone: within a calculation each gear measures them once.
  if (fCalcContext)
    for (const TKickbackRef& r : fCalcContext->KickbackRefs)
      if (r.FCogs == FCogs && r.RCogs == RCogs) return r;
  std::optional<TPointsStackGuard> guard;
  if (!OnCopy) guard.emplace(UseOPointsCopyScoped(false));
  // One run without a guide, two when the chain goes over a simple guide or a jackshaft.
  if (!FOPoints->HasPoint(piCR) || !FOPoints->HasPoint(piCF)) CalcCurrentWCPs(FPoints);
  const TPointsCollection* frameSrc =
      FOPoints->HasPoint(piCR) && FOPoints->HasPoint(piCF) ? FOPoints.get() : FPoints;
  TKickbackRef ref;
  ref.FCogs = FCogs;
  ref.RCogs = RCogs;
  ref.Frame = FrameOf(frameSrc, AbsVertical);
  const TRunDir in = RunDir(FPoints, piCHN1, piCHN2, ref.Frame);
  const bool split = fChainGuideType == ctJackShaft || (fChainGuideType == ctSimple && ChainIsOnCG(FPoints));
  const TRunDir out = split ? RunDir(FPoints, piCHN5, piCHN6, ref.Frame) : in;
  ref.In = {in.X, in.Y};
  ref.Out = {out.X, out.Y};
  if (fCalcContext) fCalcContext->KickbackRefs.push_back(ref);
  return ref;
}

bool TFrameCalculator::TGearPass::PlainDrivetrain() const {
  const TFrameCalculator& fc = fFC;
  if (fc.fChainGuideType != ctNone || fc.fLowerChainGuide || fc.BBAttach != 0) return false;
  // Cogs the kickback would correct are left to the pass that places each gear's chain.
  if (!CogDefInOrder(fc.FCogDef) || !CogDefInOrder(fc.RCogDef)) return false;
  for (const TGear& g : fGears)
    if (!CogCountsInRange({g.F, g.R, fc.ChainGuideCogs, fc.ChainGuideCogs2, fc.LowerChainGuideCogs}))
      return false;
  return true;
}

void TFrameCalculator::TGearPass::PrepareKickback(TPlainPosition& Pos) {
  TFrameCalculator& fc = fFC;
  Pos.WheelTurnRad = DegreeToRad(fc.RWRotationDeg());
  if (fc.AbsVertical) return;
  Pos.RunFrame = FrameOf(fc.FPoints, false);
  Pos.FrameTurnDeg = fc.GetCurrentFrameRotationDeg();
}

double TFrameCalculator::TGearPass::PlainKickbackDeg(const TGear& G, const TPlainPosition& Pos,
                                                     const Vect3& Ta, const Vect3& Tb, double Run) const {
  // As GetCurrentPedalKickbackDeg measures a chain without a guide, relative to the frame.
  const TRunDir refIn = RunDirOf(G.Ref.In), refOut = RunDirOf(G.Ref.Out);
  const TRunDir curIn = RunDir(Ta[0], Ta[1], Tb[0], Tb[1], Run, fFC.AbsVertical ? G.Ref.Frame : Pos.RunFrame);
  const double turnIn = Turn(refIn, curIn);
  const double turnOut = SameBits(refOut, refIn) ? turnIn : Turn(refOut, curIn);
  const double A = G.RR / G.RF * turnIn - turnOut;
  double result = RadToDegree((G.RR * Pos.WheelTurnRad + (Run - G.Res0)) / G.RF + A);
  if (!fFC.AbsVertical) result -= Pos.FrameTurnDeg;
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
