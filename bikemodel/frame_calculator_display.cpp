// Display copies of the result curves and the current forces as text.
#include <QStringList>
#include <array>
#include <memory>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_mode_tables.h"
#include "foundation/format.h"
#include "foundation/globals.h"
#include "foundation/length_text.h"
#include "foundation/pt_index.h"

namespace {

// Curves of a change since top-out: at the sag they are moved to pass through 0.
bool IsRelativeCurve(int r) {
  switch (r) {
    case APTravel:
    case BBRW:
    case ChainGrowth:
    case ChainGrowth1:
    case TotalChainGrowth:
    case PedalKB:
    case PedalKBNoRWRot:
    case PedalKBMin:
    case PedalKBMax:
    case APR:
    case APF:
    case APFStretch:
    case APDiffStretch:
      return true;
    // Curves not listed here, such as the force curves passed in below, keep their values and are
    // only moved along the travel axis.
    default:
      return false;
  }
}

// Dst is created on first use and refilled afterwards. A missing or empty source empties it, so no
// old curve stays on display.
void MakeDisplayCopy(const TRealCollection* Src, std::unique_ptr<TRealCollection>& Dst, bool Relative,
                     int Sag) {
  if (!Dst) Dst = std::make_unique<TRealCollection>(100);
  if (!Src || Src->Count() == 0) {
    Dst->Clear();
    return;
  }
  // The shift keeps the content identity: an equal one means this content is shown already.
  if (Dst->ContentID() == Src->ContentID()) return;
  Dst->Assign(*Src);
  // A curve that ends before the sag has no value there to measure from, so it stays an unshifted
  // copy.
  if (Src->XMax() < Sag) return;
  // The value is read before the shift, while x still counts from top-out. With the sag at 45 and
  // a value of 12 there, a relative curve moves by (-45, -12), which brings that point to (0, 0).
  const double deltaY = Relative ? -Dst->At(Sag) : 0.0;
  if (GlobalSettings().GraphsXOrigoAtSag) Dst->Shift(-Sag, deltaY);
}

}  // namespace

void TFrameCalculator::CreateDisplayResults() {
  const int rearSag = GetRZeroPosition();
  const int frontSag = GetFZeroPosition();
  for (int r = 0; r < kCalcResultCount; ++r) {
    const size_t i = static_cast<size_t>(r);
    MakeDisplayCopy(Res[i].get(), DispRes[i], IsRelativeCurve(r), r == APF ? frontSag : rearSag);
  }
  // Force curves and their gradients pass Relative as false: their height is a real value and must
  // survive the shift.
  for (size_t m = 0; m < static_cast<size_t>(kForceModeCount); ++m) {
    MakeDisplayCopy(ResForce.F[m].get(), ResForceDisp.F[m], false, rearSag);
    MakeDisplayCopy(ResForce.Grad[m].get(), ResForceDisp.Grad[m], false, rearSag);
  }
}

bool TFrameCalculator::HasForceResults(TForceMode F) const {
  return ResForce.F[F] && ResForce.F[F]->Count() > 0;
}

// Writes one block per element: its name, a line for each force acting on it, then an empty line.
// Numbering starts at 1, so element 0 gets no block.
QString TFrameCalculator::GetCurrentForcesAsText() {
  QStringList lines{QStringLiteral("PT;X;Y;FX;FY")};
  TPointsCollection* pts = Points();
  auto line = [&lines](TPointIndex i, const TQvPoint& P, double FX, double FY) {
    lines << Format(u"%s;%s;%s;%.3f;%.3f", TPointsCollection::PointIndexToShortName(i),
                    LengthToStr(false, false, P.X), LengthToStr(false, false, P.Y), FX, FY);
  };
  auto point = [pts](TPointIndex i) -> const TQvPoint* { return pts ? pts->Get(i, false, false) : nullptr; };

  // The force counts along dir, which runs from SHK2 to SHK1, and the two eyes get opposite signs.
  // With 500 along (0, 1), SHK1 shows (0, 500) and SHK2 (0, -500).
  double shockForce = GetShockForce(GetCurrentShockStroke(), true);
  if (Shock.PullShock) shockForce = -shockForce;
  const TQvPoint* shk1 = point(piSHK1);
  const TQvPoint* shk2 = point(piSHK2);
  TQvPoint dir = TQvPoint::Create();
  if (shk1 && shk2) dir = TQvPoint::Create(shk1->X - shk2->X, shk1->Y - shk2->Y).Normalize();

  // In the strut mode with a free shock the strut's lower eye stands for the upper one.
  const bool strutFree = LinkMode() == 12 && !MacPhersonShockFixedToFrame;
  for (int e = 1; e < ElemCount(); ++e) {
    lines << GetElementName(e, true);
    QList<TPointIndex> listed;
    const TElemAttach& attach = LinkModeTables().ElemAttach(LinkMode(), e);
    for (size_t k = 0; k < 3; ++k) {
      TPointIndex i = attach[k];
      if (i == -1) continue;
      if (strutFree && i == piSHK2) i = piSHK1;
      // Noted before the force lines are sought, so the additions below cannot list a slot point a
      // second time.
      listed << i;
      const TQvPoint* p = point(i);
      if (!p) continue;
      for (const TQvPointForce& f : p->ForceData[fmCurrent])
        if (f.NotNIL && f.Element == e) line(i, *p, f.FX, f.FY);
    }
    // An eye fixed to this element outside its slots gets its line from the shock force itself.
    if (ShockAttach1 == e && !listed.contains(piSHK1) && shk1)
      line(piSHK1, *shk1, shockForce * dir.X, shockForce * dir.Y);
    if (!strutFree && ShockAttach2 == e && !listed.contains(piSHK2) && shk2)
      line(piSHK2, *shk2, -shockForce * dir.X, -shockForce * dir.Y);
    if (e == GetRWAttach() && !listed.contains(piRW)) {
      const TQvPoint* rw = point(piRW);
      if (rw && rw->ForceData[fmCurrent][0].NotNIL)
        line(piRW, *rw, rw->ForceData[fmCurrent][0].FX, rw->ForceData[fmCurrent][0].FY);
    }
    lines << QString();
  }
  QString text;
  for (const QString& l : lines) text += l + QStringLiteral("\r\n");
  // The decimal comma is set here over the whole text; the cells are separated by semicolons, so
  // the two do not clash.
  return text.replace(QLatin1Char('.'), QLatin1Char(','));
}
