#pragma once
// The forces the force solver attaches to one point, per force mode. Most points carry none and
// points are copied often, so the slots live in a block that is made on the first write and shared
// between copies until one of them writes (each copy still behaves as a value of its own).

#include <array>
#include <memory>

#include "foundation/force_mode.h"

// One force slot of a point; the flag after the element, so that a slot takes 32 bytes.
struct TQvPointForce {
  double FX = 0.0;  // newtons
  double FY = 0.0;
  // Direction of the drawn arrow in radians; 0 means not set.
  double DisplayDir = 0.0;
  // Link element that exerts the force on the point.
  int Element = 0;
  bool NotNIL = false;

  static TQvPointForce Create(int Element, double FX, double FY);
  void Free() { *this = TQvPointForce{}; }
  bool IsNIL() const { return !NotNIL; }
  // A wanted direction of 0 is stored as 2 pi, so that it differs from "not set".
  void SetDisplayDir(double A);
  void Assign(const TQvPointForce& F) { *this = F; }
  TQvPointForce Clone() const;
};

static_assert(sizeof(TQvPointForce) == 32);

inline constexpr int kForcesPerMode = 4;
using TQvPointModeForces = std::array<TQvPointForce, kForcesPerMode>;
using TQvPointAllForces = std::array<TQvPointModeForces, kForceModeCount>;

// Reads as kForceModeCount rows of kForcesPerMode slots; a point without forces reads cleared slots.
class TQvPointForceData {
 public:
  const TQvPointModeForces& operator[](int Mode) const { return All()[static_cast<size_t>(Mode)]; }
  TQvPointAllForces::const_iterator begin() const { return All().begin(); }
  TQvPointAllForces::const_iterator end() const { return All().end(); }
  // No slot has ever been written, or all were cleared at once.
  bool Empty() const { return !fBlock; }

  // The slots of Mode for writing; the block becomes this copy's own first.
  TQvPointModeForces& Writable(int Mode);
  void Clear() { fBlock.reset(); }

 private:
  const TQvPointAllForces& All() const;

  std::shared_ptr<TQvPointAllForces> fBlock;
};
