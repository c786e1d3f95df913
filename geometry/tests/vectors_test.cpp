/*
 * Checks the vector and 4x4 matrix helpers against results worked out by hand. Matrices are
 * indexed row first and act on a column vector, so a shift sits in column 3 and reaches a vector
 * through its fourth component. Computed results are mostly compared within a small tolerance,
 * while copied, cleared or simply representable values are compared exactly.
 */
#include "geometry/vectors.h"

#include <gtest/gtest.h>

#include "foundation/exceptions.h"

namespace {

TMatr TranslationMatrix(double x, double y, double z) {
  TMatr m;
  IdentityMatr44(m);
  m[0][3] = x;
  m[1][3] = y;
  m[2][3] = z;
  return m;
}

// To 1e-12: these results are exact but for rounding.
void ExpectVectTight(const Vect3& actual, const Vect3& expected) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << "component " << i;
}

}  // namespace

TEST(VectorsTest, IdentityAndTranslationTransforms) {
  TMatr id;
  IdentityMatr44(id);
  ExpectVectTight(MatrTransformPoint({1.5, -2, 3}, id), {1.5, -2, 3});

  const TMatr t = TranslationMatrix(5, 6, 7);
  ExpectVectTight(MatrTransformPoint({1, 2, 3}, t), {6, 8, 10});
  ExpectVectTight(MatrTransformDir({1, 2, 3}, t), {1, 2, 3});
}

TEST(VectorsTest, RotationIsAppliedToPointsAndDirections) {
  // A quarter turn about z plus a shift: the shift touches points only.
  TMatr m = TranslationMatrix(10, 0, 0);
  m[0][0] = 0;
  m[0][1] = -1;
  m[1][0] = 1;
  m[1][1] = 0;
  ExpectVectTight(MatrTransformPoint({1, 0, 2}, m), {10, 1, 2});
  ExpectVectTight(MatrTransformDir({1, 0, 2}, m), {0, 1, 2});
  // The fourth component scales the shift: x is -1 * 0 + 10 * 0.5 = 5, and 0.5 itself comes
  // through unchanged.
  const TVect h = MatrMulVect4(m, {1, 0, 2, 0.5});
  EXPECT_EQ(h, (TVect{5, 1, 2, 0.5}));
}

TEST(VectorsTest, Matrix33RowsActOnVector) {
  // Row 0 gives 1 + 2 + 3 = 6. The matrix is not symmetric, so a transposed product would give (0,
  // 3, 5) and fail.
  const Matrix33 m = {{{1, 2, 3}, {0, 1, 0}, {-1, 0, 2}}};
  ExpectVectTight(Matr33MulVect({1, 1, 1}, m), {6, 1, 1});
}

TEST(VectorsTest, NormalizeVect4FallsBackToXAxis) {
  struct Case {
    TVect in;
    TVect out;
  };
  // Only x, y and z count towards the length: (3, 0, 4, 7) is divided by 5, and the 7 is replaced
  // by 1. A length of 1e-11 is already too short to carry a direction.
  const Case cases[] = {
      {{0, 0, 1e-11, 0}, {1, 0, 0, 1}},
      {{3, 0, 4, 7}, {0.6, 0, 0.8, 1}},
      {{0, 0, 0, 0}, {1, 0, 0, 1}},
      {{0, -2, 0, 0}, {0, -1, 0, 1}},
  };
  for (const Case& c : cases) {
    const TVect r = NormalizeVect4(c.in);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(r.v(i), c.out.v(i), 1e-15);
  }
  EXPECT_EQ(MakeVect4N(0, 3, 4, true), (TVect{0, 0.6, 0.8, 1}));
  EXPECT_EQ(MakeVect4N(0, 3, 4, false), (TVect{0, 3, 4, 1}));
}

TEST(VectorsTest, ClearCopyAndTransformOfFourVectors) {
  // Starting from a translation puts non-zero values both on the diagonal and in the last column,
  // so a partial clear would show.
  TMatr m = TranslationMatrix(5, 6, 7);
  ClearMatr44(m);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m[r][c], 0) << r << c;
  TVect v{1, 2, 3, 4};
  TVect copy;
  CopyVect4(v, copy);
  EXPECT_EQ(copy, v);
  ClearVect4(v);
  EXPECT_EQ(v, (TVect{0, 0, 0, 0}));
  Vect3 v3{1, 2, 3};
  ClearVect3(v3);
  EXPECT_EQ(v3, (Vect3{0, 0, 0}));

  // The fourth component is set by the kind, whatever it held: a point is shifted, a direction not.
  const TMatr t = TranslationMatrix(5, 6, 7);
  EXPECT_EQ(TransformVect4({1, 2, 3, 9}, t, true), (TVect{6, 8, 10, 1}));
  EXPECT_EQ(TransformVect4({1, 2, 3, 9}, t, false), (TVect{1, 2, 3, 0}));

  // The limit itself is outside: 9e-11 is zero, 1e-10 is not.
  const std::pair<double, bool> zeros[] = {
      {0, true}, {9e-11, true}, {-9e-11, true}, {1e-10, false}, {-2e-10, false}};
  for (const auto& [x, zero] : zeros) EXPECT_EQ(IsZeroE10(x), zero) << x;
}

TEST(VectorsTest, UnsetMarkers) {
  struct Case {
    Vect3 v;
    bool unset;
  };
  // A marker is recognised with a small slack per component: 0.0009 off still matches, 0.002 off
  // in a single component does not.
  const Case cases[] = {
      {{12345678.0, 87654321.0, 78978978.0}, true},
      {{12345678.0009, 87654321.0, 78978978.0}, true},
      {{12345678.002, 87654321.0, 78978978.0}, false},
      {{12345678.0, 87654321.0, 78978978.002}, false},
      {{0, 0, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUnsetVect(c.v), c.unset) << c.v[0] << " " << c.v[2];

  Vect3 v{};
  SetUnsetVect(v);
  EXPECT_TRUE(IsUnsetVect(v));
  TVect p;
  SetUnsetPoint(p);
  EXPECT_EQ(p, (TVect{12345678.0, 87654321.0, 78978978.0, 65439876.0}));

  EXPECT_EQ(UnsetValue(), 123456789.12);
  EXPECT_TRUE(IsUnsetValue(123456789.12 + 1e-6));
  EXPECT_FALSE(IsUnsetValue(123456789.12 + 2e-5));
  EXPECT_FALSE(IsUnsetValue(0));
}

TEST(VectorsTest, SingleAndDoubleConversions) {
  // 0.1 has no exact binary form, so the way back yields the widened float, not the double 0.1.
  const Vect3S s = Vect3ToVect3S({0.1, -2.5, 1e10});
  EXPECT_EQ(s[0], 0.1f);
  EXPECT_EQ(s[1], -2.5f);
  const Vect3 d = Vect3SToVect3(s);
  EXPECT_EQ(d[0], static_cast<double>(0.1f));
  EXPECT_EQ(d[2], static_cast<double>(1e10f));
}

TEST(VectorsTest, ComponentViews) {
  TVect v = MakeVect3Item({1, 2, 3}, 4);
  EXPECT_EQ(v.v3(), (Vect3{1, 2, 3}));
  EXPECT_EQ(v.d(), 4);
  v.v(2) = 9;
  EXPECT_EQ(v.Z, 9);
  v.SetV3({7, 8, 9});
  EXPECT_EQ(v, (TVect{7, 8, 9, 4}));
  EXPECT_THROW(v.v(4), ERangeError);

  TMatr2 m;
  IdentityMatr44(m.M);
  m.X(7) = 3;  // row 1, column 3
  EXPECT_EQ(m.M[1][3], 3);
  // The row view shows the identity's 1 in column 1 beside the 3 written through the flat index, 1
  // * 4 + 3 = 7.
  EXPECT_EQ(m.V(1), (TVect{0, 1, 0, 3}));
}
