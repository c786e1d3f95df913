#pragma once
// The unit a user types after a number: which kind of quantity it belongs to (a length, an angle, a
// percentage, a weight), so that a field refuses a unit that is not of its kind and says so, and
// the reading of a typed weight in kg or lbs. Main thread only (the unit texts are translated).

#include <QString>

enum TUnitKind { ukNone, ukLength, ukAngle, ukPercent, ukWeight, ukOther };

// The kind of a unit text ("mm", "in", "\"", "°", "deg", "%", "kg", "lbs"); ukNone for an empty text,
// ukOther for anything else.
TUnitKind UnitKindOf(const QString& Unit);

// The number at the start of Text (blanks around it, "." or "," as decimal sign, an exponent) and
// the rest after it, trimmed; false when Text does not begin with a number.
bool SplitNumberAndUnit(const QString& Text, double& Value, QString& Unit);

// Why a value of kind Expected does not take Unit, in words: "\"in\" is a unit of length; this
// value is an angle in degrees." (ukNone for a plain number).
QString WrongUnitReason(const QString& Unit, TUnitKind Expected);

// A weight as typed: a number alone is in the shown weight unit, one followed by "kg" or "lbs" (or
// "lb") in that unit. Value is in the shown unit; Reason says why a text is refused.
struct TWeightReading {
  double Value = 0;
  bool OK = false;
  QString Reason;
};
TWeightReading ReadWeight(const QString& Text);
