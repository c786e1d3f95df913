// The plot host control: it shows the plot's picture at its size and turns mouse events into the
// plot's hints, cursor and point drags.

#include "appframe/graph_widget.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include "appframe/tests/wait_for.h"

namespace {

class GraphWidgetTest : public ::testing::Test {
 protected:
  GraphWidgetTest()
      : plot("spring", "Spring", "p", "Stroke", false, {goEnableMovePointY1, goMovePointYAscEq}) {
    for (int i = 0; i <= 4; ++i) points.Add(10.0 * i, 100.0 + 50 * i);
    plot.AddGroup("spring", "", "Shock", "Force", "N",
                  TGraphStyle::Create(0x0000FF, 2, psSolid, true, true).SetYMinRange(600), &points, ggOne);
    plot.DrawCrossHair = false;
    auto* w = new TGraphWidget(&form);
    w->setObjectName("graph");
    w->SetGraph(&plot);
    w->resize(600, 400);
    form.resize(600, 400);
    form.show();
  }
  ~GraphWidgetTest() override { Graph()->SetGraph(nullptr); }
  // On a display the window takes events only once it is mapped.
  void SetUp() override { ASSERT_TRUE(QTest::qWaitForWindowExposed(&form)); }

  TGraphWidget* Graph() { return form.findChild<TGraphWidget*>("graph"); }
  // Where point i of the table is shown, in widget coordinates.
  QPoint At(int i) {
    const TCollDblItem& p = points.Items()[i];
    const qreal dpr = Graph()->devicePixelRatioF();
    return QPoint(plot.XToPixel(p.x), plot.YToPixel(ggOne, p.y)) / dpr;
  }

  QWidget form;
  TRealCollection points{10};
  TGraphDraw plot;
};

TEST_F(GraphWidgetTest, ShowsThePlotAtItsSize) {
  const QImage shown = Graph()->grab().toImage();
  EXPECT_EQ(Graph()->Picture().size(), QSize(600, 400) * Graph()->devicePixelRatioF());
  const QColor c = shown.pixelColor(At(2));
  EXPECT_GT(c.red(), 180);
  EXPECT_LT(c.green(), 120);
  QDir().mkpath("test-pictures");
  shown.save("test-pictures/graph-widget.png");
}

// On a scaled desktop (QT_SCALE_FACTOR) the picture has more device pixels, and the plot's texts
// grow with them as the widgets' texts do.
TEST_F(GraphWidgetTest, TextsFollowTheDevicePixelRatio) {
  Graph()->grab();
  const auto titleHeight = [this] {
    for (const TGraphTextPiece& t : plot.WrittenTexts()) {
      if (t.s == QLatin1String("Spring")) return t.h;
    }
    return 0;
  };
  const int shown = titleHeight();
  QImage plain(Graph()->size(), QImage::Format_ARGB32_Premultiplied);
  plot.Draw(plain, false);
  ASSERT_GT(titleHeight(), 0);
  EXPECT_NEAR(shown, titleHeight() * Graph()->devicePixelRatioF(), 1);
  Graph()->Redraw();
}

TEST_F(GraphWidgetTest, DraggingAPointMovesItInItsTableAndRedraws) {
  Graph()->grab();  // the first picture sets the plot's area
  QSignalSpy moved(Graph(), &TGraphWidget::PointMoved);
  QSignalSpy released(Graph(), &TGraphWidget::PointReleased);

  // A move without a button moves the pointer itself; on a display its event comes later.
  QTest::mouseMove(Graph(), At(1));
  EXPECT_TRUE(testsupport::WaitFor([this] { return Graph()->cursor().shape() == Qt::PointingHandCursor; }));
  QTest::mousePress(Graph(), Qt::LeftButton, {}, At(1));
  QTest::mouseMove(Graph(), At(1) - QPoint(0, 30));
  QTest::mouseRelease(Graph(), Qt::LeftButton, {}, At(1) - QPoint(0, 30));

  EXPECT_GT(points.Items()[1].y, 150);
  EXPECT_LE(points.Items()[1].y, 200);  // not above its successor
  EXPECT_GE(moved.count(), 1);
  EXPECT_EQ(released.count(), 1);
  EXPECT_EQ(plot.State(), gsNone);

  QTest::mouseMove(Graph(), QPoint(590, 5));
  EXPECT_TRUE(testsupport::WaitFor([this] { return Graph()->cursor().shape() == Qt::ArrowCursor; }));
}

// Without a plot the area stays white and shows the hand; with a plot again, the plot decides.
TEST_F(GraphWidgetTest, AnAreaWithoutAPlotShowsTheHand) {
  Graph()->grab();
  EXPECT_FALSE(Graph()->PlotArea().isEmpty());
  QTest::mouseMove(Graph(), QPoint(590, 5));
  ASSERT_TRUE(testsupport::WaitFor([this] { return Graph()->cursor().shape() == Qt::ArrowCursor; }));

  Graph()->SetGraph(nullptr);
  QTest::mouseMove(Graph(), QPoint(300, 200));
  EXPECT_TRUE(testsupport::WaitFor([this] { return Graph()->cursor().shape() == Qt::PointingHandCursor; }));
  const QImage shown = Graph()->grab().toImage();
  EXPECT_EQ(shown.pixelColor(At(2)), QColor(Qt::white));
  EXPECT_TRUE(Graph()->PlotArea().isEmpty());

  Graph()->SetGraph(&plot);
  Graph()->grab();
  QTest::mouseMove(Graph(), QPoint(590, 6));
  EXPECT_TRUE(testsupport::WaitFor([this] { return Graph()->cursor().shape() == Qt::ArrowCursor; }));
}

// Holding Ctrl shows a sampled curve's table items as steps; the table itself stays interpolated.
TEST_F(GraphWidgetTest, WhileCtrlIsHeldCurvesShowTheirTableItemsAsSteps) {
  TRealCollection travel(10);
  travel.Add(0, 100);
  travel.Add(40, 300);
  TGraphDraw sampled("lev", "Leverage", "p", "Travel", false, {});
  sampled.AddGroup("lev", "", "Bike", "Leverage", "", TGraphStyle::Create(0x0000FF, 2, psSolid, true, true),
                   &travel, ggOne);
  sampled.DrawCrossHair = false;
  Graph()->SetGraph(&sampled);
  const auto redAt = [&](double x, double y) {
    Graph()->Redraw();
    Graph()->grab();
    const QImage& shown = Graph()->Picture();  // in device pixels, as the plot
    const QPoint p(sampled.XToPixel(x), sampled.YToPixel(ggOne, y));
    for (int dy = -2; dy <= 2; ++dy) {
      const QColor c = shown.pixelColor(p + QPoint(0, dy));
      if (c.red() > 180 && c.green() < 120) return true;
    }
    return false;
  };
  EXPECT_TRUE(redAt(20, 200));
  EXPECT_FALSE(redAt(20, 100));

  QTest::keyPress(Graph(), Qt::Key_Control, Qt::ControlModifier);
  EXPECT_TRUE(redAt(20, 100));  // the first item's value up to the second item
  EXPECT_FALSE(redAt(20, 200));
  EXPECT_EQ(travel.InterpolateMode(), imLinear);
  EXPECT_DOUBLE_EQ(travel.At(20), 200);

  QTest::keyRelease(Graph(), Qt::Key_Control, Qt::NoModifier);
  EXPECT_TRUE(redAt(20, 200));
  Graph()->SetGraph(&plot);
}

}  // namespace
