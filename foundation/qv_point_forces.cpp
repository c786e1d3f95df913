/*
 * Implements the force slots and their copy-on-write block: reading without a block yields one
 * shared cleared table, and writing first makes sure that the block has a single owner.
 */
#include "foundation/qv_point_forces.h"

#include <atomic>
#include <cmath>
#include <numbers>

namespace {

const TQvPointAllForces kNoForces{};

}  // namespace

TQvPointForce TQvPointForce::Create(int Element, double FX, double FY) {
  TQvPointForce f;
  f.NotNIL = true;
  f.FX = FX;
  f.FY = FY;
  f.Element = Element;
  return f;
}

void TQvPointForce::SetDisplayDir(double A) {
  // Angles within 1e-5 of 0 count as 0 here.
  DisplayDir = std::abs(A) <= 1e-5 ? 2 * std::numbers::pi : A;
}

TQvPointForce TQvPointForce::Clone() const {
  TQvPointForce f = *this;
  f.NotNIL = true;
  return f;
}

const TQvPointAllForces& TQvPointForceData::All() const {
  return fBlock ? *fBlock : kNoForces;
}

TQvPointModeForces& TQvPointForceData::Writable(int Mode) {
  if (!fBlock) {
    fBlock = std::make_shared<TQvPointAllForces>();
  } else if (fBlock.use_count() > 1) {
    // Copies before the write, so the other holders keep their old values.
    fBlock = std::make_shared<TQvPointAllForces>(*fBlock);
  } else {
    // Sole owner: what other copies did with the block before they let it go must be seen first.
    std::atomic_thread_fence(std::memory_order_acquire);
  }
  return (*fBlock)[static_cast<size_t>(Mode)];
}
