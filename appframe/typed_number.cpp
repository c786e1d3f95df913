/*
 * Turns text typed into a field into a number within Lo .. Hi, or into a message that explains the
 * refusal. Both public readers run Read and differ only in its Limit flag, which decides what
 * happens to a readable number outside the range. Value stays 0 on a refusal, so callers must test
 * OK first.
 */
#include "appframe/typed_number.h"

#include <algorithm>
#include <cmath>

#include "foundation/language_handler.h"
#include "foundation/str_util.h"
#include "foundation/str_values.h"

namespace {

QString Text(const QString& Key, const QString& Default) {
  const TLanguageHandler* lh = GetLanguageHandler();
  return lh ? lh->GetString(Key, Default) : Default;
}

TTypedNumber Read(const QString& Caption, const QString& Typed, TNumMode Mode, double Lo, double Hi,
                  bool Limit, const TNumberReader& Reader) {
  TTypedNumber r;
  const QString t = TrimStr(Typed);
  const QString lo = TypedNumberText(Lo, Mode);
  const QString hi = TypedNumberText(Hi, Mode);
  if (t.isEmpty()) {
    r.Message =
        Text(QStringLiteral("ValueMissing"), QStringLiteral("%1: a value between %2 and %3 is needed."))
            .arg(Caption, lo, hi);
    return r;
  }
  const TNumReading n = Reader ? Reader(t) : ReadNumber(t, Mode);
  // NaN and infinity stop here: NaN fails both range comparisons below and would come out of
  // std::clamp unchanged as a taken value.
  if (!n.Readable || !std::isfinite(n.Value)) {
    // One arg call fills the places in a single pass, so a typed "%3" is shown as typed and not
    // replaced by a bound.
    r.Message = Text(QStringLiteral("ValueNotANumber"),
                     QStringLiteral("%1: \"%2\" is not taken; the value must be a number between %3 and %4."))
                    .arg(Caption, t, lo, hi);
    if (!n.Reason.isEmpty()) r.Message += QLatin1Char(' ') + n.Reason;
    return r;
  }
  if (n.Value >= Lo && n.Value <= Hi) {
    r.OK = true;
    r.Value = n.Value;
    return r;
  }
  if (!Limit) {
    r.Message = Text(QStringLiteral("ValueOutOfRange"),
                     QStringLiteral("%1: %2 is not taken; the value must lie between %3 and %4."))
                    .arg(Caption, TypedNumberText(n.Value, Mode), lo, hi);
    return r;
  }
  r.OK = r.Limited = true;
  // Lo must not exceed Hi, as std::clamp requires. With a range of 10 .. 500, a typed 600 gives
  // 500 with OK and Limited set, and the message names both numbers.
  r.Value = std::clamp(n.Value, Lo, Hi);
  r.Message = Text(QStringLiteral("ValueLimited"),
                   QStringLiteral("%1: %2 lies outside %3 .. %4; %5 is taken instead."))
                  .arg(Caption, TypedNumberText(n.Value, Mode), lo, hi, TypedNumberText(r.Value, Mode));
  return r;
}

}  // namespace

QString TypedNumberText(double Value, TNumMode Mode) {
  // A length is named with its unit: "between 0.39 and 19.69" would not say which.
  if (Mode == nmDefault) return LengthToText(true, false, false, Value);
  return NumModeText(Value, Mode);
}

TTypedNumber ReadTypedNumber(const QString& Caption, const QString& Text, TNumMode Mode, double Lo, double Hi,
                             const TNumberReader& Reader) {
  return Read(Caption, Text, Mode, Lo, Hi, false, Reader);
}

TTypedNumber LimitTypedNumber(const QString& Caption, const QString& Text, TNumMode Mode, double Lo,
                              double Hi, const TNumberReader& Reader) {
  return Read(Caption, Text, Mode, Lo, Hi, true, Reader);
}
