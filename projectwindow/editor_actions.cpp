/*
 * Maps an edit field to the action its buttons trigger and works out the values those actions
 * need, handing them back as return values. EditorActionOf scans the table, and a field without a
 * row falls back to eaCommit. Rules that can reject input answer with an empty optional, an empty
 * string or false. StrokeNote and WheelSizeItems also consult the language handler, and
 * WheelSizeItems the global wheel format, so their output follows the user's settings.
 */
#include "projectwindow/editor_actions.h"

#include <algorithm>
#include <cmath>

#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "foundation/str_values.h"
#include "geometry/mechanism_math.h"
#include "geometry/tolerance.h"
#include "geometry/wheel_size.h"
#include "projectwindow/edit_field_table.h"

namespace {

// The first row with a matching id wins, so an id belongs here once; an action may repeat, as both
// sag fields show.
constexpr TEditorActionRow kActions[] = {
    {fldRearTravel, eaRearTravel},
    {fldHeadAngle, eaHeadAngle},
    {fldGearBoxRatio, eaGearBoxRatio},
    {fldRearSag, eaSag},
    {fldFrontSag, eaSag},
    {fldTopTubeLength, eaTopTubeLength},
    {fldWheelbase, eaWheelbase},
    {fldBBDrop, eaBBDrop},
    {fldBBHeight, eaBBHeight},
    {fldShockLength, eaShockLength},
    {fldStroke, eaStroke},
    {fldPiggyBackMirror, eaPiggyBackMirror},
    {fldShockYokeEnd, eaShockYokeEnd},
    {fldA2C, eaA2C},
    {fldOffsetAtAxle, eaOffsetAtAxle},
};

int Step(int N, TEditButton Button) {
  if (Button == ewbUpDownUP) return N + 1;
  if (Button == ewbUpDownDOWN) return N - 1;
  return N;
}

}  // namespace

std::span<const TEditorActionRow> EditorActionTable() {
  return kActions;
}

TEditorAction EditorActionOf(int Id) {
  for (const TEditorActionRow& r : kActions)
    if (r.Id == Id) return r.Action;
  return eaCommit;
}

int StepPiggyBackMirror(int N, TEditButton Button) {
  // The remainder keeps the sign of a negative number, hence the added 4: Down from 0 gives -1,
  // then 3, and Up from 3 gives 0.
  return ((Step(N, Button) % 4) + 4) % 4;
}

int StepYokeEnd(int N, TEditButton Button) {
  if (Button != ewbUpDownUP && Button != ewbUpDownDOWN) return N;
  // With two values Up and Down do the same; an N that is neither 1 nor 2 becomes 1.
  return N == 1 ? 2 : 1;
}

std::optional<double> StrokeToStore(double Typed) {
  // The negated range test also refuses NaN. Input outside the range is refused, not clamped: 4.99
  // gives none, while 52.25 becomes 522.5, then 522, and is stored as 52.2.
  if (!(Typed >= 5 && Typed <= 200)) return std::nullopt;
  // Rounded with halves to the even neighbour, as every rounding of the program.
  return std::clamp(RoundEven(Typed * 10) / 10, 5.0, 200.0);
}

QString StrokeNote(double Typed, double Stored, int Travel, const QString& Shown) {
  if (Shown.trimmed() == NumModeText(Typed, nmDefault)) return {};
  TLanguageHandler* lh = GetLanguageHandler();
  const QString stroke = lh->GetString(QStringLiteral("Stroke"), QStringLiteral("Stroke"));
  const QString travel = LengthToText(true, true, false, Travel);
  const QString compressed = WithLengthUnit(Shown.trimmed());
  // The tolerance absorbs floating-point error, so a stroke typed in whole tenths gets the shorter
  // text without a rounding remark.
  if (std::abs(Stored - Typed) <= 1e-9)
    return lh
        ->GetString(QStringLiteral("StrokeTravelWhole"),
                    QStringLiteral("%1: the rear travel ends at a whole millimetre (%2), where the shock is "
                                   "compressed by %3."))
        .arg(stroke, travel, compressed);
  return lh
      ->GetString(
          QStringLiteral("StrokeRounded"),
          QStringLiteral("%1: %2 mm was taken as %3 mm, as the stroke is kept to a tenth of a "
                         "millimetre; the rear travel then ends at a whole millimetre (%4), where the "
                         "shock is compressed by %5."))
      .arg(stroke, QString::number(Typed), QString::number(Stored), travel, compressed);
}

bool ShockLengthTaken(double Typed, double Stored) {
  // With 200 stored, 200.0005 is ignored and 200.5 is taken; NaN fails both comparisons.
  return std::abs(Typed) > 1 && std::abs(Stored - Typed) >= 0.001;
}

TQvPoint TGridFrame::At(double u, double v) const {
  return TQvPoint::Create(X0 + u * XV[0] + v * YV[0], Y0 + u * XV[1] + v * YV[1]);
}

std::optional<TQvPoint> ShockEyeOnLine(const TQvPoint& F, const TQvPoint& E, const TGridFrame& Frame,
                                       bool YField, double Value) {
  // Coinciding eyes would leave a circle without a radius.
  if (!std::isfinite(Value) || std::hypot(E.X - F.X, E.Y - F.Y) <= 0.00001) return std::nullopt;
  // Two points one unit apart fix the line: the typed coordinate stays at Value while the other
  // runs from 0 to 1.
  const TQvPoint a = YField ? Frame.At(0, Value) : Frame.At(Value, 0);
  const TQvPoint b = YField ? Frame.At(1, Value) : Frame.At(Value, 1);
  TQvPoint r;
  if (!CircleLineNearestLP(F, F, E, E, a, b, r)) return std::nullopt;
  return r;
}

QString GearRatioFromLink(const QString& Link) {
  const QString value = Link.section(QLatin1Char('/'), -1).trimmed();
  bool ok = false;
  const double v = value.toDouble(&ok);
  return ok && std::isfinite(v) && v > 0 ? value : QString();
}

QStringList WheelSizeItems(const QStringList& Sizes) {
  QStringList r;
  const TWheelFormat f = GlobalSettings().WheelFormat;
  for (const QString& s : Sizes) {
    if (f == wfInch) {
      r << s;
      continue;
    }
    double size = 0, width = 0;
    ParseWheelSize(s, size, width, false);
    r << WheelSizeToText(f, false, size, width) + QStringLiteral(" (") + s + QLatin1Char(')');
  }
  // The custom entry comes last, so its index equals the number of Sizes, even for an empty list.
  r << GetLanguageHandler()->GetString(QStringLiteral("Custom"), QStringLiteral("Custom"));
  return r;
}
