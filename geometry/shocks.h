#pragma once
// The rear shock of a bike: size, kind of spring and spring data, and the spring force at a given
// compression. Also the spring laws with curve builders from which the shock curve editor fills a
// custom force curve. Compressions and lengths in mm, forces in N, spring rates in N/mm and
// pressures in bar (1 bar on 1 mm² is 0.1 N). Arithmetic faults (a zero volume, a zero travel, a
// negative compression raised to a fractional power) raise EMathError descendants; the bike's
// force routine catches them.

#include <cstdint>

class TRealCollection;

enum TShockType : std::uint8_t {
  stCoil,
  stDualAir,
  stCustom,  // the force is read from a user curve held by the bike project
  stCoilAir  // coil plus the positive air chamber
};

struct TCoilShockData {
  double Rate = 0.0;      // N/mm
  double Exponent = 0.0;  // 1 for a linear spring; within 1e-5 of 0 it is used as 1
  double Diameter = 0.0;  // mm, for drawing the coil
};

// One air chamber, described by its volumes (SimpleVolume) or by its geometry.
struct TAirShockChamberData {
  bool SimpleVolume = false;
  double VolStart = 0.0;  // volume at zero compression and at full stroke, any unit
  double VolEnd = 0.0;
  double Area = 0.0;    // piston area in cm²
  double DOuter = 0.0;  // bore and shaft diameter in mm; the working area is the annulus
  double DInner = 0.0;
  double P0 = 0.0;  // pressure at zero compression in bar (both modes)
  double L0 = 0.0;  // chamber length at zero compression in mm
};

struct TShockPiggyBack {
  bool Enabled = false;
  double Height = 0.0;
  double Length = 0.0;
  double XOffset = 0.0;
  int Mirror = 0;
};

struct TShockYoke {
  double Length = 0.0;  // extension at one shock end
  int EndAttach = 0;    // the element it attaches to
};

struct TShockDataRecord {
  double Length = 0.0;  // eye-to-eye length
  double MaxStroke = 0.0;
  TShockType ShockType = stCoil;
  double Preload = 0.0;  // mm of pre-compression of coil, custom and coil-plus-air springs
  TCoilShockData SpringData;
  TAirShockChamberData AirPos;
  TAirShockChamberData AirNeg;
  TShockPiggyBack PiggyBack;
  TShockYoke Yoke;
  bool PullShock = false;  // pulled apart instead of compressed: the spring force is reversed
  bool PullShockInside = false;
  bool CustomDrawAsAirSpring = false;
};

// Rate = the default spring rate of the user's spring-rate unit, Exponent 1, Diameter 45.
void InitCoilShockData(TCoilShockData& Data);
// Rate · X^Exponent.
double CoilSpringForce(const TCoilShockData& Data, double X);
// Force of one chamber at compression X; the pressure follows p·V = constant.
double AirChamberForce(const TAirShockChamberData& Data, double X, double MaxStroke);
// Positive chamber minus negative chamber. In volume mode the positive start volume is raised to
// at least its end volume + 1 and the negative end volume to at least its start volume + 1, in the
// record. In geometric mode the negative chamber grows by X; a compression not inside
// -AirPos.L0 + 0.1 .. AirPos.L0 - 0.1 gives NaN.
double DualAirForce(TShockDataRecord& Shock, double X, double MaxStroke);
// Adjusts AirNeg.P0 (at most 1000 steps) until both chambers push within 1 N at zero compression.
void BalanceAirChambers(TShockDataRecord& Shock, double MaxStroke);

// Spring laws of the curve editor; X is the compression.
double PowerSpringForce(double X, double Rate, double Exponent);
double BilinearSpringForce(double X, double Rate1, double Rate2, double Exponent, double Break);
double TrilinearSpringForce(double X, double Rate1, double Rate2, double Rate3, double Exponent,
                            double Break1, double Break2);
// One chamber of the editor's dual-air law: the starting volume is taken with the full bore area
// in both chambers; the negative chamber pulls (negative result).
double AirSpringForceAt(bool Negative, double X, double L, double DOuter, double DInner, double P0);
double DualAirSpringForceAt(double X, double LPos, double LNeg, double DBore, double DShaft, double P0Pos,
                            double P0Neg);
// A rate rising linearly from R0 at 0 to R1 at Travel.
double ProgressiveSpringForce(double X, double R0, double R1, double Travel);

// Each empties Curve and fills it with the law at 0, Step, 2·Step ... up to the first multiple of
// Step at or beyond MaxX - 1e-5. A Step that is not positive raises EInvalidArgument.
void BuildLinearCurve(TRealCollection& Curve, double MaxX, double Step, double Rate, double Exponent);
void BuildBilinearCurve(TRealCollection& Curve, double MaxX, double Step, double Rate1, double Rate2,
                        double Exponent, double Break);
void BuildTrilinearCurve(TRealCollection& Curve, double MaxX, double Step, double Rate1, double Rate2,
                         double Rate3, double Exponent, double Break1, double Break2);
void BuildDualAirCurve(TRealCollection& Curve, double MaxX, double Step, double LPos, double LNeg,
                       double DBore, double DShaft, double P0Pos, double P0Neg);
// Travel = MaxX.
void BuildProgressiveCurve(TRealCollection& Curve, double MaxX, double Step, double R0, double R1);
