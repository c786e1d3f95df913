// The monitor of the settings is the one the main window opens on, and the one written back; on a
// small screen every window the program places fits. Each test needs screens of its own: it runs
// itself again on an offscreen platform that has them.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "appframe/dpi_aware_form.h"
#include "appframe/idle_manager.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/globals.h"
#include "foundation/settings_store.h"
#include "mainwindow/main_form.h"
#include "mainwindow/open_file_list.h"
#include "mainwindow/open_form.h"
#include "mainwindow/tests/start_settings.h"
#include "platform/registry_ini_file.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "testsupport/modal_driver.h"

namespace {

constexpr char kTest[] = "MainFormMonitor.TheStoredMonitorIsTheOneTheWindowOpensOnAndKeeps";
constexpr char kSmallTest[] = "MainFormMonitor.OnASmallScreenEveryWindowFitsTheWorkArea";
constexpr char kOpenTest[] = "MainFormMonitor.TheOpenDialogOpensAtItsShareOfTheWorkAreaAtEveryResolution";

bool WaitUntil(const std::function<bool()>& done, int ms = 15000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

QJsonObject Screen(const char* Name, int X, int Width, int Height) {
  return QJsonObject{{"name", Name},         {"x", X},           {"y", 0},
                     {"width", Width},       {"height", Height}, {"logicalDpi", 96},
                     {"logicalBaseDpi", 96}, {"dpr", 1}};
}

// This test program again, with only the test Test, on an offscreen platform with these screens;
// its output.
QString RunOnScreens(const QJsonArray& Screens, const char* Test, int& ExitCode) {
  QTemporaryDir dir;
  const QString config = dir.filePath("screens.json");
  QFile f(config);
  if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(QJsonObject{{"screens", Screens}}).toJson()) < 0)
    return QStringLiteral("no configuration written");
  f.close();
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  // The test program's folder: the working folder of this process may be a test's temporary one.
  p.setWorkingDirectory(QCoreApplication::applicationDirPath());
  p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + Test});
  if (!p.waitForFinished(240000)) {
    p.kill();
    p.waitForFinished();
  }
  ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromLocal8Bit(p.readAll());
}

// Runs Test on the screens when this process has other ones; true when it ran here.
bool RunsHere(const QJsonArray& Screens, const char* Test, const std::function<bool()>& Here) {
  if (Here()) return true;
  int rc = 0;
  const QString out = RunOnScreens(Screens, Test, rc);
  EXPECT_EQ(rc, 0) << out.toStdString();
  EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
  return false;
}

TEST(MainFormMonitor, TheStoredMonitorIsTheOneTheWindowOpensOnAndKeeps) {
  if (!RunsHere({Screen("left", 0, 1600, 1000), Screen("right", 1600, 1280, 1024)}, kTest,
                [] { return QGuiApplication::screens().size() >= 2; }))
    return;
  projectwindowtests::InitBikeModel();
  const QList<QScreen*> screens = QGuiApplication::screens();
  for (int monitor : {1, 0}) {
    SCOPED_TRACE(monitor);
    // The main window closes the settings store when it goes: it is taken anew each time.
    mainwindowtests::UseTestStartSettings();
    SettingsIni().WriteInteger("Settings", "Monitor", monitor);
    auto form = std::make_unique<TMainForm1>(QStringList{});
    form->show();
    ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
    EXPECT_EQ(form->screen(), screens[monitor]) << form->screen()->name().toStdString();
    EXPECT_TRUE(screens[monitor]->availableGeometry().contains(form->frameGeometry()))
        << form->frameGeometry().x() << "," << form->frameGeometry().y();
    form->close();
    form.reset();
    EXPECT_EQ(SettingsIni().ReadInteger("Settings", "Monitor", -1), monitor) << "written back";
    AppClosing = false;
    GetIdleManager()->Clear();
    GetIdleManager()->Resume();
  }
}

// On a screen of 1280 x 720 the main window, maximised or restored, and the dialogs it opens lie
// within the work area, frame included: nothing of them is out of the user's reach.
TEST(MainFormMonitor, OnASmallScreenEveryWindowFitsTheWorkArea) {
  const QSize small(1280, 720);
  if (!RunsHere({Screen("small", 0, small.width(), small.height())}, kSmallTest, [small] {
        return QGuiApplication::screens().size() == 1 && QGuiApplication::primaryScreen()->size() == small;
      }))
    return;
  projectwindowtests::InitBikeModel();
  mainwindowtests::UseTestStartSettings();
  const QDir& samples = projectwindowtests::SampleBikeDir();
  const QString bike = samples.filePath(samples.entryList({"*.qvk"}, QDir::Files, QDir::Name).first());
  // Started as the program starts it, with a bike on the command line and the size it asks for
  // before the first show.
  auto form = std::make_unique<TMainForm1>(QStringList{bike});
  form->resize(1280, 860);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  const QMargins frame(form->geometry().left() - form->frameGeometry().left(),
                       form->geometry().top() - form->frameGeometry().top(),
                       form->frameGeometry().right() - form->geometry().right(),
                       form->frameGeometry().bottom() - form->geometry().bottom());
  ASSERT_TRUE(WaitUntil([&] {
    return form->IdlePhase == 4 && ProjectWindowCount() == 1 && GetProjectWindow(0)->DrawCounter() > 0;
  }));
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  const auto fits = [&](const QWidget* w) {
    return work.contains(w->frameGeometry()) ? testing::AssertionSuccess()
                                             : testing::AssertionFailure()
                                                   << w->objectName().toStdString() << " at "
                                                   << w->frameGeometry().x() << "," << w->frameGeometry().y()
                                                   << " " << w->frameGeometry().width() << "x"
                                                   << w->frameGeometry().height();
  };
  ASSERT_TRUE(WaitUntil([&] { return form->isMaximized(); }));
  EXPECT_TRUE(fits(form.get())) << "maximised";
  // What a restore brings back.
  EXPECT_TRUE(work.contains(form->normalGeometry().marginsAdded(frame)))
      << form->normalGeometry().width() << "x" << form->normalGeometry().height();
  form->findChild<QAbstractButton*>("sbRestore1")->click();
  ASSERT_TRUE(WaitUntil([&] { return !form->isMaximized() && form->isVisible(); }));
  EXPECT_TRUE(WaitUntil([&] { return bool(fits(form.get())); })) << fits(form.get()).message();
  struct TDialog {
    TMainCommandId Command;
    const char* Name;
  };
  for (const TDialog& d : {TDialog{mcSettings, "SettingsForm"}, TDialog{mcAbout, "AboutBox"}}) {
    SCOPED_TRACE(d.Name);
    testing::AssertionResult placed = testing::AssertionFailure() << "not shown";
    testsupport::TModalDriver driver({[&](QWidget* modal) {
      EXPECT_EQ(modal->objectName(), d.Name);
      placed = fits(modal);
      static_cast<QDialog*>(modal)->reject();
    }});
    form->Command(d.Command)->trigger();
    ASSERT_TRUE(WaitUntil([&] { return driver.Done() && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(placed);
  }
  GetProjectWindow(0)->ClearModified();
  mainwindowtests::EndMainForm(form);
}

// The open dialog's start size is a share of the work area in the screen's pixels: at a forced
// resolution it is not scaled once more, past the screen.
TEST(MainFormMonitor, TheOpenDialogOpensAtItsShareOfTheWorkAreaAtEveryResolution) {
  const QSize screen(2400, 1500);
  if (!RunsHere({Screen("large", 0, screen.width(), screen.height())}, kOpenTest,
                [screen] { return QGuiApplication::primaryScreen()->size() == screen; }))
    return;
  projectwindowtests::InitBikeModel();
  mainwindowtests::UseTestStartSettings();
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize start = TOpenForm1::StartSize(work.size());
  for (int dpi : {96, 120, 144}) {
    SCOPED_TRACE(dpi);
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(dpi)});
    TOpenForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.CurrentPixelsPerInch(), dpi);
    EXPECT_TRUE(work.contains(form.frameGeometry()));
    EXPECT_NEAR(form.width(), start.width(), 2);
    EXPECT_NEAR(form.height(), start.height(), 2);
    // The columns hold texts in the form's font: their widths grow with it.
    const auto* grid = form.findChild<QTableView*>(QStringLiteral("sgFiles"));
    ASSERT_NE(grid, nullptr);
    for (int c = 0; c < kOpenColumns; ++c)
      EXPECT_NEAR(grid->columnWidth(c), OpenColumnWidth(c, std::max(work.width() / 2, 1000)) * dpi / 96.0, 1)
          << c;
  }
  TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
}

}  // namespace
