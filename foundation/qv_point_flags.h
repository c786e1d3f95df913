#pragma once
// Flags of a registered point name: how the point takes part in editing, export, drawing, extents
// and calculation. A set of them is held in 16 bits, bit n for the flag of ordinal n.

#include <cstdint>
#include <initializer_list>

enum TQvPointFlag : unsigned char {
  fHidden,
  fMoveable,
  fNoEditAndExport,
  fAllowExport,
  fNoSuspension,
  fHeadset,
  fFork,
  fSteering,
  fNoPointPath,
  fNoExtents,
  fGeometry,
  fCockpit,
  fDrivetrain,
  fFloaterBrake,
};

class TQvPointFlags {
 public:
  constexpr TQvPointFlags() = default;
  constexpr TQvPointFlags(std::initializer_list<TQvPointFlag> flags) {
    for (TQvPointFlag f : flags) Include(f);
  }

  constexpr bool Has(TQvPointFlag f) const { return (fBits & Bit(f)) != 0; }
  constexpr bool HasAny(TQvPointFlags other) const { return (fBits & other.fBits) != 0; }
  constexpr bool IsEmpty() const { return fBits == 0; }
  constexpr void Include(TQvPointFlag f) { fBits = static_cast<std::uint16_t>(fBits | Bit(f)); }
  constexpr std::uint16_t Bits() const { return fBits; }
  constexpr bool operator==(const TQvPointFlags&) const = default;

 private:
  static constexpr std::uint16_t Bit(TQvPointFlag f) { return static_cast<std::uint16_t>(1u << f); }
  std::uint16_t fBits = 0;
};
