#pragma once
// The units in which spring rates, pressures, weights and forces are shown. The bike model stores
// spring rates in N/mm, pressures in bar, masses in kg and forces in N; the user picks the shown
// unit of each on its own. Also the rounding of edited lengths and angles to the editing step.
// Main thread only.

#include <QString>
#include <cstdint>

#include "geometry/vectors.h"

// 0 lbs/in, 1 N/mm. Values above 1 are ignored.
std::uint8_t GetSpringRateUnit();
void SetSpringRateUnit(std::uint8_t unit);
// 0 bar, 1 PSI; any value is stored, and others convert to 0.
std::uint8_t GetPressureUnit();
void SetPressureUnit(std::uint8_t unit);
// 0 kg, 1 lbs; any value is stored, and others convert to 0.
std::uint8_t GetWeightUnit();
void SetWeightUnit(std::uint8_t unit);
// 0 N, 1 lbf; any value is stored, and others show newtons.
std::uint8_t GetForceUnit();
void SetForceUnit(std::uint8_t unit);

// A pound is taken as 0.454 kg and g as 9.81 m/s².
double LbsInToNmm(double x);
double NmmToLbsIn(double x);
double PsiToBar(double x);
double BarToPsi(double x);
double LbsToKg(double x);
double KgToLbs(double x);
// Divides by 4.4497411497, the factor the program has always used.
double NewtonToLbf(double x);

double SpringRateToDisplay(double x);
double SpringRateFromDisplay(double x);
double PressureToDisplay(double x);
double PressureFromDisplay(double x);
double WeightToDisplay(double x);
double WeightFromDisplay(double x);
double ForceToDisplay(double x);
// The factor by which force curves are multiplied for display.
double ForceDisplayFactor();

// The label of a unit value; for a value that has none, unchanged is returned.
QString SpringRateUnitText(std::uint8_t unit, const QString& unchanged = QString());
QString PressureUnitText(std::uint8_t unit, const QString& unchanged = QString());
QString WeightUnitText(std::uint8_t unit, const QString& unchanged = QString());
// "?" for a value that has no label.
QString ForceUnitText(std::uint8_t unit);
QString GetSpringRateUnitText();
QString GetPressureUnitText();
QString GetWeightUnitText();
QString GetForceUnitText();

// 500 lbs/in or 100 N/mm by the spring-rate unit, in N/mm.
double DefaultSpringRate();
// 10 bar or 150 PSI, in the shown pressure unit; 0 for another unit value.
double DefaultAirPressure();

// A length rounded to the length editing step of the user's length unit.
double SnapLength(double x);
Vect3 SnapVect(const Vect3& v);
// An angle in radians rounded to 0.1 degree.
double SnapAngle(double a);
// A tube size limited to 5..300.
double ClampTubeSize(double x);
