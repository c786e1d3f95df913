#include "projectwindow/project_window.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QWindow>
#include <memory>

#include "appframe/idle_manager.h"
#include "appframe/tests/modal_driver.h"
#include "bikemodel/frame_calculator.h"
#include "drawing/drawing.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/tests/sample_bikes.h"
#include "testsupport/qt_printers.h"

namespace {

void WaitUntil(const std::function<bool()>& condition, int ms = 10000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Lets the idle tasks of the window run out (redraws wait 10 and 50 ms).
void Settle() {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 250) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Counts the frames' bike layer and marks the picture so that a test sees it was drawn.
struct TPainterProbe {
  int calls = 0;
  TProjectWindow::TBikePainter Painter() {
    return [this](TDrawing& d, TFrameCalculator&, TViewport2D& vp, bool) {
      ++calls;
      d.SetColorSolid(0xFF0000);  // blue
      d.FillRect(vp.DrawWidth - 20.f, vp.DrawHeight - 20.f, vp.DrawWidth - 10.f, vp.DrawHeight - 10.f);
    };
  }
};

class ProjectWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void TearDown() override {
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
  }

  // Opens, shows and waits until the after-load processing drew the first frame.
  TProjectWindow* OpenShown(const QString& file, TPainterProbe* probe = nullptr) {
    TProjectWindow* w = TProjectWindow::OpenFile(file);
    if (!w) return nullptr;
    if (probe) w->SetBikePainter(probe->Painter());
    w->resize(1000, 650);
    w->show();
    WaitUntil([w] { return w->windowHandle() && w->windowHandle()->isExposed(); });
    WaitUntil([w] { return w->DrawCounter() > 0 && w->GraphDrawCount() > 0; });
    Settle();
    return w;
  }
};

TEST_F(ProjectWindowTest, EverySampleBikeOpensWithItsPictureValuesAndGraphs) {
  const QStringList files = projectwindowtests::SampleBikeFiles();
  ASSERT_EQ(files.size(), 18);
  for (const QString& f : files) {
    SCOPED_TRACE(f.toStdString());
    TPainterProbe probe;
    TProjectWindow* w = OpenShown(f, &probe);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Bike()->Calculated);
    EXPECT_FALSE(w->Bike()->Error());
    EXPECT_EQ(w->CalcCount(), 1);
    EXPECT_GE(probe.calls, 1);
    // The bike layer and the current values panel are on the picture.
    const QImage& pic = w->BikePicture();
    ASSERT_FALSE(pic.isNull());
    EXPECT_EQ(QColor(pic.pixel(pic.width() - 15, pic.height() - 15)), QColor(Qt::blue));
    EXPECT_TRUE(w->CurrValuesRect().width() > 30);
    EXPECT_NE(QColor(pic.pixel(w->CurrValuesRect().left() + 3, w->CurrValuesRect().top() + 3)),
              QColor(Qt::white));
    ASSERT_FALSE(w->CurrValueNames().isEmpty());
    EXPECT_TRUE(w->CurrValueNames().first().startsWith(w->Bike()->GetLinkModeName().left(10)));
    EXPECT_TRUE(w->CurrValueNames().contains("VertRT"));
    // Every graph of the list carries its curves, each a table of this bike's results.
    const TGraphContentSet& g = w->GraphContent();
    for (int s = 0; s < kGraphSlotCount; ++s) {
      if (s == gsForces1 || s == gsNatFreq) {
        EXPECT_FALSE(g[static_cast<size_t>(s)].has_value());
        continue;
      }
      ASSERT_TRUE(g[static_cast<size_t>(s)].has_value()) << s;
      // Without anti-squat through the chain its force graph stays empty.
      if (s != gsAntiSquat2 || w->Bike()->CanCalcAntiSquat(true)) {
        EXPECT_FALSE(g[static_cast<size_t>(s)]->Curves.empty()) << s;
      }
      for (const TGraphCurveSpec& c : g[static_cast<size_t>(s)]->Curves) EXPECT_NE(c.Values, nullptr) << s;
    }
    EXPECT_TRUE(g[gsGeo0]->Curves[0].Values == w->Bike()->DispRes[ShockCompression].get());
    EXPECT_EQ(g[gsGeo0]->Curves[0].Values->Count(), w->Bike()->DispRes[ShockCompression]->Count());
    delete w;
  }
}

TEST_F(ProjectWindowTest, OneChangeGivesOneCalculationOneFrameAndOneGraphRedraw) {
  TPainterProbe probe;
  TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(0), &probe);
  ASSERT_NE(w, nullptr);
  const int calcs = w->CalcCount(), frames = w->DrawCounter(), graphs = w->GraphDrawCount();
  const int undo = w->UndoLevelCount(), painted = probe.calls;
  w->UpdateWithUndo(
      0, [w] { w->Bike()->ForceDeg += 1; }, false);
  Settle();
  EXPECT_EQ(w->CalcCount(), calcs + 1);
  EXPECT_EQ(w->DrawCounter(), frames + 1);
  EXPECT_EQ(probe.calls, painted + 1);
  EXPECT_EQ(w->GraphDrawCount(), graphs + 1);
  EXPECT_EQ(w->UndoLevelCount(), undo + 1);
  // A burst of redraw requests gives one frame.
  for (int i = 0; i < 5; ++i) w->DrawQuivert(false);
  Settle();
  EXPECT_EQ(w->DrawCounter(), frames + 2);
}

TEST_F(ProjectWindowTest, TheCalculationTimeIsShown) {
  TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(0));
  ASSERT_NE(w, nullptr);
  auto* info = w->findChild<QLabel*>("lbInfo");
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->isVisible());
  EXPECT_EQ(info->text(), TUpdateCycle::CalcTimeText(w->Bike()->LinkMode(), w->Bike()->CalculationTime,
                                                     w->Bike()->AvgIter));
  EXPECT_TRUE(info->text().endsWith(" sec..")) << info->text().toStdString();
  // A picture of the window for a person to look at.
  w->grab().save(QStringLiteral("project_window.png"));
}

TEST_F(ProjectWindowTest, ADamagedFileOpensNoWindowAndStaysAsItWas) {
  QTemporaryDir dir;
  const QString path = dir.filePath("damaged.qvk");
  QFile src(projectwindowtests::SampleBikeFiles().value(0));
  ASSERT_TRUE(src.open(QIODevice::ReadOnly));
  QByteArray bytes = src.readAll().left(300);
  bytes += QByteArray(200, '\x7f');
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QString shown;
  testsupport::TModalDriver driver({[&](QWidget* modal) {
    for (QLabel* l : modal->findChildren<QLabel*>()) shown += l->text();
    if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
  }});
  const int before = ProjectWindowCount();
  EXPECT_EQ(TProjectWindow::OpenFile(path), nullptr);
  EXPECT_EQ(ProjectWindowCount(), before);
  EXPECT_TRUE(shown.contains("damaged.qvk")) << shown.toStdString();
  QFile after(path);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), bytes);
}

TEST_F(ProjectWindowTest, AFailedReloadKeepsTheOpenProject) {
  QTemporaryDir dir;
  const QString path = dir.filePath("bike.qvk");
  ASSERT_TRUE(QFile::copy(projectwindowtests::SampleBikeFiles().value(2), path));
  TProjectWindow* w = OpenShown(path);
  ASSERT_NE(w, nullptr);
  const TFrameCalculator* bike = w->Bike();
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a bike");
  }
  testsupport::TModalDriver driver({[](QWidget* modal) {
    if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
  }});
  EXPECT_FALSE(w->Reload());
  EXPECT_EQ(w->Bike(), bike);
  EXPECT_TRUE(w->Bike()->Calculated);
}

TEST_F(ProjectWindowTest, ABikeThatFailsToCalculateKeepsTheLastGoodPicture) {
  TPainterProbe probe;
  TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(0), &probe);
  ASSERT_NE(w, nullptr);
  const QImage good = w->BikePicture().copy();
  const int painted = probe.calls;
  w->Bike()->SetError(true);
  w->DrawQuivert(false);
  Settle();
  EXPECT_TRUE(w->BikeShowsError());
  EXPECT_EQ(probe.calls, painted);
  EXPECT_EQ(w->BikePicture(), good);
  auto* err = w->findChild<QLabel*>("lbError");
  ASSERT_NE(err, nullptr);
  EXPECT_TRUE(err->isVisible());
}

}  // namespace
