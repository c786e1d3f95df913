/*
 * Compares two geometry records field by field and blanks, in a copy of the newer one, what lies
 * within a tolerance of the older.
 */
#include "bikemodel/changed_geometry.h"

#include <cmath>
#include <limits>

TTemplateParams ChangedGeometry(const TTemplateParams& Was, const TTemplateParams& Now) {
  constexpr double kAngle = 0.051;
  constexpr double kLength = 0.13;
  const auto same = [](double a, double b, double tolerance) {
    // A NaN on one side only fails the comparison and so counts as a change; 65.04 against 65
    // degrees differs by 0.04 and counts as the same.
    return (std::isnan(a) && std::isnan(b)) || std::abs(a - b) <= tolerance;
  };
  TTemplateParams res = Now;
  const bool offsetChanged = !same(Was.SeatTubeOffset, Now.SeatTubeOffset, kLength);
  if (same(Was.HeadAngle, Now.HeadAngle, kAngle)) res.HeadAngle = 0;
  if (!offsetChanged && same(Was.SeatTubeAngle, Now.SeatTubeAngle, kAngle)) res.SeatTubeAngle = 0;
  for (double TTemplateParams::*f :
       {&TTemplateParams::SeatTubeLength, &TTemplateParams::ChainstayLength, &TTemplateParams::WheelBase,
        &TTemplateParams::HeadTubeLength, &TTemplateParams::TopTubeLength, &TTemplateParams::BBHeight,
        &TTemplateParams::Reach, &TTemplateParams::ForkA2C, &TTemplateParams::ForkOffsetAtAxle})
    if (same(Was.*f, Now.*f, kLength)) res.*f = 0;
  if (same(Was.BBDrop, Now.BBDrop, kLength)) res.BBDrop = std::numeric_limits<double>::quiet_NaN();
  // The two size fields are cleared only together: a change in either keeps both.
  if (same(Was.RWSize1, Now.RWSize1, kLength) && same(Was.RWSize2, Now.RWSize2, kLength))
    res.RWSize1 = res.RWSize2 = 0;
  if (same(Was.FWSize1, Now.FWSize1, kLength) && same(Was.FWSize2, Now.FWSize2, kLength))
    res.FWSize1 = res.FWSize2 = 0;
  return res;
}
