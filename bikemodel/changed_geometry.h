#pragma once
// The part of an edited geometry record that the user changed.

#include "foundation/template_params.h"

// Now with every geometry figure that still equals Was (to the precision a dialog shows: 0.05 degree,
// 0.13 mm, an inch field's last digit) left out, 0 or for the drop NaN, so that bringing the record
// onto the bike moves only what the user changed: a figure brought back as shown would move points
// by its rounding, and one that the head angle changes (reach, height) would be forced back. The seat
// tube offset always stays (its angle brings it); a change of the offset keeps the angle.
TTemplateParams ChangedGeometry(const TTemplateParams& Was, const TTemplateParams& Now);
