// Analysis overlays of the bike picture: axle path perpendiculars, contact points, instant centres,
// centre of gravity, the anti-squat and anti-rise constructions and the travel paths of points.
#include <cmath>

#include "bikepicture/bike_draw_context.h"
#include "bikepicture/bike_layers.h"
#include "foundation/format.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"

namespace {

// The colour bytes run blue, green, red from the top, so pure red sits in the lowest byte.
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kPurple = 0x800080;
constexpr TColor kTeal = 0x808000;
constexpr TColor kMaroon = 0x000080;
constexpr TColor kOlive = 0x008080;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kDarkGrey = 0x606060;

// Line styles as DrawPointMark takes them: dashed and dotted marks set a 1 mm pen themselves,
// while solid ones use whatever width the canvas has.
constexpr int kSolid = 0;
constexpr int kDashed = 1;
constexpr int kDotted = 2;

// The result point set of travel position p, nil when there is none.
TPointsCollection* ResultSet(TFrameCalculator& B, int p) {
  TPointsCollectionCollection* results = B.ResultPoints();
  if (results == nullptr || p < 0 || p >= results->Count()) return nullptr;
  return results->At(p).get();
}

int ResultCount(TFrameCalculator& B) {
  return B.ResultPoints() ? B.ResultPoints()->Count() : 0;
}

// A missing point arrives as null from Pt, and DrawPointLine then draws nothing, so callers need
// no check of their own.
void Line(TBikeDrawContext& C, TPointIndex A, TPointIndex B, double WidthMM, TColor Colour) {
  C.DrawPointLine(C.Pt(A), C.Pt(B), WidthMM, 1, Colour);
}

void UnknownAntiSquat(TBikeDrawContext& C, const char* Which) {
  TLanguageHandler* lng = GetLanguageHandler();
  C.AddMsg(QLatin1Char('W') + lng->GetString(QStringLiteral("AntiSquat")) + QString::fromLatin1(Which) +
           lng->GetString(QStringLiteral("Unknown")));
}

// Both calculations run before the construction points are looked up, and that order must stay.
// The value is a fraction: 0.85 is labelled "as 85.0%".
void AntiSquatConstruction(TBikeDrawContext& C) {
  TFrameCalculator& B = C.Bike;
  C.SetAlpha(0.67);
  B.CalcCurrentWCPs(nullptr);
  const double value = B.GetCurrentAntiSquat(true, 0, true);
  // The construction is drawn only when all four points exist; with one missing, no part of it
  // appears.
  if (C.Has(piASQ1) && C.Has(piASQ2) && C.Has(piASQ3) && C.Has(piASQ4)) {
    Line(C, piASQ1, piASQ2, 1, kMaroon);
    Line(C, piCG, piASQ2, 1, kMaroon);
    Line(C, piASQ2, piASQ3, 1, kMaroon);
    Line(C, piASQ3, piASQ1, 1, kMaroon);
    C.DrawNamedPointMark(piASQ1, -1, kMaroon, kSolid, 20, QStringLiteral("0%"), true);
    C.DrawNamedPointMark(piASQ2, -1, kMaroon, kSolid, 20, QStringLiteral("100%"), true);
    C.DrawNamedPointMark(piASQ3, -1, kMaroon, kSolid, 20,
                         Format(u"%s %.1f%%", QStringLiteral("as"), value * 100), false);
    Line(C, piASQ3, piASQ4, 1, kRed);
    Line(C, piCR, piASQ3, 5, kRed);
    C.DrawNamedPointMark(piIFC, -1, kMaroon, kDashed, GlobalSettings().CrossSize, QStringLiteral("ICas"),
                         false);
  }
  // The 5 mm bar leaves its width on the canvas, and later solid marks would inherit it.
  C.SetScaledLineWidth(1, 1);
  C.SetAlpha(1);
}

void AntiRiseConstruction(TBikeDrawContext& C) {
  TFrameCalculator& B = C.Bike;
  const double value = B.GetCurrentAntiRise();
  // Without a floating brake the anti-rise centre is the instant centre, marked already.
  if (!(!B.FloaterBrake && C.Option(cbIC) && C.Has(piIC)))
    C.DrawNamedPointMark(piARIC, -1, kOlive, kDashed, GlobalSettings().CrossSize, QStringLiteral("ICar"),
                         false);
  if (C.Has(piARI1) && C.Has(piARI2)) {
    Line(C, piCR, piARI2, 1, kOlive);
    // The 100% mark depends on this index being set; the bar and the "ar" label do not.
    if (B.GetARCGIdx() != 0)
      C.DrawNamedPointMark(piARI3, -1, kOlive, kSolid, 20, QStringLiteral("100%"), true);
    C.DrawNamedPointMark(piARI1, -1, kOlive, kDashed, 20, Format(u"ar %.1f%%", value * 100), true);
    Line(C, piCR, piARI1, 5, kOlive);
  }
  C.SetScaledLineWidth(1, 1);
}

void AllInstantCentres(TFrameCalculator& B, TBikeDrawContext& C) {
  // The returned value is dropped; the call stands here because B.ICs is read right after it.
  B.GetCurrentAntiSquat(true, 0, true);
  const TaaQvPoint& ics = B.ICs;
  // Starting j at i + 1 takes each pair once and leaves out the diagonal: four entries give 0-1,
  // 0-2, 0-3, 1-2, 1-3 and 2-3.
  for (size_t i = 0; i < ics.size(); ++i)
    for (size_t j = i + 1; j < ics[i].size(); ++j) {
      if (ics[i][j].IsNIL()) continue;
      C.SetScaledLineWidth(1, 1);
      C.DrawPointMark(&ics[i][j], nullptr, kPurple, kSolid, 50, Format(u"%d-%d", int(i), int(j)), false);
    }
}

}  // namespace

void DrawAxlePerpendiculars(TBikeDrawContext& C) {
  TFrameCalculator& B = C.Bike;
  const double step = GlobalSettings().PerpStep;
  const double length = GlobalSettings().PerpLen;
  // Written as a negation so that a NaN step is refused along with zero and negative ones.
  if (!(step > 0)) return;
  // Rounding may stop short of the end, so one more step is added when calculated positions
  // remain. With MaxRTravel 160, CalcRTravel 161 and step 50, n is 3, and 161 > 150 makes it 4.
  int n = static_cast<int>(std::lrint(B.MaxRTravel / step));
  if (B.CalcRTravel > n * step) ++n;
  for (int i = 0; i <= n; ++i) {
    // The last step is pulled back to the last calculated position: in the same example 200
    // becomes 160.
    const int p = std::min(static_cast<int>(std::lrint(i * step)), B.CalcRTravel - 1);
    // Positions never fall as i grows, so once one is out of range no later one can be drawn. With
    // CalcRTravel 0, p is -1 and the loop ends at once.
    if (p < 0 || p >= ResultCount(B)) break;
    const TPointsCollection* set = ResultSet(B, p);
    if (set == nullptr || !set->HasPoint(piAP) || !set->HasPoint(piRW)) continue;
    const TQvPoint rw = set->Get3(piRW), ap = set->Get3(piAP);
    // piAP serves as a direction here, not as a place: with length 100, a piAP of (0.6, 0.8) puts
    // the end 60 further in X and 80 in Y.
    const TQvPoint end = TQvPoint::Create(rw.X + length * ap.X, rw.Y + length * ap.Y);
    C.DrawPointLine(&rw, &end, 1, 1, kDarkGrey);
  }
}

void DrawContactPoints(TBikeDrawContext& C) {
  C.Bike.CalcCurrentWCPs(nullptr);
  const double size = GlobalSettings().CrossSize;
  // Levelled on the ground line, the crosses follow it.
  const bool aligned = C.View.GetAbsVertical();
  // Without the levelled view each cross points its first arm at the other point, so both tilt
  // with the line between them.
  C.DrawNamedPointMark(piCR, aligned ? -1 : piCF, kBlue, kDashed, size, QString(), false);
  C.DrawNamedPointMark(piCF, aligned ? -1 : piCR, kBlue, kDashed, size, QString(), false);
}

void DrawInstantCentres(TBikeDrawContext& C) {
  const double size = GlobalSettings().CrossSize;
  C.DrawNamedPointMark(piIC, -1, kBlue, kDashed, size, QStringLiteral("IC"), false);
  C.DrawNamedPointMark(piCC, -1, kPurple, kDashed, size, QStringLiteral("CC"), false);
  // With the anti-squat overlay on, AntiRiseConstruction marks its own centre, ICar, for a
  // floating brake.
  if (C.Bike.FloaterBrake && !C.Option(cbAntiSquat))
    C.DrawNamedPointMark(piFBIC, -1, kTeal, kDashed, size, QStringLiteral("FBIC"), false);
}

void DrawAntiSquat(TBikeDrawContext& C) {
  TFrameCalculator& B = C.Bike;
  if (!C.View.HideCG) C.DrawNamedPointMark(piCG, -1, kMaroon, kDotted, 20, QStringLiteral("CG"), false);
  if (C.Option(cbAntiSquat)) {
    // The two checks are reported separately, but only the one with the chain decides whether the
    // anti-squat construction is drawn. The anti-rise part is drawn either way.
    const bool withChain = B.CanCalcAntiSquat(true);
    if (!withChain) UnknownAntiSquat(C, " (a1) ");
    if (!B.CanCalcAntiSquat(false)) UnknownAntiSquat(C, " (a2) ");
    if (withChain) AntiSquatConstruction(C);
    AntiRiseConstruction(C);
  }
  if (C.View.DrawAllICs) AllInstantCentres(B, C);
}

void DrawTravelPaths(TBikeDrawContext& C) {
  TFrameCalculator& B = C.Bike;
  // A path needs at least two positions to have a segment.
  if (B.MaxRTravel < 2) return;
  for (const TPointIndex p : C.View.Paths) {
    if (C.Option(cbHideWheel) && (p == piCR || p == piCF || p == piFW)) continue;
    if (C.Option(cbHideFrontSuspension) && p == piFW) continue;
    // A point missing at position 0 leaves previous unset, and the path then starts at the first
    // position that has it.
    const TPointsCollection* first = ResultSet(B, 0);
    TQvPoint previous = first && first->HasPoint(p) ? first->Get3(p) : TQvPoint{};
    for (int pos = 1; pos < B.MaxRTravel; ++pos) {
      const TPointsCollection* set = ResultSet(B, pos);
      if (set == nullptr) break;
      // previous is kept across a gap, so a point known at positions 3 and 6 but not between gets
      // one straight segment from 3 to 6.
      if (!set->HasPoint(p)) continue;
      const TQvPoint current = set->Get3(p);
      if (previous.NotNIL) C.DrawPointLine(&previous, &current, 1, 1, kRed);
      previous = current;
    }
  }
}
