// The rows of the edit grid from the field table: which fields a group shows for the bike as it
// is, their texts, the check of a committed value and its store. An unreadable number, one outside
// its limits, a length that is not positive or a point far beyond any bike is refused with a message
// before anything changes, so the bike stays as it was.

#include <algorithm>
#include <cmath>
#include <exception>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/typed_units.h"
#include "foundation/language_handler.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"
#include "foundation/str_values.h"
#include "projectwindow/edit_grid.h"

namespace {

// Tells whether a row is read-only for this bike. A protection level other than plNone locks the
// flProtected rows, and link mode 12 locks flProtectedOrMode12 rows even on an unprotected bike.
bool Locked(const TEditFieldRow& r, const TFrameCalculator& b) {
  const bool prot = b.Protection != plNone;
  switch (r.Lock) {
    case flNever:
      return false;
    case flProtected:
      return prot;
    case flAlways:
      return true;
    case flProtectedOrMode12:
      return prot || b.LinkMode() == 12;
  }
  // A lock value that no case covers counts as locked, so a new rule makes its rows read-only
  // until it gets a case here.
  return true;
}

}  // namespace

// Rows appear in the order of the field table. The points group is the exception: its rows come
// from the bike's own point collection, because which points exist depends on the bike.
void TEditGrid::AddGroupFields(TEditGroup g, TFrameCalculator& b) {
  if (g == egPoints) {
    AddPointFields(b);
    return;
  }
  for (const TEditFieldRow& r : EditFieldTable()) {
    // A row without a Visible test is shown for every bike.
    if (r.Group != g || (r.Visible && !r.Visible(b))) continue;
    const QString caption = r.Caption ? r.Caption(b) : QString::fromLatin1(r.CaptionKey);
    Model().AddField(caption, r.Id, false, r.Type, Locked(r, b), false);
  }
}

// At plHideValues the group gets no rows at all; at the other protection levels the points are
// still listed, but locked.
void TEditGrid::AddPointFields(TFrameCalculator& b) {
  if (b.Protection == plHideValues || !b.OPoints()) return;
  const bool prot = b.Protection != plNone;
  const TPointsCollection& pts = *b.OPoints();
  auto addPoint = [&](TPointIndex n) {
    const QString shortName = TPointsCollection::PointIndexToShortName(n);
    const QString name = GetLanguageHandler()->GetPointName(shortName, b.LinkMode(), shortName);
    // The row id is kPointFieldBase plus the point index. FieldValue, StoreField and ValueProblem
    // recognise point rows by that base alone, so ids in the field table must stay below it.
    Model().AddField(QLatin1Char('"') + name, kPointFieldBase + n, false, dtXY, prot, false);
  };
  for (int slot = 0; slot < pts.CountPoints(); ++slot) {
    const int n = pts.IndexAt(slot);
    if (n < 0) continue;
    // piCHGU is held back here because the chain guide type decides about it after the loop;
    // without this test it could be listed twice.
    if (TPointsCollection::PointHidden(n) || TFrameCalculator::IsNoEditPoint(n) || n == piCHGU) continue;
    // Drops the indexes after piCG up to and including piCGAR; piCG itself passes this test. If
    // either index is negative there is no such range and nothing is dropped.
    if (piCG >= 0 && piCGAR >= 0 && n > piCG && n <= piCGAR) continue;
    addPoint(n);
  }
  const TChainGuideType cg = b.ChainGuideType();
  if ((cg == ctSimple || cg == ctJackShaft || cg == ctGearBox) && piCHGU >= 0 && pts.HasPoint(piCHGU))
    addPoint(piCHGU);
}

// Reads a row from the bike as it is now, not from the grid's text. A missing point reads as (0,
// 0), and an id that is not in the table comes back with OK false.
TFieldValue TEditGrid::FieldValue(TFrameCalculator& b, int ID) {
  if (ID >= kPointFieldBase) {
    TFieldValue r;
    GetPointGridCoords(ID - kPointFieldBase, r.Value, r.Value2);
    return r;
  }
  if (const TEditFieldRow* r = FindEditField(ID)) return r->Get(*this, b);
  TFieldValue none;
  none.OK = false;
  return none;
}

// Handles only the two weight rows; for other ids it returns false and leaves Reading untouched.
// An unreadable weight still returns true, with the failure and its reason carried in Reading.
bool TEditGrid::GridReadNumber(int ID, const QString& Text, TNumReading& Reading) {
  if (ID != fldSprungWeight && ID != fldRiderWeight) return false;
  const TWeightReading w = ReadWeight(Text);
  Reading = {w.Value, w.OK, w.Reason};
  return true;
}

namespace {

// A limit or value of a row as its range message writes it: lengths with their unit.
QString RangeText(double v, TNumMode mode) {
  return mode == nmDefault ? LengthToText(true, false, false, v) : NumModeText(v, mode);
}

}  // namespace

QString TEditGrid::GridRangeHint(int ID) {
  TFrameCalculator* b = fBike();
  double lo = 0, hi = 0;
  if (!b || ID >= kPointFieldBase || !EditFieldLimits(ID, *b, lo, hi)) return {};
  const TNumMode mode = GridNumMode(Model().DataType(ID));
  return GetLanguageHandler()
      ->GetString(QStringLiteral("ValueRangeHint"), QStringLiteral("The value must lie between %1 and %2."))
      .arg(RangeText(lo, mode), RangeText(hi, mode));
}

// Taken before a store and handed to LimitsLeft afterwards. Rows already outside their limits are
// left out, so the later message blames the edit only for values it pushed out itself.
std::map<int, double> TEditGrid::ValuesWithinLimits() {
  std::map<int, double> r;
  TFrameCalculator* b = fBike();
  if (!b) return r;
  for (const TEditFieldRow& row : EditFieldTable()) {
    double lo = 0, hi = 0;
    // A negative row number means the row is not in the grid now, so it is skipped.
    if (Model().RowOfID(row.Id) < 0 || !EditFieldLimits(row.Id, *b, lo, hi)) continue;
    const TFieldValue v = FieldValue(*b, row.Id);
    if (v.OK && std::isfinite(v.Value) && v.Value >= lo && v.Value <= hi) r.emplace(row.Id, v.Value);
  }
  return r;
}

QString TEditGrid::LimitsLeft(int ID, const std::map<int, double>& Before) {
  TFrameCalculator* b = fBike();
  if (!b) return {};
  QStringList left;
  for (const auto& [id, old] : Before) {
    double lo = 0, hi = 0;
    // The limits are asked for again because the store may have moved them, not just the value.
    // Row 225 may go up to the shock length less 75: a yoke of 120 fits a 200 shock (limit 125),
    // but with a 190 shock the limit is 115 and the row is named although its own value never
    // changed.
    if (id == ID || !EditFieldLimits(id, *b, lo, hi)) continue;
    const TFieldValue v = FieldValue(*b, id);
    if (!v.OK || (std::isfinite(v.Value) && v.Value >= lo && v.Value <= hi)) continue;
    const TNumMode mode = GridNumMode(Model().DataType(id));
    left << GetLanguageHandler()
                ->GetString(QStringLiteral("ValueLeftRange"),
                            QStringLiteral("%1 is now %2, outside %3 to %4"))
                .arg(Model().Caption(id), RangeText(v.Value, mode), RangeText(lo, mode), RangeText(hi, mode));
  }
  if (left.isEmpty()) return {};
  return GetLanguageHandler()
      ->GetString(QStringLiteral("ChangeLeftRange"), QStringLiteral("%1 was taken, but %2."))
      .arg(Model().Caption(ID), left.join(QStringLiteral("; ")));
}

QString TEditGrid::StoredOtherwise(int ID, double Typed) {
  TFrameCalculator* b = fBike();
  double lo = 0, hi = 0;
  if (!b || !EditFieldStoredRange(ID, lo, hi)) return {};
  const TFieldValue v = FieldValue(*b, ID);
  // Compares whole numbers, so plain rounding is not reported. Typed 12.4 and stored 12 gives no
  // message; typed 12.6 and stored 12 does, since 12.6 rounds to 13.
  if (!v.OK || std::lround(v.Value) == std::llround(Typed)) return {};
  const TNumMode mode = GridNumMode(Model().DataType(ID));
  return GetLanguageHandler()
      ->GetString(QStringLiteral("ValueStoredAs"),
                  QStringLiteral("%1: %2 was taken as %3; the value is %4 to %5."))
      .arg(Model().Caption(ID), NumModeText(Typed, mode), NumModeText(v.Value, mode), NumModeText(lo, mode),
           NumModeText(hi, mode));
}

QString TEditGrid::GridCheckField(int ID, const TFieldValue& V) {
  return ValueProblem(ID, V);
}

// The order of the tests matters: point rows leave first because they have no table entry, then
// the positive-length rule gives its more specific message before the plain range is tried. The
// first rule broken supplies the text.
QString TEditGrid::ValueProblem(int ID, const TFieldValue& V) {
  TFrameCalculator* b = fBike();
  if (!b) return {};
  TLanguageHandler* lh = GetLanguageHandler();
  if (ID >= kPointFieldBase) {
    // No part of a bike lies that far out; such a point only makes the curves absurd.
    if (std::isfinite(V.Value) && std::isfinite(V.Value2) && std::abs(V.Value) <= kMaxPointCoord &&
        std::abs(V.Value2) <= kMaxPointCoord)
      return {};
    return lh
        ->GetString(QStringLiteral("PointTooFarOut"),
                    QStringLiteral("%1: a point must lie within %2 of the reference point."))
        .arg(Model().Caption(ID), LengthToText(true, true, false, kMaxPointCoord));
  }
  const TNumMode mode = GridNumMode(Model().DataType(ID));
  // A negative length is no length: taken, it would turn the bike over.
  if (EditFieldPositive(ID) && !(V.Value > 0)) {
    QString m = lh->GetString(QStringLiteral("LengthNotPositive"),
                              QStringLiteral("%1: %2 is not taken; a length must be more than 0."))
                    .arg(Model().Caption(ID), RangeText(V.Value, mode));
    // A row that also has limits gets them added, so the user learns the whole range from one
    // message.
    if (const QString range = GridRangeHint(ID); !range.isEmpty()) m += QLatin1Char(' ') + range;
    return m;
  }
  double lo = 0, hi = 0;
  if (EditFieldLimits(ID, *b, lo, hi)) {
    // Both ends of the range are accepted. The finite test also covers a range whose upper end is
    // huge.
    if (std::isfinite(V.Value) && V.Value >= lo && V.Value <= hi) return {};
    return lh
        ->GetString(QStringLiteral("ValueOutOfRange"),
                    QStringLiteral("%1: %2 is not taken; the value must lie between %3 and %4."))
        .arg(Model().Caption(ID), RangeText(V.Value, mode), RangeText(lo, mode), RangeText(hi, mode));
  }
  return {};
}

// Goes by each row's Visible test against the bike, not by the rows now in the grid, and puts the
// current value through the same check as a typed one.
std::vector<std::pair<int, QString>> TEditGrid::RefusedValues() {
  std::vector<std::pair<int, QString>> refused;
  TFrameCalculator* b = fBike();
  if (!b) return refused;
  for (const TEditFieldRow& r : EditFieldTable()) {
    double lo = 0, hi = 0;
    if (!r.Get || (r.Visible && !r.Visible(*b))) continue;
    // Rows with neither limits nor the positive-length rule cannot be refused by ValueProblem, so
    // their getters are not run.
    if (!EditFieldLimits(r.Id, *b, lo, hi) && !EditFieldPositive(r.Id)) continue;
    TFieldValue v;
    try {
      v = r.Get(*this, *b);
    } catch (const std::exception&) {
      continue;  // a row without a value shows empty
    }
    // ValueProblem would refuse a non-finite number, but here it means the row has no value to
    // complain about.
    if (!v.OK || !std::isfinite(v.Value)) continue;
    if (QString why = ValueProblem(r.Id, v); !why.isEmpty()) refused.emplace_back(r.Id, why);
  }
  return refused;
}

void TEditGrid::GridStoreField(int ID, const TFieldValue& V) {
  if (TFrameCalculator* b = fBike()) StoreField(*b, ID, V);
}

void TEditGrid::StoreField(TFrameCalculator& b, int ID, const TFieldValue& V) {
  // Point rows go first: their ids are not in the field table, so the lookup below would drop
  // them. Both coordinates are in the point frame.
  if (ID >= kPointFieldBase) {
    SetPointFromGridCoords(ID - kPointFieldBase, V.Value, V.Value2);
    return;
  }
  const TEditFieldRow* r = FindEditField(ID);
  if (!r || !r->Set) return;  // read-only rows, the button row and rows stored by their editors
  TFieldValue v = V;
  // The checks refuse what lies outside; a value stored from elsewhere is held to the limits.
  double lo = 0, hi = 0;
  // Only Value is clamped; the text and the second value reach the setter as they came. The limits
  // are those of the bike before this store.
  if (EditFieldLimits(ID, b, lo, hi)) v.Value = std::clamp(V.Value, lo, hi);
  r->Set(b, v);
}
