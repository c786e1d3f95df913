#include <algorithm>

#include "bikemodel/frame_calculator.h"

void TFrameCalculator::_PushPoints(TPointsCollection* C) {
  FPointsCollStack.push_back({FPoints, C, LastRearPos, LastFrontPos, false, nullptr});
  FPoints = C;
}

void TFrameCalculator::_PushPoints(std::unique_ptr<TPointsCollection> C) {
  TPointsCollection* pushed = C.get();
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
  _PushPoints(FOPoints.get());
  CalcChainPoints(FPoints);
  LastRearPos = _RZeroPosition;
}

void TFrameCalculator::UseOPointsCopy(bool UpdatePolys) {
  _PushPoints(_NewPoints(FOPoints.get()));
  // The current polygons (UpdatePolys) follow here once the outline polygons are calculated.
  (void)UpdatePolys;
  CalcChainPoints(FPoints);
  LastRearPos = _RZeroPosition;
}

void TFrameCalculator::UseResult(int n, int FrontPos, bool UpdatePolys) {
  const TPointsCollection* result = nullptr;
  if (FResultPoints && FResultPoints->Count() > 0) {
    // Only the calculated positions from top-out down can be shown here.
    n = std::clamp(n, 0, FResultPoints->Count() - 1);
    result = FResultPoints->At(n).get();
  }
  if (!result) {
    UseOPointsCopy(UpdatePolys);
    CalcCurrentWCPs(FPoints);
    return;
  }
  _PushPoints(_NewPoints(result));
  // The current polygons (UpdatePolys), the fork at FrontPos and the derived geometry points follow
  // here once the calculation driver exists.
  (void)UpdatePolys;
  (void)FrontPos;
  CalcChainPoints(FPoints);
  CalcCurrentWCPs(FPoints);
  LastRearPos = n;
}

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

void TPointsStackGuard::Pop() noexcept {
  if (!fFC) return;
  while (fFC->PointsStackDepth() >= fDepth && fDepth > 0) fFC->PopPoints();
  fFC = nullptr;
}
