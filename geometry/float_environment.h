#pragma once
// The start-up step "qvmath": the process-wide floating-point environment. There are no hardware
// traps; the maths checks its own operations and raises EInvalidOp or EZeroDivide. The step stores
// the environment it finds, starts calculations from the default one (round to nearest, every
// exception quiet, no stale flags) and puts the stored one back at exit, logging the masks.

void QvMathInit();
void QvMathRelease();

// Exception mask in the x87 layout (bit 0 invalid, 1 denormal, 2 division by zero, 3 overflow,
// 4 underflow, 5 inexact; a set bit is masked) of the current environment.
unsigned FloatExceptionMask();
