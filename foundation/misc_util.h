#pragma once
// Small system utilities: millisecond ticks and timers, time and percent texts, bit masks.

#include <cstdint>

// Milliseconds since the system started; 32 bits, wraps after about 49.7 days.
std::uint32_t GetTicks();
