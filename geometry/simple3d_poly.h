/*
 * Stores a polygon as dot records in a vector, of which the first fCount entries form the ring,
 * and owns its holes as further polygons of the same class. Editing methods change the ring or the
 * holes, while const queries derive the plane, axes, bounds, area and 2D images from them. Those
 * results sit in mutable fields, so a const call may still write to the object, and a change to
 * the dots makes them stale until ResetCaches has run. Filters and tests elsewhere work through
 * the dot accessors, and several of them apply themselves to the holes as well.
 */
#pragma once
// The general polygon of the geometry: a closed ring of 3D dots lying (nearly) in one plane, with
// owned hole polygons, a normal and two texture stages per dot, a visibility flag per edge, caller
// data, and caches of its plane, axes, bounds, area and 2D images.

#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "foundation/base_object.h"
#include "geometry/gpc_records.h"
#include "geometry/simple_line.h"
#include "geometry/vector_geometry.h"
#include "geometry/vectors.h"

// One dot of a polygon. The visibility flag belongs to the edge leaving the dot.
struct TSimple3DPolyItem {
  Vect3 P{};
  // Slot 0 of U and V belongs to texture stage 0, the one that GetTexU0 and GetTexV0 read; slot 1
  // belongs to the second stage.
  std::array<float, 2> U{};
  std::array<float, 2> V{};
  Vect3S N{};
  // Kept as "hidden" while the accessors speak of "visible", so a freshly initialised item has a
  // visible edge. The sense has to be inverted on each way in and out.
  bool LineHidden = false;
};

using TPolygonDataArray = std::array<int, 10>;
// Caller objects hung on a polygon; copies made with object data share them.
using TPolygonObjectDataArray = std::array<std::shared_ptr<TBaseObject>, 4>;

// How two polygons overlap: none, this one inside the other, the other inside this one, partly.
enum TOverlapResult { orNo, or1in2, or2in1, orIntersect };

class TSimple3DPoly;
using TSimple3DPolyList = std::vector<std::unique_ptr<TSimple3DPoly>>;
using TSimpleLineList = std::vector<std::unique_ptr<TSimpleLine>>;

// One cached 2D image of a polygon with the axes and flags it was made with.
class TPolyTransformItem : public TBaseObject {
 public:
  TPolyTransformItem() = default;

  void Assign(const TPolyTransformItem& P);
  bool Equals(const Vect3& XAxle, const Vect3& YAxle, bool HolesToo, bool MoveToZero) const;

  Vect3 fXAxle{};
  Vect3 fYAxle{};
  bool fHolesToo = false;
  bool fMoveToZero = false;
  // Shared so that an image handed out from the cache outlives a reset of the cache.
  std::shared_ptr<TSimple3DPoly> fPoly;
};

// Copying is deleted because the holes are held by unique_ptr; a copy goes through Clone or
// Assign, where the caller has to say whether the object data comes along.
class TSimple3DPoly : public TBaseObject {
 public:
  explicit TSimple3DPoly(int Size0 = 10, int GrowDelta = 50);
  ~TSimple3DPoly() override;
  TSimple3DPoly(const TSimple3DPoly&) = delete;
  TSimple3DPoly& operator=(const TSimple3DPoly&) = delete;

  // ---- life cycle, copies and caller data
  void FreeObjectData(bool HolesToo);
  // With KeepHoles false the holes go too. Slice and CutLoopAt call Assign and then Clear(false)
  // to start an empty ring from an existing polygon.
  void Clear(bool KeepHoles);
  std::unique_ptr<TSimple3DPoly> Clone(bool CopyObjectData) const;
  // Replaces the content of this polygon. Code that wants to keep its own ObjectData has to save
  // and restore it around the call, as FilterLoops does.
  void Assign(const TSimple3DPoly& P, bool CopyObjectData);
  void Merge(const TSimple3DPoly& P, bool Reverse);
  void CompactMemory();
  TPolygonDataArray GetDataArray() const { return Data; }
  void SetDataArray(const TPolygonDataArray& A) { Data = A; }
  void CopyDataArrayFrom(const TSimple3DPoly& P) { Data = P.Data; }
  std::vector<Vect3> GetCoordsArray() const;
  std::vector<Vect2> GetCoordsArray2D(int nC1, int nC2) const;

  // ---- holes (owned)
  int HolesCount() const { return static_cast<int>(fHoles.size()); }
  // The pointer is borrowed: the hole stays owned by fHoles and must not be deleted or kept after
  // the hole is gone.
  TSimple3DPoly* GetHole(int n) const;
  TSimple3DPoly* Holes(int n) const { return GetHole(n); }
  // The vector is read-only but the holes in it are not: a unique_ptr in a const vector still
  // gives a mutable polygon.
  const std::vector<std::unique_ptr<TSimple3DPoly>>& CHoles() const { return fHoles; }
  // Takes ownership, so the caller's pointer is empty after the call.
  void AddHole(std::unique_ptr<TSimple3DPoly> P, bool MoveToPlane);
  void SetHoleFreeObjectDataOnDestroy(bool b);

  // ---- dots
  int Count() const { return fCount; }
  // The number of allocated slots, not of dots. Slots from Count() up to Limit() exist in memory
  // but are not part of the ring.
  int Limit() const { return static_cast<int>(fDots.size()); }
  int AddDotN(const Vect3& D, bool AllowSame, double Eps);
  bool AddDot(const Vect3& D, bool AllowSame);
  bool AddDot(double x, double y, double z, bool AllowSame);
  bool AddDot(const Vect3& D, const Vect3S& N, double texu, double texv, bool AllowSame);
  void AddDotFront(const Vect3& D);
  void AddDotAt(const Vect3& D, int n);
  // Later dots move down one place, so a loop that deletes dot i must look at i again before
  // advancing, and indices saved earlier have to be looked up anew.
  void DeleteDot(int n);
  void SetDot(int n, const Vect3& D);
  Vect3 GetDot(int n) const;
  Vect3 operator[](int n) const { return GetDot(n); }
  TVect GetVect(int n) const;
  TVect GetNextVect(int n) const;
  TVect GetPrevVect(int n) const;
  Vect3 GetNextDot(int n) const;
  Vect3 GetPrevDot(int n) const;
  // The ring is closed: the edge that leaves dot n ends at dot NextIndex(n), which for the last
  // dot is dot 0.
  int NextIndex(int n) const;
  int PrevIndex(int n) const;

  // ---- texture coordinates, dot normals and edge visibility
  bool HasTexCoords() const { return fHasTexCoord; }
  // Flips only the flag; the stored U and V values stay as they are.
  void SetHasTexCoords(bool b) { fHasTexCoord = b; }
  void ClearTexCoords();
  void SetTexCoord(int n, double U, double V, int TextureStage);
  float GetTexU0(int n) const { return GetTexU(n, 0); }
  float GetTexV0(int n) const { return GetTexV(n, 0); }
  float TexU(int n) const { return GetTexU0(n); }
  float TexV(int n) const { return GetTexV0(n); }
  Vect3S GetDotNormal(int n) const;
  void SetDotNormal(int n, const Vect3S& V);
  Vect3S DotNormal(int n) const { return GetDotNormal(n); }
  bool GetLineVisible(int n) const;
  void SetLineVisible(int n, bool v);
  bool LineVisible(int n) const { return GetLineVisible(n); }
  void SetAllLineVisible(bool Value, bool HolesToo);

  // ---- search
  int IndexOf(const Vect3& V, double Eps, int nStart) const;
  // nC1 and nC2 are coordinate numbers counted from 1, so 1 and 2 select x and y. The other
  // methods that take a coordinate pair count the same way.
  int IndexOf2D(const Vect3& V, double Eps, int nC1, int nC2) const;
  int LastIndexOf(const Vect3& V, double Eps) const;
  bool HasDot(const Vect3& P) const;
  bool HasDot2D(const Vect3& P) const;
  int IndexOfLine(int n1, int n2) const;

  // ---- flags
  bool TransformCache() const { return fDoTransformCache; }
  void SetTransformCache(bool Value);
  bool FreeObjectDataOnDestroy() const { return fFreeObjectDataOnDestroy; }
  // Polygons that share object data with another one need this off. FilterLoops relies on that for
  // the loops it cuts away.
  void SetFreeObjectDataOnDestroy(bool b) { fFreeObjectDataOnDestroy = b; }
  bool AutoGrowByIndex() const { return fAutoGrowByIndex; }
  void SetAutoGrowByIndex(bool b) { fAutoGrowByIndex = b; }
  int GrowDelta() const { return fGrowDelta; }
  void SetGrowDelta(int d) { fGrowDelta = d; }
  bool IsHole() const { return fIsHole; }
  // Whether the plane cache is valid (it is computed on demand).
  bool HasCachedNormal() const { return fHasNormal; }

  // ---- plane, axes and angles
  void GetNormalVect(Vect3& N, double& D) const;
  // The same normal as GetNormalVect without the plane distance, as a record with X, Y and Z
  // instead of an indexable vector.
  TVect NormalVect() const;
  Matrix33 MainAxles() const;
  Vect3S NormalVectS() const;
  double GetHAngle() const;
  double GetVAngle() const;
  bool IsDistortedPlane(double Eps, double* Res = nullptr) const;

  // ---- dot normals
  void SetDefaultDotNormals();
  void CreateEdgeNormals(double SmoothAngle);
  void ReverseDotNormals();
  void NormalizeDotNormals();
  void TransformDotNormals(const TMatr2& M);
  Vect3 GetEdgeInnerNormal(int n) const;
  Vect3 GetEdgeInnerNormal(const Vect3& P1, const Vect3& P2) const;

  // ---- extents and measures
  void GetExtents(Vect3& vMin, Vect3& vMax) const;
  void GetExtents(Vect3& vMin, Vect3& vMax, const TMatr2& Transform) const;
  Vect3 GetExtents() const;
  // Gives the lowest and highest position of the polygon along V. The piecewise Slice divides this
  // range into equal bands.
  void GetExtents(const Vect3& V, double& rMin, double& rMax) const;
  double GetExtents(const Vect3& V) const;
  void GetExtents3D(const Vect3& V, Vect3& vMin, Vect3& vMax) const;
  void GetExtents3D(const Vect3& V, const Vect3& P0, Vect3& vMin, Vect3& vMax) const;
  Vect3 GetCenter(bool ByBoundsHalf) const;
  Vect3 GetClosestPoint(const Vect3& P) const;
  Vect3 GetClosestPoint2D(const Vect3& P) const;
  void GetLongestEdge(Vect3& V1, Vect3& V2) const;
  void GetMainAxles(Vect3& V1, Vect3& V2) const;
  double Perimeter(int nStart, int nEnd, int Dir) const;
  void RoundCoords(double Eps, bool InPlane);
  void RoundCoords2D(double Eps, bool InPlane);

  // ---- filters, slicing and concavity
  void FilterSameDots(double Eps, bool OnlyNeighbours);
  void FilterStraightSections(double Eps);
  void FilterStraightSectionsAng(double MinAng, double MinLength, double MaxAngForLen);
  void FilterSnap(double EpsMax, double EpsEq, int Coord1, int Coord2);
  void FilterThinLoops(double MinLen);
  void FilterLoops(double Eps);
  bool HasLoop(double Eps) const;
  // Returns null for a polygon without dots, and an empty ring when the band from t1 to t2 misses
  // the polygon. Holes and object data are not carried over.
  std::unique_ptr<TSimple3DPoly> Slice(const Vect3& Dir, double t1, double t2) const;
  // Appends to ResColl and leaves what is already there in place.
  void Slice(const Vect3& Dir, int nPieces, TSimple3DPolyList& ResColl) const;
  // n1 and n2 must be neighbours in either order, and at least one of the two checks must be on;
  // otherwise it throws.
  bool IsConcaveSide(int n1, int n2, bool checkprev, bool checknext) const;
  bool IsConcave() const;

  // ---- intersections and containment
  bool DotInPoly(const Vect3& P, int nC1, int nC2, bool IgnoreHoles, double Eps, bool OnlyEquationCheck,
                 bool AllowEdges) const;
  bool DotInPolyNormalDir(const Vect3& P, bool IgnoreHoles, double Eps, bool AllowEdges) const;
  // Needs the crossing to lie between P1 and P2, whereas IntersectDir accepts a crossing anywhere
  // on the unbounded line, also behind P0.
  bool IntersectLine(const Vect3& P1, const Vect3& P2, Vect3& IP, bool IgnoreHoles, bool AllowOutside) const;
  bool IntersectDir(const Vect3& P0, const Vect3& Dir, Vect3& IP, bool IgnoreHoles, bool AllowOutside) const;
  // Returns the edge index for a crossing with the outline, -1 for none and -(h + 2) for hole h,
  // so hole 0 gives -2. Test against -1, not for a negative value, or hole crossings get lost.
  int IntersectEdgeNTh(const Vect3& P1, const Vect3& P2, Vect3& IP, int Index, double Eps, bool IgnoreHoles,
                       bool AllowEndPoints) const;
  int IntersectEdgeNTh(const Vect3& P1, const Vect3& P2, Vect3& IP, int Coord1, int Coord2, int Index,
                       double Eps, bool IgnoreHoles, bool AllowEndPoints) const;
  // Repeats IntersectEdgeNTh with a rising Index until it answers -1 and keeps the crossing
  // nearest to P1.
  bool IntersectEdge(const Vect3& P1, const Vect3& P2, Vect3& IP, double Eps, bool IgnoreHoles,
                     bool AllowEndPoints) const;
  bool IntersectEdge(const Vect3& P1, const Vect3& P2, Vect3& IP, int Coord1, int Coord2, double Eps,
                     bool IgnoreHoles, bool AllowEndPoints) const;
  // t1 and t2 are signed distances from P0 along V after normalising, with t1 <= t2. Both are 0
  // and the result is false when the line misses the outline.
  bool GetExtents2(const Vect3& V, const Vect3& P0, double& t1, double& t2) const;
  bool GetExtents2(const Vect3& V, const Vect3& P0, int Coord1, int Coord2, double& t1, double& t2) const;
  double GetExtents2(const Vect3& V, const Vect3& P0) const;
  double GetExtents2(const Vect3& V) const;
  // Flattens both polygons along Dir onto common axes first, so two polygons in different parallel
  // planes can still overlap. In the result, 1 stands for this polygon and 2 for P.
  TOverlapResult OverlapsWith(const TSimple3DPoly& P, const Vect3& Dir, double Eps,
                              bool AllowEndPointsIntersect) const;
  TOverlapResult OverlapsWith(const TSimple3DPoly& P, int nc1, int nc2, double Eps,
                              bool AllowEndPointsIntersect) const;
  // Returns the index of the first matching edge or -1. With AllowSamePoints false, an edge is
  // passed over when P coincides with one of its ends.
  int DotOnEdge(const Vect3& P, double Eps, bool AllowSamePoints) const;
  int DotOnEdge(const Vect3& P, double Eps, int Coord1, int Coord2, bool AllowSamePoints) const;
  int LineOnEdge(const Vect3& P1, const Vect3& P2, double Eps) const;
  int LineOnEdge(const Vect3& P1, const Vect3& P2, double Eps, int Coord1, int Coord2) const;
  bool LineIsUnder(TSimpleLine& L, int nC1, int nC2) const;

  // ---- order, rigid changes, 2D images, projection and offsetting
  void ShiftDots(int n);
  void ReverseDots(bool DotNormalsToo);
  void MoveBy(const Vect3& V);
  void Transform(const TMatr2& M);
  void SetZ(double z, int CoordIndex);
  void DeleteNothingVects();
  // The image is shared with the transform cache when it came from there without a copy.
  std::shared_ptr<TSimple3DPoly> TransformTo2D(const Vect3& XAxle, const Vect3& YAxle, bool HolesToo,
                                               bool MoveToZero, bool CacheWithCopy) const;
  std::shared_ptr<TSimple3DPoly> TransformTo2D(const Vect3& LookDir, bool HolesToo, bool MoveToZero,
                                               bool CacheWithCopy) const;
  std::shared_ptr<TSimple3DPoly> TransformTo2D(bool HolesToo, bool MoveToZero, bool CacheWithCopy) const;
  Vect3 TransformFrom2D(const Vect3& P) const;
  std::unique_ptr<TSimple3DPoly> TransformFrom2D(const Vect3& XAxle, const Vect3& YAxle, bool HolesToo,
                                                 const Vect3& Translate) const;
  Vect3 ProjectDotToPlane(const Vect3& P) const;
  bool ProjectToPlane(const TVect& N, const Vect3* ProjectDir);
  std::unique_ptr<TSimple3DPoly> ProjectToPlane(const TSimple3DPoly& P, bool HolesToo) const;
  bool Clockwise(const Vect3& LookDir) const;
  void Expand2D(const TRealArray& Dists, bool NewPointsWhenParallel, bool ClosedPoly, int nCoord1,
                int nCoord2);
  void Expand2D(double Dist, bool ClosedPoly, int nCoord1, int nCoord2);
  void Expand(const TRealArray& Dists, bool NewPointsWhenParallel, bool ClosedPoly, const Vect3* RefLookDir);
  void Expand(double Dist, bool ClosedPoly, const Vect3* RefLookDir);

  // ---- shapes, area, neighbours and insertion
  void CreateRect(const Vect3& O, double w, double h, const Vect3& N);
  void CreateEllipse(const Vect3& O, double Rad1, double Rad2, const Vect3& N, int Divs, double A1,
                     double A2);
  void CreateCircle(const Vect3& O, double Rad, const Vect3& N, int Divs, double A1, double A2);
  void CreateShape(const Vect3& O, const TSimple3DPoly& Shape, const Vect3& N, const Vect3& Axle1,
                   double ScaleX, double ScaleY);
  double GetArea(bool IgnoreHoles) const;
  Vect3 GetFarthestPoint(const Vect3& Dir) const;
  bool NeighbourDots(const Vect3& P1, const Vect3& P2) const;
  bool NeighbourWith(const TSimple3DPoly& P, int& p11, int& p12, int& p21, int& p22, int StartIndex,
                     bool AllowPartialOverlap, double Eps) const;
  bool NeighbourWith(const TSimple3DPoly& P) const;
  bool Contains(const TSimple3DPoly& P, double Eps) const;
  bool Equals(const TSimple3DPoly& P, bool OnlySameClock) const;
  std::vector<int> InsertDot3(const Vect3& D, double Eps, bool AllowMany, bool AllowSame);
  int InsertDot2(const Vect3& D, double Eps, bool AllowMany, bool AllowSame);
  bool InsertDot(const Vect3& D, double Eps, bool AllowMany, bool AllowSame);

  // ---- text form, bound-rectangle test, plane cuts and clipper records
  QString SaveToString() const;
  void LoadFromString(const QString& s);
  // Reads one polygon from the front of s and leaves the rest of s.
  void LoadFromStringHead(QString& s);
  bool CheckInBoundRect(const TSimpleLine& L, int nC1, int nC2) const;
  // Empty when the plane meets no inside part of the polygon.
  TSimpleLineList FindPlaneIntersections(const Vect3& N, double d, bool AllowSameAsEdges) const;
  TGpcPolygonPtr ToGPC(int nc1, int nc2) const;
  // Static, as it builds new polygons from the record; the caller owns the returned list.
  static TSimple3DPolyList ConvertFromGPC(const Tgpc_polygon* P);

  TPolygonDataArray Data{};
  // Shared pointers, so a polygon cut from this one can refer to the same objects without copying
  // them.
  TPolygonObjectDataArray ObjectData{};
  bool Visible = true;

 private:
  // Const so that it can be called from const methods, which also means it can change nothing but
  // the mutable fields.
  void ResetCaches() const;
  void GrowDots();
  float GetTexU(int n, int Stage) const;
  float GetTexV(int n, int Stage) const;
  void WidenBoundRect(const Vect3& P) const;
  // Moves dots out of this ring into a new polygon added to Loops. FilterLoops must have put a dot
  // at V beforehand.
  void CutLoopAt(const Vect3& V, bool Backward, double Eps, TSimple3DPolyList& Loops);
  int ReadOwnFields(QString& s);
  void ExpandCore(const TRealArray& Dists, bool NewPointsWhenParallel, bool ClosedPoly, bool InSpace,
                  int nCoord1, int nCoord2, const Vect3* RefLookDir);
  // Compares with fCount and not with fDots.size(), because a slot past the ring exists but holds
  // no dot of it.
  bool ValidIndex(int n) const { return n >= 0 && n < fCount; }

  std::vector<TSimple3DPolyItem> fDots;  // capacity in use is fDots.size(); the first fCount are the ring
  // While this is false the stored plane must be taken as outdated and computed again before use.
  mutable bool fHasNormal = false;
  mutable bool fHasBoundRect = false;
  mutable bool fHasArea = false;
  mutable bool fHasAreaNoHole = false;
  mutable Vect3 fNVect{};
  mutable Vect3S fNVectS{};
  mutable Matrix33 f3DMatr{};
  mutable Vect3 fDVN{};
  mutable double fArea = 0;
  mutable double fAreaNoHole = 0;
  mutable double fDVal = 0;
  mutable Vect3 fBoundMin{};
  mutable Vect3 fBoundMax{};
  // Each hole is a complete polygon with its own dots and caches, which is why the filters can
  // call themselves on it.
  std::vector<std::unique_ptr<TSimple3DPoly>> fHoles;
  int fCount = 0;
  bool fHasTexCoord = false;
  // Mutable because the const TransformTo2D calls work with it. The images inside are held by
  // shared_ptr, so emptying this list does not pull an image away from a caller.
  mutable std::vector<std::unique_ptr<TPolyTransformItem>> fTransformCache;
  bool fDoTransformCache = false;
  // Must be off while Assign replaces the content of a polygon whose objects are to survive.
  bool fFreeObjectDataOnDestroy = false;
  int fGrowDelta = 50;
  bool fAutoGrowByIndex = false;
  bool fIsHole = false;
};
