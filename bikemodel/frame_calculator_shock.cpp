/*
 * Measures the shock and its stroke from the point sets and moves the linkage until the shock has
 * a requested length. The eye-to-eye distance in the design set is the nominal length, the one in
 * the current set the present length, and their difference the current stroke. The full stroke
 * comes from the compression curve at the end of travel or from a fixed value, and the sag code
 * divides by it. A length change runs the position solver, which is created on first use, and then
 * stores the position it found as the new design.
 */
#include <QStringView>
#include <algorithm>
#include <cmath>
#include <limits>

#include "bikemodel/frame_calc_geo_host.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/shock_length_search.h"
#include "foundation/exceptions.h"
#include "foundation/pt_index.h"
#include "foundation/str_util.h"

namespace {

double EyeDistance(const TPointsCollection* Pts) {
  if (!Pts || !Pts->HasPoint(piSHK1) || !Pts->HasPoint(piSHK2)) return 0.0;
  return Pts->Get3(piSHK1).Distance(Pts->Get3(piSHK2));
}

// Does not check the points; callers ask HasStrut first.
double StrutLength(const TPointsCollection* Pts) {
  return Pts->Get3(piMPS2).Distance(Pts->Get3(piMPFR));
}

bool HasStrut(const TPointsCollection* Pts) {
  return Pts && Pts->HasPoint(piMPS2) && Pts->HasPoint(piMPFR);
}

}  // namespace

// One solver is kept per slot: kind 1 has its own, other kinds share slot 0. GeoCalc owns it and
// it outlives the call, so BeforeCalcAll has to refresh its design data before a new search.
TGeoCalculatorOmbrel* TFrameCalculator::GetGeoCalc(TSuspensionKind k) {
  const size_t i = k == 1 ? 1 : 0;
  if (!GeoCalc[i]) {
    // Only the link-system solver exists.
    if (SUSPENSION_CALCTYPE != 0) throw EInvalidOperation(QStringLiteral("SUSPENSION_CALCTYPE?"));
    GeoCalc[i] = std::make_unique<TGeoCalculatorOmbrel>(std::make_unique<TFrameCalcGeoHost>(*this), k);
  }
  return GeoCalc[i].get();
}

double TFrameCalculator::GetCurrentShockLength(const TPointsCollection* Pts) const {
  if (!Pts) Pts = Points();
  if (!Pts) return 200.0;
  return EyeDistance(Pts);
}

double TFrameCalculator::GetShockLength() const {
  return EyeDistance(OPoints());
}

double TFrameCalculator::GetCurrentShockStroke() const {
  const double s = GetShockLength() - GetCurrentShockLength(nullptr);
  // A pull shock gets longer as the suspension compresses.
  return Shock.PullShock ? -s : s;
}

double TFrameCalculator::GetShockStroke() {
  const TRealCollection* compression = Res[ShockCompression].get();
  double x = 0.0;
  if (FixShockStroke) {
    // A fixed stroke that is still zero is taken from the curve once and kept in the shock data;
    // later calls then return that value even if the curve changes.
    if (std::abs(Shock.MaxStroke) <= 1e-5 && compression) Shock.MaxStroke = compression->At(CalcRTravel);
    x = Shock.MaxStroke;
  } else if (compression) {
    x = compression->At(CalcRTravel);
  }
  return std::abs(x) <= 1e-5 ? 50.0 : x;
}

void TFrameCalculator::GetShockLengthAndStroke(const QString& s, double& a, double& b) {
  QString rest = s;
  a = CutFloat(rest, u" x");
  rest.remove(QLatin1Char('x'));
  rest = rest.trimmed();
  b = CutFloat(rest, u" ");
  // The length alone decides the unit: 7.875x2.25 is read as inches and becomes 200.025 and 57.15,
  // while 200x57 stays as it is.
  if (a < 10) {
    a *= 25.4;
    b *= 25.4;
  }
}

double TFrameCalculator::GetTotalLeverageProgressivity(bool OnAxlePath) {
  const int z = GetRZeroPosition();
  const TRealCollection* c = Res[OnAxlePath ? LevRatioAP : LevRatio].get();
  if (z >= CalcRTravel || !c || c->Count() == 0) return std::numeric_limits<double>::quiet_NaN();
  const double atSag = c->At(z);
  if (std::abs(atSag) <= 1e-9) return std::numeric_limits<double>::quiet_NaN();
  // Relative drop of the leverage ratio from sag to the end of the curve: 3.0 at sag and 2.4 at
  // the end give 0.2. A ratio that rises gives a negative result.
  return 1.0 - c->At(c->XMax()) / atSag;
}

double TFrameCalculator::ChangeShockLength(double NewLen, bool AllowClosestResult, TSuspensionKind skType) {
  const double l0 = GetShockLength();
  NewLen = std::clamp(NewLen, 10.0, 1000.0);
  if (std::abs(l0 - NewLen) < 0.001) return l0;
  struct TRestoreFixShockLen {
    bool& Field;
    bool Saved;
    ~TRestoreFixShockLen() { Field = Saved; }
  } restore{FixShockLen, FixShockLen};
  // The length must be free to change during the search; the destructor of restore puts the old
  // flag back on each way out, exceptions included.
  FixShockLen = false;
  TPointsStackGuard copy = UseOPointsCopyScoped(false);
  TGeoCalculatorOmbrel* solver = GetGeoCalc(skType);
  // The search starts at the design position, so the solver starts from its design parameter.
  solver->BeforeCalcAll();
  const TShockLengthSearch r = SearchShockLength(*solver, l0, NewLen);
  if (AllowClosestResult || r.Reached) {
    // The outlines are carried to the moved position before they become the design ones.
    CalcPolygons();
    SaveCurrentAsOPoints();
    SaveCurrentPolysAsZeroPos();
  }
  // The length of the current set, which can differ from NewLen; a caller that needs the exact
  // length has to compare.
  return GetCurrentShockLength(nullptr);
}

double TFrameCalculator::GetCurrentMacPhersonStrutTravel() const {
  switch (LinkMode()) {
    case 12:
      // In this mode the shock eyes are themselves the strut points, so the shock stroke is the
      // strut travel.
      return GetCurrentShockStroke();
    case 14:
    case 15:
      // A strut point that one of the sets lacks gives no travel rather than an error.
      if (!HasStrut(Points()) || !HasStrut(OPoints())) return 0.0;
      return StrutLength(Points()) - StrutLength(OPoints());
    default:
      return 0.0;
  }
}
