#pragma once
// Number modes: how every number that the user types or sees is read and written. Lengths are held
// in millimetres and shown in the user's unit; "." and "," both read as the decimal separator, and
// texts are always written with ".". Used by the numeric edit control and by the plots' axis labels.

#include <QString>
#include <functional>

enum TNumMode {
  nmDefault,       // a length in mm, shown and typed in the user's unit
  nmFloat,         // a plain decimal number
  nmWord,          // a whole number that must not be negative
  nmInteger,       // a whole number
  nmDeg,           // an angle in degrees, shown with the degree sign
  nmOrder,         // an ordinal number
  nmPercent,       // a fraction, shown and typed in percent
  nmDefaultSpec1,  // a quantity per mm; plots only, no text form
};

// What a text means in a number mode. Readable is false when the text holds no number the mode can
// take (Value is then 0): letters, a lone sign, a broken number, a negative whole number for nmWord.
// An empty text is readable with the value 0.
struct TNumReading {
  double Value = 0;
  bool Readable = true;
  QString Reason;  // why a length was refused (an unknown unit, no number); empty otherwise
};

TNumReading ReadNumber(const QString& text, TNumMode mode);

// A field's own reading of its text where the mode's is not enough (a weight in kg or lbs).
using TNumberReader = std::function<TNumReading(const QString& text)>;

// The text of E in mode nm: nmDefault the length in the user's unit without unit name, nmFloat two
// decimals (exponent form from 1E10), nmWord and nmInteger the rounded number, nmDeg one decimal and
// the degree sign, nmOrder the rounded number and ".", nmPercent E * 100 to one decimal and "%",
// nmDefaultSpec1 nothing.
QString NumModeText(double E, TNumMode nm);

// A feet-and-inch text ("6'2\"1/2", "6' 2\"", "12" = 12 feet, "1/2" = half an inch) as a number:
// feet times Feet plus inches times Inch. Raises EConvertError (without message) on anything else:
// a misplaced mark, blank or sign, more than 11 inches before the inch mark, a fraction that is not
// below 1 or lacks a part, a decimal point.
double StrToInch(const QString& s, double Inch = 2.54, double Feet = 12 * 2.54);
