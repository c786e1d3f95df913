#pragma once
// What the result curves and forces of one calculation read over and over while the design set
// stands still: the design ground frame, the fork built at each front travel and the design chain
// runs the kickback measures against, per gear. Made for one pass over the results and dropped
// after it, so that no edit of the design can meet a stale value.

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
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

  // The fork constructions from the design: keyed by what each was built for (front travel and
  // the head tube of the set it was built into, as exact bits, and the angle offset), where it left
  // the fork points, in the order it makes them.
  static constexpr size_t kForkPoints = 12;
  using TForkKey = std::array<std::uint64_t, 6>;
  struct TForkKeyHash {
    size_t operator()(const TForkKey& Key) const {
      std::uint64_t h = 0;
      for (const std::uint64_t k : Key) h ^= k + 0x9e3779b97f4a7c15u + (h << 6) + (h >> 2);
      return static_cast<size_t>(h);
    }
  };
  using TForkPlaces = std::array<Vect2, kForkPoints>;
  std::unordered_map<TForkKey, TForkPlaces, TForkKeyHash> Forks;
  // The entries found last, newest first: a pass asks for the same few forks position after
  // position. Entries of the map stay where they are.
  struct TForkEntry {
    const TForkKey* Key = nullptr;
    const TForkPlaces* Places = nullptr;
  };
  std::array<TForkEntry, 2> RecentForks{};
  // Cleared when the fork point set holds a point the construction does not make.
  bool ForkMemoUsable = true;
  bool ForkMemoChecked = false;
  // The members of the fork point set, once asked for.
  std::optional<QList<TPointIndex>> ForkPoints;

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
