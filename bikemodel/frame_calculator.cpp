/*
 * Sets up a new bike project with its defaults, unwinds its point-set stack at the end, and keeps
 * the saddle outline that all projects share. The constructor's order matters: the owned tables
 * come first, then the wheel and fork figures, the front travel derived from them, the basic
 * points, and last the angles, which depend on the travels. The saddle is loaded by the first
 * construction that finds its text and stays until it is reset.
 */
#include "bikemodel/frame_calculator.h"

#include <algorithm>
#include <cmath>

#include "bikemodel/calc_context.h"
#include "bikemodel/frame_calc_globals.h"
#include "bikemodel/lib_text.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/pt_index.h"
#include "geometry/tolerance.h"
#include "geometry/wheel_size.h"

TFrameCalculator::TFrameCalculator() {
  InitFrameCalcGlobals();
  SagCalcVersion = 1;
  ForceDeg = 90;

  FOPoints = std::make_unique<TPointsCollection>();
  Bounds = std::make_unique<TPointsCollection>();
  ElemPolys = std::make_unique<TElemPolyCollection>(50, 0, true);
  CurrentPolys = std::make_unique<TElemPolyCollection>(50, 0, true);
  ShockCurve.SetInterpolateMode(imCatmullRom);
  ShockCurvePreloaded.SetInterpolateMode(imCatmullRom);
  DetailAxlePath.SetInterpolateMode(imLinear);

  Author = GetLanguageHandler()->GetString(QStringLiteral("Unknown"));
  Author2 = QStringLiteral("-");

  MaxRTravel = 100;
  RWSize1 = 27;
  FWSize1 = 27;
  RWSize2 = 2.2;
  FWSize2 = 2.2;
  GearBoxRatio = 1;
  ChainEyeLength = 12.7;
  ChainEyes = 110;
  FCogs = 44;
  RCogs = 15;

  HeadAngleOffset = 0;
  HeadTubeLength = 120;
  HSStackHeightUp = 2;
  HSStackHeightDown = 2;
  FHeadTubeType = htTaper_5060;
  ForkAxleToCrown = 480;
  ForkAngleOffset = 0;
  ForkDoubleCrown = false;
  ForkUsD = false;
  ForkOffsetAtAxle = 55;
  ForkOffsetAtCrown = 20;

  // Reads ForkAxleToCrown and the front wheel sizes, so it has to follow their assignments.
  SetDefaultFTravel();
  SetDefaultSteering();

  ChainGuideCogs = 11;
  ChainGuideCogs2 = 11;
  LowerChainGuideCogs = 11;
  ShockAttach1 = 0;
  ShockAttach2 = 1;
  ShockLinkAttach1 = 1;
  ShockLinkAttach2 = 0;

  InitCoilShockData(Shock.SpringData);
  SetDefaultAirShockDatas();
  Shock.PiggyBack.Enabled = false;
  Shock.PiggyBack.Height = 25;
  Shock.PiggyBack.Length = 40;
  Shock.PiggyBack.XOffset = 30;
  Shock.PiggyBack.Mirror = 0;
  Shock.Yoke.Length = 0;
  Shock.Yoke.EndAttach = 0;

  FCogDef = QStringLiteral("44 32 22");
  RCogDef = QStringLiteral("11 13 15 17 19 21 24 28 32 36");

  Rider.Mass = 80;
  Rider.StrengthPct = 1;
  Rider.Inseam = 850;
  Rider.BrakingStrength = 0.15;
  SprungMass = 10;

  DiscBrakes = true;
  FDiscBrakeDiam = 160;
  RDiscBrakeDiam = 160;
  FloaterBrake = false;
  FloaterBrakeAttach1 = 1;
  FloaterBrakeAttach2 = 0;
  DiscStyle = 1;

  RDType = rdRD;
  RDCageLen = 90;
  RDCogsUp = 11;
  RDCogsDown = 11;
  RDChainSlope = RDChainSlopeDefault;
  RDCogsXOffs = RDCogsXOffsDefault;
  CrankLength = 175;

  DistortPolysOnEdit = GlobalSettings().DistortPolysOnMove;

  // The design points must exist before the two angle calls, which work on the design set and take
  // their defaults from the travels set above.
  AddBasicPoints();
  SetHeadAngle(DefaultHeadAngleForTravel(MaxFTravel), true, true);
  SetSeatTubeAngle(DefaultSeatTubeAngleForTravel(MaxRTravel), true);
  // A new bike follows the program's default colours until it is given its own.
  ResetDrawColors();
}

// Popping happens in the destructor body because the point tables, being members, are destroyed
// only after it.
TFrameCalculator::~TFrameCalculator() {
  while (!FPointsCollStack.empty()) PopPoints();
}

void TFrameCalculator::SetDefaultFTravel() {
  // A 480 mm fork over a tyre of 350 mm outer radius gives 480 - 350 - 50 = 80 mm.
  const double travel = ForkAxleToCrown - WheelOuterRadius(FWSize1, FWSize2) - 50;
  // Rounded again before the cast, which would cut a value such as 79.9999 down to 79.
  MaxFTravel = static_cast<int>(RoundEven(RoundToStep(travel, 10)));
}

void TFrameCalculator::SetDefaultSteering() {
  Steering.StemHeight = 40;
  Steering.StemSpacerHeight = 0;
  Steering.StemLength = 70;
  Steering.StemAngleDeg = 0;
  Steering.BarRise = 15;
  Steering.BarBacksweep = 35;
}

void TFrameCalculator::SetDefaultAirShockDatas() {
  TAirShockChamberData& pos = Shock.AirPos;
  pos.SimpleVolume = false;
  pos.DOuter = 45;
  pos.DInner = 0;
  pos.P0 = 10;
  pos.L0 = 100;
  pos.VolStart = 100;
  pos.VolEnd = 50;
  pos.Area = 15;

  TAirShockChamberData& neg = Shock.AirNeg;
  neg.SimpleVolume = false;
  // Taken from the positive chamber, which must be filled in first.
  neg.DOuter = pos.DOuter;
  neg.DInner = 28;
  neg.P0 = 16;
  neg.L0 = 15;
  neg.VolStart = 25;
  neg.VolEnd = 50;
  neg.Area = 10;
}

void TFrameCalculator::AddBasicPoints() {
  // Makes the design set current for the checks below as well; the guard restores the former set
  // even when one of them throws.
  TPointsStackGuard design = UseOPointsScoped();
  TPointsCollection& pts = *FPoints;
  // Points already there keep their places. The defaults put the axles 1100 mm apart, with the
  // bottom bracket 440 mm in front of the rear one.
  if (!pts.HasPoint(piRW)) pts.Add(piRW, 0.0, 0.0);
  if (!pts.HasPoint(piBB)) pts.Add(piBB, 440.0, 0.0);
  if (!pts.HasPoint(piFW)) pts.Add(piFW, 1100.0, 0.0);
  CheckHeadTubePointsExist(true);
  CheckSeatTubePointsExist(true);
}

// Ownership passes to ElemPolys; a nil polygon is ignored.
void TFrameCalculator::AddElemPoly(std::unique_ptr<TElemPoly> P) {
  if (P) ElemPolys->Add(std::move(P));
}

namespace {

// Returned by reference so that loading and resetting act on the one shared pointer, which is
// created empty on first use.
std::unique_ptr<TElemPoly>& SharedSaddle() {
  static std::unique_ptr<TElemPoly> saddle;
  return saddle;
}

}  // namespace

void TFrameCalculator::InitFrameCalcGlobals() {
  std::unique_ptr<TElemPoly>& saddle = SharedSaddle();
  if (saddle) return;
  const QString text = ReadLibText(QStringLiteral("saddle.poly"));
  // The pointer stays nil here, so the next project constructed tries again.
  if (text.isEmpty()) return;
  saddle = TElemPoly::CreateFromString(text, 0);
  TQvPoint mn;
  TQvPoint mx;
  // With a smallest x of -140 and a largest y of 50 the outline moves by (65, -50), which puts its
  // rear end at x = -75 and its top at y = 0.
  saddle->CalcBounds(mn, mx);
  // The seat point sits at the rear end of the saddle's top.
  saddle->MoveBy(-75 - mn.X, -mx.Y);
}

const TElemPoly* TFrameCalculator::SaddlePoly() {
  return SharedSaddle().get();
}

// Pointers obtained from SaddlePoly before this call dangle afterwards; the next project
// constructed reads the outline again.
void ResetFrameCalcGlobals() {
  SharedSaddle().reset();
  ForgetPrecisionNames();
}

// Limiting comes before the cast, so -3 becomes type 0 and a number that is too large becomes
// htOnePFive_60.
void TFrameCalculator::SetHeadtubeType(int t) {
  FHeadTubeType = static_cast<THeadTubeType>(std::clamp(t, 0, static_cast<int>(htOnePFive_60)));
}
