#pragma once
// Placing link points: the third corner of a triangle, circle and line crossings with a hint that
// picks one of two mirror solutions (the one nearer the hint wins), moving a point rigidly with a
// link, rotating a point and a search that closes a loop of two sliders. XY plane, millimetres.
// Points returned are fresh set points without forces; output points get only X and Y written.
// A construction that cannot be made raises EInvalidOp; so does a result that is not finite.

#include "foundation/qv_point.h"
#include "geometry/vectors.h"

// X of the left crossing of the circle about Centre through OnCircle with the line at height Y;
// false, X untouched, when the line misses the circle.
bool CircleXAtHeight(const TQvPoint& Centre, const TQvPoint& OnCircle, double& X, double Y);
// As CircleXAtHeight, but the crossing nearer Hint.X when a Hint is given (a tie: the right one).
bool CircleXAtHeightNear(const TQvPoint& Centre, const TQvPoint& OnCircle, const TQvPoint* Hint, double Y,
                         double& X);
// The same with the circle given by its radius.
bool CircleXAtHeightNearR(const TQvPoint& Centre, double Radius, const TQvPoint* Hint, double Y, double& X);
// P turned by AngleDeg degrees about Centre (the origin when Centre is nil or NIL).
TQvPoint RotateQvPointDeg(const TQvPoint& P, const TQvPoint* Centre, double AngleDeg);
// The same with the angle given by its cosine and sine (several points turned by one angle).
TQvPoint RotateQvPointCS(const TQvPoint& P, const TQvPoint* Centre, double Cos, double Sin);
// The third corner P with dist(A, P) = LenA and dist(B, P) = LenB, the one nearer Hint. Raises
// EInvalidOp "bad triangle" when a side has no length or the sides cannot meet.
TQvPoint TrianglePoint(const TQvPoint& A, const TQvPoint& B, const TQvPoint& Hint, double LenA, double LenB);
// The corner that keeps P's distances to A and to BRef, on base A-B.
TQvPoint TrianglePointKeep(const TQvPoint& A, const TQvPoint& P, const TQvPoint& B, const TQvPoint& BRef,
                           const TQvPoint& Hint);
// V carried by the turn and scale that take segment Ref-U onto segment A-B (Ref onto A). Raises
// EInvalidOp "No solution for point." when A and B or Ref and U coincide.
TQvPoint MapPointBySegments(const TQvPoint& A, const TQvPoint& B, const TQvPoint& Ref, const TQvPoint& U,
                            const TQvPoint& V);
TQvPoint MapPointBySegmentsV(TQvPoint A, TQvPoint B, TQvPoint Ref, TQvPoint U, TQvPoint V);
Vect3 MapVectBySegments(const Vect3& A, const Vect3& B, const Vect3& Ref, const Vect3& U, const Vect3& V);
// Crossings of the circle with the line LinePoint + t * LineDir: PPlus along the direction,
// PMinus against it. False, outputs untouched, when the line misses or has no direction.
bool CircleLineIntersect(const TQvPoint& Centre, const TQvPoint& LinePoint, const TQvPoint& LineDir,
                         double Radius, TQvPoint& PPlus, TQvPoint& PMinus);
// Crossings with the segment S1-S2 (within 0.1); a crossing off the segment is cleared and the
// one left is moved into P1. True when P1 is set.
bool CircleSegmentIntersect(const TQvPoint& Centre, const TQvPoint& S1, const TQvPoint& S2, double Radius,
                            TQvPoint& P1, TQvPoint& P2);
// Crossing of the circle about Centre with radius dist(R1, R2) and the line LineA-LineB nearer
// Hint. False, Result untouched, when the line misses the circle or has no length.
bool CircleLineNearest(const Vect3& Centre, const Vect3& R1, const Vect3& R2, const Vect3& Hint,
                       const Vect3& LineA, const Vect3& LineB, Vect3& Result);
bool CircleLineNearestLP(const TQvPoint& Centre, const TQvPoint& R1, const TQvPoint& R2, const TQvPoint& Hint,
                         const TQvPoint& LineA, const TQvPoint& LineB, TQvPoint& Result);
// Places the rigid body A, B, C so that PC lies on the line MoveFrom-MoveTo, PA on the line
// SlideA1-SlideA2 (the crossing nearer Hint) and PB on the line SlideB1-SlideB2 within Eps.
// The two trailing points are not read. False, outputs untouched, when it does not converge.
bool SearchCircleLinePosition(const TQvPoint& A, const TQvPoint& B, const TQvPoint& C,
                              const TQvPoint& SlideA1, const TQvPoint& SlideA2, const TQvPoint& SlideB1,
                              const TQvPoint& SlideB2, const TQvPoint& MoveFrom, const TQvPoint& MoveTo,
                              const TQvPoint& Hint, const TQvPoint& Unused1, const TQvPoint& Unused2,
                              int MaxRounds, double Eps, TQvPoint& PA, TQvPoint& PB, TQvPoint& PC);
// Centre and radius of the circle through three points; Centre keeps its coordinates when the
// bisectors do not cross within 1000 mm of the chord middles.
void CircleFrom3Points(const TQvPoint& P1, const TQvPoint& P2, const TQvPoint& P3, TQvPoint& Centre,
                       double& Radius);
// Whether segments A1-A2 and B1-B2 cross; without IncludeEnds a crossing at an end does not count.
bool QvPointSegmentsCross(const TQvPoint& A1, const TQvPoint& A2, const TQvPoint& B1, const TQvPoint& B2,
                          bool IncludeEnds);
bool QvPointLinesIntersect(const TQvPoint& A1, const TQvPoint& A2, const TQvPoint& B1, const TQvPoint& B2,
                           TQvPoint& R);
bool QvPointLinesIntersectDir(const TQvPoint& P1, const TQvPoint& P2, TQvPoint& R, double DX1, double DY1,
                              double DX2, double DY2);
// The point that stands to A->B as D stands to C->E (rotation and translation only).
TQvPoint TransformByLink(const TQvPoint& A, const TQvPoint& B, const TQvPoint& C, const TQvPoint& E,
                         const TQvPoint& D);
// The same, anchored at the end of C-E nearer D (E on a tie).
TQvPoint TransformByLinkNearEnd(const TQvPoint& A, const TQvPoint& B, const TQvPoint& C, const TQvPoint& E,
                                const TQvPoint& D);
// A moved by Dist towards B; A when the two coincide.
TQvPoint QvPointTowards(const TQvPoint& A, const TQvPoint& B, double Dist);
