#pragma once
// Whole-number division with the check the hardware trap did elsewhere: a zero divisor raises
// EDivByZero instead of ending the program with a signal.

#include "foundation/exceptions.h"

QUIVERT_DECLARE_EXCEPTION(EIntError, Exception);
QUIVERT_DECLARE_EXCEPTION(EDivByZero, EIntError);

int DivideWhole(int Dividend, int Divisor);
