#pragma once
// The rows and stores an equation builder of the force solver is made of: one moment equation of a
// link's equilibrium, and a solved joint force written onto its point. Moments are taken about the
// origin with the sign y * Fx - x * Fy throughout.

#include "foundation/point_index.h"
#include "foundation/qv_point.h"

class TForceCalculator;
class TSparSolv;

// Writes equation Eq: the moments of the wheel force R (unknown VarR, along (DirX, DirY), at PM) and
// of the joint pairs at PA, PB and PC (unknowns VarAx, VarAy ...) equal minus the moment of the known
// force (ExtFx, ExtFy) at PExt. A term whose point is nil or whose unknown is -1 is left out; so is
// the known force when nil or zero. False when the solver refuses an entry.
bool AddMomentEquation(TSparSolv& Solver, int Eq, const TQvPoint* PM, const TQvPoint* PA, const TQvPoint* PB,
                       const TQvPoint* PExt, const TQvPoint* PC, int VarR, int VarAx, int VarAy, int VarBx,
                       int VarBy, int VarCx, int VarCy, double DirX, double DirY, double ExtFx, double ExtFy);
// The same with two joint pairs.
bool AddMomentEquation2(TSparSolv& Solver, int Eq, const TQvPoint* PM, const TQvPoint* PA, const TQvPoint* PB,
                        const TQvPoint* PExt, int VarR, int VarAx, int VarAy, int VarBx, int VarBy,
                        double DirX, double DirY, double ExtFx, double ExtFy);

// The solved pair (VarX, VarY) as the force of Element on point P of the calculator's points, in its
// force mode: replacing that element's force, or added to it.
void StoreJointForce(TForceCalculator& C, TPointIndex P, int VarX, int VarY, int Element);
void AddJointForce(TForceCalculator& C, TPointIndex P, int VarX, int VarY, int Element);
