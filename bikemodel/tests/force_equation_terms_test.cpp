// One moment equation row and the storing of solved joint forces, checked through small systems whose
// other rows fix the unknowns, so that the row's coefficients and right-hand side show in the answer.

#include "bikemodel/force_equation_terms.h"

#include <gtest/gtest.h>

#include <functional>

#include "bikemodel/force_calculator.h"
#include "bikemodel/spar_solv.h"
#include "bikemodel/tests/bike_test_support.h"
#include "foundation/pt_index.h"

namespace {

// Unknowns 2..7 fixed to these values by rows 2..7; row 1 is the moment equation, solved for V1.
constexpr double kFixed[] = {3, -2, 5, 7, -4, 1.5};

double SolveForR(const std::function<bool(TSparSolv&)>& Row) {
  TSparSolv s;
  EXPECT_TRUE(s.InitStruc(7));
  EXPECT_TRUE(Row(s));
  for (int v = 2; v <= 7; ++v) {
    s.AddLHS(v, v, 1);
    s.AddRHS(v, kFixed[v - 2]);
  }
  EXPECT_TRUE(s.Solve1());
  double r = 0;
  EXPECT_TRUE(s.GetAnswer(1, r));
  s.ReleaseStruc();
  return r;
}

TEST(ForceEquationTerms, TheMomentRowWeighsEachForceByItsPoint) {
  const TQvPoint pm = TQvPoint::Create(2, 5), pa = TQvPoint::Create(1, 4), pb = TQvPoint::Create(-3, 2),
                 pc = TQvPoint::Create(6, -1), pe = TQvPoint::Create(10, 20);
  const double dx = 0.6, dy = 0.8;
  const double kR = pm.Y * dx - pm.X * dy;  // the wheel force's coefficient
  // The moment of a pair (x, y) at P is P.y * x - P.x * y.
  auto m = [](const TQvPoint& p, double fx, double fy) { return p.Y * fx - p.X * fy; };
  const double a = m(pa, 3, -2), b = m(pb, 5, 7), c = m(pc, -4, 1.5), e = m(pe, 100, -50);
  const struct {
    const char* Name;
    std::function<bool(TSparSolv&)> Row;
    double R;
  } cases[] = {
      {"three pairs and a known force",
       [&](TSparSolv& s) {
         return AddMomentEquation(s, 1, &pm, &pa, &pb, &pe, &pc, 1, 2, 3, 4, 5, 6, 7, dx, dy, 100, -50);
       },
       (-e - a - b - c) / kR},
      {"two pairs",
       [&](TSparSolv& s) {
         return AddMomentEquation2(s, 1, &pm, &pa, &pb, &pe, 1, 2, 3, 4, 5, dx, dy, 100, -50);
       },
       (-e - a - b) / kR},
      {"no known force when it is zero",
       [&](TSparSolv& s) {
         return AddMomentEquation2(s, 1, &pm, &pa, &pb, &pe, 1, 2, 3, 4, 5, dx, dy, 0, 0);
       },
       (-a - b) / kR},
      {"a pair without its point and an unknown -1 are left out",
       [&](TSparSolv& s) {
         return AddMomentEquation(s, 1, &pm, &pa, nullptr, nullptr, &pc, 1, 2, -1, 4, 5, 6, 7, dx, dy, 100,
                                  -50);
       },
       (-pa.Y * 3 - c) / kR},
  };
  for (const auto& t : cases) EXPECT_NEAR(SolveForR(t.Row), t.R, 1e-9) << t.Name;
}

TEST(ForceEquationTerms, SolvedPairsAreStoredOrAddedOnTheirPoint) {
  UseStandardPointRegistry();
  TPointsCollection points;
  points.Add(piL1L2, 10, 20);
  TForceCalculator C;
  C.FP.Points = &points;
  C.FP.Mode = fmSquat;
  ASSERT_TRUE(C.Solver.InitStruc(2));
  C.Solver.AddLHS(1, 1, 1);
  C.Solver.AddRHS(1, 40);
  C.Solver.AddLHS(2, 2, 2);
  C.Solver.AddRHS(2, -30);
  ASSERT_TRUE(C.Solver.Solve1());

  StoreJointForce(C, piL1L2, 1, 2, 3);
  StoreJointForce(C, piL1L2, 1, 2, 3);  // replaces
  const TQvPointForce& f = points.Get2(piL1L2)->ForceData[fmSquat][0];
  EXPECT_EQ(f.Element, 3);
  EXPECT_DOUBLE_EQ(f.FX, 40);
  EXPECT_DOUBLE_EQ(f.FY, -15);
  AddJointForce(C, piL1L2, 1, 2, 3);  // adds to it
  EXPECT_DOUBLE_EQ(points.Get2(piL1L2)->ForceData[fmSquat][0].FX, 80);
  EXPECT_DOUBLE_EQ(points.Get2(piL1L2)->ForceData[fmSquat][0].FY, -30);
  // Another layer is left alone.
  EXPECT_TRUE(points.Get2(piL1L2)->ForceData[fmAngled][0].IsNIL());
  C.Solver.ReleaseStruc();
}

}  // namespace
