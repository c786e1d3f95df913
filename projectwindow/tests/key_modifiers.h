#pragma once
// Short names for the modifiers that the key tests spell out in their tables.

#include <Qt>

namespace projectwindowtests {

inline constexpr Qt::KeyboardModifier kCtrl = Qt::ControlModifier, kShift = Qt::ShiftModifier,
                                      kAlt = Qt::AltModifier, kNum = Qt::KeypadModifier;

}  // namespace projectwindowtests
