/*
 * Supplies the calculator's display names and answers what a point or element may be used for.
 * Texts come from the language handler, and the split precision texts are cached until
 * ForgetPrecisionNames empties them. Questions about editing, export, paths and extents are
 * decided by registry flags looked up through FlagsOf, whereas IsFramePoint and
 * IsModifiableLengthElement go by the current attachments and the link mode tables. The last two
 * methods hand out result points and store the current outlines in ElemPolys.
 */
#include <array>

#include "bikemodel/frame_calc_globals.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_mode_tables.h"
#include "bikemodel/link_modes.h"
#include "foundation/language_handler.h"
#include "foundation/pt_index.h"
#include "foundation/str_util.h"

namespace {

constexpr int kPrecisionCount = ppManufacturer + 1;

struct TPrecisionNames {
  std::array<QString, kPrecisionCount> Short;
  std::array<QString, kPrecisionCount> Long;
};

// Filled on first use; filled again while the first long name is empty (no translation yet).
TPrecisionNames& PrecisionNames() {
  static TPrecisionNames names;
  if (!names.Long[0].isEmpty()) return names;
  for (int i = 0; i < kPrecisionCount; ++i) {
    const QString text = GetLanguageHandler()->GetString(QStringLiteral("PREC_%1").arg(i));
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    if (dash < 0) {
      // A text without a dash serves as the short name only; "Low--rough guess" would give the
      // short name Low and the long name rough guess.
      names.Short[i] = text.trimmed();
      names.Long[i].clear();
      continue;
    }
    names.Short[i] = text.left(dash).trimmed();
    qsizetype start = dash + 1;
    while (start < text.size() && text[start] == QLatin1Char('-')) ++start;
    names.Long[i] = text.mid(start);
  }
  return names;
}

// Registry flags of a point; none for an index that is not registered.
TQvPointFlags FlagsOf(int index) {
  if (index < 0 || index > TPointsCollection::MaxNameIndex()) return {};
  return TPointsCollection::PointFlags(index);
}

TQvPointFlags FlagsOf(const QString& shortName) {
  return FlagsOf(TPointsCollection::TranslateShortStringName(shortName));
}

bool NoEdit(TQvPointFlags f) {
  return f.Has(fNoEditAndExport) && !f.Has(fMoveable);
}

QString FirstWord(const QString& s) {
  QString rest = s.trimmed();
  return CutToken(rest, u" ", true);
}

}  // namespace

QString TFrameCalculator::GetName() const {
  QString name = BrandName.trimmed() + QLatin1Char(' ') + ModelName.trimmed();
  name.remove(QLatin1Char('"'));
  return name.trimmed();
}

void TFrameCalculator::SetName(QString s) {
  // "Alpha Trail 5" gives the brand Alpha and the model Trail 5, while a single word replaces just
  // the model unless the brand is still empty.
  if (BrandName.isEmpty() || s.contains(QLatin1Char(' '))) BrandName = CutTokenTrim(s, u" ", true);
  ModelName = s;
}

bool TFrameCalculator::GetNeedsAutoNames() const {
  if (BrandName.trimmed().isEmpty() || ModelName.trimmed().isEmpty()) return true;
  return FirstWord(BrandName) == QLatin1String("MegaBike") &&
         FirstWord(ModelName) == QLatin1String("SuperCool");
}

QString TFrameCalculator::GetPrecisionString(TProjectPrecision P, bool Short) {
  const int i = static_cast<int>(P);
  if (i < 0 || i >= kPrecisionCount) return QString();
  const TPrecisionNames& names = PrecisionNames();
  return Short ? names.Short[i] : names.Long[i];
}

void ForgetPrecisionNames() {
  // An empty first long name makes the next call of PrecisionNames read the texts again, for
  // example after a change of language.
  PrecisionNames() = TPrecisionNames();
}

QString TFrameCalculator::GetProtectionString(TProtectionLevel P) {
  return GetLanguageHandler()->GetString(QStringLiteral("PROT_%1").arg(static_cast<int>(P)));
}

QString TFrameCalculator::GetPointShortNameAt(int n) {
  // n is a position in the collection, not a point index: the design points are asked first, then
  // the current ones, and P_n is the answer if neither has an item there.
  for (TPointsCollection* set : {FOPoints.get(), FPoints}) {
    if (!set) continue;
    if (const PCollPointsItem item = set->ItemAt(n, false)) return GetPointShortName(item->NameIndex);
  }
  return QStringLiteral("P_%1").arg(n);
}

QString TFrameCalculator::GetPointShortName(int ptID) {
  if (ptID < 0 || ptID > TPointsCollection::MaxNameIndex()) return QString();
  return TPointsCollection::PointIndexToShortName(ptID);
}

QString TFrameCalculator::GetPointLongNameAt(int n) {
  return GetLanguageHandler()->GetPointName(GetPointShortNameAt(n), _LinkMode, QString());
}

QString TFrameCalculator::GetPointLongName(int ptID) const {
  return GetLanguageHandler()->GetPointName(GetPointShortName(ptID), _LinkMode, QString());
}

bool TFrameCalculator::IsNoEditPoint(TPointIndex n) {
  return NoEdit(FlagsOf(n));
}

bool TFrameCalculator::IsNoEditPoint(const QString& s) {
  return NoEdit(FlagsOf(s));
}

bool TFrameCalculator::IsNoExportPoint(const QString& s) {
  const TQvPointFlags f = FlagsOf(s);
  // fAllowExport lifts the bar for export only, as fMoveable does for editing in NoEdit.
  return f.Has(fNoEditAndExport) && !f.Has(fAllowExport);
}

bool TFrameCalculator::IsNoPointPathPoint(const QString& s) {
  return FlagsOf(s).Has(fNoPointPath);
}

bool TFrameCalculator::IsNoExtentsPoints(const QString& s) {
  return FlagsOf(s).Has(fNoExtents);
}

bool TFrameCalculator::IsNoSuspensionPoints(TPointIndex n) {
  return FlagsOf(n).Has(fNoSuspension);
}

bool TFrameCalculator::IsNoSuspensionPoints(const QString& s) {
  return FlagsOf(s).Has(fNoSuspension);
}

TPointIndexArray TFrameCalculator::GetSuspensionPointIndexes() const {
  TPointIndexArray result;
  const int last = TPointsCollection::MaxNameIndex();
  for (int i = 0; i <= last; ++i) {
    if (FOPoints->HasPoint(i) && !FlagsOf(i).Has(fNoSuspension))
      result.push_back(static_cast<TPointIndex>(i));
  }
  return result;
}

bool TFrameCalculator::IsFramePoint(TPointIndex P) const {
  // No point is never on the frame, though elements without a frame pivot report -1 too.
  if (P < 0) return false;
  const std::pair<TPointIndex, int> attached[] = {
      {piBB, BBAttach},           {piSHK1, ShockAttach1},     {piSHK2, ShockAttach2},
      {piSLP1, ShockLinkAttach1}, {piSLP3, ShockLinkAttach2}, {piFBMT, FloaterBrakeAttach2},
  };
  // A match with another element does not settle the matter, since the point may still be a frame
  // pivot in the tables.
  for (const auto& [point, element] : attached)
    if (P == point && element == 0) return true;
  if (!IsValidLinkMode(_LinkMode)) return false;
  const TLinkModeTables& tables = LinkModeTables();
  for (int e = 1; e <= MaxModeElement; ++e)
    if (tables.FramePivotOfElement(_LinkMode, e) == P) return true;
  return false;
}

bool TFrameCalculator::IsModifiableLengthElement(int n) const {
  if (!IsValidLinkMode(_LinkMode) || n < 0 || n >= ElemTypeCount) return false;
  int count = 0;
  for (TPointIndex p : LinkModeTables().ElemAttach(_LinkMode, n))
    if (p >= 0 && p != piRW) ++count;
  // LinkEnds filters the slots in the same way, so a count of 2 means that it finds both ends.
  return count == 2;
}

TPointsCollection* TFrameCalculator::GetResultPoints(int n) const {
  // With a MinusCount of 3 and a Count of 50, n from -3 to 49 is accepted; other values and empty
  // entries give the design points.
  if (FResultPoints && n >= -FResultPoints->MinusCount() && n < FResultPoints->Count()) {
    if (TPointsCollection* result = FResultPoints->At(n).get()) return result;
  }
  return FOPoints.get();
}

void TFrameCalculator::SaveCurrentPolysAsZeroPos() {
  if (CurrentPolys->Count() < 1) return;
  ElemPolys = std::move(CurrentPolys);
  // The move leaves CurrentPolys without a collection, so a new one is set up for code that uses
  // it without a null test, as the Count call above does.
  CurrentPolys = std::make_unique<TElemPolyCollection>(50, 0, true);
}
