/*
 * Turns points and unknown numbers into the coefficients of a moment equation and, after the
 * solve, turns pairs of unknowns into forces on points. The store functions read the calculator's
 * own solver together with the points and mode in FP, so these must still belong to the same
 * solve.
 */
#include "bikemodel/force_equation_terms.h"

#include "bikemodel/force_calculator.h"
#include "bikemodel/spar_solv.h"
#include "geometry/tolerance.h"

namespace {

// For P = (3, 5) the x unknown gets 5 and the y unknown -3. A nil point adds nothing and counts as
// success.
bool AddPair(TSparSolv& S, int Eq, const TQvPoint* P, int VarX, int VarY) {
  if (!P) return true;
  bool ok = true;
  // The call stands left of &&, so an earlier refusal is remembered without skipping this entry.
  if (VarX != -1) ok = S.AddLHS(Eq, VarX, P->Y) && ok;
  if (VarY != -1) ok = S.AddLHS(Eq, VarY, -P->X) && ok;
  return ok;
}

double Answer(TForceCalculator& C, int Var) {
  double v = 0;
  C.Solver.GetAnswer(Var, v);
  return v;
}

}  // namespace

bool AddMomentEquation(TSparSolv& Solver, int Eq, const TQvPoint* PM, const TQvPoint* PA, const TQvPoint* PB,
                       const TQvPoint* PExt, const TQvPoint* PC, int VarR, int VarAx, int VarAy, int VarBx,
                       int VarBy, int VarCx, int VarCy, double DirX, double DirY, double ExtFx,
                       double ExtFy) {
  bool ok = true;
  if (VarR != -1 && PM) ok = Solver.AddLHS(Eq, VarR, PM->Y * DirX - PM->X * DirY) && ok;
  ok = AddPair(Solver, Eq, PA, VarAx, VarAy) && ok;
  ok = AddPair(Solver, Eq, PB, VarBx, VarBy) && ok;
  ok = AddPair(Solver, Eq, PC, VarCx, VarCy) && ok;
  const bool known = PExt && (IsNotZero(ExtFx) || IsNotZero(ExtFy));
  // The known moment changes sign on its way to the right side: a force (10, 0) at (2, 3) has
  // moment 30 and is entered as -30.
  return Solver.AddRHS(Eq, known ? -(PExt->Y * ExtFx - PExt->X * ExtFy) : 0.0) && ok;
}

bool AddMomentEquation2(TSparSolv& Solver, int Eq, const TQvPoint* PM, const TQvPoint* PA, const TQvPoint* PB,
                        const TQvPoint* PExt, int VarR, int VarAx, int VarAy, int VarBx, int VarBy,
                        double DirX, double DirY, double ExtFx, double ExtFy) {
  return AddMomentEquation(Solver, Eq, PM, PA, PB, PExt, nullptr, VarR, VarAx, VarAy, VarBx, VarBy, -1, -1,
                           DirX, DirY, ExtFx, ExtFy);
}

void StoreJointForce(TForceCalculator& C, TPointIndex P, int VarX, int VarY, int Element) {
  C.FP.Points->Get2(P)->SetForceDataXY(Answer(C, VarX), Answer(C, VarY), Element, C.FP.Mode);
}

// For a point where the element already carries a force, such as a pivot that is also a shock eye;
// storing there would lose the first one.
void AddJointForce(TForceCalculator& C, TPointIndex P, int VarX, int VarY, int Element) {
  C.FP.Points->Get2(P)->AddForceDataXY(Answer(C, VarX), Answer(C, VarY), Element, C.FP.Mode);
}
