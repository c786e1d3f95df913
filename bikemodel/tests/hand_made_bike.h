#pragma once
// A small hand-made bike for geometry tests: a mullet enduro bike (27.5" rear, 29" front tyre) whose
// design points are written down as a designer would read them off a side drawing. The bike may be
// drawn turned about the rear axle; what is measured against the ground stays the same.

#include <cmath>
#include <numbers>

#include "bikemodel/frame_calculator.h"
#include "foundation/pt_index.h"

namespace handmade {

// Drawing coordinates before any turn, millimetres.
struct TXY {
  double X, Y;
};
inline constexpr TXY RW{0, 0};
inline constexpr TXY FW{1255, 10};
inline constexpr TXY BB{437, -35};
inline constexpr TXY HTBT{968.5, 470};
inline constexpr TXY HTTP{910, 590};     // head tube (-58.5, 120): 133.5 long
inline constexpr TXY HSBT{974.35, 458};  // headset stacks of a tenth of the tube
inline constexpr TXY HST2{904.15, 602};
inline constexpr TXY STBT{425, -30};
inline constexpr TXY STTP{305, 390};
inline constexpr TXY SEAT{190, 780};
inline constexpr TXY L1FR{480, 60};
inline constexpr double RearOuterRadius = 360;   // 720 / 584 mm
inline constexpr double FrontOuterRadius = 375;  // 750 / 622 mm
inline constexpr double FrontRimRadius = 311;

inline TXY Turned(TXY p, double TiltDeg) {
  const double a = TiltDeg * std::numbers::pi / 180.0;
  return {p.X * std::cos(a) - p.Y * std::sin(a), p.X * std::sin(a) + p.Y * std::cos(a)};
}

// Sets wheels, fork and head-tube figures and the design points of FC, turned by TiltDeg about
// the rear axle.
inline void SetUp(TFrameCalculator& FC, double TiltDeg = 0) {
  FC.RWSize1 = 720;
  FC.RWSize2 = 584;
  FC.FWSize1 = 750;
  FC.FWSize2 = 622;
  FC.MaxFTravel = 160;
  FC.ForkAxleToCrown = 570;
  FC.ForkOffsetAtAxle = 44;
  FC.ForkOffsetAtCrown = 20;
  FC.HeadTubeLength = 133.5;
  FC.HSStackHeightDown = 13.35;
  FC.HSStackHeightUp = 13.35;
  TPointsCollection& pc = *FC.OPoints();
  pc.FreeAll();
  const struct {
    TPointIndex Index;
    TXY P;
  } points[] = {{piRW, RW},     {piFW, FW},     {piBB, BB},     {piHTBT, HTBT},
                {piHTTP, HTTP}, {piHSBT, HSBT}, {piHST2, HST2}, {piSTBT, STBT},
                {piSTTP, STTP}, {piSEAT, SEAT}, {piL1FR, L1FR}};
  for (const auto& p : points) {
    const TXY q = Turned(p.P, TiltDeg);
    pc.Add(p.Index, q.X, q.Y);
  }
}

}  // namespace handmade
