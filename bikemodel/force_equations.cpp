#include "bikemodel/force_equations.h"

#include <cmath>
#include <vector>

#include "bikemodel/force_calculator.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_mode_tables.h"
#include "bikemodel/spar_solv.h"
#include "foundation/pt_index.h"
#include "geometry/vector_geometry.h"

namespace {

// The element that stands for the strut body in the force data.
constexpr int kShockBodyElement = 108;

struct TXY {
  double X = 0.0;
  double Y = 0.0;
};

TXY operator*(double f, const TXY& v) {
  return {f * v.X, f * v.Y};
}

// The place of a point; a missing one raises the point table's error.
TXY PointXY(TPointsCollection& points, TPointIndex p) {
  if (!points.HasPoint(p)) points.Get3(p);
  const TQvPoint& q = *points.Get2(p);
  return {q.X, q.Y};
}

TXY Unit(const TXY& from, const TXY& to) {
  TXY v{to.X - from.X, to.Y - from.Y};
  const double len = std::hypot(v.X, v.Y);
  if (len > 1e-9) v = {v.X / len, v.Y / len};
  return v;
}

// Turned by -90 degrees.
TXY Perp(const TXY& v) {
  return {v.Y, -v.X};
}

// The equilibrium system of a set of moving elements 1..n. Unknown 1 is the wheel force along the
// wanted direction, then one magnitude per sliding contact, then one (x, y) pair per joint and
// element. Per element the force balance in x and y (equations 2e - 1, 2e) and the moment about the
// origin (2n + e); then two ties for every joint that two moving elements share (action equals
// reaction). A pair at a point no other moving element holds is a reaction of the frame.
class TForceSystem {
 public:
  struct TPair {
    int E;
    TPointIndex P;
    TXY At;
    double FX = 0.0;
    double FY = 0.0;
  };
  struct TContact {
    int E;
    TPointIndex P;
    TXY At;
    TXY N;
    double F = 0.0;
  };
  struct TKnown {
    int E;
    TXY At;
    TXY F;
  };

  TForceSystem(TForceCalculator& C, int elements);

  TXY Pt(TPointIndex p) const { return PointXY(*fC.FP.Points, p); }
  TXY Dir() const { return {fC.FP.ResForceDirX, fC.FP.ResForceDirY}; }

  int AddPair(int e, TPointIndex p) {
    Pairs.push_back({e, p, Pt(p)});
    return static_cast<int>(Pairs.size()) - 1;
  }
  int AddContact(int e, TPointIndex p, const TXY& n) {
    Contacts.push_back({e, p, Pt(p), n});
    return static_cast<int>(Contacts.size()) - 1;
  }
  // A known force on element e; the frame and elements outside the system take no equations.
  void AddKnown(int e, TPointIndex p, const TXY& f) {
    if (e >= 1 && e <= fElements) fKnown.push_back({e, Pt(p), f});
  }

  bool Solve();

  std::vector<TPair>& Pairs;
  std::vector<TContact>& Contacts;
  const int RWElement;
  double R = 0.0;

 private:
  struct TSolverRelease {
    TSparSolv& S;
    ~TSolverRelease() { S.ReleaseStruc(); }
  };

  int ContactVar(size_t i) const { return 2 + static_cast<int>(i); }
  int PairVar(size_t i) const { return 2 + static_cast<int>(Contacts.size() + 2 * i); }
  int MomentEq(int e) const { return 2 * fElements + e; }

  TForceCalculator& fC;
  const int fElements;
  std::vector<TKnown>& fKnown;
  std::vector<std::pair<size_t, size_t>>& fTies;
  std::vector<double>& fRhs;
};

}  // namespace

// Kept by the calculator, so that a system per position allocates nothing.
struct TForceWork {
  std::vector<TForceSystem::TPair> Pairs;
  std::vector<TForceSystem::TContact> Contacts;
  std::vector<TForceSystem::TKnown> Known;
  std::vector<std::pair<size_t, size_t>> Ties;
  std::vector<double> Rhs;
};

void TForceWorkDeleter::operator()(TForceWork* work) const {
  delete work;
}

namespace {

TForceWork& WorkOf(TForceCalculator& C) {
  if (!C.Work) C.Work.reset(new TForceWork);
  return *C.Work;
}

TForceSystem::TForceSystem(TForceCalculator& C, int elements)
    : Pairs(WorkOf(C).Pairs),
      Contacts(C.Work->Contacts),
      RWElement(C.FP.FC->GetRWAttach()),
      fC(C),
      fElements(elements),
      fKnown(C.Work->Known),
      fTies(C.Work->Ties),
      fRhs(C.Work->Rhs) {
  Pairs.clear();
  Contacts.clear();
  fKnown.clear();
}

bool TForceSystem::Solve() {
  std::vector<std::pair<size_t, size_t>>& ties = fTies;
  ties.clear();
  for (size_t i = 0; i < Pairs.size(); ++i)
    for (size_t j = i + 1; j < Pairs.size(); ++j)
      if (Pairs[i].P == Pairs[j].P && Pairs[i].E != Pairs[j].E) ties.emplace_back(i, j);
  const int unknowns = 1 + static_cast<int>(Contacts.size() + 2 * Pairs.size());
  const int equations = 3 * fElements + 2 * static_cast<int>(ties.size());
  if (unknowns != equations) return false;

  // The coefficients go straight into the solver; exact zeros are left out.
  TSparSolv& S = fC.Solver;
  TSolverRelease release{S};
  if (!S.InitStruc(equations)) return false;
  bool ok = true;
  auto lhs = [&](int eq, int var, double v) {
    if (v != 0.0) ok = S.AddLHS(eq, var, v) && ok;
  };
  auto force = [&](int e, int var, const TXY& at, const TXY& f) {
    lhs(2 * e - 1, var, f.X);
    lhs(2 * e, var, f.Y);
    lhs(MomentEq(e), var, at.Y * f.X - at.X * f.Y);
  };
  std::vector<double>& rhs = fRhs;
  rhs.assign(static_cast<size_t>(equations + 1), 0.0);

  if (RWElement >= 1 && RWElement <= fElements) force(RWElement, 1, Pt(piRW), Dir());
  for (size_t i = 0; i < Contacts.size(); ++i)
    force(Contacts[i].E, ContactVar(i), Contacts[i].At, Contacts[i].N);
  for (size_t i = 0; i < Pairs.size(); ++i) {
    force(Pairs[i].E, PairVar(i), Pairs[i].At, {1.0, 0.0});
    force(Pairs[i].E, PairVar(i) + 1, Pairs[i].At, {0.0, 1.0});
  }
  for (const TKnown& k : fKnown) {
    rhs[2 * k.E - 1] -= k.F.X;
    rhs[2 * k.E] -= k.F.Y;
    rhs[MomentEq(k.E)] -= k.At.Y * k.F.X - k.At.X * k.F.Y;
  }
  int eq = 3 * fElements;
  for (const auto& [a, b] : ties) {
    ++eq;
    lhs(eq, PairVar(a), 1.0);
    lhs(eq, PairVar(b), 1.0);
    ++eq;
    lhs(eq, PairVar(a) + 1, 1.0);
    lhs(eq, PairVar(b) + 1, 1.0);
  }
  for (int i = 1; i <= equations; ++i) ok = S.AddRHS(i, rhs[i]) && ok;
  if (!ok || !S.Solve1()) return false;

  ok = S.GetAnswer(1, R);
  for (size_t i = 0; i < Contacts.size(); ++i) ok = S.GetAnswer(ContactVar(i), Contacts[i].F) && ok;
  for (size_t i = 0; i < Pairs.size(); ++i) {
    ok = S.GetAnswer(PairVar(i), Pairs[i].FX) && ok;
    ok = S.GetAnswer(PairVar(i) + 1, Pairs[i].FY) && ok;
  }
  return ok;
}

const TFrameCalculator& Bike(const TForceCalculator& C) {
  return *C.FP.FC;
}

TQvPoint& PointRef(TForceCalculator& C, TPointIndex p) {
  return *C.FP.Points->Get2(p);
}

void SetForce(TForceCalculator& C, TPointIndex p, const TXY& f, int element) {
  PointRef(C, p).SetForceDataXY(f.X, f.Y, element, C.FP.Mode);
}

void AddForce(TForceCalculator& C, TPointIndex p, const TXY& f, int element) {
  PointRef(C, p).AddForceDataXY(f.X, f.Y, element, C.FP.Mode);
}

// The spring force on the SHK2 eye; the SHK1 eye takes its opposite.
TXY SpringForce(const TForceCalculator& C) {
  const TXY u = Unit(PointXY(*C.FP.Points, piSHK1), PointXY(*C.FP.Points, piSHK2));
  const double f = Bike(C).Shock.PullShock ? -C.FP.SpringForce : C.FP.SpringForce;
  return f * u;
}

// The spring force by the shock attachments: into the equations and onto the eyes.
void ApplySpring(TForceCalculator& C, TForceSystem& sys) {
  const TXY fs = SpringForce(C);
  const TFrameCalculator& fc = Bike(C);
  sys.AddKnown(fc.ShockAttach1, piSHK1, -1.0 * fs);
  sys.AddKnown(fc.ShockAttach2, piSHK2, fs);
  SetForce(C, piSHK1, -1.0 * fs, fc.ShockAttach1);
  SetForce(C, piSHK2, fs, fc.ShockAttach2);
}

bool ShockEyesOnOneElement(const TForceCalculator& C) {
  return Bike(C).ShockAttach1 == Bike(C).ShockAttach2;
}

const TElemAttach& ElementPoints(const TForceCalculator& C, int e) {
  return LinkModeTables().ElemAttach(Bike(C).LinkMode(), e);
}

// Pairs at the first two listed points of elements first..last, and at a third one other than the
// rear axle when withThird.
void AddElementJoints(TForceCalculator& C, TForceSystem& sys, int first, int last, bool withThird) {
  for (int e = first; e <= last; ++e) {
    const TElemAttach& pts = ElementPoints(C, e);
    sys.AddPair(e, pts[0]);
    sys.AddPair(e, pts[1]);
    if (withThird && pts[2] >= 0 && pts[2] != piRW) sys.AddPair(e, pts[2]);
  }
}

// An outer end of the shock drive on a moving element is a joint with it; one on the frame keeps
// the drive link's pair as the frame's reaction.
void AddShockLinkEnds(const TForceCalculator& C, TForceSystem& sys) {
  if (Bike(C).ShockLinkAttach1 != 0) sys.AddPair(Bike(C).ShockLinkAttach1, piSLP1);
  if (Bike(C).ShockLinkAttach2 != 0) sys.AddPair(Bike(C).ShockLinkAttach2, piSLP3);
}

// Wheel force, contact forces and pairs after a successful solve; R goes to the result.
void StoreSolved(TForceCalculator& C, const TForceSystem& sys, bool add) {
  C.FP.Res[0] = sys.R;
  const TXY d{C.FP.ResForceDirX, C.FP.ResForceDirY};
  SetForce(C, piRW, sys.R * d, sys.RWElement);
  for (const auto& k : sys.Contacts) {
    if (add)
      AddForce(C, k.P, k.F * k.N, k.E);
    else
      SetForce(C, k.P, k.F * k.N, k.E);
  }
  for (const auto& p : sys.Pairs) {
    if (add)
      AddForce(C, p.P, {p.FX, p.FY}, p.E);
    else
      SetForce(C, p.P, {p.FX, p.FY}, p.E);
  }
}

bool SolveAndStore(TForceCalculator& C, TForceSystem& sys, bool add = false) {
  if (!sys.Solve()) return false;
  StoreSolved(C, sys, add);
  return true;
}

// A chain of pinned links 1..elements with the shock by its attachments; the shock-drive links of
// the modes that have them join their outer ends.
bool SolveLinks(TForceCalculator& C, int elements, bool withThird) {
  if (ShockEyesOnOneElement(C)) return false;
  TForceSystem sys(C, elements);
  AddElementJoints(C, sys, 1, elements, withThird);
  if (elements == 5 && !withThird) AddShockLinkEnds(C, sys);
  ApplySpring(C, sys);
  return SolveAndStore(C, sys);
}

}  // namespace

bool ForceSolveMonoPivot(TForceCalculator& C) {
  // Both eyes on one body leave nothing for the swingarm to hold.
  if (ShockEyesOnOneElement(C)) return false;
  const TFrameCalculator& fc = Bike(C);
  const bool armIsShk2 = fc.ShockAttach1 == 0;
  const TPointIndex armEye = armIsShk2 ? piSHK2 : piSHK1;
  const TPointIndex frameEye = armIsShk2 ? piSHK1 : piSHK2;
  TXY f = Unit(PointXY(*C.FP.Points, frameEye), PointXY(*C.FP.Points, armEye));
  f = (fc.Shock.PullShock ? -C.FP.SpringForce : C.FP.SpringForce) * f;

  TForceSystem sys(C, 1);
  sys.AddPair(1, ElementPoints(C, 1)[0]);
  sys.AddKnown(1, armEye, f);
  SetForce(C, armEye, f, 1);
  SetForce(C, frameEye, -1.0 * f, 0);
  return SolveAndStore(C, sys);
}

bool ForceSolveFourBar(TForceCalculator& C) {
  return SolveLinks(C, 3, false);
}

bool ForceSolveFourBarShockLink(TForceCalculator& C) {
  return SolveLinks(C, 5, false);
}

bool ForceSolveSixBar(TForceCalculator& C) {
  return SolveLinks(C, 5, true);
}

bool ForceSolveSixBarBBL(TForceCalculator& C) {
  return ForceSolveSixBar(C);
}

namespace {

// Lower link (element 1) and wheel carrier (element 2) guided by the strut from s to t, which
// touches the carrier at c.
bool SolveStrut(TForceCalculator& C, TPointIndex s, TPointIndex t, TPointIndex c, int elements,
                bool springByAttachments) {
  const TFrameCalculator& fc = Bike(C);
  const TXY S = PointXY(*C.FP.Points, s);
  const TXY T = PointXY(*C.FP.Points, t);
  const TXY axis = Unit(S, T);
  const double axisAngle = VectAngleXY({axis.X, axis.Y, 0.0});

  TForceSystem sys(C, elements);
  sys.AddContact(2, c, Perp(axis));
  sys.AddPair(1, ElementPoints(C, 1)[0]);
  sys.AddPair(1, ElementPoints(C, 1)[1]);
  sys.AddPair(2, ElementPoints(C, 2)[0]);
  if (elements == 4) {
    AddElementJoints(C, sys, 3, 4, false);
    AddShockLinkEnds(C, sys);
  }
  if (springByAttachments) {
    ApplySpring(C, sys);
  } else {
    const TXY fs = SpringForce(C);
    // The strut spring pushes the carrier only.
    sys.AddKnown(2, c, fs);
    SetForce(C, c, fs, 2);
    if (fc.MacPhersonShockFixedToFrame) {
      SetForce(C, c, -1.0 * fs, kShockBodyElement);
      SetForce(C, piSHK1, fs, kShockBodyElement);
      SetForce(C, piSHK1, -1.0 * fs, 0);
    } else {
      // The carrier already holds the spring at c; the frame eye takes the reaction.
      SetForce(C, piSHK1, -1.0 * fs, 0);
    }
  }
  if (!sys.Solve()) return false;

  C.FP.Res[0] = sys.R;
  SetForce(C, piRW, sys.R * TXY{C.FP.ResForceDirX, C.FP.ResForceDirY}, sys.RWElement);
  const auto& k = sys.Contacts[0];
  const TXY n = k.F * k.N;
  AddForce(C, k.P, n, 2);
  PointRef(C, k.P).SetForceDisplayDir(axisAngle, 2, C.FP.Mode);
  if (elements == 2 && fc.MacPhersonShockFixedToFrame && (fc.LinkMode() == 12 || fc.ShockAttach2 == 2)) {
    AddForce(C, k.P, -1.0 * n, kShockBodyElement);
    PointRef(C, k.P).SetForceDisplayDir(axisAngle, kShockBodyElement, C.FP.Mode);
  }
  for (const auto& p : sys.Pairs) AddForce(C, p.P, {p.FX, p.FY}, p.E);
  return true;
}

}  // namespace

bool ForceSolveMacPherson(TForceCalculator& C) {
  const TFrameCalculator& fc = Bike(C);
  const bool strutSpring = fc.LinkMode() == 12;
  const TPointIndex s = strutSpring ? piSHK1 : piMPFR;
  const TPointIndex t = strutSpring ? piSHK2 : piMPS2;
  return SolveStrut(C, s, t, fc.MacPhersonShockFixedToFrame ? t : s, 2, !strutSpring);
}

bool ForceSolveMacPhersonShockLink(TForceCalculator& C) {
  const TFrameCalculator& fc = Bike(C);
  if (fc.ShockLinkAttach1 == 0 && fc.ShockLinkAttach2 == 0) return ForceSolveMacPherson(C);
  return SolveStrut(C, piMPFR, piMPS2, piMPFR, 4, true);
}

bool ForceSolveSlider1(TForceCalculator& C) {
  if (ShockEyesOnOneElement(C)) return false;
  TForceSystem sys(C, 2);
  sys.AddContact(sys.RWElement, piL2RT, Perp(Unit(sys.Pt(piL2RT), sys.Pt(piFRL2))));
  sys.AddPair(1, ElementPoints(C, 1)[0]);
  sys.AddPair(1, ElementPoints(C, 1)[1]);
  sys.AddPair(2, ElementPoints(C, 2)[0]);
  ApplySpring(C, sys);
  return SolveAndStore(C, sys);
}

bool ForceSolveSlider2(TForceCalculator& C) {
  if (ShockEyesOnOneElement(C)) return false;
  TForceSystem sys(C, 1);
  sys.AddContact(1, piL1RT, Perp(Unit(sys.Pt(piL1RT), sys.Pt(piL1FR))));
  sys.AddContact(1, piL2RT, Perp(Unit(sys.Pt(piL2RT), sys.Pt(piFRL2))));
  ApplySpring(C, sys);
  return SolveAndStore(C, sys);
}
