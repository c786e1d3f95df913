#pragma once
// The named-point value of the bike model: a set flag, coordinates in millimetres and the forces
// the force solver attaches per force mode. Copied by assignment; methods that return a TQvPoint
// return a copy of the point after the change, those that take a pointer return the address.

#include <vector>

#include "foundation/draw_coord.h"
#include "foundation/force_mode.h"
#include "foundation/qv_point_forces.h"
#include "geometry/vectors.h"

struct TQvPoint;
using PQvPoint = TQvPoint*;
using TaQvPoint = std::vector<TQvPoint>;
using TaaQvPoint = std::vector<TaQvPoint>;

struct TQvPoint {
  bool NotNIL = false;
  double X = 0.0;
  double Y = 0.0;
  TQvPointForceData ForceData;

  // A default-constructed point is the cleared NIL point; the Create forms give set points.
  static TQvPoint Create() { return Create(0.0, 0.0); }
  static TQvPoint Create(double aX, double aY) {
    TQvPoint p;
    p.NotNIL = true;
    p.X = aX;
    p.Y = aY;
    return p;
  }
  static TQvPoint Create(const TQvPoint& P) { return P; }
  // A nil P gives a set point at the origin.
  static TQvPoint Create(const TQvPoint* P) { return P ? *P : Create(); }
  static TQvPoint Create(const Vect3& V) { return Create(V[0], V[1]); }
  static TQvPoint Create(const Vect3S& V) { return Create(V[0], V[1]); }
  static TQvPoint Create(const TDrawCoordPoint& P) { return Create(P.x, P.y); }

  void Free() { *this = TQvPoint{}; }
  void SetNIL() { Free(); }
  bool IsNIL() const { return !NotNIL; }
  void SetZero();

  void Assign(const TQvPoint& P, bool WithForces);
  // A nil P makes this a cleared point.
  void Assign(const TQvPoint* P, bool WithForces);
  TQvPoint Clone(bool WithForces) const;

  TQvPoint Modify(double aX, double aY);
  TQvPoint Modify(const Vect2& V) { return Modify(V[0], V[1]); }
  TQvPoint Modify(const Vect3& V) { return Modify(V[0], V[1]); }
  TQvPoint Modify(const TQvPoint& P) { return Modify(P.X, P.Y); }
  // A nil P does nothing.
  TQvPoint* Modify(const TQvPoint* P);

  Vect3 GetVect() const { return {X, Y, 0.0}; }
  Vect3 V() const { return GetVect(); }
  // X and Y as a 2D vector (a copy).
  Vect2 Coords() const { return {X, Y}; }

  TQvPoint Add(double dX, double dY);
  TQvPoint Add(const TQvPoint& P) { return Add(P.X, P.Y); }
  TQvPoint* Add(const TQvPoint* P);
  // this + l * V.
  TQvPoint Add(const Vect3& V, double l) { return Add(V[0] * l, V[1] * l); }
  TQvPoint Subtract(const TQvPoint& P) { return Add(-P.X, -P.Y); }
  TQvPoint* Subtract(const TQvPoint* P);
  TQvPoint Multiply(double A);
  // Unit length, unless the length is 1e-9 or less.
  TQvPoint Normalize();
  // Turns by A degrees (from +X towards +Y) about O; about the origin when O is nil or NIL.
  TQvPoint RotateDeg(double A, const TQvPoint* O);
  // this + (P2 - this) * P2Rate.
  TQvPoint SetBetween(const TQvPoint& P2, double P2Rate);
  // Moves Dst towards P2 (negative: away). With KeepSelfSame the moved point is returned and this
  // stays. Coinciding points give P2; a distance not above 1e-9 moves nothing.
  TQvPoint SetBetweenDst(const TQvPoint& P2, double Dst, bool KeepSelfSame);
  TQvPoint LimitToAbs(double a);
  // Bounding-box accumulation: a NIL point takes P's state and coordinates.
  TQvPoint AdjustToMin(const TQvPoint& P);
  TQvPoint AdjustToMax(const TQvPoint& P);

  double VectLength() const;
  double Distance(const TQvPoint& P) const;
  // P must be given (nil raises EInvalidArgument).
  double Distance(const TQvPoint* P) const;
  double DistanceV(const Vect3& V) const;
  // (this - P) projected on the direction of V, signed.
  double DistanceInDirection(const TQvPoint& P, const Vect3& V) const;
  double DotProduct(const TQvPoint& P) const { return X * P.X + Y * P.Y; }
  // P - this, with z 0; a nil P counts as the origin.
  Vect3 DiffVectTo(const TQvPoint& P, bool Normalize) const;
  Vect3 DiffVectTo(const TQvPoint* P, bool Normalize) const;
  // Both coordinates within 0.001; a nil P is never equal.
  bool EqualCoord(double aX, double aY) const;
  bool EqualCoord(const TQvPoint& P) const { return EqualCoord(P.X, P.Y); }
  bool EqualCoord(const TQvPoint* P) const { return P && EqualCoord(P->X, P->Y); }

  // Adds to the slot of Element, or fills the first free slot; a fifth element raises
  // EInvalidOperation "Too many forces for a point!" and leaves the point unchanged.
  void AddForceDataXY(double FX, double FY, int Element, TForceMode Mode);
  // Replaces the slot of Element (or the first free slot), dropping its display direction.
  void SetForceDataXY(double FX, double FY, int Element, TForceMode Mode);
  // A in radians.
  void SetForceDataDir(double F, double A, int Element, TForceMode Mode);
  void SetForceDisplayDir(double A, int Element, TForceMode Mode);
  void ClearForces(TForceMode Mode);
  void ClearAllForces();

 private:
  int ForceSlot(int Element, TForceMode Mode) const;
};

// Dst gets Src's length; NIL points stay cleared, others are copied without forces.
void CopyQvPointArray(const TaQvPoint& Src, TaQvPoint& Dst);
void CopyQvPointArray2D(const TaaQvPoint& Src, TaaQvPoint& Dst);
// Copies P into the next of 256 process-wide slots and returns its address; valid until 255
// further calls. For passing a computed point where a pointer is needed, within one expression.
TQvPoint* TempPQvPoint(const TQvPoint& P);
TQvPoint* TempPQvPointOrNil(const TQvPoint* P);
