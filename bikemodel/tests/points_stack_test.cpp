/*
 * Checks the stack of point sets in the frame calculator, where the set on top is the current one
 * that Points() returns. A set gets there as the design itself, as a copy of the design or of a
 * calculated result, or borrowed from the caller; popping brings back the previous set together
 * with the rear and front positions saved at the push. The tests pin down who owns a set, what an
 * edit of the current set reaches, and that scope guards take the stack back to where it was.
 * Private state is reached through TFrameCalculatorTestAccess.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/bike_test_support.h"

namespace {

using Access = TFrameCalculatorTestAccess;

// The tests count on the calculator's initial design: piRW at (0, 0), piBB at (440, 0) and piFW at
// (1100, 0).
class PointsStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseStandardPointRegistry();
    fc = std::make_unique<TFrameCalculator>();
  }

  // Result sets for the positions -2..last, each with the rear axle at (position, -position).
  void AddResults(int last) {
    auto& results = Access::ResultPoints(*fc);
    results = std::make_unique<TPointsCollectionCollection>(last + 5, 5, true);
    for (int q = -2; q <= last; ++q) {
      auto set = TFrameCalculator::_NewPoints(fc->OPoints());
      set->Modify(piRW, q, -q);
      // As a calculation stores them: contact points come only with showing a set.
      for (TPointIndex i : {piCR, piCF, piBBGR}) set->Delete(i);
      // Sets below 0 are stored too, with false as the last argument; asking for such a position
      // is expected to show set 0.
      results->AtPut(q, std::move(set), q >= 0);
    }
  }

  // AddResults puts the rear axle of set q at X = q, so this value tells which result is shown.
  double CurrentRWX() const { return fc->Points()->Get3(piRW).X; }

  std::unique_ptr<TFrameCalculator> fc;
};

TEST_F(PointsStackTest, PopOnAnEmptyStackLeavesNoCurrentSet) {
  TPointsCollection other;
  // Sets the current set without a push, so the pop finds no entry and must still clear it.
  fc->_SetPoints(&other);
  fc->PopPoints();
  EXPECT_EQ(fc->Points(), nullptr);
  fc->PopPoints();
  EXPECT_EQ(fc->Points(), nullptr);
}

TEST_F(PointsStackTest, DesignSetEditsChangeTheDesign) {
  fc->UseOPoints();
  EXPECT_EQ(fc->Points(), fc->OPoints());
  fc->Points()->Modify(piBB, 500, 10);
  fc->PopPoints();
  EXPECT_EQ(fc->Points(), nullptr);
  EXPECT_TRUE(fc->OPoints()->Get3(piBB).EqualCoord(500, 10));
}

TEST_F(PointsStackTest, CopyEditsLeaveTheDesignAlone) {
  fc->UseOPointsCopy(false);
  ASSERT_NE(fc->Points(), nullptr);
  // A different object with the same coordinates: only then can the edit below stay out of the
  // design.
  EXPECT_NE(fc->Points(), fc->OPoints());
  EXPECT_TRUE(fc->Points()->Get3(piBB).EqualCoord(440, 0));
  fc->Points()->Modify(piBB, 500, 10);
  fc->PopPoints();
  EXPECT_TRUE(fc->OPoints()->Get3(piBB).EqualCoord(440, 0));
}

TEST_F(PointsStackTest, PopsRestoreSetsAndPositionsInReverseOrder) {
  TPointsCollection a;
  TPointsCollection b;
  fc->LastRearPos = 1;
  fc->LastFrontPos = 2;
  fc->_PushPoints(&a);
  fc->LastRearPos = 10;
  fc->LastFrontPos = 20;
  fc->_PushPoints(&b);
  fc->LastRearPos = 100;
  fc->LastFrontPos = 200;

  const struct {
    TPointsCollection* Current;
    double Rear;
    double Front;
  } after[] = {{&a, 10, 20}, {nullptr, 1, 2}};
  // Each push saved the positions of its moment: (1, 2) with a, (10, 20) with b. The first pop
  // therefore gives a with 10 and 20, the second no set with 1 and 2, and the values 100 and 200
  // are lost.
  for (const auto& expected : after) {
    fc->PopPoints();
    EXPECT_EQ(fc->Points(), expected.Current);
    EXPECT_EQ(fc->LastRearPos, expected.Rear);
    EXPECT_EQ(fc->LastFrontPos, expected.Front);
  }
}

TEST_F(PointsStackTest, OnlySetsPushedAsCopiesAreOwnedByTheStack) {
  TPointsCollection borrowed;
  fc->_PushPoints(&borrowed);
  fc->UseOPointsCopy(false);
  fc->UseOPoints();
  // Entries run from the oldest push to the newest. FreeOnPop and Owned must agree: both are set
  // for the copy, neither for the borrowed set or the design.
  const auto& stack = Access::Stack(*fc);
  ASSERT_EQ(stack.size(), 3u);
  const bool ownsCopy[] = {false, true, false};
  for (size_t i = 0; i < stack.size(); ++i) {
    EXPECT_EQ(stack[i].FreeOnPop, ownsCopy[i]) << i;
    EXPECT_EQ(stack[i].Owned.get() != nullptr, ownsCopy[i]) << i;
  }
  EXPECT_EQ(stack[0].CNew, &borrowed);
  EXPECT_EQ(stack[2].CNew, fc->OPoints());
}

TEST_F(PointsStackTest, ASetMadeCurrentAfterAPushSurvivesThePop) {
  auto elsewhere = TFrameCalculator::_NewPoints(fc->OPoints());
  fc->UseOPointsCopy(false);
  // Replaces the current set but leaves the stack entry alone. The pop has to free what its entry
  // owns, not whatever is current by then.
  fc->_SetPoints(elsewhere.get());
  fc->PopPoints();
  EXPECT_EQ(fc->Points(), nullptr);
  // Still alive and intact (the sanitizer run catches a use after free).
  EXPECT_TRUE(elsewhere->Get3(piBB).EqualCoord(440, 0));
  // The pushed copy was freed with its entry all the same; the sanitizer run catches a leak.
}

TEST_F(PointsStackTest, ResultPositionsAreLimitedToTheCalculatedOnes) {
  AddResults(3);
  const struct {
    int Asked;
    double Shown;
  } cases[] = {{0, 0}, {2, 2}, {3, 3}, {4, 3}, {50, 3}, {-1, 0}, {-3, 0}};
  // With results up to 3, asking for 4 or 50 shows 3, and asking for -1 or -3 shows 0. LastRearPos
  // takes the limited value, not the one asked for.
  for (const auto& c : cases) {
    fc->UseResult(c.Asked, -1, false);
    EXPECT_EQ(CurrentRWX(), c.Shown) << c.Asked;
    EXPECT_EQ(fc->LastRearPos, c.Shown) << c.Asked;
    // A copy: editing it leaves the stored result alone.
    fc->Points()->Modify(piRW, 999, 999);
    fc->PopPoints();
    // The X still equals the position, so the 999 written above went into the copy only.
    EXPECT_EQ(Access::ResultPoints(*fc)->At(static_cast<int>(c.Shown))->Get3(piRW).X, c.Shown);
  }
}

TEST_F(PointsStackTest, ShownResultGetsChainAndContactPointsAndTheForkOnlyWhenAsked) {
  AddResults(3);
  fc->FCogs = 32;
  fc->RCogs = 16;
  const TQvPoint fw0 = Access::ResultPoints(*fc)->At(2)->Get3(piFW);
  // A front position from before the push: -1 must leave it, 0 and 40 replace it within the scope,
  // and the guard brings it back.
  fc->LastFrontPos = 7;
  // -1 means that no front travel is asked for. 0 is a real request: the wheel stays in place as
  // with -1, but LastFrontPos becomes 0.
  for (int front : {-1, 0, 40}) {
    SCOPED_TRACE(front);
    {
      const auto shown = fc->UseResultScoped(2, front, false);
      const TPointsCollection* P = fc->Points();
      for (TPointIndex i : {piCHN1, piCHN2, piCHN3, piCHN4, piCR, piCF}) EXPECT_TRUE(P->HasPoint(i)) << i;
      // The fork stays topped out unless a front travel is asked for.
      EXPECT_NEAR(P->Get3(piFW).Distance(fw0), front == -1 ? 0 : front, 1e-6);
      EXPECT_EQ(fc->LastFrontPos, front == -1 ? 7 : front);
      EXPECT_EQ(fc->LastRearPos, 2);
    }
    EXPECT_EQ(fc->LastFrontPos, 7);
    // The stored result is left as the calculation made it.
    EXPECT_FALSE(Access::ResultPoints(*fc)->At(2)->HasPoint(piCR));
    EXPECT_TRUE(Access::ResultPoints(*fc)->At(2)->Get3(piFW).EqualCoord(fw0.X, fw0.Y));
  }
}

TEST_F(PointsStackTest, ResultBeforeAnyCalculationShowsACopyOfTheDesign) {
  // Without results the position 10 has nothing to refer to, so no limit applies and the design
  // stands in.
  fc->UseResult(10, -1, false);
  ASSERT_NE(fc->Points(), nullptr);
  EXPECT_NE(fc->Points(), fc->OPoints());
  EXPECT_TRUE(fc->Points()->Get3(piFW).EqualCoord(1100, 0));
  fc->PopPoints();
  EXPECT_EQ(fc->Points(), nullptr);
}

TEST_F(PointsStackTest, GuardPopsOnEveryExit) {
  TPointsCollection outer;
  fc->_PushPoints(&outer);
  {
    TPointsStackGuard guard = fc->UseOPointsCopyScoped(false);
    EXPECT_EQ(fc->PointsStackDepth(), 2);
  }
  EXPECT_EQ(fc->Points(), &outer);

  EXPECT_THROW(
      {
        TPointsStackGuard guard = fc->UseOPointsScoped();
        throw std::runtime_error("solver failed");
      },
      std::runtime_error);
  EXPECT_EQ(fc->Points(), &outer);
  EXPECT_EQ(fc->PointsStackDepth(), 1);

  // Pushes left behind inside the scope go with it.
  {
    // Three pushes on top of outer make a depth of 4. The guard goes back to the depth before its
    // own push, not just one step.
    TPointsStackGuard guard = fc->UseResultScoped(0, -1, false);
    fc->UseOPoints();
    fc->UseOPointsCopy(false);
  }
  EXPECT_EQ(fc->Points(), &outer);
  EXPECT_EQ(fc->PointsStackDepth(), 1);
}

TEST_F(PointsStackTest, GuardPopsOnceAndNeverBelowItsOwnPush) {
  TPointsCollection outer;
  fc->_PushPoints(&outer);
  {
    TPointsStackGuard guard = fc->UseOPointsScoped();
    // After an explicit Pop the destructor must do nothing, or outer would go as well.
    guard.Pop();
    EXPECT_EQ(fc->Points(), &outer);
  }
  EXPECT_EQ(fc->Points(), &outer);

  {
    TPointsStackGuard guard = fc->UseOPointsScoped();
    // The depth is already back to 1, below the guard's push, so the guard must leave outer in
    // place.
    fc->PopPoints();  // popped by hand already
  }
  EXPECT_EQ(fc->Points(), &outer);
  EXPECT_EQ(fc->PointsStackDepth(), 1);

  {
    TPointsStackGuard guard = fc->UseOPointsScoped();
    // Dismiss gives up the pop: the design stays current after the scope and is popped by hand.
    guard.Dismiss();
  }
  EXPECT_EQ(fc->Points(), fc->OPoints());
  fc->PopPoints();
  EXPECT_EQ(fc->Points(), &outer);
}

TEST_F(PointsStackTest, GuardsMoveWithoutPoppingTwice) {
  // The new set is handed over to the stack, so the guard is the only thing the caller keeps.
  auto make = [this] { return fc->PushPointsScoped(TFrameCalculator::_NewPoints(nullptr)); };
  {
    TPointsStackGuard guard = make();
    // The moved-from guard is destroyed too and must not pop. The depth of 1 shows that the move
    // itself popped nothing.
    TPointsStackGuard moved(std::move(guard));
    EXPECT_EQ(fc->PointsStackDepth(), 1);
  }
  EXPECT_EQ(fc->PointsStackDepth(), 0);
}

TEST_F(PointsStackTest, NewPointsIsEmptyOrAnIndependentCopy) {
  EXPECT_EQ(TFrameCalculator::_NewPoints(nullptr)->CountPoints(), 0);
  auto copy = TFrameCalculator::_NewPoints(fc->OPoints());
  EXPECT_EQ(copy->CountPoints(), fc->OPoints()->CountPoints());
  copy->Modify(piRW, 5, 5);
  EXPECT_TRUE(fc->OPoints()->Get3(piRW).EqualCoord(0, 0));
}

TEST_F(PointsStackTest, SaveCurrentAsOPointsCopiesOnlyCommonPoints) {
  // Added before the copy is made, so the copy has the point as well until it is deleted there.
  fc->OPoints()->Add(piCG, 300, 800);
  fc->UseOPointsCopy(false);
  TPointsCollection& current = *fc->Points();
  current.Modify(piBB, 450, 5);
  // Force data belongs to the point and must be carried into the design along with the
  // coordinates.
  current.Get(piBB, true, false)->SetForceDataXY(12, 34, 1, fmAngled);
  current.Delete(piCG);          // only the design holds it: kept
  current.Add(piIC, 2000, 100);  // only the current set holds it: not added
  fc->SaveCurrentAsOPoints();
  fc->PopPoints();

  const TQvPoint bb = fc->OPoints()->Get3(piBB);
  EXPECT_TRUE(bb.EqualCoord(450, 5));
  EXPECT_TRUE(bb.ForceData[fmAngled][0].NotNIL);
  EXPECT_DOUBLE_EQ(bb.ForceData[fmAngled][0].FY, 34);
  EXPECT_TRUE(fc->OPoints()->Get3(piCG).EqualCoord(300, 800));
  EXPECT_FALSE(fc->OPoints()->HasPoint(piIC));

  // No current set, or the design set itself: nothing to do.
  fc->SaveCurrentAsOPoints();
  fc->UseOPoints();
  fc->SaveCurrentAsOPoints();
  fc->PopPoints();
  EXPECT_TRUE(fc->OPoints()->Get3(piBB).EqualCoord(450, 5));
}

}  // namespace
