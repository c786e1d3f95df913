// The main window of a first start under a window manager (openbox), as a new user meets it: the
// same maximised window of the program's own design every time, at every resolution and with each
// renderer, that stays so once shown; restored, its frame lies within the work area. Each start runs
// in a process of its own on an X server of its own, with openbox and a fresh home.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <memory>
#include <sstream>

#include "appframe/dpi_aware_form.h"
#include "appframe/idle_manager.h"
#include "appframe/work_area.h"
#include "appframe/x11_input_focus.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/globals.h"
#include "foundation/settings_store.h"
#include "mainwindow/main_form.h"
#include "mainwindow/tour_file.h"
#include "platform/registry.h"
#include "platform/registry_ini_file.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "testsupport/frame_extents.h"
#include "testsupport/own_process.h"

namespace {

constexpr char kChild[] = "QUIVERT_WM_START";  // "<renderer>:<dpi>" in the process that starts
constexpr char kNoWindowManager[] = "no window manager on this display";

bool WaitUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

std::string Rect(const QRect& r) {
  std::ostringstream s;
  s << r.width() << "x" << r.height() << " at " << r.x() << "," << r.y();
  return s.str();
}

using testsupport::FrameExtents;

// The first program a run under a window manager needs that is not installed; null when all are.
const char* MissingTool() {
  for (const char* tool : {"Xvfb", "openbox", "xprop"})
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return tool;
  return nullptr;
}

// Runs this test again in a process of its own, on an X server of its own (Screen "<w>x<h>") with
// openbox, and expects it to pass there. Now and then openbox itself fails to start on a busy
// machine: that says nothing of the program, so such a run is started once more.
void ExpectPassedUnderWindowManager(QProcessEnvironment Env, const QString& Screen) {
  Env.insert("QT_QPA_PLATFORM", "xcb");
  const QStringList launcher = {"sh", QStringLiteral(QUIVERT_SOURCE_DIR "/testsupport/run_on_own_x"),
                                QStringLiteral("-screen 0 %1x24").arg(Screen), "sh",
                                QStringLiteral(QUIVERT_SOURCE_DIR "/testsupport/run_with_window_manager")};
  testsupport::TOwnRun run = testsupport::RunInOwnProcess(Env, launcher);
  if (!run.Passed() && run.Output.find(kNoWindowManager) != std::string::npos) {
    std::cerr << "No window manager came up; starting once more.\n";
    run = testsupport::RunInOwnProcess(Env, launcher);
  }
  testsupport::ExpectPassed(run);
}

// What the user sees of the main window.
std::string Look(const TMainForm1& F) {
  std::ostringstream s;
  s << "state " << F.windowState().toInt() << ", window manager " << X11WindowManagerRuns() << ", own border "
    << F.windowFlags().testFlag(Qt::FramelessWindowHint) << ", own buttons " << F.WindowButtons()->isVisible()
    << ", frame " << Rect(F.frameGeometry()) << ", client " << Rect(F.geometry()) << ", frame extents ";
  const QMargins m = FrameExtents(F.winId());
  s << m.left() << "," << m.top() << "," << m.right() << "," << m.bottom();
  return s.str();
}

// The program's own maximised design: no frame of the window manager (as it tells X: the toolkit's
// own idea of the frame of a native window made anew can lag), its own window buttons, the whole
// work area.
bool OwnMaximised(const TMainForm1& F) {
  const QRect work = F.screen()->availableGeometry();
  return F.isMaximized() && F.windowFlags().testFlag(Qt::FramelessWindowHint) &&
         F.WindowButtons()->isVisible() && F.geometry() == work && FrameExtents(F.winId()).isNull();
}

// The first start in this process, on the X server the parent made.
void FirstStart(const QString& Renderer, int Dpi) {
  TRegistry().WriteBool(kTourRegKey, QStringLiteral("disabled"), true);
  if (Renderer == "raster") {
    TRegistryIniFile& ini = SettingsIni();
    ini.WriteInteger("Settings", "RenderMode", 0);
    ini.WriteInteger("Settings", "GL_VERSION_FORCE_TRY", 1);
    ini.WriteInteger("Settings", "RenderSKIAVersion", 1);
  }
  // The program starts once the window manager has announced itself to it, as at a log-in.
  WaitUntil([] { return X11WindowManagerRuns(); }, 10000);
  ASSERT_TRUE(X11WindowManagerRuns()) << kNoWindowManager;
  TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(Dpi)});
  projectwindowtests::InitBikeModel();
  // As the program starts it: the size asked for before the first show.
  auto form = std::make_unique<TMainForm1>(QStringList());
  form->resize(1280, 860);
  form->show();
  // A first start opens a sample bike.
  ASSERT_TRUE(WaitUntil(
      [&] {
        return form->IdlePhase == 4 && ProjectWindowCount() == 1 && GetProjectWindow(0)->DrawCounter() > 0;
      },
      60000))
      << "phase " << form->IdlePhase << ", " << ProjectWindowCount() << " bike windows";
  EXPECT_TRUE(WaitUntil([&] { return OwnMaximised(*form); }, 10000)) << Look(*form);
  // And stays so: no second look follows the first.
  EXPECT_FALSE(WaitUntil([&] { return !OwnMaximised(*form); }, 3000)) << Look(*form);

  // Restored, the window has the frame of the window manager, and all of it is on the work area. The
  // frame is the one the window manager tells X of: the toolkit may learn of it late.
  auto* restore = form->WindowButtons()->findChild<QAbstractButton*>(QStringLiteral("sbRestore1"));
  ASSERT_NE(restore, nullptr);
  restore->click();
  const QRect work = form->screen()->availableGeometry();
  ASSERT_TRUE(WaitUntil([&] { return !form->isMaximized() && form->isVisible(); }, 10000)) << Look(*form);
  const auto frame = [&] { return form->geometry().marginsAdded(FrameExtents(form->winId())); };
  EXPECT_TRUE(WaitUntil([&] { return frame() != form->geometry() && work.contains(frame()); }, 10000))
      << Look(*form) << ", framed " << Rect(frame()) << ", work area " << Rect(work);
  // And stays there.
  EXPECT_FALSE(WaitUntil([&] { return !work.contains(frame()); }, 1000))
      << Look(*form) << ", framed " << Rect(frame()) << ", work area " << Rect(work);
  GetProjectWindow(0)->ClearModified();
  form->close();
  form.reset();
  for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
}

struct TStart {
  const char* Renderer;
  int Dpi;
  const char* Screen;
};

class FirstStartUnderAWindowManager : public ::testing::TestWithParam<TStart> {};

TEST_P(FirstStartUnderAWindowManager, ShowsTheOwnMaximisedWindowThatFitsWhenRestored) {
  const QByteArray child = qgetenv(kChild);
  if (!child.isEmpty()) {
    const QString renderer = QString::fromLatin1(child).section(':', 0, 0);
    const int dpi = QString::fromLatin1(child).section(':', 1, 1).toInt();
    if (renderer != QLatin1String(GetParam().Renderer) || dpi != GetParam().Dpi) GTEST_SKIP();
    FirstStart(renderer, dpi);
    return;
  }
  if (const char* tool = MissingTool()) GTEST_SKIP() << tool << " is not installed";
  // The program starts once the window manager has announced itself.
  QProcessEnvironment env;
  env.insert(kChild, QStringLiteral("%1:%2").arg(GetParam().Renderer).arg(GetParam().Dpi));
  ExpectPassedUnderWindowManager(env, QString::fromLatin1(GetParam().Screen));
}

std::string StartName(const ::testing::TestParamInfo<TStart>& i) {
  return std::string(i.param.Renderer) + std::to_string(i.param.Dpi);
}

INSTANTIATE_TEST_SUITE_P(Starts, FirstStartUnderAWindowManager,
                         ::testing::Values(TStart{"raster", 96, "1600x1000"},
                                           TStart{"opengl", 96, "1600x1000"},
                                           TStart{"raster", 144, "1600x1000"},
                                           TStart{"opengl", 144, "1600x1000"}),
                         StartName);

// A window made but not yet mapped, with no other window framed before it (the first box of a run,
// or one the window manager is slow to frame on a busy machine), is fitted with the frame the window
// manager puts around it: asked of it before the window shows.
TEST(FrameUnderAWindowManager, IsKnownBeforeTheWindowShows) {
  constexpr char kFrameChild[] = "QUIVERT_WM_FRAME";
  if (!qgetenv(kFrameChild).isEmpty()) {
    WaitUntil([] { return X11WindowManagerRuns(); }, 10000);
    ASSERT_TRUE(X11WindowManagerRuns()) << kNoWindowManager;
    QDialog box;
    box.resize(300, 200);
    (void)box.winId();
    const QMargins before = FrameMarginsOf(&box);
    box.show();
    ASSERT_TRUE(WaitUntil([&] { return !FrameExtents(box.winId()).isNull(); }, 10000));
    const QMargins framed = FrameExtents(box.winId());
    EXPECT_EQ(before, framed) << "asked " << before.left() << "," << before.top() << "," << before.right()
                              << "," << before.bottom() << ", framed " << framed.left() << "," << framed.top()
                              << "," << framed.right() << "," << framed.bottom();
    return;
  }
  if (const char* tool = MissingTool()) GTEST_SKIP() << tool << " is not installed";
  QProcessEnvironment env;
  env.insert(kFrameChild, QStringLiteral("1"));
  ExpectPassedUnderWindowManager(env, QStringLiteral("1280x720"));
}

}  // namespace
