// The marks of the pivots and other points of the bike picture.
#include <array>

#include "bikepicture/bike_draw_context.h"
#include "bikepicture/bike_layers.h"
#include "foundation/points_collection.h"

namespace {

struct TMarkRow {
  const TPointIndex* Point;  // the point's index variable: the indexes exist only after start-up
  double Width;
  double Radius;
  TColor Colour;
};

constexpr TColor kPivot = 0x604040;
// Red is the lowest byte of a colour here, as in 0x000080 for a darker red.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGrey = 0x808080;

// In this order; a point listed twice is marked twice.
const std::array<TMarkRow, 45> kMarks{{
    {&piRW, 5, 10, kPivot},     {&piFW, 5, 10, kPivot},   {&piL1FR, 5, 10, kPivot},
    {&piSHK1, 5, 10, kPivot},   {&piSHK2, 5, 10, kPivot}, {&piSHK1, 5, 10, kPivot},
    {&piSHK2, 5, 10, kPivot},   {&piSWL1, 5, 10, kPivot}, {&piL1L2, 5, 10, kPivot},
    {&piFRL2, 5, 10, kPivot},   {&piSWFR, 5, 10, kPivot}, {&piL1HO, 5, 10, kPivot},
    {&piDBEC, 4, 7, kPivot},    {&piDBFR, 4, 7, kPivot},  {&piEC, 5, 10, kPivot},
    {&piL1RT, 5, 10, kPivot},   {&piL2RT, 5, 10, kPivot}, {&piHOFR, 5, 10, kPivot},
    {&piSHK2, 5, 10, kPivot},   {&piSLP1, 5, 10, kPivot}, {&piSLP2, 5, 10, kPivot},
    {&piSLP3, 5, 10, kPivot},   {&piCHSS, 5, 10, kPivot}, {&piMBL1, 5, 10, kPivot},
    {&piMBL2, 5, 10, kPivot},   {&piL3FR, 5, 10, kPivot}, {&piHTBT, 1, 5, kRed},
    {&piSTBT, 2, 4, kRed},      {&piSTTP, 2, 4, kRed},    {&piSTVT, 1, 3, kRed},
    {&piHTTP, 1, 5, kRed},      {&piREST, 1, 3, kRed},    {&piCG, 3, 10, 0x000080},
    {&piCGAR, 3, 10, 0x008080}, {&piPEDL, 2, 4, kPivot},  {&piFBRW, 5, 8, kPivot},
    {&piFBPV, 5, 8, kPivot},    {&piFBMT, 5, 8, kPivot},  {&piMPFR, 5, 10, kPivot},
    {&piMPS2, 5, 5, kPivot},    {&piSTM1, 1, 5, kGrey},   {&piSTM2, 1, 16, kGrey},
    {&piGRIP, 1, 11, 0x606060}, {&piRST2, 1, 3, kRed},    {&piSEAT, 1, 3, kRed},
}};

// Each test can only hide the point, and a point has to pass them all, so their order does not
// affect the result.
bool ShowsMark(const TBikeDrawContext& C, TPointIndex p) {
  const TQvPointFlags flags = TPointsCollection::PointFlags(p);
  const bool cockpitShown = C.Option(cbSteeringSaddle) && !C.Option(cbHideFrontSuspension);
  if (flags.Has(fSteering) && !cockpitShown) return false;
  // Four head tube points are named one by one because they must go with the front suspension
  // whether or not they carry the fork flag.
  if (C.Option(cbHideFrontSuspension) &&
      (p == piHTTT || p == piHSBT || p == piHTTP || p == piHTBT || flags.Has(fFork)))
    return false;
  // A geometry point that can be moved keeps its mark even when the frame geometry is switched
  // off.
  if (flags.Has(fGeometry) && !C.Option(cbFrameGeometry) && !flags.Has(fMoveable)) return false;
  if (flags.Has(fFloaterBrake) && !C.Bike.FloaterBrake) return false;
  if (flags.Has(fCockpit) && !C.Option(cbSteeringSaddle)) return false;
  if (flags.Has(fDrivetrain) && C.Option(cbHideDriveTrain)) return false;
  // The pedal shows with cbPdKb alone, or with frame geometry and saddle both on.
  if (p == piPEDL && !C.Option(cbPdKb) && !(C.Option(cbFrameGeometry) && C.Option(cbSteeringSaddle)))
    return false;
  if (p == piCG && C.View.HideCG) return false;
  // The second centre of gravity is never shown.
  return p <= piCG || p > piCGAR;
}

// Struts show the eye that slides in its guide as a cross turned along the strut.
TPointIndex CrossTowards(const TBikeDrawContext& C, TPointIndex p) {
  // Returns the eye the cross should point to, or -1 for a plain circle. At most one eye of a
  // strut gets the cross: in mode 12 with the shock fixed to the frame, piSHK1 returns piSHK2
  // while piSHK2 returns -1; without that flag it is the other way round.
  const int mode = C.Bike.LinkMode();
  const bool fixed = C.Bike.MacPhersonShockFixedToFrame;
  TPointIndex fixedEye = -1, freeEye = -1;
  if (mode == 12) {
    fixedEye = piSHK1;
    freeEye = piSHK2;
  } else if (mode == 14 || mode == 15) {
    fixedEye = piMPFR;
    freeEye = piMPS2;
  } else {
    return -1;
  }
  if (fixed && p == fixedEye) return freeEye;
  if (!fixed && p == freeEye) return fixedEye;
  return -1;
}

}  // namespace

void DrawPointMarks(TBikeDrawContext& C) {
  // Besides drawing, this layer records in the pass result which points are hidden. Points outside
  // the mark table keep the entry they had.
  std::vector<bool>& hidden = C.Result.LastPtDrawHidden;
  const auto setHidden = [&hidden](TPointIndex p, bool b) {
    // Indexes outside the list are ignored, so the list may be shorter than the range of points.
    if (p >= 0 && p < static_cast<int>(hidden.size())) hidden[size_t(p)] = b;
  };
  // Everything in the table starts as hidden and is cleared only when drawn. The return for
  // protected values therefore leaves all of these points hidden, and so does a point that is
  // absent or switched off. This has to be a separate pass: a point listed twice would otherwise
  // be affected by its later row.
  for (const TMarkRow& row : kMarks) setHidden(*row.Point, true);
  if (C.Bike.Protection == plHideValues) return;
  for (const TMarkRow& row : kMarks) {
    const TPointIndex p = *row.Point;
    const TQvPoint* P = C.Pt(p);
    if (P == nullptr || !ShowsMark(C, p)) continue;
    setHidden(p, false);
    C.SetScaledLineWidth(row.Width, 1);
    TColor colour = row.Colour;
    if (p == piRW && C.Option(cbHideWheel)) colour = 0xA0A0A0;
    // Comes after the grey of a hidden wheel, so a selected rear axle still turns red.
    if (C.View.DrawingElements() && C.PointSelectedByElement(p)) colour = kRed;
    // A cross replaces the circle altogether; the continue keeps both from being drawn on one eye.
    if (const TPointIndex towards = CrossTowards(C, p); towards >= 0) {
      C.DrawPointMark(P, C.Pt(towards), colour, 0, row.Radius, QString(), false);
      continue;
    }
    // DXF output gets this mark in addition to the circle.
    if (C.Engine(dtDXF)) C.DrawPointMark(P, nullptr, colour, 2, row.Radius, QString(), false);
    C.DrawPointCircle(p, row.Width, colour, row.Radius);
  }
}
