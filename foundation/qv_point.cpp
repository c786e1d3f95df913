/*
 * Implements the point value: coordinate arithmetic, measuring, and the force slots kept per mode.
 * The coordinate methods change X and Y in place and leave the forces alone. Force writers first
 * pick a slot through the read-only view and only then ask for a writable row, because that
 * request may allocate or copy the block shared with other points. The end of the code copies
 * point arrays without forces and lends out temporary points from a ring of slots.
 */
#include "foundation/qv_point.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "foundation/exceptions.h"
#include "geometry/mechanism_math.h"
#include "geometry/vector_geometry.h"

void TQvPoint::SetZero() {
  X = Y = 0.0;
  NotNIL = true;
}

// Without WithForces the target keeps its own forces, whereas Clone(false) returns a point that
// has none.
void TQvPoint::Assign(const TQvPoint& P, bool WithForces) {
  NotNIL = P.NotNIL;
  X = P.X;
  Y = P.Y;
  // Free slots are always cleared ones, so the whole force data can be taken over.
  if (WithForces) ForceData = P.ForceData;
}

void TQvPoint::Assign(const TQvPoint* P, bool WithForces) {
  if (!P) {
    Free();
    return;
  }
  Assign(*P, WithForces);
}

TQvPoint TQvPoint::Clone(bool WithForces) const {
  if (WithForces) return *this;
  TQvPoint p;
  p.NotNIL = NotNIL;
  p.X = X;
  p.Y = Y;
  return p;
}

// The set flag is not touched, so a NIL point stays NIL even with new coordinates.
TQvPoint TQvPoint::Modify(double aX, double aY) {
  X = aX;
  Y = aY;
  return *this;
}

TQvPoint* TQvPoint::Modify(const TQvPoint* P) {
  if (P) Modify(P->X, P->Y);
  return this;
}

TQvPoint TQvPoint::Add(double dX, double dY) {
  X += dX;
  Y += dY;
  return *this;
}

TQvPoint* TQvPoint::Add(const TQvPoint* P) {
  if (P) Add(P->X, P->Y);
  return this;
}

TQvPoint* TQvPoint::Subtract(const TQvPoint* P) {
  if (P) Add(-P->X, -P->Y);
  return this;
}

TQvPoint TQvPoint::Multiply(double A) {
  X *= A;
  Y *= A;
  return *this;
}

TQvPoint TQvPoint::Normalize() {
  const double l = VectLength();
  if (l > 1e-9) {
    X /= l;
    Y /= l;
  }
  return *this;
}

// Only the coordinates of the rotated result are taken over, so the flag and forces of this point
// stay as they were.
TQvPoint TQvPoint::RotateDeg(double A, const TQvPoint* O) {
  const TQvPoint r = RotateQvPointDeg(*this, O, A);
  return Modify(r.X, r.Y);
}

// A rate of 0.25 from (0, 0) to (10, 0) gives (2.5, 0); rates outside 0..1 go beyond the two
// points.
TQvPoint TQvPoint::SetBetween(const TQvPoint& P2, double P2Rate) {
  X += (P2.X - X) * P2Rate;
  Y += (P2.Y - Y) * P2Rate;
  return *this;
}

TQvPoint TQvPoint::SetBetweenDst(const TQvPoint& P2, double Dst, bool KeepSelfSame) {
  const double d = Distance(P2);
  // Returns a copy of P2, including its forces, and leaves this point unchanged whatever
  // KeepSelfSame says.
  if (d == 0.0) return P2;
  // Written as a negated test so that a NaN distance also ends here.
  if (!(d > 1e-9)) return *this;
  TQvPoint moved = *this;
  // Dst is not limited to the distance: from (0, 0) towards (3, 4) with Dst 10, d is 5, the rate 2
  // and the result (6, 8).
  moved.SetBetween(P2, Dst / d);
  if (!KeepSelfSame) *this = moved;
  return moved;
}

TQvPoint TQvPoint::LimitToAbs(double a) {
  // std::clamp needs its lower bound not above the upper one, which a negative limit would break.
  const double l = std::abs(a);
  X = std::clamp(X, -l, l);
  Y = std::clamp(Y, -l, l);
  return *this;
}

namespace {

// Bounding-box accumulation: a NIL point takes P's state and coordinates, else Pick decides.
template <class Pick>
void AdjustTo(TQvPoint& self, const TQvPoint& P, Pick pick) {
  // Lets a box start from a cleared point without pulling the origin into it. Once self is set,
  // P's flag is not looked at.
  if (self.IsNIL()) {
    self.NotNIL = P.NotNIL;
    self.X = P.X;
    self.Y = P.Y;
  } else {
    self.X = pick(self.X, P.X);
    self.Y = pick(self.Y, P.Y);
  }
}

}  // namespace

TQvPoint TQvPoint::AdjustToMin(const TQvPoint& P) {
  AdjustTo(*this, P, [](double a, double b) { return std::min(a, b); });
  return *this;
}

TQvPoint TQvPoint::AdjustToMax(const TQvPoint& P) {
  AdjustTo(*this, P, [](double a, double b) { return std::max(a, b); });
  return *this;
}

double TQvPoint::VectLength() const {
  return std::sqrt(X * X + Y * Y);
}

double TQvPoint::Distance(const TQvPoint& P) const {
  return Distance2D(X, Y, P.X, P.Y);
}

double TQvPoint::Distance(const TQvPoint* P) const {
  if (!P) throw EInvalidArgument(QStringLiteral("Distance to a nil point @ TQvPoint.Distance"));
  return Distance(*P);
}

double TQvPoint::DistanceV(const Vect3& V) const {
  return Distance2D(X, Y, V[0], V[1]);
}

double TQvPoint::DistanceInDirection(const TQvPoint& P, const Vect3& V) const {
  Vect3 dir = V;
  VectNormalize(dir);
  // Positive when this point lies ahead of P along V: (5, 3) against (1, 0) with V along +X gives
  // 4.
  return (X - P.X) * dir[0] + (Y - P.Y) * dir[1];
}

Vect3 TQvPoint::DiffVectTo(const TQvPoint& P, bool Normalize) const {
  return MakeVect(P.X - X, P.Y - Y, 0.0, Normalize);
}

Vect3 TQvPoint::DiffVectTo(const TQvPoint* P, bool Normalize) const {
  return P ? DiffVectTo(*P, Normalize) : MakeVect(-X, -Y, 0.0, Normalize);
}

bool TQvPoint::EqualCoord(double aX, double aY) const {
  return std::abs(X - aX) < 0.001 && std::abs(Y - aY) < 0.001;
}

namespace {

template <class Match>
bool HasForce(const TQvPointModeForces& Slots, Match match) {
  for (const TQvPointForce& f : Slots)
    if (f.NotNIL && match(f)) return true;
  return false;
}

}  // namespace

// Searches the whole row for Element before settling for a free slot, so that one element does not
// take up two slots.
int TQvPoint::ForceSlot(int Element, TForceMode Mode) const {
  const auto& modeSlots = ForceData[Mode];
  for (int i = 0; i < kForcesPerMode; ++i)
    if (modeSlots[i].NotNIL && modeSlots[i].Element == Element) return i;
  for (int i = 0; i < kForcesPerMode; ++i)
    if (!modeSlots[i].NotNIL) return i;
  throw EInvalidOperation(QStringLiteral("Too many forces for a point!"));
}

void TQvPoint::AddForceDataXY(double FX, double FY, int Element, TForceMode Mode) {
  // Must come before Writable: if the row is full, the exception leaves the force block neither
  // copied nor changed.
  const int i = ForceSlot(Element, Mode);
  TQvPointForce& slot = ForceData.Writable(Mode)[static_cast<size_t>(i)];
  if (!slot.NotNIL) {
    slot = TQvPointForce::Create(Element, FX, FY);
  } else {
    // Forces of one element add up, (10, 0) and then (5, 3) giving (15, 3), and the slot keeps its
    // display direction.
    slot.FX += FX;
    slot.FY += FY;
  }
}

void TQvPoint::SetForceDataXY(double FX, double FY, int Element, TForceMode Mode) {
  const int i = ForceSlot(Element, Mode);
  ForceData.Writable(Mode)[static_cast<size_t>(i)] = TQvPointForce::Create(Element, FX, FY);
}

void TQvPoint::SetForceDataDir(double F, double A, int Element, TForceMode Mode) {
  SetForceDataXY(F * std::cos(A), F * std::sin(A), Element, Mode);
}

void TQvPoint::SetForceDisplayDir(double A, int Element, TForceMode Mode) {
  // An element without a force here ends the call before Writable could allocate or copy a block
  // for nothing.
  if (!HasForce(ForceData[Mode], [&](const TQvPointForce& f) { return f.Element == Element; })) return;
  for (TQvPointForce& slot : ForceData.Writable(Mode))
    if (slot.NotNIL && slot.Element == Element) slot.SetDisplayDir(A);
}

void TQvPoint::ClearForces(TForceMode Mode) {
  if (static_cast<int>(Mode) >= kForceModeCount) return;
  // Clearing what is clear must not give a shared block a copy of its own.
  if (!HasForce(ForceData[Mode], [](const TQvPointForce&) { return true; })) return;
  // The block itself remains, so Empty() stays false afterwards; ClearAllForces lets go of the
  // block.
  for (TQvPointForce& slot : ForceData.Writable(Mode)) slot.Free();
}

void TQvPoint::ClearAllForces() {
  ForceData.Clear();
}

void CopyQvPointArray(const TaQvPoint& Src, TaQvPoint& Dst) {
  // Wipes Dst first, so Src and Dst must be different arrays.
  Dst.assign(Src.size(), TQvPoint{});
  for (size_t i = 0; i < Src.size(); ++i)
    if (Src[i].NotNIL) Dst[i] = Src[i].Clone(false);
}

void CopyQvPointArray2D(const TaaQvPoint& Src, TaaQvPoint& Dst) {
  Dst.resize(Src.size());
  for (size_t i = 0; i < Src.size(); ++i) CopyQvPointArray(Src[i], Dst[i]);
}

namespace {

// A power of two, so the slot order runs on unbroken when the 32-bit counter wraps to 0.
constexpr int kTempPointSlots = 256;
TQvPoint gTempPoints[kTempPointSlots];
std::atomic<std::uint32_t> gTempPointCounter{0};

}  // namespace

TQvPoint* TempPQvPoint(const TQvPoint& P) {
  // The atomic step gives concurrent callers different numbers; relaxed order is enough as the
  // counter publishes no other data.
  const std::uint32_t n = gTempPointCounter.fetch_add(1, std::memory_order_relaxed) + 1;
  TQvPoint* slot = &gTempPoints[n % kTempPointSlots];
  *slot = P;
  return slot;
}

TQvPoint* TempPQvPointOrNil(const TQvPoint* P) {
  return P ? TempPQvPoint(*P) : nullptr;
}
