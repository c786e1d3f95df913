/*
 * Switches which point set the calculator works on and brings the former one back. A push records
 * the current set together with the rear and front positions, then points FPoints at the new set;
 * a pop restores all three. The Use methods push first and only then place the chain and set
 * LastRearPos, so the saved values are the caller's. The Scoped variants do the same and return a
 * guard whose Pop undoes the push.
 */
#include <algorithm>

#include "bikemodel/frame_calculator.h"

void TFrameCalculator::_PushPoints(TPointsCollection* C) {
  FPointsCollStack.push_back({FPoints, C, LastRearPos, LastFrontPos, false, nullptr});
  FPoints = C;
}

void TFrameCalculator::_PushPoints(std::unique_ptr<TPointsCollection> C) {
  TPointsCollection* pushed = C.get();
  // The entry takes ownership, which empties C; that is why the raw pointer was taken first.
  FPointsCollStack.push_back({FPoints, pushed, LastRearPos, LastFrontPos, pushed != nullptr, std::move(C)});
  FPoints = pushed;
}

void TFrameCalculator::PopPoints() {
  if (FPointsCollStack.empty()) {
    FPoints = nullptr;
    return;
  }
  // The entry frees its copy whatever set was made current since the push: nothing else holds it.
  TPointsStackRec top = std::move(FPointsCollStack.back());
  FPointsCollStack.pop_back();
  FPoints = top.COld;
  LastRearPos = top.RearPos;
  LastFrontPos = top.FrontPos;
}

std::unique_ptr<TPointsCollection> TFrameCalculator::_NewPoints(const TPointsCollection* CopyFrom) {
  auto points = std::make_unique<TPointsCollection>();
  if (CopyFrom) points->Assign(CopyFrom);
  return points;
}

void TFrameCalculator::UseOPoints() {
  // The design set itself becomes current, so anything written through FPoints before the pop
  // lands in FOPoints.
  _PushPoints(FOPoints.get());
  CalcChainPoints(FPoints);
  LastRearPos = GetRZeroPosition();
}

void TFrameCalculator::UseOPointsCopy(bool UpdatePolys) {
  _PushPoints(_NewPoints(FOPoints.get()));
  if (UpdatePolys) CalcPolygons();
  CalcChainPoints(FPoints);
  LastRearPos = GetRZeroPosition();
}

void TFrameCalculator::UseResult(int n, int FrontPos, bool UpdatePolys) {
  const TPointsCollection* result = nullptr;
  if (FResultPoints && FResultPoints->Count() > 0) {
    // Only the calculated positions from top-out down can be shown here.
    n = std::clamp(n, 0, FResultPoints->Count() - 1);
    result = FResultPoints->At(n).get();
  }
  if (!result) {
    // With no result to show, a copy of the design set stands in and FrontPos is ignored.
    UseOPointsCopy(UpdatePolys);
  } else {
    _PushPoints(_NewPoints(result));
    if (UpdatePolys) CalcPolygons();
    // The calculation keeps the fork topped out; the front travel is shown by moving the fork and
    // the front wheel up the steering axis.
    if (FrontPos != -1) CalcFrontShockPoints(FrontPos, true, true, nullptr);
    LastRearPos = n;
  }
  CalcChainPoints(FPoints);
  RefreshGeometryPoints(false);
  CalcCurrentWCPs(FPoints);
}

// Overwrites only points that both sets hold: none is added to FOPoints and none removed.
void TFrameCalculator::SaveCurrentAsOPoints() {
  if (!FPoints || FPoints == FOPoints.get()) return;
  const int last = TPointsCollection::MaxNameIndex();
  for (int i = 0; i <= last; ++i) {
    if (FPoints->HasPoint(i) && FOPoints->HasPoint(i)) FOPoints->Add(i, *FPoints->Get(i, false, false));
  }
}

TPointsStackGuard TFrameCalculator::PushPointsScoped(TPointsCollection* C) {
  _PushPoints(C);
  return TPointsStackGuard(*this);
}

TPointsStackGuard TFrameCalculator::PushPointsScoped(std::unique_ptr<TPointsCollection> C) {
  _PushPoints(std::move(C));
  return TPointsStackGuard(*this);
}

TPointsStackGuard TFrameCalculator::UseOPointsScoped() {
  UseOPoints();
  return TPointsStackGuard(*this);
}

TPointsStackGuard TFrameCalculator::UseOPointsCopyScoped(bool UpdatePolys) {
  UseOPointsCopy(UpdatePolys);
  return TPointsStackGuard(*this);
}

TPointsStackGuard TFrameCalculator::UseResultScoped(int n, int FrontPos, bool UpdatePolys) {
  UseResult(n, FrontPos, UpdatePolys);
  return TPointsStackGuard(*this);
}

// Also drops pushes left above the guard's own: with fDepth 3 and five entries it pops three
// times, leaving two.
void TPointsStackGuard::Pop() noexcept {
  if (!fFC) return;
  while (fFC->PointsStackDepth() >= fDepth && fDepth > 0) fFC->PopPoints();
  fFC = nullptr;
}
