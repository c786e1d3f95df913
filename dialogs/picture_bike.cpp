/*
 * Builds a bike model out of points clicked on a picture. The caller asks the basic points and
 * then those of the link mode, gets a scale from two of them, calibrates points and outlines in
 * place, and builds the bike last, since the fork and head tube are worked out in millimetres with
 * y upwards. A point that a calculation needs but does not find raises an exception before any
 * value comes from it.
 */
#include "dialogs/picture_bike.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

#include "bikemodel/frame_calculator.h"
#include "foundation/elem_poly.h"
#include "foundation/exceptions.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"
#include "foundation/settings_store.h"

namespace {

// The shock link points go behind the others, so they are asked last: mode 3 gives four points,
// mode 5 the same four and then these three.
QStringList WithShockLink(QStringList Points, bool ShockLink) {
  if (ShockLink) Points << QStringLiteral("SLP1") << QStringLiteral("SLP2") << QStringLiteral("SLP3");
  return Points;
}

// Raises EInvalidArgument with the point's short name, so the user can be told which click is
// missing.
TQvPoint Need(const TPointsCollection& Points, TPointIndex I) {
  if (!Points.HasPoint(I))
    throw EInvalidArgument(
        QStringLiteral("Point %1 is missing.").arg(TPointsCollection::PointIndexToShortName(I)));
  return Points.Get3(I);
}

}  // namespace

const QStringList& BasicPicturePoints() {
  static const QStringList points = {"RW", "BB", "FW", "SHK1", "SHK2", "HTBT"};
  return points;
}

// Each of these modes shares a case with a mode without a shock link in LinkModePicturePoints,
// where this answer alone tells them apart.
bool HasShockLink(int LinkMode) {
  return LinkMode == 5 || LinkMode == 6 || LinkMode == 7 || LinkMode == 15;
}

QStringList LinkModePicturePoints(int LinkMode) {
  const bool link = HasShockLink(LinkMode);
  switch (LinkMode) {
    case 0:
      return {"SWFR"};
    case 1:
      return {"SWFR", "DBFR", "DBEC", "EC"};
    case 2:
    case 7:
      return WithShockLink({"SWFR", "SWL1", "L1L2", "L2FR"}, link);
    case 3:
    case 5:
      return WithShockLink({"HOFR", "HOL1", "L1L2", "L2FR"}, link);
    case 4:
    case 6:
    case 16:
    case 17:
      return WithShockLink({"L1FR", "L1RT", "L2RT", "L2FR"}, link);
    case 8:
    case 9:
      return {"L1FR", "L1CH", "L2SS", "L2FR", "CHSS", "MBL1", "MBL2"};
    case 10:
      return {"L1FR", "L1CH", "L2SS", "L2FR", "CHSS", "L3FR", "L3CH"};
    case 11:
    case 13:
      return {"L1FR", "L1CH", "L2SS", "L2FR", "CHSS", "CHMB", "MBL2"};
    case 12:
      return {"L1FR", "L1RT"};
    case 14:
    case 15:
      return WithShockLink({"L1FR", "L1RT", "MPFR", "MPS2"}, link);
    default:
      return {};
  }
}

// Example: 440 mm known over 220 pixels gives 2 mm per pixel. Known divides by a distance already
// tested to be above zero.
double PictureScale(const TPointsCollection& Points, TPictureCalibration Kind, double Known) {
  TPointIndex a = piRW;
  TPointIndex b = piBB;
  if (Kind == pcWheelBase) b = piFW;
  if (Kind == pcShockLength) {
    a = piSHK1;
    b = piSHK2;
  }
  const double pixels = Need(Points, a).Distance(Need(Points, b));
  if (pixels <= 0.0) throw EZeroDivide(QStringLiteral("Floating point division by zero"));
  const double scale = Known / pixels;
  // Written as a negated comparison so that a NaN scale is refused too, along with a zero or
  // negative Known.
  if (!(scale > 0.1)) throw EMathError(QStringLiteral("Too small dimensions..."));
  return scale;
}

// Changes its arguments in place, so a second call would scale them again.
void CalibratePicture(TPointsCollection& Points, TElemPolyCollection& Polys, double Scale) {
  // The model's front wheel lies towards +x and its y grows upwards: a bike facing left is
  // mirrored, one facing right keeps its x.
  const bool facesLeft = Need(Points, piFW).X < Need(Points, piRW).X;
  // With scale 2, a left-facing bike with wheels at x 300 and 100 gets -600 and -200: the front
  // wheel now has the larger x.
  const double sx = facesLeft ? -Scale : Scale;
  for (int i = 0; i < Points.CountPoints(); ++i) {
    TQvPoint* p = Points.GetAt(i);
    if (!p || p->IsNIL()) continue;
    p->X *= sx;
    p->Y *= -Scale;
  }
  for (int i = 0; i < Polys.Count(); ++i) {
    TElemPoly& poly = *Polys.At(i);
    for (int n = 0; n < poly.Count(); ++n) poly.ModifyAt(n, poly.X(n) * sx, poly.Y(n) * -Scale);
  }
}

// A null Polys leaves the bike's own outline collection in place.
std::unique_ptr<TFrameCalculator> CreateBikeFromPicture(const TPointsCollection& Points,
                                                        std::unique_ptr<TElemPolyCollection> Polys,
                                                        const TPictureBikeSpec& Spec) {
  auto bike = std::make_unique<TFrameCalculator>();
  bike->SetLinkMode(Spec.LinkMode, false);
  if (Polys) bike->ElemPolys = std::move(Polys);
  bike->OPoints()->Assign(&Points);
  bike->ShockAttach1 = Spec.ShockAttach1;
  bike->ShockAttach2 = Spec.ShockAttach2;
  bike->ShockLinkAttach1 = Spec.ShockLinkAttach;
  bike->Author = GetUserNameStr(true, true);
  bike->AuthorEMail = GetUserEMailStr();
  bike->Author2.clear();
  bike->BrandName = QStringLiteral("MegaBike");
  // A round number from 100 to 9900, as bounded leaves out its upper end.
  bike->ModelName = QStringLiteral("SuperCool %1").arg(100 * QRandomGenerator::global()->bounded(1, 100));
  {
    // Levelling comes before the axle and head tube bottom are read, because the steering axis
    // below is computed from their levelled positions.
    bike->TransformToHorizontal(false, false, false);
    TPointsCollection& p = *bike->OPoints();
    const TQvPoint fw = Need(p, piFW);
    const TQvPoint htbt = Need(p, piHTBT);
    const double c = fw.Distance(htbt);
    if (c <= 0.0) throw EZeroDivide(QStringLiteral("Floating point division by zero"));
    // The offset is 55 mm or half the distance, whichever is less, which keeps the root below
    // real. For c 500, d is 55 and the length along the axis about 497; for c 100, d is 50 and it
    // is about 86.6.
    const double d = c / 2 < 55 ? c / 2 : 55;
    bike->ForkAxleToCrown = std::sqrt(c * c - d * d) - bike->HSStackHeightDown;
    bike->SetDefaultFTravel();
    bike->ForkOffsetAtAxle = d;
    bike->ForkOffsetAtCrown = std::min(bike->ForkOffsetAtCrown, d / 2);
    // The steering axis passes the axle at the fork offset.
    const double angle = std::atan2((htbt.Y - fw.Y) / c, (htbt.X - fw.X) / c) - std::asin(d / c);
    // The head tube top lies HeadTubeLength further along the axis, whose direction is the line
    // from axle to head tube bottom turned by asin(d / c), about 6.3 degrees for c 500 and d 55.
    p.Add(piHTTP, htbt.X + Spec.HeadTubeLength * std::cos(angle),
          htbt.Y + Spec.HeadTubeLength * std::sin(angle));
  }
  bike->LoadPostProcess();
  return bike;
}
