// The values of a plot under the mouse show in the program's hint window, and stay while the mouse
// rests there: plots that hide their value axis are read only through it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "appframe/graph_widget.h"
#include "appframe/hint_hold_back.h"
#include "appframe/hint_timing_style.h"
#include "appframe/hint_window2.h"
#include "testsupport/qt_wait.h"

namespace {

constexpr int kWaitMs = 30000;

// Where the mouse last moved on one control, and the hint events the toolkit sent it since: one
// comes when the mouse rests.
class TMouseWatch : public QObject {
 public:
  QPoint LastMove{-1, -1};
  int HintEventsSinceMove = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseMove) {
      LastMove = static_cast<QMouseEvent*>(e)->position().toPoint();
      HintEventsSinceMove = 0;
    } else if (e->type() == QEvent::ToolTip) {
      ++HintEventsSinceMove;
    }
    return false;
  }
};

class GraphHintTest : public ::testing::Test {
 protected:
  GraphHintTest() : plot("lev", "Leverage ratio", "p", "Wheel travel", false, {}) {
    for (int i = 0; i <= 4; ++i) travel.Add(40.0 * i, 3.0 - 0.25 * i);
    plot.AddGroup("lev", "", "Sample bike", "", "mm/mm",
                  TGraphStyle::Create(0x0000FF, 2, psSolid, true, true), &travel, ggOne);
  }
  void SetUp() override {
    // What the main window installs.
    THintWindow2::Install();
    holdBack = std::make_unique<THintHoldBack>();
    InstallHintTiming();
    graph = new TGraphWidget(&form);
    graph->SetGraph(&plot);
    graph->resize(400, 300);
    form.resize(400, 300);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    WAIT_TRUE(!graph->PlotArea().isEmpty(), kWaitMs);
    graph->installEventFilter(&mouse);
  }
  void TearDown() override {
    graph->SetGraph(nullptr);
    THintWindow2::HideText();
    form.hide();
    holdBack.reset();
    THintWindow2::Uninstall();
  }

  TRealCollection travel{10};
  TGraphDraw plot;
  QWidget form;
  TGraphWidget* graph = nullptr;
  std::unique_ptr<THintHoldBack> holdBack;
  TMouseWatch mouse;
};

// The mouse goes over the plot in small steps, as a hand moves it, and comes to rest.
TEST_F(GraphHintTest, TheValuesUnderTheRestingMouseShowInTheHint) {
  const QRect area = graph->PlotArea();
  const int y = area.center().y();
  QTest::mouseMove(&form, QPoint(area.left() - 20, y));
  QPoint at;
  for (int x = area.left() + 4; x <= area.center().x(); x += 4) {
    at = QPoint(x, y);
    QTest::mouseMove(graph, at);
  }
  // The hint of the resting mouse comes after its last move, and the values are still shown then.
  WAIT_TRUE(mouse.LastMove == at && mouse.HintEventsSinceMove > 0, kWaitMs);
  ASSERT_TRUE(THintWindow2::IsShown());
  const QStringList lines = THintWindow2::ShownText().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 2) << THintWindow2::ShownText().toStdString();
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Wheel travel: "))) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Leverage ratio: "))) << lines[1].toStdString();
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" mm/mm - Sample bike"))) << lines[1].toStdString();

  // Off the plot the hint goes.
  QTest::mouseMove(&form, QPoint(area.left() - 20, y));
  QTest::mouseMove(graph, QPoint(2, 2));
  WAIT_TRUE(!THintWindow2::IsShown(), kWaitMs);
}

}  // namespace
