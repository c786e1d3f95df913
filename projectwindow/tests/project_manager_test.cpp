/*
 * Checks the register of project windows: it holds a window once, refuses the 101st, closes the
 * gap when one leaves and moves one to a new index. Each test starts with an empty register and an
 * array of dummy windows, which are told apart by address only.
 */
#include "projectwindow/project_manager.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct TRegisteredWindow {};

class WindowRegisterTest : public ::testing::Test {
 protected:
  // One window more than the register takes, so w[100] is the one refused.
  std::array<TRegisteredWindow, 101> w;
  TWindowRegister<TRegisteredWindow> reg;
};

TEST_F(WindowRegisterTest, RegisteringTwiceLeavesOneEntry) {
  reg.Register(&w[0]);
  reg.Register(&w[0]);
  EXPECT_EQ(reg.Count(), 1);
}

TEST_F(WindowRegisterTest, HoldsAHundredWindowsAndRefusesTheNext) {
  for (int i = 0; i < 100; ++i) reg.Register(&w[static_cast<size_t>(i)]);
  EXPECT_EQ(reg.Count(), 100);
  try {
    reg.Register(&w[100]);
    FAIL() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Too many active projects."));
  }
  EXPECT_FALSE(reg.Contains(&w[100]));
  // A registered window still registers (it is already there).
  EXPECT_NO_THROW(reg.Register(&w[5]));
}

TEST_F(WindowRegisterTest, UnregisteringMovesTheRestDown) {
  for (int i = 0; i < 3; ++i) reg.Register(&w[static_cast<size_t>(i)]);
  reg.Unregister(&w[0]);
  reg.Unregister(&w[0]);  // harmless twice
  EXPECT_EQ(reg.Get(0), &w[1]);
  EXPECT_EQ(reg.Get(1), &w[2]);
  EXPECT_EQ(reg.Get(2), nullptr);
  EXPECT_EQ(reg.Get(-1), nullptr);
}

TEST_F(WindowRegisterTest, MoveReinsertsAtTheIndex) {
  struct TCase {
    int from, to;
    std::array<int, 3> order;
  };
  // The index counts after the window is taken out: 0 to 2 leaves 1, 2 and gives 1, 2, 0. Index 3
  // is past the end of three windows and changes nothing.
  for (const TCase& c :
       {TCase{2, 0, {2, 0, 1}}, TCase{0, 2, {1, 2, 0}}, TCase{1, 1, {0, 1, 2}}, TCase{1, 3, {0, 1, 2}}}) {
    reg.Clear();
    for (int i = 0; i < 3; ++i) reg.Register(&w[static_cast<size_t>(i)]);
    reg.Move(&w[static_cast<size_t>(c.from)], c.to);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(reg.Get(i), &w[static_cast<size_t>(c.order[static_cast<size_t>(i)])])
          << c.from << "->" << c.to;
  }
}

}  // namespace
