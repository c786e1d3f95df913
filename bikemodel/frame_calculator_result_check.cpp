// The last step of a calculation: results that are not finite numbers mean that it failed, however
// far the solver got (a mass below zero, a bike beyond what doubles carry).
#include <QString>
#include <algorithm>
#include <cmath>

#include "bikemodel/frame_calculator.h"
#include "foundation/logger.h"

namespace {

// The first place (x of a curve, travel of a result set) that holds a value that is no finite
// number; what it is; Found false when there is none.
struct TNonFinite {
  bool Found = false;
  double Where = 0.0;
  QString What;

  void Note(double where, const QString& what) {
    if (Found && !(where < Where)) return;
    Found = true;
    Where = where;
    What = what;
  }
};

// The name is only worded for a curve that holds such a value.
template <typename TName>
void CheckCurve(const TRealCollection* c, const TName& name, TNonFinite& r) {
  if (!c) return;
  for (const TCollDblItem& item : c->Items()) {
    if (std::isfinite(item.x) && std::isfinite(item.y)) continue;
    r.Note(std::isfinite(item.x) ? item.x : 0.0, name());
    return;
  }
}

}  // namespace

void TFrameCalculator::CheckResultsFinite(const TNonFiniteSet* Sets) {
  TNonFiniteSet walked;
  if (!Sets) {
    if (const TPointsCollectionCollection* sets = FResultPoints.get()) {
      for (int q = -sets->MinusCount(); q < sets->Count(); ++q) {
        const TPointsCollection* pts = sets->At(q).get();
        if (!pts) continue;
        // Slot order is the order of the present points; a walk by position would count them anew
        // for every point.
        for (int i = 0; i < pts->Limit(); ++i) {
          if (!pts->HasPoint(i)) continue;
          const TQvPoint& p = pts->PointRef(i);
          if (!std::isfinite(p.X) || !std::isfinite(p.Y)) {
            walked.Note(q, static_cast<TPointIndex>(i));
            break;
          }
        }
      }
    }
    Sets = &walked;
  }
  TNonFinite bad;
  if (Sets->Found) bad.Note(Sets->Travel, QStringLiteral("point %1").arg(GetPointShortName(Sets->Point)));
  for (int c = 0; c < kCalcResultCount; ++c)
    CheckCurve(
        Res[c].get(), [c] { return QStringLiteral("curve %1").arg(c); }, bad);
  for (int m = 0; m < kForceModeCount; ++m) {
    CheckCurve(
        ResForce.F[m].get(), [m] { return QStringLiteral("force %1").arg(m); }, bad);
    CheckCurve(
        ResForce.Grad[m].get(), [m] { return QStringLiteral("force gradient %1").arg(m); }, bad);
  }
  CheckCurve(
      &ShockCurve, [] { return QStringLiteral("shock curve"); }, bad);
  CheckCurve(
      &ShockCurveGrad, [] { return QStringLiteral("shock curve gradient"); }, bad);
  if (!bad.Found) return;

  const int pos = static_cast<int>(std::clamp(std::round(bad.Where), -5.0, static_cast<double>(MaxRTravel)));
  ErrorPos = FError ? std::min(ErrorPos, pos) : pos;
  FError = true;
  GetLogger()->Log(llError, QStringLiteral("Calculation results are not finite: %1 at %2 (%3)")
                                .arg(bad.What)
                                .arg(bad.Where)
                                .arg(FileName));
}
