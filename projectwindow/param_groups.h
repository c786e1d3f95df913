#pragma once
// Which fields the parameters dialog opens. Scoped: the bike model's template groups use some of
// the same names.

#include <cstdint>

#include "foundation/enum_set.h"

enum class TParamGroup : std::uint8_t {
  pgFromPicture,  // a bike made from a picture: the fields the picture fixes stay closed
  pgGeo,
  pgTyres,
  pgTubes,
  pgDriveTrain,  // the Drivetrain page instead of the Parameters page
  pgShock,
  pgTravel,
  pgDistortPolyCheckBox
};
using TParamGroups = TEnumSet<TParamGroup, 8>;
