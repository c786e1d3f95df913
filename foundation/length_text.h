#pragma once
// Lengths are held in millimetres and shown in the user's unit: inches, millimetres, centimetres or
// metres. Texts of lengths and angles, their reading back, the unit's name, factor and edit step.

#include <cstdint>

enum TMetricType : std::uint8_t { mtInch, mtMM, mtCM, mtM };

TMetricType GetMetricType();
void SetMetricType(TMetricType t);
