// Chain line through the drivetrain: touch points of every run, chain-length measures, cog lists,
// gear selection and the derailleur and chain-length set-up.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "bikemodel/chain_points.h"
#include "bikemodel/frame_calculator.h"
#include "foundation/exceptions.h"
#include "foundation/logger.h"
#include "foundation/pt_index.h"
#include "geometry/circle_tangents.h"
#include "geometry/vector_geometry.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The third component is left out, so chain lengths are measured in the drawing plane.
double Dist(const Vect3& a, const Vect3& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1]);
}

// Radians between -pi and pi. Two directions on either side of the rearward one therefore differ
// by almost a full turn, which GetChainRes corrects before it takes a difference.
double AngleOf(const Vect3& p, const Vect3& m) {
  return std::atan2(p[1] - m[1], p[0] - m[0]);
}

// Common tangents from the rearward circle 1 to the forward circle 2. Open: tangent 1 on the upper
// (left) side, tangent 2 on the lower side. Crossed: tangent 1 leaves circle 1 on its lower side,
// tangent 2 on its upper side.
struct TTangents {
  Vect3 T1a, T1b, T2a, T2b;
};

// The anti-squat, kickback and chain measures of one position ask for the same runs several
// times, and the result passes ask again for the runs the travel pass placed: answers are kept in a
// table indexed by the exact bits of what they were asked for.
struct TTangentsMemo {
  std::array<std::uint64_t, 9> Key{};
  TTangents Runs{};
};

// Each key has one slot, so a colliding request overwrites the older answer. The whole key is
// compared, so sharing a slot costs a new calculation but cannot return the wrong runs. The table
// is per thread and needs no lock. Any further input to the calculation must also go into the key.
TTangents Tangents(const Vect3& C1, double R1, const Vect3& C2, double R2, bool Crossed) {
  thread_local std::array<TTangentsMemo, 256> memo{};
  const std::array<std::uint64_t, 9> key = {std::bit_cast<std::uint64_t>(C1[0]),
                                            std::bit_cast<std::uint64_t>(C1[1]),
                                            std::bit_cast<std::uint64_t>(C1[2]),
                                            std::bit_cast<std::uint64_t>(R1),
                                            std::bit_cast<std::uint64_t>(C2[0]),
                                            std::bit_cast<std::uint64_t>(C2[1]),
                                            std::bit_cast<std::uint64_t>(C2[2]),
                                            std::bit_cast<std::uint64_t>(R2),
                                            Crossed ? 1u : 2u};
  std::uint64_t h = 0;
  for (const std::uint64_t k : key) h = (h ^ k) * 0x100000001b3u;
  // Round coordinates have zeros in the low bits of their doubles, and the low bits of a product
  // depend on low input bits alone. The shifts bring high bits down before the remainder by 256
  // keeps the lowest eight.
  TTangentsMemo& m = memo[static_cast<size_t>(h ^ (h >> 29) ^ (h >> 47)) % memo.size()];
  // An empty entry's key has a zero last word, which no asked key has.
  if (m.Key == key) return m.Runs;
  TTangents t;
  // The results come circle by circle, not tangent by tangent: both points on circle 1 (T1a, T2a),
  // then both on circle 2 (T1b, T2b).
  CircleTangents(C1, C2, t.T1a, R1, R2, t.T2a, t.T1b, t.T2b, Crossed);
  m = {key, t};
  return t;
}

// Runs of spaces give no empty tokens: " 11  13 " becomes "11" and "13".
QStringList CogTokens(const QString& Def) {
  QStringList l = Def.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (QString& s : l) s = s.trimmed();
  return l;
}

// A token that is not a whole number counts as 0, so SortedDef puts it ahead of the real cogs.
int TokenInt(const QString& s) {
  bool ok = false;
  const int v = s.toInt(&ok);
  return ok ? v : 0;
}

std::vector<int> CogInts(const QString& Def) {
  std::vector<int> r;
  for (const QString& s : CogTokens(Def)) r.push_back(TokenInt(s));
  return r;
}

// Sorts by value, so "11 9" becomes "9 11", where a text sort would leave it. Duplicates stay.
// Joining with single spaces also gives the form that GetCogsCount relies on.
QString SortedDef(const QString& Def) {
  QStringList l = CogTokens(Def);
  std::stable_sort(l.begin(), l.end(),
                   [](const QString& a, const QString& b) { return TokenInt(a) < TokenInt(b); });
  return l.join(QLatin1Char(' ')).trimmed();
}

}  // namespace

// A cog of n teeth has a circumference of about n pitches, so the radius per tooth is 12.7 / (2
// pi) = 2.0213. A radius of 40.4 gives 19.99 and so 20 teeth. With AdjustMinMax, a radius of 5
// gives 2, which is raised to 4.
int TFrameCalculator::GetCogNumber(double Radius, bool AdjustMinMax) {
  // Fixed to a 12.7 mm pitch, whatever the project's chain.
  int n = static_cast<int>(std::nearbyint(Radius / 2.0213));
  if (AdjustMinMax) n = std::clamp(n, 4, 99);
  return n;
}

void TFrameCalculator::SafeCogNumbers() {
  // Corrected cogs need their chain placed anew.
  fGearHold.ChainPlaced = false;
  // These are the cogs in use. The entries of the cog lists are sorted below but not limited to
  // this range.
  for (int* v : {&FCogs, &RCogs, &ChainGuideCogs, &ChainGuideCogs2, &LowerChainGuideCogs})
    *v = std::clamp(*v, 4, 99);
  SortCogs();
}

QStringList TFrameCalculator::GetFrontCogs() const {
  return CogTokens(FCogDef);
}
QStringList TFrameCalculator::GetRearCogs() const {
  return CogTokens(RCogDef);
}
std::vector<int> TFrameCalculator::GetFrontCogsInt() const {
  return CogInts(FCogDef);
}
std::vector<int> TFrameCalculator::GetRearCogsInt() const {
  return CogInts(RCogDef);
}

// Takes the first entry rather than searching, so it depends on SortCogs having put RCogDef in
// ascending order. An empty list gives 0.
int TFrameCalculator::GetMinRearCog() const {
  const std::vector<int> r = GetRearCogsInt();
  return r.empty() ? 0 : r.front();
}

// The last entry is the largest under the same ascending order; an empty list gives 0, which
// AutoSetupRD treats as a small cassette.
int TFrameCalculator::GetMaxRearCog() const {
  const std::vector<int> r = GetRearCogsInt();
  return r.empty() ? 0 : r.back();
}

void TFrameCalculator::SortCogs() {
  FCogDef = SortedDef(FCogDef);
  RCogDef = SortedDef(RCogDef);
}

// Counts separators, so the list must be in the form SortedDef leaves: "11 13 15" has two spaces
// and gives 3. A doubled space would count as another cog, and an empty string gives 1.
int TFrameCalculator::GetCogsCount(const QString& Def) {
  return static_cast<int>(Def.count(QLatin1Char(' '))) + 1;
}

// An empty result means both lists fit. Just the number of tokens is checked, not their values,
// and the chainrings are reported first if both lists are too long.
QString TFrameCalculator::CogListsProblem(const QString& F, const QString& R) {
  const struct {
    const QString& Def;
    int Max;
    const char* What;
  } lists[] = {{F, kMaxFrontCogs, "chainrings"}, {R, kMaxRearCogs, "rear cogs"}};
  for (const auto& l : lists) {
    const qsizetype n = CogTokens(l.Def).size();
    if (n > l.Max)
      return QStringLiteral("%1 %2 are more than a drivetrain can have (at most %3).")
          .arg(n)
          .arg(QLatin1String(l.What))
          .arg(l.Max);
  }
  return QString();
}

QString TFrameCalculator::GetGearingString() const {
  return GetGearingString(GetFrontCogsCount(), GetRearCogsCount());
}

QString TFrameCalculator::GetGearingString(int fc, int rc) {
  return QStringLiteral("%1 x %2").arg(fc).arg(rc);
}

QString TFrameCalculator::GetGearingString(const QString& F, const QString& R) {
  return GetGearingString(GetCogsCount(F), GetCogsCount(R));
}

namespace {

enum class TPick { First, Middle, Last };

// For an even count the middle is the upper of the two central entries: ten cogs give index 5, the
// sixth, and two chainrings give the larger one.
int PickCog(const std::vector<int>& l, TPick p, int Current) {
  if (l.empty()) return Current;  // nothing to choose from: keep the selection
  switch (p) {
    case TPick::First:
      return l.front();
    case TPick::Middle:
      return l[l.size() / 2];
    case TPick::Last:
      return l.back();
  }
  return Current;
}

}  // namespace

// First and Last stand for smallest and largest, which holds while the lists are sorted. The
// fastest gear pairs the largest chainring with the smallest rear cog, the slowest the reverse.
#define QV_SELECT_GEAR(Name, F, R)                       \
  void TFrameCalculator::Name() {                        \
    FCogs = PickCog(GetFrontCogsInt(), TPick::F, FCogs); \
    RCogs = PickCog(GetRearCogsInt(), TPick::R, RCogs);  \
  }
QV_SELECT_GEAR(SelectBiggestGear, Last, Last)
QV_SELECT_GEAR(SelectFastestGear, Last, First)
QV_SELECT_GEAR(SelectMiddleGear, Middle, Middle)
QV_SELECT_GEAR(SelectSlowestGear, First, Last)
QV_SELECT_GEAR(SelectSmallestGear, First, First)
#undef QV_SELECT_GEAR

void TFrameCalculator::AutoSetupRD() {
  RDChainSlope = DefaultRDChainSlope;
  // GetRDPoints calls this on each run, so values set by hand in these fields are overwritten
  // there. From a largest cog of 40 teeth the upper pulley is moved off the cage pivot and the
  // whole derailleur is shifted by a further 25.
  if (GetMaxRearCog() < 40) {
    RDUpOffsetX = 0;
    RDUpOffsetY = 0;
    RDCogsXOffs = DefaultRDCogsXOffs;
  } else {
    if (RDCogsDown <= 10) RDCogsDown = 11;
    RDUpOffsetX = -20;
    RDUpOffsetY = -15;
    RDCogsXOffs = DefaultRDCogsXOffs + 25;
  }
}

void TFrameCalculator::SetupDriveTrain(QString sF, QString sR, int aFCogs, int aRCogs) {
  // A blank argument keeps the current list, and the built-in list is used when there is none yet.
  if (sF.trimmed().isEmpty()) sF = FCogDef.isEmpty() ? QStringLiteral("44 32 22") : FCogDef;
  if (sR.trimmed().isEmpty())
    sR = RCogDef.isEmpty() ? QStringLiteral("11 13 15 17 19 21 24 28 32 36") : RCogDef;
  // Checked before anything is stored, so a list that is too long throws and leaves the present
  // drivetrain as it was.
  const QString problem = CogListsProblem(sF, sR);
  if (!problem.isEmpty()) throw EInvalidArgument(problem);
  FCogDef = sF;
  RCogDef = sR;
  SortCogs();

  if (GetRearCogsCount() < 2) {
    RDType = rdNone;
  } else {
    RDType = rdRD;
    RDCogsUp = 11;
    RDCogsDown = 11;
    const int mx = GetMaxRearCog();
    // The steps add up. A largest cog of 32 keeps both pulleys at 11, 36 makes both 12, and 42
    // makes the upper 12 and the lower 13.
    if (mx > 34) {
      ++RDCogsUp;
      ++RDCogsDown;
    }
    if (mx >= 40) ++RDCogsDown;
  }

  {
    TPointsStackGuard guard = UseOPointsCopyScoped(false);
    SelectMiddleGear();
    CalcChainPoints(nullptr);
    if (RDType == rdRD) {
      bool tooShort = true;
      // Looks for the shortest chain that GetRDPoints does not report as too short, trying one
      // link more each time.
      int n = 10;
      for (; n <= 1001; ++n) {
        ChainEyes = n;
        TQvPoint up, dn, o;
        ARDPoints pc;
        bool cl = false, ce = false, cge = false;
        GetRDPoints(Points(), up, dn, o, pc, tooShort, cl, ce, cge);
        if (!tooShort) break;
      }
      // Ten links are added as a reserve: if 104 is the first length that is long enough, 114 is
      // stored. If none up to 1001 will do, 110 is used.
      ChainEyes = tooShort ? 110 : n + 10;
    } else {
      ChainEyes += 10;
    }
  }

  SelectMiddleGear();
  // A requested cog replaces the middle one when its number appears as a token in the list; zero,
  // a negative number or an unlisted cog leaves the middle gear selected.
  if (aFCogs > 0 && GetFrontCogs().contains(QString::number(aFCogs))) FCogs = aFCogs;
  if (aRCogs > 0 && GetRearCogs().contains(QString::number(aRCogs))) RCogs = aRCogs;
}

// Places the touch points in C, or in the current set when C is null. CHN1 and CHN3 lie on the
// rear cog. Without a guide CHN2 and CHN4 lie on the chainring. If wheel axles or bottom bracket
// are missing, C is left untouched. The upper run is placed first, because the lower guide then
// replaces part of that result.
void TFrameCalculator::CalcChainPoints(TPointsCollection* C) {
  if (!C) C = FPoints;
  if (!C || !C->HasPoint(piRW) || !C->HasPoint(piFW) || !C->HasPoint(piBB)) return;
  TPointsCollection* D = FOPoints.get();
  const bool isDesign = C == D;
  try {
    const double rR = GetCogRadius(RCogs, false);
    const double rF = GetCogRadius(FCogs, false);
    const Vect3 RW = ChainPt(C, piRW);
    const Vect3 BB = ChainPt(C, piBB);
    auto put = [C](TPointIndex i, const Vect3& v) { C->Modify(i, v[0], v[1]); };
    auto plain = [&] {
      const TTangents t = Tangents(RW, rR, BB, rF, false);
      put(piCHN1, t.T1a);
      put(piCHN2, t.T1b);
      put(piCHN3, t.T2a);
      put(piCHN4, t.T2b);
    };
    // The guide's place is derived from the design each time, so no error builds up from one
    // position to the next. While it is being dragged, or when C is the design itself, the point
    // in C is the one to use.
    auto followGuide = [&] {
      if (!CHGuideDragging && !isDesign)
        C->Add(piCHGU, MovePtByAttach(D->Get(piCHGU, false, false), C, ChainGuideAttach));
    };

    if (fLowerChainGuide && !CHGuideDragging && !isDesign && D->HasPoint(piCHG2))
      C->Add(piCHG2, MovePtByAttach(D->Get(piCHG2, false, false), C, LowerChainGuideAttach));

    const bool designHasGuide = D->HasPoint(piCHGU);
    if (fChainGuideType == ctSimple && designHasGuide) {
      followGuide();
      const Vect3 G = ChainPt(C, piCHGU);
      const TTangents lower = Tangents(RW, rR, BB, rF, false);
      put(piCHN3, lower.T2a);
      put(piCHN4, lower.T2b);
      const double rG = GetCogRadius(ChainGuideCogs, ChainGuideCogs == RCogs);
      const bool top = ChainGuideRoll == cgrTop;
      // Over the guide both runs are open tangents; under it both cross, the first leaving the cog
      // on its upper side.
      const TTangents a = Tangents(RW, rR, G, rG, !top);
      const TTangents b = Tangents(G, rG, BB, rF, !top);
      // Along the upper run the order is CHN1 on the rear cog, CHN2 and CHN5 on the guide, CHN6 on
      // the chainring.
      put(piCHN1, top ? a.T1a : a.T2a);
      put(piCHN2, top ? a.T1b : a.T2b);
      put(piCHN5, b.T1a);
      put(piCHN6, b.T1b);
      const Vect3 c1 = ChainPt(C, piCHN1), c2 = ChainPt(C, piCHN2), c6 = ChainPt(C, piCHN6);
      // Cross product of CHN1 to CHN6 with CHN1 to CHN2; it is positive when CHN2 lies above the
      // straight line. With CHN1 (0, 0), CHN6 (400, 0) and CHN2 (200, -10) it is -4000: a guide
      // meant to lift the chain lies below it and does not touch.
      const double N = (c6[0] - c1[0]) * (c2[1] - c1[1]) - (c6[1] - c1[1]) * (c2[0] - c1[0]);
      if ((top && N < 0) || (!top && N > 0)) {
        // The straight run clears the guide.
        plain();
        // Making both points equal is the signal by which ChainIsOnCG recognises a chain that
        // misses the guide.
        put(piCHN5, {0, 0, 0});
        put(piCHN6, {0, 0, 0});
      }
    } else if (fChainGuideType == ctJackShaft && designHasGuide) {
      followGuide();
      const Vect3 G = ChainPt(C, piCHGU);
      // Two separate chains meet on the shaft. The rear one runs on ChainGuideCogs2 and fills CHN1
      // to CHN4; the front one runs from ChainGuideCogs to the chainring and fills CHN5 to CHN8.
      const TTangents a = Tangents(RW, rR, G, GetCogRadius(ChainGuideCogs2, ChainGuideCogs2 == RCogs), false);
      put(piCHN1, a.T1a);
      put(piCHN3, a.T2a);
      put(piCHN2, a.T1b);
      put(piCHN4, a.T2b);
      const TTangents b = Tangents(G, GetCogRadius(ChainGuideCogs, false), BB, rF, false);
      put(piCHN5, b.T1a);
      put(piCHN7, b.T2a);
      put(piCHN6, b.T1b);
      put(piCHN8, b.T2b);
    } else if (fChainGuideType == ctGearBox && (designHasGuide || C->HasPoint(piCHGU))) {
      if (designHasGuide) followGuide();
      // The front sprocket sits at the guide point instead of the bottom bracket but keeps the
      // chainring's radius.
      const TTangents a = Tangents(RW, rR, ChainPt(C, piCHGU), rF, false);
      put(piCHN1, a.T1a);
      put(piCHN3, a.T2a);
      put(piCHN2, a.T1b);
      put(piCHN4, a.T2b);
    } else {
      plain();
    }

    if (fLowerChainGuide && C->HasPoint(piCHG2)) {
      // The lower run ends at the sprocket that drives the rear cog, which is on the jackshaft or
      // gearbox where there is one.
      Vect3 anchor = BB;
      double rA = rF;
      if (fChainGuideType == ctJackShaft && C->HasPoint(piCHGU)) {
        anchor = ChainPt(C, piCHGU);
        rA = GetCogRadius(ChainGuideCogs2, false);
      } else if (fChainGuideType == ctGearBox && C->HasPoint(piCHGU)) {
        anchor = ChainPt(C, piCHGU);
      }
      const Vect3 G2 = ChainPt(C, piCHG2);
      const double rg = GetCogRadius(LowerChainGuideCogs, false);
      // Both runs are crossed, so the chain leaves the rear cog at the bottom, passes over the
      // upper side of the guide and reaches the front sprocket at the bottom.
      const TTangents a = Tangents(RW, rR, G2, rg, true);
      const TTangents b = Tangents(G2, rg, anchor, rA, true);
      double x = 0, y = 0;
      // If the two runs cut each other before they reach the guide, the guide does not press on
      // the chain. CHN3 and CHN4 then keep the straight run placed above, and deleting CHN9 and
      // CHNX tells GetChainRes to measure that.
      if (SegmentIntersection2D(a.T1a[0], a.T1a[1], a.T1b[0], a.T1b[1], b.T2a[0], b.T2a[1], b.T2b[0],
                                b.T2b[1], x, y)) {
        C->Delete(piCHN9);
        C->Delete(piCHNX);
      } else {
        put(piCHN3, a.T1a);
        put(piCHN9, a.T1b);
        put(piCHNX, b.T2a);
        put(piCHN4, b.T2b);
      }
    }
  } catch (const std::exception& e) {
    GetLogger()->Log(llInfo, QStringLiteral("Exception ChainPointCalc ") + ExceptionClassName(e));
    // The failure is not passed on. These points are set to the origin, so callers still find
    // them.
    for (TPointIndex i : {piCHN1, piCHN2, piCHN3, piCHN4, piCHN5, piCHN6, piCHN7, piCHN8})
      C->Add(i, 0.0, 0.0);
  }
}

// Other guide types give true without a look at the points, so callers that mean a simple guide
// also test for ctSimple.
bool TFrameCalculator::ChainIsOnCG(TPointsCollection* Pts) {
  if (fChainGuideType != ctSimple) return true;
  if (!Pts) Pts = FPoints;
  if (!Pts || !Pts->HasPoint(piCHN5) || !Pts->HasPoint(piCHN6)) return false;
  const Vect3 a = ChainPt(Pts, piCHN5), b = ChainPt(Pts, piCHN6);
  return std::abs(a[0] - b[0]) >= 0.001 || std::abs(a[1] - b[1]) >= 0.001;
}

// Measures what CalcChainPoints placed, so that must have run for P first. aRes1 is the run that
// leaves the rear cog, aRes the upper run up to the chainring including the guide wrap, and aResT
// the closed loop. With a jackshaft the loop is the rear chain alone.
void TFrameCalculator::GetChainRes(TPointsCollection* P, double& aRes, double& aRes1, double& aResT) {
  if (!P) P = FPoints;
  aRes = aRes1 = aResT = 0;
  if (!P) return;
  auto pt = [P](TPointIndex i) { return ChainPt(P, i); };
  auto arc = [](const Vect3& a, const Vect3& b, const Vect3& m, double r) {
    return ArcLength(a[0], a[1], b[0], b[1], m[0], m[1], r);
  };
  const bool onCG = fChainGuideType == ctSimple && ChainIsOnCG(P);

  aRes1 = Dist(pt(piCHN1), pt(piCHN2));
  aRes = aRes1;
  if (fChainGuideType == ctSimple) {
    aRes += Dist(pt(piCHN5), pt(piCHN6));
    const Vect3 G = pt(piCHGU);
    // A touch point at the guide's centre has no direction, so the wrap is then left out.
    if (onCG && Dist(pt(piCHN2), G) > 1e-5 && Dist(pt(piCHN5), G) > 1e-5) {
      double a1 = AngleOf(pt(piCHN2), G);
      double a2 = AngleOf(pt(piCHN5), G);
      // Over the top the chain turns clockwise around the guide, under it counter-clockwise.
      if (ChainGuideRoll == cgrTop) {
        // Keeps the difference on the side the chain really covers: from -170 to 170 degrees
        // clockwise, a1 becomes 190 and the wrap is 20 degrees instead of 340.
        if (a2 > a1) a1 += 2 * kPi;
      } else if (a1 > a2) {
        a2 += 2 * kPi;
      }
      aRes += GetCogRadius(ChainGuideCogs, false) * std::abs(a2 - a1);
    }
  }

  const double rearWrap = arc(pt(piCHN1), pt(piCHN3), pt(piRW), GetCogRadius(RCogs, false));

  double lower = 0;
  if (fLowerChainGuide && P->HasPoint(piCHN9) && P->HasPoint(piCHNX)) {
    lower = Dist(pt(piCHN3), pt(piCHN9)) + Dist(pt(piCHNX), pt(piCHN4)) +
            arc(pt(piCHNX), pt(piCHN9), pt(piCHG2), GetCogRadius(LowerChainGuideCogs, false));
  } else {
    lower = Dist(pt(piCHN3), pt(piCHN4));
  }

  const bool frontAtGuide = fChainGuideType == ctJackShaft || fChainGuideType == ctGearBox;
  const Vect3 M = frontAtGuide ? pt(piCHGU) : pt(piBB);
  const double aTo = AngleOf(onCG ? pt(piCHN6) : pt(piCHN2), M);
  double aFrom = AngleOf(pt(piCHN4), M);
  // The chain goes counter-clockwise round the front from the lower to the upper touch point. With
  // the upper at -175 and the lower at -95 degrees, the lower becomes -455 and the wrap is 280.
  if (aTo < aFrom) aFrom -= 2 * kPi;
  const double rFront =
      fChainGuideType == ctJackShaft ? GetCogRadius(ChainGuideCogs2, false) : GetCogRadius(FCogs, false);
  const double frontWrap = rFront * std::abs(aTo - aFrom);

  aResT = aRes + rearWrap + frontWrap + lower;
}

void TFrameCalculator::GetChainRes(int Travel, double& aRes, double& aRes1, double& aResT) {
  // Travel is an index into the stored result sets; one outside the range, or an empty slot, is
  // answered without measuring.
  if (!FResultPoints || Travel < 0 || Travel >= FResultPoints->Count() || !FResultPoints->At(Travel)) {
    aRes = aRes1 = 0;
    return;
  }
  GetChainRes(FResultPoints->At(Travel).get(), aRes, aRes1, aResT);
}
