#include "foundation/int_division.h"

#include <limits>

int DivideWhole(int Dividend, int Divisor) {
  if (Divisor == 0) throw EDivByZero(QStringLiteral("Division by zero"));
  // The one quotient a whole number cannot hold.
  if (Divisor == -1 && Dividend == std::numeric_limits<int>::min())
    throw EIntError(QStringLiteral("Integer overflow"));
  return Dividend / Divisor;
}
