#pragma once
// Linear systems shaped like those of the force calculation, for the sparse solver's tests and
// benchmark: the static equilibrium of a few links under a spring force, with the unknown wheel
// force, joint force pairs and sliding-contact forces, written equation by equation.

#include <cmath>
#include <random>
#include <utility>
#include <vector>

struct TCoeff {
  int Row;
  int Col;
  double Value;
};

// A system as the solver receives it: coefficients one at a time (a repeated position sums), and
// one right-hand side per row (rows from 1, Rhs[0] unused).
struct TSparseSystem {
  int N = 0;
  std::vector<TCoeff> Lhs;
  std::vector<double> Rhs;

  explicit TSparseSystem(int n) : N(n), Rhs(n + 1, 0.0) {}
};

struct TPlanePt {
  double X = 0;
  double Y = 0;

  TPlanePt Unit() const {
    const double len = std::hypot(X, Y);
    return {X / len, Y / len};
  }
  friend TPlanePt operator-(const TPlanePt& a, const TPlanePt& b) { return {a.X - b.X, a.Y - b.Y}; }
  friend TPlanePt operator*(double f, const TPlanePt& a) { return {f * a.X, f * a.Y}; }
};

struct TJoint {
  int A;  // moving element
  int B;  // the other element, 0 for the frame
  TPlanePt P;
};

struct TContact {  // sliding contact of an element against the frame
  int E;
  TPlanePt P;
  TPlanePt Normal;
};

struct TMechanism {
  int Elements = 0;
  std::vector<TJoint> Joints;
  std::vector<TContact> Contacts;
  int RWElement = 1;
  TPlanePt RW, Dir;
  int Shock1Element = 0, Shock2Element = 1;
  TPlanePt Shk1, Shk2;
  double SpringForce = 2500;

  int Unknowns() const {
    int n = 1 + static_cast<int>(Contacts.size());
    for (const TJoint& j : Joints) n += j.B == 0 ? 2 : 4;
    return n;
  }
};

// Unknown 1 is the wheel force along Dir, then one (x, y) pair per joint and element, then one
// magnitude per contact. Per element: force balance in x and y (equations 2e - 1, 2e) and the
// moment about the origin (2·Elements + e); the ties of joints between two elements follow. The
// system is square when the mechanism has one degree of freedom.
inline TSparseSystem ForceSystem(const TMechanism& m) {
  int ties = 0;
  for (const TJoint& j : m.Joints) ties += j.B == 0 ? 0 : 2;
  TSparseSystem sys(3 * m.Elements + ties);
  auto moment = [&](int e) { return 2 * m.Elements + e; };
  auto force = [&](int e, int var, const TPlanePt& p, const TPlanePt& dir) {
    sys.Lhs.push_back({2 * e - 1, var, dir.X});
    sys.Lhs.push_back({2 * e, var, dir.Y});
    sys.Lhs.push_back({moment(e), var, p.Y * dir.X - p.X * dir.Y});
  };
  force(m.RWElement, 1, m.RW, m.Dir.Unit());
  int var = 2;
  int tie = 3 * m.Elements + 1;
  for (const TJoint& j : m.Joints) {
    force(j.A, var, j.P, {1, 0});
    force(j.A, var + 1, j.P, {0, 1});
    if (j.B != 0) {
      force(j.B, var + 2, j.P, {1, 0});
      force(j.B, var + 3, j.P, {0, 1});
      for (int k = 0; k < 2; ++k, ++tie) {
        sys.Lhs.push_back({tie, var + k, 1.0});
        sys.Lhs.push_back({tie, var + 2 + k, 1.0});
      }
    }
    var += j.B == 0 ? 2 : 4;
  }
  for (const TContact& c : m.Contacts) force(c.E, var++, c.P, c.Normal.Unit());
  // The spring pushes its eyes apart; known forces go to the right-hand side with reversed sign.
  const TPlanePt fs = m.SpringForce * (m.Shk2 - m.Shk1).Unit();
  auto known = [&](int e, const TPlanePt& p, const TPlanePt& f) {
    if (e == 0) return;
    sys.Rhs[2 * e - 1] -= f.X;
    sys.Rhs[2 * e] -= f.Y;
    sys.Rhs[moment(e)] -= p.Y * f.X - p.X * f.Y;
  };
  known(m.Shock1Element, m.Shk1, -1.0 * fs);
  known(m.Shock2Element, m.Shk2, fs);
  // Exact zeros are left out, as the equation builders do.
  std::erase_if(sys.Lhs, [](const TCoeff& c) { return c.Value == 0; });
  return sys;
}

// Mechanisms with points spread over a bike-sized area (mm), one per seed.
namespace equilibrium {

inline TPlanePt RandomPoint(std::mt19937& rng) {
  std::uniform_real_distribution<double> mm(-600, 600);
  const double x = mm(rng);
  return {x, mm(rng)};
}

inline TMechanism WithShock(TMechanism m, std::mt19937& rng, int rwElement, TPlanePt dir, int shock1,
                            int shock2) {
  m.RWElement = rwElement;
  m.RW = RandomPoint(rng);
  m.Dir = dir;
  m.Shock1Element = shock1;
  m.Shock2Element = shock2;
  m.Shk1 = RandomPoint(rng);
  m.Shk2 = RandomPoint(rng);
  return m;
}

inline TMechanism SwingArm(unsigned seed) {  // single pivot: 3 unknowns
  std::mt19937 rng(seed);
  TMechanism m;
  m.Elements = 1;
  m.Joints = {{1, 0, RandomPoint(rng)}};
  return WithShock(m, rng, 1, {0, 1}, 0, 1);
}

inline TMechanism FourBar(unsigned seed) {  // chainstay, seatstay, rocker: 13 unknowns
  std::mt19937 rng(seed);
  TMechanism m;
  m.Elements = 3;
  for (const auto& [a, b] : {std::pair{1, 0}, {1, 2}, {2, 3}, {3, 0}})
    m.Joints.push_back({a, b, RandomPoint(rng)});
  return WithShock(m, rng, 2, {0.1, 1}, 0, 3);
}

inline TMechanism SixBar(unsigned seed) {  // five moving links: 25 unknowns
  std::mt19937 rng(seed);
  TMechanism m;
  m.Elements = 5;
  for (const auto& [a, b] : {std::pair{1, 0}, {1, 2}, {1, 5}, {2, 4}, {3, 0}, {3, 4}, {3, 5}})
    m.Joints.push_back({a, b, RandomPoint(rng)});
  return WithShock(m, rng, 2, {-0.2, 1}, 1, 4);
}

inline TMechanism SixLinksWithSlide(unsigned seed) {  // 30 unknowns
  std::mt19937 rng(seed);
  TMechanism m;
  m.Elements = 6;
  for (const auto& [a, b] : {std::pair{1, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 0}, {2, 5}})
    m.Joints.push_back({a, b, RandomPoint(rng)});
  const TPlanePt contact = RandomPoint(rng);
  m.Contacts = {{4, contact, RandomPoint(rng)}};
  return WithShock(m, rng, 3, {0, 1}, 0, 4);
}

}  // namespace equilibrium
