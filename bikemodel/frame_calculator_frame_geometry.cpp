// A default centre of gravity and the default fork length.

#include <cmath>

#include "bikemodel/frame_calculator.h"
#include "foundation/pt_index.h"
#include "geometry/tolerance.h"

namespace {

// A copy of a present point; false, P untouched, when the set or the point is missing.
bool GetPoint(const TPointsCollection* pc, int index, TQvPoint& P) {
  if (!pc || !pc->HasPoint(index)) return false;
  P = pc->Get3(index);
  return true;
}

}  // namespace

void TFrameCalculator::AutoSetCG(bool onlyifnotexists) {
  TPointsCollection* o = OPoints();
  // The anti-rise centre of gravity goes whatever happens here.
  struct TDropARCG {
    TPointsCollection* o;
    ~TDropARCG() { o->Delete(piCGAR); }
  } dropARCG{o};
  if (onlyifnotexists) {
    TQvPoint cg;
    if (GetPoint(o, piCG, cg) && cg.Y > 1e-5 && std::abs(cg.X) < 1500.0) return;
  }
  // A missing wheel or bottom bracket is read at the table's default place, without adding it.
  auto coords = [o](int index) {
    TQvPoint p = TPointsCollection::DefaultNewPoint();
    GetPoint(o, index, p);
    return p;
  };
  const TQvPoint fw = coords(piFW);
  const TQvPoint rw = coords(piRW);
  const TQvPoint bb = coords(piBB);
  o->Modify(piCG, 0.35 * (fw.X - rw.X), bb.Y + 600.0);
}

void TFrameCalculator::SetDefaultA2C() {
  ForkAxleToCrown = RoundToStep(MaxFTravel * 1.04 + 375.0, 5.0);
}
