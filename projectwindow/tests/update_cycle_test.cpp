/*
 * Runs update cycles on a calculated sample bike against a host that writes most of the calls it
 * gets into one list, so that a test can compare the order of the steps as text. The host also
 * serves as a probe: it can start a second update from within the first, or throw in the middle of
 * one. The bike belongs to the fixture, and the host and the cycle only borrow it. The tests of
 * the time text and of the logging rule call static functions and need neither bike nor host.
 */
#include "projectwindow/update_cycle.h"

#include <gtest/gtest.h>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "testsupport/qt_printers.h"

namespace {

// Logs the cycle's calls in order.
class TLogHost : public TUpdateHost {
 public:
  explicit TLogHost(TFrameCalculator* b) : bike(b) {}
  TFrameCalculator* CycleBike() override { return bike; }
  void NewUndoLevel(int Info) override { log << QStringLiteral("undo%1").arg(Info); }
  void ProcessGrid() override { log << "grid-store"; }
  void UpdateEditGrid() override { log << "grid"; }
  void UpdateControls() override { log << "controls"; }
  void RequestBikeRedraw(bool z) override { log << (z ? "draw-zoom" : "draw"); }
  void RequestGraphsRedraw() override { log << "graphs"; }
  void RebuildGraphsNow() override { log << "graphs-now"; }
  void ShowCalcInfo(const QString& t) override { info = t; }
  // Logs first and then runs the hook, so the hook's update starts while the outer one is still
  // under way.
  void ResetTravel() override {
    log << "travel";
    if (nested) nested();
  }
  bool AbsVertical() const override { return true; }
  void UpdateName() override {
    if (throwInName) throw EInvalidOperation(QStringLiteral("broken"));
  }

  TFrameCalculator* bike;
  QStringList log;
  QString info;
  // Empty unless a test sets it; ResetTravel checks it first because calling an empty
  // std::function throws.
  std::function<void()> nested;
  bool throwInName = false;
};

class UpdateCycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bike = projectwindowtests::CalculatedSample(0);
    ASSERT_NE(bike, nullptr);
  }
  std::unique_ptr<TFrameCalculator> bike;
};

TEST_F(UpdateCycleTest, OneChangeIsOneUndoStepOneCalculationAndOneRedrawRequest) {
  TLogHost host(bike.get());
  TUpdateCycle cycle(host);
  double seenByUndo = -1;
  // Drops whatever was logged before the update, so that index 0 is the update's own first call.
  host.log.clear();
  cycle.UpdateWithUndo(
      0,
      [&] {
        host.log << "change";
        // indexOf gives -1 for an entry that is not there yet, which is also the starting value: 0
        // proves both that the change ran and that the undo step came first.
        seenByUndo = host.log.indexOf("undo0");
      },
      true);
  EXPECT_EQ(seenByUndo, 0);  // the snapshot is taken before the change
  EXPECT_EQ(host.log,
            QStringList({"undo0", "change", "grid-store", "travel", "grid", "controls", "draw", "graphs"}));
  EXPECT_EQ(cycle.CalcCount(), 1);
  // The time itself varies from run to run, so only the ending is compared.
  EXPECT_TRUE(host.info.endsWith(" sec..")) << host.info.toStdString();
  EXPECT_FALSE(cycle.UpdatingBike());
}

TEST_F(UpdateCycleTest, ANestedUpdateCalculatesOnce) {
  TLogHost host(bike.get());
  TUpdateCycle cycle(host);
  // Without a guard against re-entry this would recurse without end, since each inner update would
  // reach ResetTravel again.
  host.nested = [&] { cycle.UpdateBike(false, true); };
  cycle.UpdateBike(false, true);
  EXPECT_EQ(cycle.CalcCount(), 1);
}

TEST_F(UpdateCycleTest, AnExceptionMarksTheBikeFailedAndStillRedraws) {
  TLogHost host(bike.get());
  host.throwInName = true;
  TUpdateCycle cycle(host);
  // The exception has to stay inside UpdateBike; if it came out, the test would fail here.
  cycle.UpdateBike(false, false);
  EXPECT_TRUE(bike->Error());
  EXPECT_FALSE(cycle.UpdatingBike());
  EXPECT_TRUE(host.log.contains("graphs-now"));
  EXPECT_TRUE(host.log.contains("draw"));
}

// Seconds with two decimals; the iterating link modes 3 to 6 add ten times the average iterations
// per position, apart from the seconds.
TEST(CalcTimeTextTest, SecondsWithTwoDecimalsAndTheIterationsOfTheIteratingModesApart) {
  // 1234 ms give 1.23. The bracketed number is rounded: 2.34 iterations make 23.4 and show as 23,
  // 12.06 make 120.6 and show as 121. Modes 2 and 7 lie just outside the iterating range and get
  // no bracket.
  const struct {
    std::uint32_t Ms;
    int LinkMode;
    float AvgIter;
    const char* Text;
  } cases[] = {{1234, 0, 3.0f, "1.23 sec.."},      {50, 2, 1.0f, "0.05 sec.."},
               {11, 7, 2.5f, "0.01 sec.."},        {0, 1, 0.0f, "0.00 sec.."},
               {1234, 3, 1.5f, "1.23 sec.. (15)"}, {50, 4, 2.34f, "0.05 sec.. (23)"},
               {11, 5, 1.0f, "0.01 sec.. (10)"},   {0, 6, 12.06f, "0.00 sec.. (121)"}};
  for (const auto& c : cases)
    EXPECT_EQ(TUpdateCycle::CalcTimeText(c.Ms, c.LinkMode, c.AvgIter), QString::fromLatin1(c.Text))
        << c.Ms << " " << c.LinkMode;
}

TEST(CalcTimeTextTest, UpdatesAreLoggedForTheFirstTenAndEveryHundredth) {
  // The edges of the rule: 10 still belongs to the first run, and after it the count is logged one
  // past each hundred, so 101 is logged but 100 is not.
  for (quint32 n : {0u, 10u, 101u, 201u}) EXPECT_TRUE(TUpdateCycle::LogThisUpdate(n)) << n;
  for (quint32 n : {11u, 100u, 102u}) EXPECT_FALSE(TUpdateCycle::LogThisUpdate(n)) << n;
}

}  // namespace
