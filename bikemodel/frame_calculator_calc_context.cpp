// The calculation context: made by the outermost result pass, and the fork constructions it keeps.
#include <algorithm>
#include <bit>

#include "bikemodel/calc_context.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_mode_tables.h"
#include "foundation/pt_index.h"

namespace {

// The points the fork construction makes, in the order it makes them.
std::array<TPointIndex, TCalcContext::kForkPoints> ForkBuildPoints() {
  return {piHSBT, piHTBT, piHTLO, piHTHI, piHTTP, piHSTP, piHST2, piCRLO, piFW, piLLLO, piLLHI, piCRHI};
}

TCalcContext::TForkKey ForkKey(const std::array<std::uint64_t, 5>& Key, bool WithAngleOffset) {
  return {Key[0], Key[1], Key[2], Key[3], Key[4], WithAngleOffset ? 1u : 0u};
}

}  // namespace

TFrameCalculator::TCalcContextScope::TCalcContextScope(TFrameCalculator& FC) : fFC(FC) {
  if (fFC.fCalcContext) return;
  fFC.fCalcContext = std::make_unique<TCalcContext>();
  fOwner = true;
}

TFrameCalculator::TCalcContextScope::~TCalcContextScope() {
  if (fOwner) fFC.fCalcContext.reset();
}

bool TFrameCalculator::ForkFromContext(double Travel, bool WithAngleOffset, std::array<std::uint64_t, 5>& Key,
                                       bool& Record) {
  Record = false;
  TCalcContext* context = fCalcContext.get();
  if (!context || _InCalcFrontShockPoints != 0 || !FPoints || FPoints == FOPoints.get()) return false;
  if (!context->ForkMemoChecked) {
    // Only a fork point set that the construction writes completely can be replayed.
    context->ForkMemoChecked = true;
    const TPointIndexSet& forkPoints = LinkModeTables().ForkPointSet();
    const auto built = ForkBuildPoints();
    for (int i = 0; i < TPointIndexSet::Size; ++i)
      if (forkPoints.Contains(i) && std::find(built.begin(), built.end(), i) == built.end())
        context->ForkMemoUsable = false;
  }
  if (!context->ForkMemoUsable) return false;
  // The construction from the head tube: the design holds head tube and axle, the current set its
  // head tube, which the new fork is fitted to.
  const TPointsCollection& design = *FOPoints;
  if (!design.HasPoint(piHTTP) || !design.HasPoint(piHTBT) || !design.HasPoint(piFW)) return false;
  if (!FPoints->HasPoint(piHTTP) || !FPoints->HasPoint(piHTBT)) return false;
  const TQvPoint* top = FPoints->Get(piHTTP, false, false);
  const TQvPoint* bottom = FPoints->Get(piHTBT, false, false);
  Key = {std::bit_cast<std::uint64_t>(Travel), std::bit_cast<std::uint64_t>(top->X),
         std::bit_cast<std::uint64_t>(top->Y), std::bit_cast<std::uint64_t>(bottom->X),
         std::bit_cast<std::uint64_t>(bottom->Y)};
  const TCalcContext::TForkKey fullKey = ForkKey(Key, WithAngleOffset);
  auto& recent = context->RecentForks;
  const auto hit = std::find_if(recent.begin(), recent.end(), [&](const TCalcContext::TForkEntry& e) {
    return e.Key && *e.Key == fullKey;
  });
  TCalcContext::TForkEntry entry;
  if (hit != recent.end()) {
    entry = *hit;
    std::rotate(recent.begin(), hit, hit + 1);
  } else {
    const auto known = context->Forks.find(fullKey);
    if (known == context->Forks.end()) {
      Record = true;
      return false;
    }
    entry = {&known->first, &known->second};
    std::rotate(recent.begin(), recent.end() - 1, recent.end());
    recent.front() = entry;
  }
  LastFrontPos = Travel;
  // Added anew, as the construction does: the fork points carry no forces afterwards.
  const auto points = ForkBuildPoints();
  const TCalcContext::TForkPlaces& places = *entry.Places;
  for (size_t i = 0; i < points.size(); ++i) {
    const Vect2& place = places[i];
    TQvPoint* p = FPoints->Get(points[i], false, false);
    if (p && p->ForceData.Empty()) {
      p->X = place[0];
      p->Y = place[1];
    } else {
      FPoints->Add(points[i], TQvPoint::Create(place[0], place[1]));
    }
  }
  return true;
}

void TFrameCalculator::RememberFork(const std::array<std::uint64_t, 5>& Key, bool WithAngleOffset) {
  if (!fCalcContext || !FPoints) return;
  std::array<Vect2, TCalcContext::kForkPoints> places{};
  const auto points = ForkBuildPoints();
  for (size_t i = 0; i < points.size(); ++i) {
    const TQvPoint* p = FPoints->Get(points[i], false, false);
    // A construction that stopped half way is not repeated from memory.
    if (!p || !p->ForceData.Empty()) return;
    places[i] = {p->X, p->Y};
  }
  fCalcContext->Forks.emplace(ForkKey(Key, WithAngleOffset), places);
}
