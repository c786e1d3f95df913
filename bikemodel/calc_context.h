#pragma once
// What the result curves and forces of one calculation read over and over while the design set
// stands still: the design ground frame, the fork built at each front travel and the design chain
// runs the kickback measures against, per gear. Made for one pass over the results and dropped
// after it, so that no edit of the design can meet a stale value.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "bikemodel/bike_geometry.h"
#include "bikemodel/frame_calculator.h"
#include "foundation/point_index.h"

// The design's chain runs of one gear the kickback turns are measured from, in the design ground
// frame: the run leaving the cog and the one reaching the crank's sprocket.
struct TKickbackRef {
  int FCogs = 0;
  int RCogs = 0;
  TGroundFrame Frame;
  Vect2 In{};
  Vect2 Out{};
};

struct TCalcContext {
  std::optional<TGroundFrame> DesignGround;

  // One fork construction from the design: what it was built for (front travel, angle offset and
  // the head tube of the set it was built into, as exact bits) and where it left the fork points.
  struct TForkBuild {
    std::array<std::uint64_t, 5> Key{};
    bool WithAngleOffset = false;
    std::vector<TPointIndex> Points;
    std::vector<Vect2> Places;
  };
  std::vector<TForkBuild> Forks;
  // Cleared when the fork point set holds a point the construction does not make.
  bool ForkMemoUsable = true;
  bool ForkMemoChecked = false;

  std::vector<TKickbackRef> KickbackRefs;

  // The cog definitions last found in order. The copies share their text, so an edit of a
  // definition gives it new text and the check runs again.
  QString OrderedFCogDef;
  QString OrderedRCogDef;
};

// Makes the context for its scope unless an outer scope already did; nested passes share it.
class TFrameCalculator::TCalcContextScope {
 public:
  explicit TCalcContextScope(TFrameCalculator& FC);
  ~TCalcContextScope();
  TCalcContextScope(const TCalcContextScope&) = delete;
  TCalcContextScope& operator=(const TCalcContextScope&) = delete;

 private:
  TFrameCalculator& fFC;
  bool fOwner = false;
};
