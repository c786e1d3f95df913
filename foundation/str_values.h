#pragma once
// Text forms of a few values: vectors, signed texts, gear-style ratios, padded integers.

#include <QString>
#include <QStringView>

#include "geometry/vectors.h"

// "(1.000 2.500 0.000)": three decimals, "." as separator whatever the locale.
QString Vect3ToStr(const Vect3& v);
// Reads "(x y z)" or "(x y z a)" (with WithW) from the front of S, the numbers separated by any
// character of Sep; the parentheses may be missing. Missing numbers are 0; S keeps what follows ")".
void CutVect4(QString& s, bool withW, QStringView sep, TVect& v);
// x, y and z separated by blanks, in parentheses or not; A is 0.
void StrToVect3(const QString& s, TVect& v);

// X (mm) as LengthToStr writes it without unit; WithPlus puts "+" in front of values from
// -0.00001 up, WithUnitName a blank and the name of the user's unit (none for inches) behind.
QString LengthToText(bool withUnitName, bool rough, bool withPlus, double x);
// S with the sign of X in front ("±" for X within 0.00001 of 0, "+" above, "-" below), unless S
// is empty or already starts with that sign.
QString PrefixSign(const QString& s, double x);
// Reads "a:b" (or a lone "a") as a / b; a missing or zero b counts as 1, a zero result as 1.
double StrToRatio(QStringView s);
// "2.50:1 (2.500)" for ratios from 1 up, "1:2.50 (0.400)" below 1; 0 gives "0.00:1 (0.000)".
QString RatioToStr(double x);
// The decimal text of N with copies of Ch in front up to Width characters (a minus sign counts
// and stays behind the fill).
QString IntToStrPad(int n, int width, QChar ch);
