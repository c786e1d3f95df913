// Element colours: a project's own overrides over the process-wide default table.

#include "bikemodel/frame_calculator.h"

namespace {

// Given for element numbers that belong to neither of the two ranges below.
constexpr TColor kUnknownElemColor = 0x808080;
// The default shock colour #C07070 and the lighter one of air springs, red in the low byte.
constexpr TColor kDefaultShockColor = 0x7070C0;
constexpr TColor kAirShockColor = 0xA0A0A0;
constexpr int kShockElem = 108;

bool IsLinkElem(int ptype) {
  return ptype >= 0 && ptype <= 6;
}
// These numbers start at 100 and are stored from index 0, so the shock, 108, is C2[8]. A wider
// range here needs a larger C2 as well.
bool IsSharedPart(int ptype) {
  return ptype >= 100 && ptype <= 113;
}

}  // namespace

TColor TFrameCalculator::GetElemColor(int ptype, const TAEColor& Colors, bool Grayscale) {
  TColor c = kUnknownElemColor;
  if (IsLinkElem(ptype))
    c = Colors.C1[static_cast<size_t>(ptype)];
  else if (IsSharedPart(ptype))
    c = Colors.C2[static_cast<size_t>(ptype - 100)];
  // A negative value means that no colour is set. It is passed on unchanged so that the caller can
  // still recognise it.
  if (Grayscale && c >= 0) c = ColorToGray(c);
  return c;
}

TColor TFrameCalculator::GetDefaultElemColor(int ptype) {
  return GetElemColor(ptype, DefaultElemColors, false);
}

TColor TFrameCalculator::GetElemColor(int ptype) const {
  TColor c = GetElemColor(ptype, fElemColors, fElemColors.Grayscale);
  if (c >= 0) return c;
  // Reached when the project has no colour of its own. Grey is used if either the project or the
  // default table asks for it.
  c = GetElemColor(ptype, DefaultElemColors, fElemColors.Grayscale || DefaultElemColors.Grayscale);
  const bool airSpring =
      Shock.ShockType == stDualAir || (Shock.ShockType == stCustom && Shock.CustomDrawAsAirSpring);
  // Compares with the built-in shock colour, so a changed default or a project's own colour is
  // kept for air springs too.
  if (ptype == kShockElem && c == kDefaultShockColor && airSpring) c = kAirShockColor;
  return c;
}

// Numbers outside both ranges are ignored.
void TFrameCalculator::SetElemColor(int ptype, TColor C) {
  if (IsLinkElem(ptype))
    fElemColors.C1[static_cast<size_t>(ptype)] = C;
  else if (IsSharedPart(ptype))
    fElemColors.C2[static_cast<size_t>(ptype - 100)] = C;
}

void TFrameCalculator::ResetDrawColors() {
  fElemColors.Grayscale = false;
  fElemColors.C1.fill(kNoColor);
  fElemColors.C2.fill(kNoColor);
}

void TFrameCalculator::SetElemColorGrayScale(bool Value) {
  fElemColors.Grayscale = Value;
}

bool TFrameCalculator::GetElemColorGrayScale() const {
  return fElemColors.Grayscale;
}

TAEColor TFrameCalculator::GetDrawColors() const {
  TAEColor res;
  // The colours stored below are already resolved and, where asked for, already grey, so the copy
  // must not ask for another conversion.
  res.Grayscale = false;
  for (int i = 0; i <= 6; ++i) res.C1[static_cast<size_t>(i)] = GetElemColor(i);
  for (int i = 100; i <= 113; ++i) res.C2[static_cast<size_t>(i - 100)] = GetElemColor(i);
  return res;
}
