#pragma once
// The outline drawn around one element of a bike: a 2D polygon of single-precision points that
// moves with its element through the travel, is distorted when a pivot is dragged, is stored as
// one text line in project files and is drawn plain or smoothed (corners cut round). The bounds
// and the smoothed outline are caches that every change of the points marks stale.

#include <QString>
#include <memory>

#include "foundation/base_object.h"
#include "foundation/draw_coord.h"
#include "foundation/qv_point.h"
#include "geometry/vectors.h"

class TPointsCollection;

class TElemPoly : public TBaseObject {
 public:
  // No points, Smooth and AutoClockwise on; the tag counter becomes at least aTag + 1.
  TElemPoly(int aType, int aTag);
  // An outline read from its text line.
  static std::unique_ptr<TElemPoly> CreateFromString(const QString& s, int aTag);
  static std::unique_ptr<TElemPoly> CreateFromPoly(const TElemPoly& P);
  // The next free tag (the counter starts at 1).
  static int NewElemPolyTag();

  int Tag = 0;
  bool Smooth = true;
  int DrawGroup = 0;
  bool AutoClockwise = true;

  // An open line: no edge from the last point back to the first when smoothing.
  bool OpenEnd() const { return fOpenEnd; }
  void SetOpenEnd(bool v);

  // --- Points. Coordinates are taken as doubles and stored as singles.

  void Add(double x, double y);
  void AddFront(double x, double y) { AddAt(0, x, y); }
  // Before point n, 0 <= n <= Count; another n raises ERangeError.
  void AddAt(int n, double x, double y);
  // An n outside the points does nothing.
  void ModifyAt(int n, double x, double y);
  void ModifyAt(int n, const TQvPoint& P) { ModifyAt(n, P.X, P.Y); }
  void ModifyAt(int n, const Vect3& V) { ModifyAt(n, V[0], V[1]); }
  void Delete(int n);
  // The first point within Eps in both coordinates; -1 when none.
  int IndexOf(double x, double y, double Eps) const;
  // These require a valid n (else ERangeError).
  double X(int n) const;
  double Y(int n) const;
  TQvPoint GetQvPoint(int n) const;
  int Count() const { return static_cast<int>(fPoints.size()); }
  int GetCount() const { return Count(); }
  const TArrayOfDrawCoordPoint& Points() const { return fPoints; }
  int GetType() const { return fType; }
  void SetType(int n) { fType = n; }

  // --- Text form: 3/3:(0.00,0.00)(10.00,0.00)(10.00,5.50) 0 0 1 (type/count:points group open smooth).

  QString ToString() const;
  // Never raises: unreadable numbers read as 0 and a missing tail keeps the defaults. Points are
  // read only as far as the text holds point groups, whatever count it claims. An empty s changes
  // nothing.
  void LoadFromString(const QString& s);

  // --- Orientation (y up).

  bool IsClockwise() const;
  void SetClockwise(bool cw);
  void ReversePoints();

  // --- Transforms.

  void Translate(const TQvPoint* D) { MoveBy(D); }
  void MoveBy(double dx, double dy);
  void MoveBy(const TQvPoint* D);
  void Scale(double scalefactor);
  // Every point becomes (P - O) * scalefactor; O is not added back.
  void Transform(const TQvPoint* O, double scalefactor);
  // About O; about the origin when O is nil or NIL.
  void RotateDeg(double a, const TQvPoint* O);
  // Reflection in the line through O with the unit direction Axle.
  void Mirror(const TQvPoint& O, const TQvPoint& Axle);
  // Rigid motion with the segment O1-O2 carried onto N1-N2, anchored at the end nearer each point.
  void TransformBy(const Vect3& O1, const Vect3& O2, const Vect3& N1, const Vect3& N2);
  // The turn and scale that carry o1-o2 onto n1-n2, applied to the points and the smoothed outline
  // (which stays valid); a point whose mapping fails stays. Nothing when a point is nil.
  void MoveWith(const TQvPoint* o1, const TQvPoint* o2, const TQvPoint* n1, const TQvPoint* n2);
  // Moves the outline along with the drag of a point from O to N while the points of Fix (the
  // element's other pivots; may be nil) hold it: fully within MinRange of the centre (RefPoint, else
  // O), fading out towards MaxRange (MaxRange / 1.5 for type 0). With ModeRotateAroundRefPoint and a
  // RefPoint the outline turns about RefPoint instead, by the angle the drag sweeps about it.
  void DistortBy(const Vect3& O, const Vect3& N, const TPointsCollection* Fix, double MaxRange,
                 double MinRange, const TQvPoint* RefPoint, bool ModeRotateAroundRefPoint);
  // The same for the drag of the segment O1-O2 onto N1-N2.
  void DistortBy(const Vect3& O1, const Vect3& O2, const Vect3& N1, const Vect3& N2,
                 const TPointsCollection* Fix, double MaxRange, double MinRange);

  // --- Copy, compare, measures.

  // Everything but AutoClockwise, the smoothed outline included when P has a valid one.
  void Assign(const TElemPoly& P);
  // Same type and count and every point within 0.001.
  bool Equals(const TElemPoly& P) const;
  // Two set points; both (0, 0) without points.
  void CalcBounds(TQvPoint& MinP, TQvPoint& MaxP);
  TQvPoint Size();
  bool DotInPoly(double X, double Y, double Eps, bool AllowEdges);
  // Deletes points on a nearly straight run (turn below MinAng radians and off the line through
  // their neighbours by less than MaxPerpDist), the outline taken as closed.
  void FilterStraightSections(double MinAng, double MaxPerpDist);

  // --- Smoothed outline.

  void Smoothe();
  int SmoothCount();
  // Requires a valid i (else ERangeError).
  TDrawCoordPoint GetSmoothPoint(int i);
  // The points themselves when Smooth is off, else the smoothed outline.
  const TArrayOfDrawCoordPoint* GetSmoothPoints(bool ForceRecalc);
  bool Smoothed() const { return fSmoothed; }
  bool HaveBounds() const { return fHaveBounds; }
  const TDrawCoordRect& Bounds() const { return fBounds; }

  void InvalidateCache();
  void UpdateBounds();
  void BuildSmoothPoints();

 private:
  void CheckIndex(int n, int count, const char* method) const;

  bool fHaveBounds = false;
  TDrawCoordRect fBounds;
  bool fSmoothed = false;
  TArrayOfDrawCoordPoint fSmoothPoints;
  int fType = 0;
  TArrayOfDrawCoordPoint fPoints;
  bool fOpenEnd = false;
};
