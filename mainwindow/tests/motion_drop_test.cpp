// Motion files dropped on the main window: read into the active project window, or a warning when
// no project is open.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QTabBar>
#include <QTemporaryDir>
#include <QUrl>

#include "appframe/idle_manager.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/base_object.h"
#include "foundation/settings_store.h"
#include "mainwindow/main_form.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "testsupport/modal_driver.h"

namespace {

bool WaitFor(const std::function<bool()>& done, int ms = 15000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

class MotionDropTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void SetUp() override {
    const QDir& samples = projectwindowtests::SampleBikeDir();
    TRegistryIniFile& ini = SettingsIni();
    ini.EraseSection("OpenFiles");
    ini.WriteInteger("Settings", "RenderMode", 0);
    ini.WriteInteger("Settings", "GL_VERSION_FORCE_TRY", 1);
    ini.WriteString("Settings", "OpenDir", samples.path() + "/");
    sample = samples.filePath(samples.entryList({"*.qvk"}, QDir::Files, QDir::Name).value(0));
    motion = dir.filePath("RUN.CSV");
    QFile f(motion);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("t;rear;front\n0;10;20\n");
    f.close();
    form = std::make_unique<TMainForm1>(QStringList{});
    form->resize(1200, 800);
    form->show();
    ASSERT_TRUE(WaitFor([&] { return form->IdlePhase == 4; }));
  }
  void TearDown() override {
    SettingsIni().DeleteValue("Run", "LoadNow");
    if (form) form->close();
    form.reset();
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
    AppClosing = false;
    GetIdleManager()->Clear();
    GetIdleManager()->Resume();
  }
  // Drops the motion file on the main window, or hands it over as a second start does, and answers
  // the one message; its texts.
  QString DeliverMotion(bool HandOver) {
    QString message;
    testsupport::TModalDriver driver({[&](QWidget* box) {
      message = testsupport::LabelTexts(box);
      qobject_cast<QDialog*>(box)->done(0);
    }});
    if (HandOver) {
      SettingsIni().WriteString("Run", "LoadNow", motion);
      SettingsIni().Sync();
      EXPECT_TRUE(WaitFor([&] { return driver.Done(); }, 10000));
      return message;
    }
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(motion)});
    // The window is entered first, as a drag from the desktop does.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &drop);
    EXPECT_TRUE(WaitFor([&] { return driver.Done(); }, 10000));
    return message;
  }

  QTemporaryDir dir;
  QString sample, motion;
  std::unique_ptr<TMainForm1> form;
};

TEST_F(MotionDropTest, WithoutAProjectTheDropAsksForOneFirst) {
  for (bool handOver : {false, true}) {
    SCOPED_TRACE(handOver ? "handed over" : "dropped");
    EXPECT_TRUE(DeliverMotion(handOver).contains("Open or create a bike first.")) << "no warning";
  }
}

TEST_F(MotionDropTest, TheActiveProjectReadsTheDroppedFile) {
  form->HandleDropFile(sample);
  ASSERT_TRUE(WaitFor([&] {
    return ProjectWindowCount() == 1 && form->Tabs()->count() == 1 && GetProjectWindow(0)->DrawCounter() > 0;
  }));
  for (bool handOver : {false, true}) {
    SCOPED_TRACE(handOver ? "handed over" : "dropped");
    const QString message = DeliverMotion(handOver);
    // Read to the end (an unreadable file is told otherwise); nothing of it can be played, so
    // nothing of it is kept.
    EXPECT_TRUE(message.contains("Unknown content.")) << message.toStdString();
    EXPECT_EQ(GetProjectWindow(0)->AnimCSVIn(), nullptr);
  }
}

}  // namespace
