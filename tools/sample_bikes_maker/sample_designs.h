#pragma once
// The sample bikes that ship with the program, one per link mode: the figures and pivots of a
// believable bike of each layout. Coordinates in millimetres, bottom bracket at the origin, x
// forward and y up; the front end is built from the figures.

#include <QString>
#include <vector>

#include "bikemodel/geo_calc_attach.h"
#include "geometry/shocks.h"

struct TSamplePoint {
  const char* Name;
  double X;
  double Y;
};

struct TSampleDesign {
  int Mode = 0;
  // The model name: what the layout is and what the bike is for.
  QString Title;
  int Travel = 0;  // rear wheel
  int ForkTravel = 0;
  double Wheel = 29;  // rim size in inches, front and rear
  double Tyre = 2.4;
  // The shock: eye-to-eye and stroke of a size that is sold. The frame eye is slid along the shock
  // axis until the eyes are EyeToEye apart.
  double EyeToEye = 0;
  double Stroke = 0;
  double HeadAngle = 65;
  double SeatTubeAngle = 77;
  double SeatTubeLength = 440;
  double HeadTubeLength = 110;
  double WheelBase = 1230;
  double ForkOffset = 44;
  // The spring: a coil, a custom curve (which the shock curve editor opens) or a coil with a
  // positive air chamber; each sized for the sag.
  TShockType Spring = stCoil;
  TGeoCalcAttach Attach;
  // The rear axle, the pivots and both shock eyes; the bottom bracket is the origin. A high pivot
  // adds its idler "CHGU", a pulley on the main frame that the chain runs over.
  std::vector<TSamplePoint> Points;
  int IdlerTeeth = 0;  // with an idler
};

// The front end and wheels of a kind of bike.
struct TBikeKind {
  int ForkOverRear;  // fork travel above the rear travel
  double Wheel;
  double Tyre;
  double HeadAngle;
  double SeatTubeAngle;
  double SeatTubeLength;
  double HeadTubeLength;
  double WheelBase;
  double ForkOffset;
};

inline constexpr TBikeKind kTrail{10, 29, 2.4, 65.5, 76.5, 430, 110, 1225, 44};
inline constexpr TBikeKind kEnduro{10, 29, 2.4, 64, 77.5, 440, 115, 1265, 44};
// 27.5-inch wheels and a 200 mm fork.
inline constexpr TBikeKind kDownhill{0, 27.5, 2.5, 63, 75, 400, 115, 1285, 56};

// A design of that kind without attachments and points; eye and stroke are the shock's size.
TSampleDesign MakeDesign(int mode, const char* title, const TBikeKind& kind, int travel, double eye,
                         double stroke);

// One design per link mode 0..17, in mode order, then the shock variants: designs of those link
// modes with a custom shock curve and with a coil-air shock.
const std::vector<TSampleDesign>& SampleDesigns();
