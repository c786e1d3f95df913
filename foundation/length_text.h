#pragma once
// Lengths are held in millimetres and shown in the user's unit: inches, millimetres, centimetres or
// metres. Texts of lengths and angles, their reading back, the unit's name, factor and edit step.
// Texts are written with "." and read with "." or ",", whatever the locale. Main thread only.

#include <QString>
#include <cstdint>

enum TMetricType : std::uint8_t { mtInch, mtMM, mtCM, mtM };

// The user's length unit; millimetres until the settings say otherwise.
TMetricType GetMetricType();
void SetMetricType(TMetricType t);

// Base number of decimals of length texts (1 at start; the settings' "CoordDecimalDigits").
int LengthDecimals();
void SetLengthDecimals(int n);
// Appended to angle texts; "°" at start.
QString DegreeSign();
void SetDegreeSign(const QString& s);

// x (mm) in the user's unit with GetLengthDecimals(rough) decimals; withUnit appends the short unit
// name without a blank (an inch text ends in its inch mark anyway).
QString LengthToStr(bool rough, bool withUnit, double x);
// x (mm) in the user's unit with the given decimals, without unit name (an inch text ends in its
// inch mark anyway).
QString LengthToUnitStr(int decimals, double x);
// x (mm) in one unit with the given decimals; the inch text ends in the inch mark (").
QString LengthToInchStr(int decimals, double x);
QString LengthToMMStr(int decimals, double x);
QString LengthToCMStr(int decimals, double x);
QString LengthToMStr(int decimals, double x);

// What a typed length means. A number alone is in the user's unit; a number followed by a unit the
// program knows ("mm", "cm", "m", "in", "inch", the translated "Inch" or the inch mark) is in that
// unit, in any case and with or without a blank. Anything else after the number is refused, and
// Error says why in words; MM is then 0.
struct TLengthReading {
  double MM = 0;
  bool OK = false;
  QString Error;
};
TLengthReading ReadLength(const QString& s);

// A text in the user's unit, in mm; 0 for text that is not a length (ReadLength).
double StrToLength(const QString& s);
// StrToLength that tells whether the text held a length (mm 0 when not).
bool TryStrToLength(const QString& s, double& mm);
// The number up to the first inch mark or blank, in mm.
double InchStrToLength(const QString& s);
double MMStrToLength(const QString& s);
double CMStrToLength(const QString& s);
double MStrToLength(const QString& s);
// The number of s, cut at the user's unit name when it holds it, times factor.
double UnitStrToLength(const QString& s, double factor);

// The length of the number that s starts with: an optional sign, digits with "." or "," as decimal
// separator and an exponent that has its digits ("1e3"; "2 m" and "2e" keep their letters); 0 when
// s starts with none.
qsizetype LeadingNumberLength(const QString& s);

// Rough: 1 for inches and centimetres, 0 for millimetres, 3 for metres. Otherwise LengthDecimals(),
// one more for centimetres and two more for inches and metres: a tenth of an inch is 2.5 mm, too
// coarse for a pivot.
int GetLengthDecimals(bool rough);
// "mm", "cm", "m"; for inches the inch mark (short) or the translated "Inch".
QString GetLengthUnitStr(bool isShort);
// A length text (LengthToStr without unit) with the short unit name: " mm", " cm", " m" after a
// blank; an inch text keeps its one inch mark.
QString WithLengthUnit(const QString& lengthText);
// Millimetres per unit: 25.4, 1, 10 or 1000.
double GetMetricFactor();
// Edit step of lengths in mm: 0.254 in inches, else 0.1.
double GetLengthStep();

// An angle in degrees with one (or two) decimals, followed by DegreeSign() when withDegree.
QString AngleToStr(bool withDegree, bool twoDecimals, double x);
