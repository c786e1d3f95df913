#pragma once
// Small system utilities: millisecond ticks and timers, time and percent texts, bit masks.

#include <QString>
#include <cstdint>
#include <vector>

// Milliseconds since the system started; 32 bits, wraps after about 49.7 days.
std::uint32_t GetTicks();
// Milliseconds of the high-resolution clock: the value itself (Absolute) or the time since the
// process-wide reference; with SetReference the value becomes the new reference afterwards.
double GetTimeMs(bool SetReference, bool Absolute);

// "mm:ss:zzz": whole minutes (at least two digits), seconds and milliseconds.
QString SecondsToTimeStr(double Seconds);
// Format texts for n decimals: "%.<n>f°" and "%.<n>f%%".
QString AngleFormatStr(int n);
QString PercentFormatStr(int n);
// x * 100 with n decimals and a percent sign.
QString FloatToPercentStr(int n, double x);
// A percentage text as a fraction: "25" and "25%" both give 0.25.
double PercentStrToFloat(const QString& S);

// A Boolean value of the current user's registry; KeyAndValue is the key path, a backslash and the value
// name. Reading gives Default when the key or the value is missing and creates nothing.
bool RegReadBool(const QString& KeyAndValue, bool Default);
void RegWriteBool(const QString& KeyAndValue, bool Value);

// Bit i set when Values[i] is true; the first 32 values at most.
std::uint32_t BoolsToBits(const std::vector<bool>& Values);
// Bit (n mod 32) of Mask.
bool IsBitSet(std::uint32_t Mask, int n);
// Does nothing: a place for a debugger to stop at unusual branches.
void NoOp();
