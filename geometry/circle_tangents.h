#pragma once
// Circle tangents for chain lines and tube outlines, arc lengths, a 2x2 solver for the view
// transform and the overlap of two intervals. All in the XY plane; angles in radians.

#include "geometry/vectors.h"

// Touch points of the two tangents from P to the circle (C, R); false with both zero when P lies
// inside the circle.
bool PointCircleTangents(const Vect3& P, const Vect3& C, Vect3& T1, Vect3& T2, double R);
// Touch points of two common tangents of the circles (C1, R1) and (C2, R2): tangent 1 runs
// T1a-T1b, tangent 2 runs T2a-T2b. Crossed picks the tangents that cross between the circles.
// On false the touch points are the centres.
bool CircleTangents(const Vect3& C1, const Vect3& C2, Vect3& T1a, double R1, double R2, Vect3& T2a,
                    Vect3& T1b, Vect3& T2b, bool Crossed);
// Tangent 1 of CircleTangents with Crossed false alone (the open tangent on the upper side); the
// centres on false.
bool UpperOpenTangent(const Vect3& C1, double R1, const Vect3& C2, double R2, Vect3& Ta, Vect3& Tb);
// Length of the arc around (CX, CY) from point 1 to point 2, counter-clockwise.
double ArcLength(double X1, double Y1, double X2, double Y2, double CX, double CY, double R);
// Solves S*A.x + T*A.y = R1 and S*B.x + T*B.y = R2; S = T = 0 when the system is singular.
void Solve2x2(const Vect3& A, const Vect3& B, double& S, double& T, double R1, double R2);
// Overlap of [A1, A2] and [B1, B2] (either order), or the gap of at most Eps between them.
bool IntervalOverlapEps(double A1, double A2, double B1, double B2, double Eps, double& Lo, double& Hi);
