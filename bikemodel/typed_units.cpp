/*
 * Splits typed text into a number and a unit, sorts the unit into a kind of quantity and words the
 * refusal when the kind does not fit. Weight reading runs through all three steps and then
 * converts to the shown unit. Message texts come from the language handler, with the English
 * defaults passed along.
 */
#include "bikemodel/typed_units.h"

#include <cmath>

#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "foundation/str_util.h"
#include "geometry/display_units.h"

namespace {

QString Tr(const char* Key, const char* Default) {
  return GetLanguageHandler()->GetString(QString::fromLatin1(Key), QString::fromUtf8(Default));
}

// The kind of quantity, as the messages name it.
QString KindName(TUnitKind Kind) {
  switch (Kind) {
    case ukLength:
      return Tr("UnitKindLength", "length");
    case ukAngle:
      return Tr("UnitKindAngle", "angle");
    case ukPercent:
      return Tr("UnitKindPercent", "percentage");
    case ukWeight:
      return Tr("UnitKindWeight", "weight");
    default:
      return {};
  }
}

// What a field of the kind takes, as the messages name it.
QString ValueOfKind(TUnitKind Kind) {
  switch (Kind) {
    case ukLength:
      return Tr("ValueKindLength", "a length in mm, cm, m or in");
    case ukAngle:
      return Tr("ValueKindAngle", "an angle in degrees");
    case ukPercent:
      return Tr("ValueKindPercent", "a percentage");
    case ukWeight:
      return Tr("ValueKindWeight", "a weight in kg or lbs");
    default:
      return Tr("ValueKindNumber", "a plain number");
  }
}

}  // namespace

TUnitKind UnitKindOf(const QString& Unit) {
  const QString u = Unit.trimmed().toLower();
  // Leaving here on empty text also means an empty translated inch text below can never match.
  if (u.isEmpty()) return ukNone;
  if (u == QLatin1String("mm") || u == QLatin1String("cm") || u == QLatin1String("m") ||
      u == QLatin1String("in") || u == QLatin1String("inch") || u == QLatin1String("inches") ||
      u == QLatin1String("\"") ||
      u == GetLanguageHandler()->GetString(QStringLiteral("Inch")).trimmed().toLower())
    return ukLength;
  if (u == QStringLiteral("°") || u == DegreeSign().trimmed().toLower() || u == QLatin1String("deg") ||
      u == QLatin1String("degree") || u == QLatin1String("degrees"))
    return ukAngle;
  if (u == QLatin1String("%")) return ukPercent;
  if (u == QLatin1String("kg") || u == QLatin1String("lbs") || u == QLatin1String("lb")) return ukWeight;
  return ukOther;
}

// The outputs are reset first, so a refusal leaves 0 and an empty unit. "12,5 kg" gives 12.5 and
// "kg".
bool SplitNumberAndUnit(const QString& Text, double& Value, QString& Unit) {
  Value = 0;
  Unit.clear();
  const QString t = Text.trimmed();
  const qsizetype n = LeadingNumberLength(t);
  if (n == 0) return false;
  double v = 0;
  if (!TryParseFloatTolerant(QStringView(t).left(n), v)) return false;
  Value = v;
  Unit = t.mid(n).trimmed();
  return true;
}

QString WrongUnitReason(const QString& Unit, TUnitKind Expected) {
  const TUnitKind kind = UnitKindOf(Unit);
  // These two kinds have no name in KindName, so the sentence naming a kind would have a gap.
  if (kind == ukOther || kind == ukNone)
    return Tr("UnitUnknownForValue", "\"%1\" is no unit; this value is %2.").arg(Unit, ValueOfKind(Expected));
  // One arg call fills all places together, so a "%2" inside the typed unit is not replaced in
  // turn.
  return Tr("UnitOfOtherKind", "\"%1\" is a unit of %2; this value is %3.")
      .arg(Unit, KindName(kind), ValueOfKind(Expected));
}

TWeightReading ReadWeight(const QString& Text) {
  TWeightReading r;
  double v = 0;
  QString unit;
  // Refused without a Reason; only a wrong unit gets one.
  if (!SplitNumberAndUnit(Text, v, unit) || !std::isfinite(v)) return r;
  if (unit.isEmpty()) {
    r.Value = v;
    r.OK = true;
    return r;
  }
  if (UnitKindOf(unit) != ukWeight) {
    r.Reason = WrongUnitReason(unit, ukWeight);
    return r;
  }
  // The kind check leaves only kg, lbs and lb, so not kg means pounds.
  const bool kg = unit.compare(QLatin1String("kg"), Qt::CaseInsensitive) == 0;
  // Into the shown unit: kg typed while pounds are shown, or the other way round.
  const bool shownKg = GetWeightUnit() != 1;
  // Equal flags mean typed and shown units agree. "10 kg" with pounds shown becomes about 22.05.
  r.Value = kg == shownKg ? v : (kg ? KgToLbs(v) : LbsToKg(v));
  r.OK = true;
  return r;
}
