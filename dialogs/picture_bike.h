#pragma once
// Making a bike from points clicked on a side picture, without widgets: the order in which the
// points are asked, the scale from one known dimension, the turn from picture pixels into
// millimetres, and the bike built from it (levelled, with fork and head tube derived).

#include <QStringList>
#include <memory>

#include "foundation/object_collection.h"

class TElemPoly;
class TFrameCalculator;
class TPointsCollection;
using TElemPolyCollection = TObjectCollection<TElemPoly>;

// Asked first: the axles, the shock eyes and the head tube bottom.
const QStringList& BasicPicturePoints();
// Asked next: the pivots of a link mode; empty for an unknown mode.
QStringList LinkModePicturePoints(int LinkMode);
// Link modes whose shock sits on a shock link.
bool HasShockLink(int LinkMode);

// The known dimension of the calibration page.
enum TPictureCalibration { pcRWBB, pcWheelBase, pcShockLength };

// Millimetres per picture pixel from the known dimension and its two clicked points. Raises
// EMathError for a zero distance and "Too small dimensions..." for a scale not above 0.1.
double PictureScale(const TPointsCollection& Points, TPictureCalibration Kind, double Known);
// Points and outlines from picture pixels (y down) to millimetres (y up), mirrored so that the
// front wheel lies towards +x.
void CalibratePicture(TPointsCollection& Points, TElemPolyCollection& Polys, double Scale);

struct TPictureBikeSpec {
  int LinkMode = 0;
  int ShockAttach1 = 0;
  int ShockAttach2 = 0;
  int ShockLinkAttach = 0;
  double HeadTubeLength = 0.0;
};
// The bike of calibrated points and outlines (taken), levelled on its wheels, with the fork and
// head tube top derived from the front axle and the head tube bottom.
std::unique_ptr<TFrameCalculator> CreateBikeFromPicture(const TPointsCollection& Points,
                                                        std::unique_ptr<TElemPolyCollection> Polys,
                                                        const TPictureBikeSpec& Spec);
