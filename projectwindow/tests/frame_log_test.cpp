/*
 * Checks the log that turns each drawn frame into a line with the frame's time and, for a point
 * given by name, the point's place on the screen. The fixture supplies a host widget and a
 * collection of picture coordinates, and the tests compare the texts Frame() returns. A log
 * remembers the place it told last, so the order of the Frame() calls inside a test matters.
 */
#include "projectwindow/frame_log.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "bikemodel/tests/fixture_bikes.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"

namespace {

class FrameLogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseFixturePointNames(); }

  void SetUp() override {
    Host.setGeometry(40, 30, 300, 200);
    Screen.Add(piL1FR, 120.4, 80.6);
  }

  // Maps through Host at the time of the call, so the expected text follows the widget's actual
  // place.
  QString PlacedAt(int X, int Y) const {
    const QPoint g = Host.mapToGlobal(QPoint(X, Y));
    return QStringLiteral("bike frame point L1FR at %1 %2").arg(g.x()).arg(g.y());
  }

  QWidget Host;
  TPointsCollection Screen;
};

TEST_F(FrameLogTest, OffWritesNothing) {
  TFrameLog log(false, QStringLiteral("L1FR"));
  EXPECT_FALSE(log.On());
  const TFrameLogLine l = log.Frame(12.5, &Host, &Screen);
  EXPECT_TRUE(l.Time.isEmpty());
  EXPECT_TRUE(l.Point.isEmpty());
}

TEST_F(FrameLogTest, EveryFrameHasItsTimeInMilliseconds) {
  TFrameLog log(true);
  EXPECT_EQ(log.Frame(1234.56789, &Host, &Screen).Time, QStringLiteral("bike frame time 1234.568"));
  // Without a point name the place stays empty, although Screen holds L1FR.
  EXPECT_TRUE(log.Frame(1250.0, &Host, &Screen).Point.isEmpty());
}

TEST_F(FrameLogTest, ThePointIsToldWhereverItSitsAnew) {
  TFrameLog log(true, QStringLiteral("L1FR"));
  // The place is told in whole pixels, rounded: (120.4, 80.6) becomes (120, 81).
  EXPECT_EQ(log.Frame(1.0, &Host, &Screen).Point, PlacedAt(120, 81));
  EXPECT_TRUE(log.Frame(2.0, &Host, &Screen).Point.isEmpty()) << "the same place again";
  Screen.Modify(piL1FR, 130.0, 81.0);
  EXPECT_EQ(log.Frame(3.0, &Host, &Screen).Point, PlacedAt(130, 81));
}

TEST_F(FrameLogTest, AnUnknownOrUndrawnPointGivesTimesOnly) {
  TFrameLog unknown(true, QStringLiteral("NoSuchPoint"));
  TFrameLogLine l = unknown.Frame(1.0, &Host, &Screen);
  EXPECT_FALSE(l.Time.isEmpty());
  EXPECT_TRUE(l.Point.isEmpty());
  TFrameLog undrawn(true, QStringLiteral("L1FR"));
  TPointsCollection none;
  // The name is known here, but the collection has no entry for it.
  l = undrawn.Frame(1.0, &Host, &none);
  EXPECT_FALSE(l.Time.isEmpty());
  EXPECT_TRUE(l.Point.isEmpty());
  EXPECT_TRUE(undrawn.Frame(2.0, &Host, nullptr).Point.isEmpty());
  // Once drawn, it is told.
  EXPECT_FALSE(undrawn.Frame(3.0, &Host, &Screen).Point.isEmpty());
}

}  // namespace
