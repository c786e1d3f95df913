/*
 * Converts a wheel size between text, its pair of numbers and radii in millimetres. A Size of 50
 * or less selects the inch reading in the rim radius, which the outer radius builds on when the
 * pair is not outer and rim diameter. The inch and rim tables are parallel: an index found in one
 * is used in the other. Formatting takes its metric numbers from the radius functions and sends a
 * millimetre pair through the parser to obtain inches.
 */
#include "geometry/wheel_size.h"

#include <algorithm>
#include <cmath>

#include "foundation/format.h"
#include "foundation/globals.h"
#include "foundation/str_util.h"
#include "geometry/tolerance.h"

namespace {

constexpr double kInchMM = 25.4;
constexpr double kMinMetric = 50.8;
constexpr double kMaxMetric = 1270.0;
constexpr QStringView kSeparators = u" x/*-";

bool IsWhole(double x) {
  return NearlyEqual(x, RoundEven(x));
}

// Position of the first entry equal to x within 1e-5, -1 when none.
template <typename A>
int FindEntry(const A& table, double x) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (NearlyEqual(table[i], x)) return static_cast<int>(i);
  }
  return -1;
}

void ClampInchPair(double& Size, double& Width) {
  Size = ClampReal(Size, 2.0, 50.0);
  Width = ClampReal(Width, 0.0, 10.0);
}

void ClampMetricPair(double& Size, double& Width) {
  // Size is limited first because its limited value sets the upper bound of Width: 700 allows a
  // rim of up to 693.
  Size = ClampReal(Size, kMinMetric, kMaxMetric);
  Width = ClampReal(Width, kMinMetric, std::min(0.99 * Size, kMaxMetric));
}

}  // namespace

bool IsMetricTyrePair(double A, double B) {
  return std::max(A, B) > 50.0 && 0.7 * A <= B && B <= 1.4 * A;
}

double WheelInnerRadius(double Size, double Width) {
  double r = 0.0;
  if (Size <= 50.0) {
    const double s = ClampReal(Size, 2.0, 50.0);
    const int i = FindEntry(WheelInchSizes, s);
    // A size missing from the table is taken as an outer diameter with a 2 inch tyre: 30 would
    // give (15 - 2) * 25.4 = 330.2.
    r = i >= 0 ? WheelRimDiameters[i] / 2 : (s / 2 - 2) * kInchMM;
  } else if (IsMetricTyrePair(Size, Width)) {
    r = Width / 2;
  } else if (IsNotZero(Width)) {
    r = Size / 2;
  } else {
    // With no second number the rim is taken as 0.9 of the outer diameter: 700 gives a radius of
    // 315.
    r = Size * 0.9 / 2;
  }
  return RoundToDecimals(r, 1);
}

double WheelOuterRadius(double Size, double Width) {
  double r = 0.0;
  if (IsMetricTyrePair(Size, Width)) {
    r = std::max(Size, Width) / 2;
  } else {
    r = RoundToDecimals(ClampReal(Width, 0.0, 10.0) * kInchMM + WheelInnerRadius(Size, Width), 1);
  }
  return r <= kMinMetric ? kMinMetric : r;
}

QString WheelSizeToText(TWheelFormat wheelFormat, bool AvoidInch, double Size, double Width) {
  if (AvoidInch && wheelFormat == wfInch) wheelFormat = wfMetricDiam;
  switch (wheelFormat) {
    case wfInch: {
      // The slash keeps the parser out of its plain inch reading: 700 / 622 gives the width (700 -
      // 622) / 25.4 / 2, about 1.54. Only this call's copies of Size and Width change.
      if (Size > 50.0) ParseWheelSize(Format(u"%.2f / %.2f", Size, Width), Size, Width, true);
      const QString size = Format(IsWhole(Size) ? u"%.0f" : u"%.1f", Size);
      const QString width = Format(IsWhole(10 * Width) ? u"%.1f" : u"%.2f", Width);
      return size + QLatin1Char('x') + width;
    }
    case wfMetricDiam:
      return Format(u"%s / %s", FloatToStrDefault(2 * WheelOuterRadius(Size, Width)),
                    FloatToStrDefault(RoundEven(2 * WheelInnerRadius(Size, Width))));
    case wfMetricTyre:
      return Format(u"%s - %s",
                    FloatToStrDefault(WheelOuterRadius(Size, Width) - WheelInnerRadius(Size, Width)),
                    FloatToStrDefault(RoundEven(2 * WheelInnerRadius(Size, Width))));
  }
  return QString();
}

QString WheelSizeToText(bool AvoidInch, double Size, double Width) {
  return WheelSizeToText(GlobalSettings().WheelFormat, AvoidInch, Size, Width);
}

void ParseWheelSize(const QString& Text, double& Size, double& Width, bool ConvertToInch) {
  QString rest = TrimStr(Text).toLower();
  const QString first = CutTokenKeepDelim(rest, kSeparators);
  rest = TrimStr(rest);
  // The sign has to be noted before the loop below strips everything up to the next digit.
  const bool dash = rest.startsWith(QLatin1Char('-'));
  const bool slash = rest.startsWith(QLatin1Char('/'));
  while (!rest.isEmpty() && !rest.front().isDigit()) rest.remove(0, 1);
  double A = StrToFloatSafe(first);
  double B = CutFloat(rest, kSeparators);
  if (!std::isfinite(A)) A = 0.0;
  if (!std::isfinite(B)) B = 0.0;
  // With the larger number first, 2.3 x 26 and 26 x 2.3 read alike.
  if (A < B) SwapReal(A, B);

  bool inch = false;
  if (dash) {
    // Read as tyre height and rim diameter unless the two already are outer and rim diameter.
    if (IsMetricTyrePair(A, B)) {
      Size = A;
      Width = B;
    } else {
      // 54 - 622 arrives here as A = 622 and B = 54, giving an outer diameter of 2 * 54 + 622 =
      // 730 and a rim of 622.
      Size = 2 * B + A;
      Width = A;
    }
  } else if (!slash && A <= 50.0) {
    Size = A;
    Width = B;
    inch = true;
  } else if (ConvertToInch) {
    // Sizes beyond the range are limited below anyway; keeping the quotient small keeps the
    // whole-number part from overflowing on absurd texts.
    Size = TruncEps(std::min(A / kInchMM, 100.0));
    if (NearlyEqual(B, 0.0)) {
      // A missing rim is set 4 inches below the outer diameter, so Width comes out as 2.
      B = A - 4 * kInchMM;
    } else if (const int i = FindEntry(WheelRimDiameters, B); i >= 0) {
      Size = WheelInchSizes[i];
    }
    Width = (A - B) / kInchMM / 2;
    inch = true;
  } else {
    Size = A;
    if (NearlyEqual(B, 0.0)) {
      B = A - 50.0;
      // Searching from the table's end, the first rim more than 76.2 mm below A is taken; if there
      // is none, A - 50 stays.
      for (std::size_t i = WheelRimDiameters.size(); i-- > 0;) {
        if (A - WheelRimDiameters[i] > 3 * kInchMM) {
          B = WheelRimDiameters[i];
          break;
        }
      }
    }
    Width = B;
  }
  if (inch) {
    ClampInchPair(Size, Width);
  } else {
    ClampMetricPair(Size, Width);
  }
}
