#pragma once
// Index of a named point in a point table, and the fixed-size tables of point indexes that the bike
// model keeps per element type.

#include <QtGlobal>
#include <array>
#include <vector>

// -1..200; -1 means no point.
using TPointIndex = qint16;
using PPointIndex = TPointIndex*;
using TPointIndexArray = std::vector<TPointIndex>;

inline constexpr TPointIndex kNoPointIndex = -1;
inline constexpr TPointIndex kMaxPointIndex = 200;

// Four attachment points of one element type (slot k of the element is entry k - 1).
using TElemAttach = std::array<TPointIndex, 4>;
// The attachment points of the element types 0..113.
using TElemAttachArray = std::array<TElemAttach, 114>;
// The joint of elements i and j (0..10).
using TElemConnectArrayX2 = std::array<std::array<TPointIndex, 11>, 11>;

// 0 = rear suspension, 1 = front suspension.
using TSuspensionKind = int;
