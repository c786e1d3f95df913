#pragma once
// A number the user typed into a dialog's field, read as the edit grid reads its rows (blanks
// around it, "," or "." as decimal sign, an exponent, a length with or without its unit) and held
// to the field's range: taken, refused with a message that names the range in the user's unit, or
// (for a field that limits what it is given) taken at the nearest end with a message that says so.

#include <QString>

#include "drawing/num_mode.h"

struct TTypedNumber {
  bool OK = false;       // a value is taken (as typed, or limited)
  bool Limited = false;  // the value taken is the nearest end of the range
  double Value = 0;      // in the mode's stored form: mm for lengths, a fraction for percent
  QString Message;       // why nothing was taken, or what was taken instead; empty when as typed
};

// Lo and Hi in the mode's stored form. Empty text, text that is no number of the mode and a number
// outside Lo .. Hi are refused; Caption names the field in the message. Reader, when given, reads
// the text instead of the mode (a weight with its unit); Mode still writes the range.
TTypedNumber ReadTypedNumber(const QString& Caption, const QString& Text, TNumMode Mode, double Lo, double Hi,
                             const TNumberReader& Reader = {});
// As ReadTypedNumber, but a number outside the range is taken at the nearest end (OK and Limited).
TTypedNumber LimitTypedNumber(const QString& Caption, const QString& Text, TNumMode Mode, double Lo,
                              double Hi, const TNumberReader& Reader = {});
// The value as the range message writes it: lengths with their unit.
QString TypedNumberText(double Value, TNumMode Mode);
