#pragma once
// The rules of point editing that need no bike project of their own: which points an element
// carries, which points hold an outline still while one point is dragged, and where the shock
// eyes, the head tube and the seat-tube bottom may go. The bike project passes its attachment
// fields in a TEditAttachments and its point sets as tables.

#include <memory>

#include "bikemodel/geo_calc_attach.h"
#include "foundation/points_collection.h"
#include "foundation/qv_point.h"
#include "geometry/vectors.h"

// Elements with numbers of their own in every link mode.
inline constexpr int ElemFloaterCaliper = 106;
inline constexpr int ElemFloaterRod = 107;
inline constexpr int ElemShock = 108;

// The attachment fields of a bike project: which element carries which special point.
struct TEditAttachments : TGeoCalcAttach {
  int LinkMode = 0;

  // Whether point p belongs to element e. SLP1 and SLP2 count only when the design set holds them.
  bool PointOnElement(int p, int e, const TPointsCollection* Design) const;
  // A new table with the points of element e present in Current; the element's own slots whose
  // coordinates equal Skip1 or Skip2 are left out.
  std::unique_ptr<TPointsCollection> PointsOnElement(int e, const TPointsCollection& Current,
                                                     const TQvPoint* Skip1, const TQvPoint* Skip2) const;
  // Whether an outline of element PType follows the drag of point Moved (not a steering point on a
  // frame outline); Fix receives the points of PC that hold the outline still.
  bool OutlineFollowsDrag(int PType, int Moved, const TPointsCollection& PC, TPointsCollection& Fix) const;
};

// The point at distance Length from Anchor towards Wanted, without forces. When Wanted lies on
// Anchor the direction of Old is kept; without any direction Wanted is returned as it is.
TQvPoint PointAtDistanceTowards(const TQvPoint& Anchor, const TQvPoint& Wanted, const TQvPoint& Old,
                                double Length);
// Where the seat-tube bottom goes when dragged to Wanted: on the line through BB along GroundDir,
// keeping the direction from STTP to Wanted. Wanted when the two lines are parallel.
TQvPoint SeatTubeBottomOnGroundLine(const TQvPoint& BB, const Vect3& GroundDir, const TQvPoint& STTP,
                                    const TQvPoint& Wanted);
// P turned by RotateBy degrees about (CX, CY) when |RotateBy| > 1e-9, then moved by (DX, DY).
TQvPoint TurnAndMove(const TQvPoint& P, double DX, double DY, double RotateBy, double CX, double CY);
// P in the frame with origin O, x axis G (unit) and y axis G turned by +90 degrees.
Vect3 ToGroundFrame(const Vect3& P, const Vect3& O, const Vect3& G);
