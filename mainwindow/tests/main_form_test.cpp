#include "mainwindow/main_form.h"

#include <gtest/gtest.h>

#include <deque>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "appframe/at_scrollbar.h"
#include "appframe/dpi_aware_form.h"
#include "appframe/hint_window2.h"
#include "appframe/idle_manager.h"
#include "appframe/message_dialogs.h"
#include "appframe/msg_dlg_types.h"
#include "appframe/multi_mon_form.h"
#include "appframe/picture_provider.h"
#include "appframe/skin.h"
#include "bikemodel/bike_templates.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"
#include "bikepicture/tests/sample_bikes.h"
#include "dialogs/new_settings_form.h"
#include "dialogs/template_previews.h"
#include "drawing/bitmap_lib.h"
#include "drawing/graph_draw.h"
#include "foundation/base_object.h"
#include "foundation/folders.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "foundation/qv_const.h"
#include "foundation/settings_store.h"
#include "geometry/display_units.h"
#include "mainwindow/http_get.h"
#include "mainwindow/main_form_online.h"
#include "mainwindow/program_settings.h"
#include "mainwindow/recent_files_menu.h"
#include "mainwindow/restart_request.h"
#include "mainwindow/settings_form.h"
#include "mainwindow/skin_container.h"
#include "mainwindow/tests/start_settings.h"
#include "mainwindow/tests/window_activation.h"
#include "mainwindow/tour_file.h"
#include "mainwindow/user_guide.h"
#include "mainwindow/version_update.h"
#include "mainwindow/web_library.h"
#include "platform/channel/launcher_comm.h"
#include "platform/registry.h"
#include "projectwindow/bike_view_host.h"
#include "projectwindow/compare_list.h"
#include "projectwindow/edit_field_table.h"
#include "projectwindow/edit_grid.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_shortcuts.h"
#include "projectwindow/project_window.h"
#include "projectwindow/project_window_host.h"
#include "testsupport/file_size_limit.h"
#include "testsupport/log_capture.h"
#include "testsupport/loopback_http_server.h"
#include "testsupport/modal_driver.h"
#include "testsupport/qt_printers.h"
#include "testsupport/test_language.h"

namespace {

QString TextsOf(QWidget* w) {
  QString all;
  for (QLabel* l : w->findChildren<QLabel*>()) all += l->text() + '\n';
  return all;
}

// Waits for done; the budget is generous, as a loaded machine can starve the idle passes for
// seconds and the wait ends as soon as done holds. A modal window that no driver of the test takes
// within a few seconds fails the test at once (and is closed), instead of leaving the wait to run out.
bool WaitUntil(const std::function<bool()>& done, int ms = 60000) {
  QElapsedTimer clock;
  clock.start();
  QPointer<QWidget> modal;
  QElapsedTimer modalSince;
  while (!done() && clock.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QWidget* now = QApplication::activeModalWidget();
    if (now != modal) {
      modal = now;
      modalSince.start();
    } else if (modal && modalSince.elapsed() > 5000) {
      ADD_FAILURE() << "Unexpected modal window: " << TextsOf(modal).toStdString();
      if (auto* d = qobject_cast<QDialog*>(modal.data())) d->done(0);
      return false;
    }
  }
  return done();
}

// The user switched the tour's tips off ("Show Tips"): the first start's balloon is not what a test
// is about, and offscreen every window that shows takes the activation (a desktop leaves it where it
// is), so the balloon would keep the keys and hide the hints.
class TTipsOff {
 public:
  TTipsOff() { TRegistry().WriteBool(kTourRegKey, QStringLiteral("always"), false); }
  ~TTipsOff() { TRegistry().DeleteValue(kTourRegKey, QStringLiteral("always")); }
  TTipsOff(const TTipsOff&) = delete;
  TTipsOff& operator=(const TTipsOff&) = delete;
};

class MainFormTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void SetUp() override {
    files = projectwindowtests::SampleBikeFiles();
    // A start reads the settings into the program's own (the folders a first start makes among
    // them); the next test's dialogs must not meet them.
    fGlobals = GlobalSettings();
    mainwindowtests::UseTestStartSettings();
    SettingsIni().WriteBool("Settings", "ReloadOpenedFiles", true);
  }
  void TearDown() override {
    {
      // A question at the close (a bike left modified) fails the test instead of hanging it.
      testsupport::TModalDriver none({}, 5000);
      if (form) form->close();
    }
    form.reset();
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
    AppClosing = false;
    ForgetRestartRequest();
    GetIdleManager()->Clear();
    GetIdleManager()->Resume();
    GlobalSettings() = fGlobals;
  }
  void Start(const QStringList& args) { mainwindowtests::StartMainForm(form, args); }
  // Starts without a session and opens the sample bikes a and b; true once both are drawn.
  bool OpenTwoDrawn(int a, int b) {
    return mainwindowtests::StartWithTwoBikes(
        form, files[a], files[b], [](const std::function<bool()>& done) { return WaitUntil(done); });
  }

  QStringList files;
  std::unique_ptr<TMainForm1> form;
  TGlobals fGlobals;
};

TEST_F(MainFormTest, ReopensTheLastSessionsProjectsInTheirOrder) {
  ASSERT_GE(files.size(), 3);
  // The last session had the third sample first, then the first one; the first was active.
  WriteOpenFiles(SettingsIni(), {{QRect(), files[2], ""}, {QRect(), files[0], ""}}, false, files[0]);
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4 && ProjectWindowCount() == 2; }));
  WaitUntil([&] { return GetProjectWindow(0)->Bike()->FileName == files[2]; });
  EXPECT_EQ(GetProjectWindow(0)->Bike()->FileName, files[2]);
  EXPECT_EQ(GetProjectWindow(1)->Bike()->FileName, files[0]);
  ASSERT_TRUE(WaitUntil([&] { return form->Tabs()->count() == 2; }));
  ASSERT_TRUE(WaitUntil(
      [&] { return form->ActivePrjChild() && form->ActivePrjChild()->Bike()->FileName == files[0]; }));
  EXPECT_TRUE(GetProjectWindow(0)->AutoLoaded && GetProjectWindow(1)->AutoLoaded);
  // The window made active is brought up to date once it has had its chance to report activation.
  ASSERT_TRUE(WaitUntil([&] { return !form->ActivePrjChild()->FirstActivate; }));
  EXPECT_TRUE(form->ActivePrjChild()->ActivateCalled);
  // Closing the program keeps the list for the next start.
  form->close();
  const auto items = ReadFilesToReload(SettingsIni(), 2);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(items[0].Text.endsWith(files[2]));
  EXPECT_TRUE(items[1].Text.endsWith(files[0]));
}

// A window's view comes back with the next session: its graph tab, fill mode and options, written
// when the program closes and read when it reopens the file.
TEST_F(MainFormTest, AReopenedProjectKeepsItsWindowSettingsOverARestart) {
  ASSERT_GE(files.size(), 1);
  WriteOpenFiles(SettingsIni(), {{QRect(), files[0], ""}}, false, files[0]);
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4 && ProjectWindowCount() == 1; }));
  TProjectWindow* w = GetProjectWindow(0);
  ASSERT_TRUE(WaitUntil([&] { return w->DrawCounter() > 0; }));
  w->findChild<QTabBar*>("TabControlGraphs")->setCurrentIndex(3);
  w->View().Settings().PolyFillMode = fmNone;
  w->View().Settings().SetOption(cbTrail, true);
  mainwindowtests::EndMainForm(form);

  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4 && ProjectWindowCount() == 1; }));
  TProjectWindow* again = GetProjectWindow(0);
  ASSERT_TRUE(WaitUntil([&] { return again->DrawCounter() > 0 && again->LoadedWindowSettings.isEmpty(); }));
  EXPECT_EQ(again->findChild<QTabBar*>("TabControlGraphs")->currentIndex(), 3);
  EXPECT_EQ(again->View().Settings().PolyFillMode, fmNone);
  EXPECT_TRUE(again->View().Settings().GetOption(cbTrail));
}

// A bike made in the program (the new-bike wizard's, or a copy) is on no disk yet: its tab says so
// and closing it asks first, as for any unsaved change.
TEST_F(MainFormTest, ABikeMadeInTheProgramCountsAsUnsaved) {
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  std::unique_ptr<TFrameCalculator> bike = projectwindowtests::CalculatedSample(3);
  ASSERT_NE(bike, nullptr);
  for (const bool fromTemplate : {true, false}) {
    TProjectWindow* w = form->LoadStringList(*bike->SaveToStringList(smLocalFile), fromTemplate);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(WaitUntil([w] { return w->DrawCounter() > 0; }));
    EXPECT_TRUE(w->GetModified()) << fromTemplate;
    w->ClearModified();  // leaves without a question
    w->close();
    ASSERT_TRUE(WaitUntil([] { return ProjectWindowCount() == 0; }));
  }
}

TEST_F(MainFormTest, DamagedFileOnTheCommandLineIsReportedAndTheProgramGoesOn) {
  QTemporaryDir dir;
  const QString broken = dir.filePath("broken.qvk");
  QFile f(broken);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<quivert>no bike here");
  f.close();
  QString message;
  testsupport::TModalDriver driver({[&](QWidget* modal) {
    message = TextsOf(modal);
    if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
  }});
  Start({"/NOSPLASH", broken});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4 && driver.Done(); }));
  EXPECT_FALSE(driver.TimedOut());
  EXPECT_TRUE(message.contains("broken.qvk")) << message.toStdString();
  EXPECT_EQ(ProjectWindowCount(), 0);  // no half-made window
  EXPECT_TRUE(form->isVisible());
  // The program goes on: a sound file opens afterwards.
  form->HandleDropFile(files[0]);
  EXPECT_TRUE(WaitUntil([&] { return ProjectWindowCount() == 1; }));
}

// A first start unpacks the sample bikes into the bike folder, points the open folder there, makes
// the results folder and opens a sample. A later start with a bike in the folder unpacks nothing,
// and the stored folders stay as they are, even when empty.
TEST_F(MainFormTest, AFirstStartUnpacksTheSampleBikesAndALaterOneLeavesThem) {
  TTipsOff tips;
  const QString bikes = QDir::cleanPath(TMainForm1::DefaultBikesDir());
  const QString kept = bikes + ".kept";
  QDir().rename(bikes, kept);
  SettingsIni().DeleteValue("Settings", "OpenDir");
  GlobalSettings().OpenDir.clear();
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4 && ProjectWindowCount() == 1; }));
  const QStringList samples = QDir(bikes).entryList({"*.qvk"}, QDir::Files, QDir::Name);
  EXPECT_GE(samples.size(), 3);
  EXPECT_EQ(GetProjectWindow(0)->Bike()->FileName.section('/', 0, -2), bikes);
  EXPECT_EQ(GlobalSettings().OpenDir, TMainForm1::DefaultBikesDir());
  EXPECT_TRUE(GlobalSettings().ExportDir.endsWith("Results/"));
  EXPECT_TRUE(QFileInfo(GlobalSettings().ExportDir).isDir());
  form->close();
  form.reset();
  for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
  AppClosing = false;
  GetIdleManager()->Resume();

  ASSERT_TRUE(QFile::remove(QDir(bikes).filePath(samples.first())));
  SettingsIni().EraseSection("OpenFiles");
  SettingsIni().WriteString("Settings", "ExportDir", "");
  SettingsIni().WriteString("Settings", "ImageDir", "");
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  EXPECT_FALSE(QFileInfo::exists(QDir(bikes).filePath(samples.first()))) << "unpacked again";
  EXPECT_EQ(ProjectWindowCount(), 0) << "not a first start: nothing opens by itself";
  EXPECT_TRUE(GlobalSettings().ExportDir.isEmpty());
  EXPECT_TRUE(GlobalSettings().ImageDir.isEmpty());
  form->close();
  QDir(bikes).removeRecursively();
  QDir().rename(kept, bikes);
}

// A first start whose bike folder cannot take the sample bikes (here a file has its name) says so,
// naming the folder and the reason, and the rest of the start-up runs: the default folders are
// stored and the program goes on to its last phase.
TEST_F(MainFormTest, AFirstStartWhoseBikeFolderIsUnusableSaysWhyAndGoesOn) {
  TTipsOff tips;
  const QString bikes = QDir::cleanPath(TMainForm1::DefaultBikesDir());
  const QString kept = bikes + ".kept";
  QDir().rename(bikes, kept);
  {
    QFile f(bikes);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  SettingsIni().DeleteValue("Settings", "OpenDir");
  GlobalSettings().OpenDir.clear();
  GlobalSettings().ExportDir.clear();
  GlobalSettings().ImageDir.clear();
  QString message;
  {
    testsupport::TModalDriver driver({[&](QWidget* modal) {
      message = TextsOf(modal);
      if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
    }});
    Start({});
    EXPECT_TRUE(driver.Done());
  }
  EXPECT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  EXPECT_TRUE(message.contains(QDir::toNativeSeparators(bikes))) << message.toStdString();
  EXPECT_TRUE(message.contains("not a folder")) << message.toStdString();
  EXPECT_EQ(GlobalSettings().OpenDir, TMainForm1::DefaultBikesDir());
  EXPECT_TRUE(GlobalSettings().ExportDir.endsWith("Results/")) << GlobalSettings().ExportDir.toStdString();
  EXPECT_TRUE(QFileInfo(GlobalSettings().ExportDir).isDir());
  EXPECT_FALSE(GlobalSettings().ImageDir.isEmpty());
  form->close();
  EXPECT_EQ(SettingsIni().ReadString("Settings", "OpenDir", ""), TMainForm1::DefaultBikesDir());
  QFile::remove(bikes);
  QDir().rename(kept, bikes);
}

// The settings are written and the store closed with the main window: nothing uses them after it.
TEST_F(MainFormTest, TheMainWindowClosesTheSettingsStoreWhenItGoes) {
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  SettingsIni().WriteString("Settings", "StoreTest", "written");
  ASSERT_TRUE(SettingsStoreIsOpen());
  form->close();
  form.reset();
  EXPECT_FALSE(SettingsStoreIsOpen());
  EXPECT_EQ(TRegistry().ReadString(kSettingsKey + "\\Settings", "StoreTest", ""), "written")
      << "written before it was closed";
  SettingsIni().DeleteValue("Settings", "StoreTest");
}

// A reference with a bounds prefix opens its file; the window takes the bounds, and filling the
// client area it gets its room back at the next layout pass. A file that is missing is named.
TEST_F(MainFormTest, AReferenceWithBoundsOpensItsFileAndAMissingFileIsNamed) {
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  TProjectWindow* w = form->DoLoad("[10 20 800 600]" + files[0], QString());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Bike()->FileName, files[0]);
  EXPECT_EQ(w->geometry(), QRect(10, 20, 800, 600));
  QWidget* client = form->findChild<QWidget*>("ClientArea");
  EXPECT_TRUE(WaitUntil([&] { return w->geometry() == client->rect(); }));

  struct Case {
    QString text;
    QString named;
  };
  const QString missing = QFileInfo(files[0]).absolutePath() + "/gone.qvk";
  for (const Case& c : {Case{missing, missing}, Case{"[1 2 3 4]" + missing, missing}}) {
    QString message;
    testsupport::TModalDriver driver({[&](QWidget* modal) {
      message = TextsOf(modal);
      if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
    }});
    EXPECT_EQ(form->DoLoad(c.text, QString()), nullptr);
    EXPECT_TRUE(message.contains("does not exist") && message.contains(c.named)) << message.toStdString();
  }
  EXPECT_EQ(ProjectWindowCount(), 1);
}

// A file that is open already is opened again only when the user answers Yes.
TEST_F(MainFormTest, AFileOpenAlreadyOpensAgainOnlyOnYes) {
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  form->HandleDropFile(files[0]);
  ASSERT_TRUE(WaitUntil([&] { return ProjectWindowCount() == 1; }));
  struct Case {
    int answer;
    int windows;
  };
  for (const Case& c : {Case{mrCancel, 1}, Case{mrYes, 2}}) {
    QString asked;
    {
      testsupport::TModalDriver driver({[&](QWidget* modal) {
        asked = TextsOf(modal);
        qobject_cast<QDialog*>(modal)->done(c.answer);
      }});
      form->HandleDropFile(files[0]);
      ASSERT_TRUE(WaitUntil([&] { return driver.Done(); }));
    }
    EXPECT_TRUE(asked.contains("already open")) << asked.toStdString();
    EXPECT_TRUE(WaitUntil([&] { return ProjectWindowCount() == c.windows; }));
    WaitUntil([&] { return GetIdleManager()->SingleTaskNames().filter("load").isEmpty(); });
    EXPECT_EQ(ProjectWindowCount(), c.windows);
  }
  EXPECT_EQ(GetProjectWindow(1)->Bike()->FileName, files[0]);
}

TEST_F(MainFormTest, AnEmptyFileIsToldAsEmptyWithItsNameApart) {
  QTemporaryDir dir;
  QFile f(dir.filePath("empty.qvk"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  QString message;
  testsupport::TModalDriver driver({[&](QWidget* modal) {
    message = TextsOf(modal);
    if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
  }});
  Start({"/NOSPLASH", f.fileName()});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4 && driver.Done(); }));
  EXPECT_TRUE(message.contains("empty.qvk\n\nThe file is empty.")) << message.toStdString();
  EXPECT_FALSE(message.contains("too new")) << message.toStdString();
  EXPECT_EQ(ProjectWindowCount(), 0);
}

// A bike file that is a link to a device is no bike file: it is said so, not called missing.
TEST_F(MainFormTest, ALinkToADeviceIsToldAsNoBikeFile) {
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  QTemporaryDir dir;
  const QString zero = dir.filePath("51 zero.qvk");
  ASSERT_TRUE(QFile::link("/dev/zero", zero));
  QString message;
  testsupport::TModalDriver driver({[&](QWidget* modal) {
    message = TextsOf(modal);
    if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
  }});
  EXPECT_EQ(form->DoLoad(zero, QString()), nullptr);
  EXPECT_TRUE(driver.Done());
  EXPECT_TRUE(message.contains("51 zero.qvk\n\nThis is not a bike file of Quivert."))
      << message.toStdString();
  EXPECT_EQ(ProjectWindowCount(), 0);
}

// The launcher that finds the program running asks it to come to the front: the window is restored
// and activated over the window that had the focus. A request meant for another process is not
// taken.
TEST_F(MainFormTest, ARaiseRequestBringsTheWindowInFrontOfAnother) {
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  QWidget other;
  other.setWindowTitle("other");
  other.resize(300, 200);
  other.show();
  ASSERT_TRUE(ActivateAndWait(&other));
  form->showMinimized();
  ASSERT_TRUE(WaitUntil([&] { return form->isMinimized(); }));

  LauncherComm().HandlePingMessage({kRaiseMsgName, 12345, QCoreApplication::applicationPid() + 1});
  QCoreApplication::processEvents();
  EXPECT_TRUE(form->isMinimized());
  EXPECT_TRUE(other.isActiveWindow());

  LauncherComm().HandlePingMessage({kRaiseMsgName, 12345, QCoreApplication::applicationPid()});
  EXPECT_TRUE(WaitUntil([&] { return form->isActiveWindow(); }));
  EXPECT_FALSE(form->isMinimized());
  EXPECT_FALSE(other.isActiveWindow());
}

// Synchronised travel and gears reach every open bike, each by its own travel and cog sets.
TEST_F(MainFormTest, SynchronisedTravelAndGearsActOnEveryWindow) {
  ASSERT_TRUE(OpenTwoDrawn(0, 3));
  GlobalSettings().SyncRearPct = 0.5;
  GlobalSettings().SyncFrontPct = 0.25;
  form->UpdateSyncTravel();
  std::vector<int> rearPositions;
  form->ForEachPrjChild([&](TProjectWindow* w) {
    EXPECT_EQ(w->View().RearPos(), int(std::nearbyint(w->Bike()->MaxRTravel * 0.5)))
        << w->Bike()->FileName.toStdString();
    EXPECT_EQ(w->View().FrontPos(), int(std::nearbyint(w->Bike()->MaxFTravel * 0.25)));
    rearPositions.push_back(w->View().RearPos());
  });
  EXPECT_EQ(rearPositions.size(), 2u);

  std::vector<std::pair<int, int>> expected;
  form->ForEachPrjChild([&](TProjectWindow* w) {
    TFrameCalculator copy;
    ASSERT_TRUE(copy.LoadFromFile(w->Bike()->FileName, false, true));
    copy.SetCogs(11, 40);
    expected.emplace_back(copy.RCogs, copy.FCogs);
  });
  form->SetCogs(11, 40);
  EXPECT_EQ(GlobalSettings().RCogs, 11);
  EXPECT_EQ(GlobalSettings().FCogs, 40);
  size_t i = 0;
  form->ForEachPrjChild([&](TProjectWindow* w) {
    EXPECT_EQ(std::make_pair(w->Bike()->RCogs, w->Bike()->FCogs), expected[i++]);
  });
}

TEST_F(MainFormTest, ATravelChangeWithSharedRearTravelMovesTheOtherWindowAndTheListsNameEachOther) {
  ASSERT_TRUE(OpenTwoDrawn(0, 3));
  TProjectWindow* first = GetProjectWindow(0);
  TProjectWindow* second = GetProjectWindow(1);
  // The main window's list update fills each window's comparison list with the other one.
  ASSERT_TRUE(
      WaitUntil([&] { return first->CompareList()->count() == 1 && second->CompareList()->count() == 1; }));
  EXPECT_EQ(first->CompareList()->item(0)->text(), second->windowTitle());
  const bool shared = GlobalSettings().SyncRearTravel;
  GlobalSettings().SyncRearTravel = true;
  const int half = first->Bike()->MaxRTravel / 2;
  first->RearBar()->SetPosition(first->RearBar()->Max() - 10 * half);
  GlobalSettings().SyncRearTravel = shared;
  EXPECT_EQ(first->View().RearPos(), half);
  EXPECT_EQ(second->View().RearPos(),
            int(std::nearbyint(second->Bike()->MaxRTravel * double(half) / first->Bike()->MaxRTravel)));
}

TEST_F(MainFormTest, WindowsAreFoundByCaptionAndTheClientRoomLeavesTheToolBar) {
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  form->HandleDropFile(files[0]);
  ASSERT_TRUE(WaitUntil([&] { return ProjectWindowCount() == 1; }));
  TProjectWindow* w = GetProjectWindow(0);
  EXPECT_EQ(form->GetChildWithCaption(w->windowTitle(), false), w);
  EXPECT_EQ(form->GetChildWithCaption("no such caption", true), nullptr);
  int cw = 0, ch = 0;
  form->GetClientSizes(cw, ch);
  EXPECT_EQ(cw, form->width() - 4);
  EXPECT_LT(ch, form->height() - 4);
}

// A message that the main window's idle work puts up (a third file handed over by a second start)
// keeps the project windows' own idle work back until it is answered.
TEST_F(MainFormTest, TheProjectWindowsRestWhileTheMainIdleWorkWaits) {
  ASSERT_TRUE(OpenTwoDrawn(0, 1));
  bool resting = false;
  QString said;
  {
    testsupport::TModalDriver driver({[&](QWidget* modal) {
      resting = ProjectWindowHost().DisableChildIdle();
      said = TextsOf(modal);
      if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
    }});
    WriteLoadNow(SettingsIni(), files[2]);
    SettingsIni().Sync();
    EXPECT_TRUE(WaitUntil([&] { return driver.Done(); }));
  }
  EXPECT_TRUE(said.contains("2")) << said.toStdString();
  EXPECT_TRUE(resting);
  EXPECT_FALSE(ProjectWindowHost().DisableChildIdle());
  EXPECT_EQ(ProjectWindowCount(), 2);
}

// Files handed over at once while two bikes are open, by several launchers and second starts: none
// is opened, and the user is told of all of them in one message, under their reasons.
TEST_F(MainFormTest, HandedOverFilesThatAreNotOpenedAreToldInOneMessage) {
  ASSERT_TRUE(OpenTwoDrawn(0, 1));
  const QString other = QStringLiteral("/home/u/notes.xyz");
  const QString extra = QStringLiteral("/home/u/second bike.qvk");
  QString said;
  bool resting = false;
  {
    testsupport::TModalDriver driver({[&](QWidget* modal) {
      said = TextsOf(modal);
      resting = ProjectWindowHost().DisableChildIdle();
      if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
    }});
    form->TakeHandedOverFiles({files[2]});
    form->TakeHandedOverFiles({other});
    form->TakeHandedOverFiles({files[3], QStringLiteral("/NOSPLASH"), extra});
    EXPECT_TRUE(WaitUntil([&] { return driver.Done(); }));
  }
  for (const QString& f : {files[2], other, files[3], extra})
    EXPECT_TRUE(said.contains(f)) << f.toStdString();
  EXPECT_FALSE(said.contains(QStringLiteral("/NOSPLASH")));
  EXPECT_TRUE(said.contains(QStringLiteral("At most 2 bikes can be open at a time."))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("Quivert does not open files of this kind.")));
  EXPECT_TRUE(said.contains(QStringLiteral("Only the first file given at once is opened.")));
  // Each reason once, after its files.
  EXPECT_EQ(said.count(QStringLiteral("At most 2 bikes")), 1);
  EXPECT_TRUE(resting);
  EXPECT_EQ(ProjectWindowCount(), 2);
}

// Files handed over together while room is left for one: the first opens, the others are told,
// and nothing waits for a question per file.
TEST_F(MainFormTest, FilesHandedOverTogetherOpenWhileThereIsRoomAndTheRestIsTold) {
  Start({});
  // Handed over while the program is still starting: opened once it has.
  form->TakeHandedOverFiles({files[0]});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4 && ProjectWindowCount() == 1; }));
  EXPECT_EQ(GetProjectWindow(0)->Bike()->FileName, files[0]);
  QString said;
  {
    testsupport::TModalDriver driver({[&](QWidget* modal) {
      said = TextsOf(modal);
      if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
    }});
    for (int i = 1; i <= 3; ++i) form->TakeHandedOverFiles({files[i]});
    EXPECT_TRUE(WaitUntil([&] { return driver.Done(); }));
  }
  ASSERT_TRUE(WaitUntil([&] { return ProjectWindowCount() == 2; }));
  EXPECT_EQ(GetProjectWindow(1)->Bike()->FileName, files[1]);
  EXPECT_FALSE(said.contains(files[1]));
  EXPECT_TRUE(said.contains(files[2]) && said.contains(files[3])) << said.toStdString();
}

// The program ends while handed-over files wait for the end of its start-up: each is told as not
// opened because the program was closing, and no later request is taken.
TEST_F(MainFormTest, FilesWaitingWhenTheProgramEndsAreTold) {
  Start({});
  form->TakeHandedOverFiles({files[0]});
  form->TakeHandedOverFiles({files[1], files[2]});
  ASSERT_LT(form->IdlePhase, 4);
  QString said;
  {
    testsupport::TModalDriver driver({[&](QWidget* modal) {
      said = TextsOf(modal);
      if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
    }});
    form->close();
    EXPECT_TRUE(driver.Done());
  }
  const QString closing = QStringLiteral("Quivert was closing.");
  EXPECT_GT(said.indexOf(closing, said.indexOf(files[0])), 0) << said.toStdString();
  // The second request's other file was told for its own reason, in the same message.
  EXPECT_TRUE(said.contains(files[1]) && said.contains(files[2])) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("Only the first file given at once is opened.")));
  EXPECT_EQ(ProjectWindowCount(), 0);
  ASSERT_TRUE(LauncherComm().TakesFiles);
  EXPECT_FALSE(LauncherComm().TakesFiles());
}

// A file refused while the message of files not opened is up joins that message: the user reads one
// message for all of them, and none comes after it.
TEST_F(MainFormTest, AFileRefusedWhileTheMessageIsUpJoinsIt) {
  ASSERT_TRUE(OpenTwoDrawn(0, 1));
  const QString later = QStringLiteral("/home/u/later bike.qvk");
  QString before, after;
  {
    testsupport::TModalDriver driver({[&](QWidget* modal) {
      before = TextsOf(modal);
      form->TakeHandedOverFiles({later});
      after = TextsOf(modal);
      if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
    }});
    form->TakeHandedOverFiles({files[2]});
    EXPECT_TRUE(WaitUntil([&] { return driver.Done(); }));
  }
  EXPECT_TRUE(before.contains(files[2]) && !before.contains(later)) << before.toStdString();
  EXPECT_TRUE(after.contains(files[2]) && after.contains(later)) << after.toStdString();
  EXPECT_EQ(after.count(QStringLiteral("At most 2 bikes")), 1) << after.toStdString();
  // Nothing is left to tell: the close (in TearDown) shows no message.
}

// The system asks the program to end while handed-over files wait: the end closes the program, not
// held by a message of those files, which are logged.
TEST_F(MainFormTest, FilesWaitingWhenTheSystemEndsTheProgramDoNotHoldTheEnd) {
  testsupport::TLogCapture log;
  Start({});
  form->TakeHandedOverFiles({files[0]});
  form->TakeHandedOverFiles({files[1], files[2]});
  ASSERT_LT(form->IdlePhase, 4);
  {
    testsupport::TModalDriver none({}, 3000);
    // As the program's end does it (the end itself ends the test program's event loops).
    form->EndRequested = true;
    form->close();
    form->EndRequested = false;
  }
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(ProjectWindowCount(), 0);
  const QString logged = log.Text();
  for (const QString& f : {files[0], files[1], files[2]})
    EXPECT_TRUE(logged.contains(QStringLiteral("Handed-over file not opened: ") + f)) << f.toStdString();
}

// Settings that cannot be written are told once a run, in words, whichever store fails.
TEST_F(MainFormTest, ASettingsWriteThatFailsIsToldOnce) {
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("registry.ini"));
  QString said;
  {
    TRegistry a(file);
    a.WriteString(QStringLiteral("Software\\Quivert2013\\Settings"), QStringLiteral("x"),
                  QStringLiteral("1"));
    ASSERT_TRUE(a.Sync());
    testsupport::TModalDriver driver({[&](QWidget* modal) {
      said = TextsOf(modal);
      if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
    }});
    testsupport::TFileSizeLimit full(rlim_t(QFileInfo(file).size()) + 100);
    for (int i = 0; i < 100; ++i)
      a.WriteString(QStringLiteral("Software\\Quivert2013\\Settings"), QString::number(i), QString(40, 'x'));
    EXPECT_FALSE(a.Sync());
    EXPECT_TRUE(driver.Done());
    // Another store's failure later in the run is not told again.
    TRegistry b(file);
    b.WriteString(QStringLiteral("Software\\Quivert2013\\Export"), QStringLiteral("y"), QString(4000, 'y'));
    EXPECT_FALSE(b.Sync());
  }
  EXPECT_TRUE(said.contains(file)) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("The settings could not be saved"))) << said.toStdString();
}

TEST_F(MainFormTest, AThirdProjectIsRefusedWithAWarning) {
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  form->HandleDropFile(files[0]);
  form->HandleDropFile(files[1]);
  ASSERT_TRUE(WaitUntil([&] { return ProjectWindowCount() == 2; }));
  testsupport::TModalDriver driver({[](QWidget* modal) {
    if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
  }});
  form->HandleDropFile(files[2]);
  EXPECT_TRUE(WaitUntil([&] { return driver.Done(); }, 5000));
  EXPECT_EQ(ProjectWindowCount(), 2);
  // Ctrl+Tab order: the tabs cycle.
  ASSERT_TRUE(WaitUntil([&] { return form->Tabs()->count() == 2; }));
  const int before = form->Tabs()->currentIndex();
  form->SelectNextTab(1);
  EXPECT_NE(form->Tabs()->currentIndex(), before);
  form->SelectNextTab(1);
  EXPECT_EQ(form->Tabs()->currentIndex(), before);
}

}  // namespace

namespace {

TEST_F(MainFormTest, ShutDownWithAModifiedProjectAsksAndCancelKeepsEverythingOpen) {
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  form->HandleDropFile(files[0]);
  form->HandleDropFile(files[1]);
  ASSERT_TRUE(WaitUntil([&] { return ProjectWindowCount() == 2; }));
  TProjectWindow* second = GetProjectWindow(1);
  second->UpdateWithUndo(
      0, [] {}, false);  // one change
  ASSERT_TRUE(second->Modified());
  int asked = 0;
  {
    testsupport::TModalDriver cancel({[&](QWidget* modal) {
      ++asked;
      if (auto* d = qobject_cast<QDialog*>(modal)) d->done(mrCancel);
    }});
    EXPECT_FALSE(form->close());
  }
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ProjectWindowCount(), 2);
  EXPECT_FALSE(AppClosing);
  EXPECT_TRUE(form->isVisible());

  // No: the changes are dropped, the file stays as it was, the program closes.
  const QByteArray before = [&] {
    QFile f(second->Bike()->FileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  const QString file = second->Bike()->FileName;
  testsupport::TModalDriver no({[](QWidget* modal) {
    if (auto* d = qobject_cast<QDialog*>(modal)) d->done(mrNo);
  }});
  EXPECT_TRUE(form->close());
  EXPECT_EQ(ProjectWindowCount(), 0);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

TEST_F(MainFormTest, OnlyTheProjectOfTheCurrentTabCountsAsActive) {
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  form->HandleDropFile(files[0]);
  form->HandleDropFile(files[1]);
  ASSERT_TRUE(WaitUntil([&] { return ProjectWindowCount() == 2 && form->Tabs()->count() == 2; }));
  TProjectWindow* active = form->ActivePrjChild();
  ASSERT_NE(active, nullptr);
  TProjectWindow* other = GetProjectWindow(0) == active ? GetProjectWindow(1) : GetProjectWindow(0);
  EXPECT_TRUE(active->IsActive());
  EXPECT_FALSE(other->IsActive());
  form->SelectNextTab(1);
  EXPECT_TRUE(other->IsActive());
  EXPECT_FALSE(active->IsActive());
}

// The recent-files menu writes each file name in grey 14 pixels after the bike name, whole, not in a
// column of its own at the menu's right edge.
TEST_F(MainFormTest, TheRecentFilesMenuWritesTheFileNameInGreyAfterTheBikeName) {
  SettingsIni().EraseSection("Files");  // the list of earlier tests
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  form->AddToFileList(files[1], "A bike with a much longer name than the other");
  form->AddToFileList(files[0], "Short");
  auto* menu = form->findChild<QMenu*>("FilesPopMenu");
  ASSERT_NE(menu, nullptr);
  const QPalette before = menu->palette();
  const auto restore = qScopeGuard([&] { menu->setPalette(before); });
  // Names in red: the grey of the file names stands apart from the names' smoothed edges.
  QPalette red = before;
  for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) red.setColor(role, Qt::red);
  menu->setPalette(red);
  QImage shot;
  QList<QRect> rows;
  QStringList texts;
  QTimer grab;
  QObject::connect(&grab, &QTimer::timeout, [&] {
    if (QApplication::activePopupWidget() != menu || !menu->isVisible()) return;
    shot = menu->grab().toImage();
    for (QAction* a : menu->actions()) {
      rows << menu->actionGeometry(a);
      texts << a->text();
    }
    menu->close();
  });
  grab.start(10);
  form->UpdateCommands();
  form->Command(mcOpenRecent)->trigger();
  ASSERT_FALSE(shot.isNull());
  QDir().mkpath(QStringLiteral(QUIVERT_PICTURE_DIR));
  shot.save(QStringLiteral(QUIVERT_PICTURE_DIR "/recent_files_menu.png"));
  ASSERT_EQ(rows.size(), 2);
  const qreal dpr = shot.devicePixelRatio();
  for (int i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(texts[i].toStdString());
    const TRecentItemLayout l = RecentItemLayout(texts[i], QFontMetrics(menu->font()));
    int lastRed = -1, firstGrey = -1, lastGrey = -1;
    // Inside the menu's frame.
    for (int x = rows[i].left() + 1; x < std::min(rows[i].right(), int(shot.width() / dpr) - 1); ++x)
      // The line of text, off the frame below the last entry.
      for (int y = rows[i].top() + l.Top; y < rows[i].top() + l.Top + QFontMetrics(menu->font()).height();
           ++y) {
        const QColor c = shot.pixelColor(int(x * dpr), int(y * dpr));
        if (c.red() - c.green() > 60) lastRed = x;
        const int spread =
            std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
        if (spread <= 6 && c.value() > 40 && c.value() < 215) {
          if (firstGrey < 0) firstGrey = x;
          lastGrey = x;
        }
      }
    const int left = rows[i].left();
    ASSERT_GE(firstGrey, 0) << "no grey file name";
    EXPECT_NEAR(firstGrey - left, l.FileX, 3);
    EXPECT_LT(lastRed, firstGrey - 8) << "the name ends before the gap";
    EXPECT_NEAR(lastGrey - left, l.FileX + QFontMetrics(menu->font()).horizontalAdvance(l.File), 4)
        << "the whole file name shows";
  }
}

// Ctrl+N opens the wizard with the focus on the ticked way to start; the arrow keys go round the
// two ways and tick the one they reach, and Enter goes down the ticked route: the template route to
// the frame types, the picture route to the picture's file dialog. Each opening starts on the way
// the last one left ticked.
TEST_F(MainFormTest, TheArrowKeysChooseTheWayToStartAndEnterGoesDownIt) {
  TTipsOff tips;
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  struct TCase {
    Qt::Key key;  // Qt::Key_unknown for none
    bool picture;
  };
  const TCase cases[] = {{Qt::Key_unknown, true}, {Qt::Key_Right, false}, {Qt::Key_Left, true},
                         {Qt::Key_Down, false},   {Qt::Key_Up, true},     {Qt::Key_Left, false},
                         {Qt::Key_Right, true},   {Qt::Key_Up, false},    {Qt::Key_Down, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key).toString().toStdString() + (c.picture ? " picture" : " template"));
    bool ticked = false, focused = false, fileAsked = false;
    int page = -1;
    std::deque<testsupport::TModalDriver::TStep> steps{[&](QWidget* modal) {
      auto* wizard = qobject_cast<TNewSettingsForm*>(modal);
      ASSERT_NE(wizard, nullptr) << testsupport::DescribeWindow(modal);
      ASSERT_TRUE(ActivateAndWait(wizard));
      if (c.key != Qt::Key_unknown) QTest::keyClick(wizard->focusWidget(), c.key);
      QRadioButton* way = c.picture ? wizard->rbPic : wizard->rbTemplate;
      ticked = way->isChecked();
      focused = wizard->focusWidget() == way;
      QTest::keyClick(wizard->focusWidget(), Qt::Key_Return);
      page = wizard->isVisible() ? wizard->Page() : -1;
      if (wizard->isVisible()) QTest::keyClick(wizard->focusWidget(), Qt::Key_Escape);
    }};
    if (c.picture)
      steps.push_back([&](QWidget*) {
        // The picture form comes first and asks for its file as it is activated.
        QFileDialog* dialog = nullptr;
        WaitUntil(
            [&] {
              return (dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) != nullptr;
            },
            10000);
        ASSERT_NE(dialog, nullptr);
        fileAsked = true;
        dialog->reject();
      });
    testsupport::TModalDriver driver(std::move(steps), 30000, testsupport::TModalDriver::kLetOthersShow);
    ASSERT_TRUE(ActivateAndWait(form.get()));
    QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([&] { return driver.Done() && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(ticked);
    EXPECT_TRUE(focused);
    EXPECT_EQ(fileAsked, c.picture);
    EXPECT_EQ(page, c.picture ? -1 : int(TNewSettingsForm::pgFrameType));
  }
  EXPECT_EQ(ProjectWindowCount(), 0);
}

// A copy (Ctrl+D) and a new bike get their window's first-show set-up as an opened file does: the
// set-up's log line, and the window's background task, which offers what a new bike needs.
TEST_F(MainFormTest, ACopyAndANewBikeRunTheirWindowsFirstShowSetUp) {
  TTipsOff tips;
  // The program's start-up steps fill the bike window's key table.
  if (ProjectShortcuts().Entries().empty()) RegisterProjectShortcuts(ProjectShortcuts());
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  form->HandleDropFile(files[0]);
  ASSERT_TRUE(WaitUntil([&] { return form->ActivePrjChild() && form->ActivePrjChild()->DrawCounter() > 0; }));
  const auto tasks = [] { return GetIdleManager()->EventNames().count("prjwndbgtask"); };
  EXPECT_EQ(tasks(), 1);
  TProjectWindow* original = GetProjectWindow(0);
  // The window's border follows its state by now (a maximised window draws its own), so it is not
  // made anew under the key; the bike window's commands are up to date.
  ASSERT_TRUE(WaitUntil([&] {
    return form->windowFlags().testFlag(Qt::FramelessWindowHint) == form->isMaximized() &&
           original->Command(pcDuplicate)->isEnabled();
  }));
  {
    testsupport::TLogCapture log;
    ASSERT_TRUE(ActivateAndWait(form.get()));
    QTest::keyClick(original->findChild<TBikeViewHost*>(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([] { return ProjectWindowCount() == 2; })) << log.Text().toStdString();
    EXPECT_EQ(log.Text().count("project show start"), 1) << log.Text().toStdString();
  }
  EXPECT_EQ(tasks(), 2) << "the copy's background task";
  TProjectWindow* copy = GetProjectWindow(0) == original ? GetProjectWindow(1) : GetProjectWindow(0);
  ASSERT_TRUE(WaitUntil([copy] { return copy->DrawCounter() > 0; }));
  copy->ClearModified();
  copy->close();
  ASSERT_TRUE(WaitUntil([] { return ProjectWindowCount() == 1; }));
  std::unique_ptr<TFrameCalculator> bike = projectwindowtests::CalculatedSample(3);
  ASSERT_NE(bike, nullptr);
  {
    testsupport::TLogCapture log;
    TProjectWindow* made = form->LoadStringList(*bike->SaveToStringList(smLocalFile), true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(log.Text().count("project show start"), 1);
    EXPECT_EQ(tasks(), 2);
    made->ClearModified();
  }
}

// A language chosen in the settings reaches the open bike windows, not only the main window, and
// leaves them whole: the grid keeps its values and the graphs come back, whether the dialog is then
// closed with OK or cancelled.
TEST_F(MainFormTest, ALanguageChosenInTheSettingsReachesTheOpenBikeWindows) {
  ASSERT_FALSE(WriteTestLanguage("tst",
                                 "[Language]\r\n__Language=Testish\r\n[Common]\r\nSave=Sichern\r\n"
                                 "Version=Fassung\r\n")
                   .isEmpty());
  const auto cleanUp = qScopeGuard([] {
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                  "/Quivert/lng/lang.tst");
    GlobalSettings().LangExt = "eng";
    InitLanguage("eng");
  });
  ASSERT_TRUE(OpenTwoDrawn(0, 1));
  TProjectWindow* windows[] = {GetProjectWindow(0), GetProjectWindow(1)};
  QString wheelbase[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(WaitUntil([&] { return windows[i]->Settled() && windows[i]->CurrentGraph(); }));
    wheelbase[i] = windows[i]->EditGrid()->Model().CellText(fldWheelbase);
    ASSERT_FALSE(wheelbase[i].isEmpty());
  }
  QAction* save = windows[0]->findChild<QAction*>("bSave");
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(save->text().startsWith("Save")) << save->text().toStdString();
  form->LanguageCodes = {"ENG", "TST"};
  form->LanguageNames = {"English", "Testish"};
  for (const int answer : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
    SCOPED_TRACE(answer);
    testsupport::TModalDriver driver({[answer](QWidget* modal) {
      auto* lang = modal->findChild<QComboBox*>("cbLang");
      lang->setCurrentIndex(1);
      emit lang->activated(1);
      static_cast<QDialog*>(modal)->done(answer);
    }});
    form->Command(mcSettings)->trigger();
    ASSERT_TRUE(WaitUntil([&] { return driver.Done() && !QApplication::activeModalWidget(); }));
    // The language acted at once in the dialog; Cancel puts the one before back everywhere.
    const bool kept = answer == int(QDialog::Accepted);
    EXPECT_EQ(save->text().startsWith("Sichern"), kept) << save->text().toStdString();
    EXPECT_EQ(form->windowTitle().endsWith("Fassung"), kept) << form->windowTitle().toStdString();
    EXPECT_EQ(GlobalSettings().LangExt, kept ? "tst" : "eng");
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      TProjectWindow* w = windows[i];
      EXPECT_EQ(w->EditGrid()->Model().CellText(fldWheelbase), wheelbase[i]);
      EXPECT_TRUE(WaitUntil([w] { return w->Settled() && w->CurrentGraph(); }));
      EXPECT_GT(w->CurrentGraph() ? w->CurrentGraph()->ValuesCount() : 0, 0) << "the graph has its curves";
    }
    GlobalSettings().LangExt = "eng";
    InitLanguage("eng");
    form->LanguageChanged();
    EXPECT_TRUE(save->text().startsWith("Save")) << save->text().toStdString();
  }
}

// A language kept by a restart answer that a bike window then refuses (its changes kept by Cancel)
// reaches the open bike windows, which stay whole: no later refresh comes on that way.
TEST_F(MainFormTest, ALanguageKeptByARefusedRestartLeavesTheBikeWindowsWhole) {
  ASSERT_FALSE(
      WriteTestLanguage("tst", "[Language]\r\n__Language=Testish\r\n[Common]\r\nSave=Sichern\r\n").isEmpty());
  const auto cleanUp = qScopeGuard([] {
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                  "/Quivert/lng/lang.tst");
    GlobalSettings().LangExt = "eng";
    InitLanguage("eng");
    SettingsIni().WriteString("Settings", "Lang", "eng");  // the restart's save wrote the other
  });
  ASSERT_TRUE(OpenTwoDrawn(0, 1));
  TProjectWindow* w = GetProjectWindow(0);
  ASSERT_TRUE(WaitUntil([&] { return w->Settled() && w->CurrentGraph(); }));
  const QString wheelbase = w->EditGrid()->Model().CellText(fldWheelbase);
  ASSERT_FALSE(wheelbase.isEmpty());
  w->UpdateWithUndo(
      0, [] {}, false);
  QAction* save = w->findChild<QAction*>("bSave");
  ASSERT_NE(save, nullptr);
  form->LanguageCodes = {"ENG", "TST"};
  form->LanguageNames = {"English", "Testish"};
  QString asked;
  {
    testsupport::TModalDriver driver({[](QWidget* modal) {
                                        auto* lang = modal->findChild<QComboBox*>("cbLang");
                                        lang->setCurrentIndex(1);
                                        emit lang->activated(1);
                                        static_cast<QDialog*>(modal)->done(TSettingsForm::kRestartResult);
                                      },
                                      [&asked](QWidget* modal) {
                                        asked = testsupport::LabelTexts(modal);
                                        static_cast<QDialog*>(modal)->done(mrCancel);
                                      }});
    form->Command(mcSettings)->trigger();
    ASSERT_TRUE(WaitUntil([&] { return driver.Done() && !QApplication::activeModalWidget(); }));
  }
  EXPECT_FALSE(asked.isEmpty()) << "the changed bike asks before the restart";
  ASSERT_TRUE(form->isVisible()) << "the program goes on";
  ASSERT_EQ(ProjectWindowCount(), 2);
  EXPECT_TRUE(save->text().startsWith("Sichern")) << save->text().toStdString();
  EXPECT_EQ(w->EditGrid()->Model().CellText(fldWheelbase), wheelbase);
  EXPECT_TRUE(WaitUntil([w] { return w->Settled() && w->CurrentGraph(); }));
  ForgetRestartRequest();
  w->ClearModified();
}

// The length unit picked in the settings shows at once in the whole of every open bike window, its
// grid as its picture and graphs; Cancel puts the unit before back in all of them.
TEST_F(MainFormTest, ALengthUnitPickedInTheSettingsShowsInTheWholeBikeWindow) {
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  form->HandleDropFile(files[0]);
  ASSERT_TRUE(WaitUntil([&] { return ProjectWindowCount() == 1 && GetProjectWindow(0)->DrawCounter() > 0; }));
  TProjectWindow* w = GetProjectWindow(0);
  ASSERT_TRUE(WaitUntil([&] { return w->Settled(); }));
  const TMetricType unit = GetMetricType();
  const auto back = qScopeGuard([unit] { SetMetricType(unit); });
  const QString before = w->EditGrid()->Model().CellText(fldWheelbase);
  const int other = unit == mtCM ? mtMM : mtCM;
  QString during;
  testsupport::TModalDriver driver({[&](QWidget* modal) {
    auto* units = modal->findChild<QComboBox*>("cbUnit");
    units->setCurrentIndex(other);
    emit units->activated(other);
    during = w->EditGrid()->Model().CellText(fldWheelbase);
    static_cast<QDialog*>(modal)->reject();
  }});
  form->Command(mcSettings)->trigger();
  ASSERT_TRUE(WaitUntil([&] { return driver.Done() && !QApplication::activeModalWidget(); }));
  EXPECT_NE(during, before) << "the grid shows the unit the picture shows";
  EXPECT_EQ(GetMetricType(), unit);
  EXPECT_EQ(w->EditGrid()->Model().CellText(fldWheelbase), before);
}

// The tab list is built once the main window has been activated: before, its texts and sizes are
// not set. The activation builds it.
TEST_F(MainFormTest, TheTabListWaitsForTheFirstActivation) {
  std::unique_ptr<TFrameCalculator> bike = projectwindowtests::CalculatedSample(3);
  ASSERT_NE(bike, nullptr);
  Start({});
  TProjectWindow* w = form->LoadStringList(*bike->SaveToStringList(smLocalFile), false);
  ASSERT_NE(w, nullptr);
  form->UpdateList(false);
  EXPECT_EQ(form->Tabs()->count(), 0);
  ASSERT_TRUE(WaitUntil([&] { return form->Tabs()->count() == 1; }));
  EXPECT_EQ(form->ActivePrjChild(), w);
  w->ClearModified();
}

// A window that is in front but was not brought up to date (its first activation still to come) is
// brought up to date by the next activation; one that was is left as it is.
TEST_F(MainFormTest, ActivatingTheWindowInFrontAgainCompletesItsFirstActivation) {
  ASSERT_TRUE(OpenTwoDrawn(0, 1));
  TProjectWindow* w = form->ActivePrjChild();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(WaitUntil([w] { return !w->FirstActivate && w->ActivateCalled; }));
  GetIdleManager()->Clear();
  form->ActivateWindow(w);
  EXPECT_TRUE(w->ActivateCalled) << "brought up to date already: nothing more happens";
  EXPECT_FALSE(GetIdleManager()->SingleTaskNames().contains("checkactivate"));
  w->FirstActivate = true;
  form->ActivateWindow(w);
  EXPECT_FALSE(w->ActivateCalled);
  EXPECT_TRUE(GetIdleManager()->SingleTaskNames().contains("checkactivate"));
  EXPECT_TRUE(WaitUntil([w] { return !w->FirstActivate; }));
}

// Ctrl+Tab and Ctrl+Shift+Tab are keys of the main window, pressed wherever the focus is: next and
// previous tab, round the ends. A display sends Shift+Tab as Backtab.
TEST_F(MainFormTest, CtrlTabAndCtrlShiftTabGoRoundTheTabs) {
  TTipsOff tips;
  ASSERT_TRUE(OpenTwoDrawn(0, 1));
  ASSERT_TRUE(ActivateAndWait(form.get()));
  ASSERT_EQ(form->Tabs()->count(), 2);
  struct Press {
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
    int Step;
  };
  for (const Press& p : {Press{Qt::Key_Tab, Qt::ControlModifier, 1},
                         Press{Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, -1},
                         Press{Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1}}) {
    for (QWidget* target :
         {static_cast<QWidget*>(form->ActivePrjChild()), static_cast<QWidget*>(form->Tabs())}) {
      SCOPED_TRACE(testing::Message()
                   << p.Key << " " << p.Mods.toInt() << " " << target->objectName().toStdString());
      const int before = form->Tabs()->currentIndex();
      TProjectWindow* other =
          GetProjectWindow(0) == form->ActivePrjChild() ? GetProjectWindow(1) : GetProjectWindow(0);
      target->setFocus();
      QTest::keyClick(target, p.Key, p.Mods);
      EXPECT_EQ(form->Tabs()->currentIndex(), (before + p.Step + 2) % 2);
      EXPECT_EQ(form->ActivePrjChild(), other);
    }
  }
}

// The wheel turned over the main window, where no control took it, reaches the active bike window at
// the mouse's place: over the bike it zooms there; elsewhere it changes nothing.
TEST_F(MainFormTest, AWheelTurnTheMainWindowGetsZoomsTheBikeUnderTheMouse) {
  ASSERT_TRUE(OpenTwoDrawn(0, 1));
  TProjectWindow* w = form->ActivePrjChild();
  ASSERT_NE(w, nullptr);
  auto* view = w->findChild<TBikeViewHost*>();
  ASSERT_NE(view, nullptr);
  const auto turn = [&](const QPoint& global, int delta) {
    QWheelEvent wheel(form->mapFromGlobal(QPointF(global)), QPointF(global), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.get(), &wheel);
    return wheel.isAccepted();
  };
  const double zoom = w->View().Viewport().Zoom;
  EXPECT_TRUE(turn(view->mapToGlobal(view->rect().center()), 120));
  EXPECT_GT(w->View().Viewport().Zoom, zoom);
  const double zoomedIn = w->View().Viewport().Zoom;
  // A device's single step counts as a notch.
  EXPECT_TRUE(turn(view->mapToGlobal(view->rect().center()), -1));
  EXPECT_LT(w->View().Viewport().Zoom, zoomedIn);
  const double now = w->View().Viewport().Zoom;
  EXPECT_FALSE(turn(form->Tabs()->mapToGlobal(QPoint(-200, -200)), 120));
  EXPECT_EQ(w->View().Viewport().Zoom, now);
}

}  // namespace

namespace {

TEST_F(MainFormTest, AFirstStartHasNoSkinAndAStoredSkinIsOnUntilTheClose) {
  EXPECT_EQ(TSkinContainerForm::InternalSkinNames().size(), 14);
  EXPECT_EQ(TSkinContainerForm::InternalSkinNames().front(), "Air (internal)");
  EXPECT_EQ(TSkinContainerForm::InternalSkinNames().back(), "XPSilver (internal)");
  for (const QString& name : TSkinContainerForm::InternalSkinNames()) {
    // Every skin is known to the manager, and disabled controls read as disabled.
    const TSkinManager& m = GetSkinContainerForm()->sSkinManager1;
    EXPECT_TRUE(m.HasSkin(name)) << name.toStdString();
    const QPalette p = m.Skin(name).Palette;
    EXPECT_NE(p.color(QPalette::Disabled, QPalette::ButtonText),
              p.color(QPalette::Active, QPalette::ButtonText))
        << name.toStdString();
  }
  const QColor plainWindow = QApplication::palette().color(QPalette::Window);

  SettingsIni().WriteString("Settings", "Skin", "");
  Start({});
  EXPECT_TRUE(GetSkinManager());
  EXPECT_FALSE(IsSkinActive());
  form->close();
  EXPECT_EQ(SettingsIni().ReadString("Settings", "Skin", "x"), "");
  form.reset();
  AppClosing = false;
  GetIdleManager()->Resume();

  SettingsIni().WriteString("Settings", "Skin", "Topaz (internal)");
  form = std::make_unique<TMainForm1>(QStringList());
  EXPECT_TRUE(IsSkinActive());  // before the window shows
  EXPECT_EQ(GetActiveSkinName(), "Topaz (internal)");
  EXPECT_NE(QApplication::palette().color(QPalette::Window), plainWindow);
  form->show();
  EXPECT_TRUE(form->close());
  EXPECT_FALSE(IsSkinActive());
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), plainWindow);
  EXPECT_EQ(SettingsIni().ReadString("Settings", "Skin", ""), "Topaz (internal)");
  SettingsIni().WriteString("Settings", "Skin", "");
}

TEST_F(MainFormTest, AChangeMarksTheTabAndASaveClearsIt) {
  const TTipsOff tipsOff;
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  form->HandleDropFile(files[0]);
  ASSERT_TRUE(WaitUntil([&] { return ProjectWindowCount() == 1 && form->Tabs()->count() == 1; }));
  TProjectWindow* w = GetProjectWindow(0);
  w->WriteProject = [](TFrameCalculator&, const QString&) {};  // the sample file stays as it is
  const QString name = w->Bike()->GetName();
  ASSERT_TRUE(WaitUntil([&] { return form->Tabs()->tabText(0) == name; }));

  // The user works in the grid: the rebuilt tabs leave the focus where it is. The window's own
  // focus child is asked, since which window is active offscreen is up to the platform.
  QWidget* grid = w->EditGrid()->Grid();
  grid->setFocus();
  ASSERT_EQ(grid->window()->focusWidget(), grid);
  // What a failed wait was waiting on: the tab, the window's own mark and history, the main window,
  // and the work still queued (a load not processed yet, a list not rebuilt yet).
  const auto state = [&] {
    return "tab \"" + form->Tabs()->tabText(0).toStdString() + "\", modified " +
           std::to_string(w->Modified()) + ", undo levels " + std::to_string(w->UndoLevelCount()) +
           ", undo enabled " + std::to_string(w->Command(pcUndo)->isEnabled()) + ", frames " +
           std::to_string(w->DrawCounter()) + ", main window visible " + std::to_string(form->isVisible()) +
           " active " + std::to_string(form->isActiveWindow()) + ", queued " +
           GetIdleManager()->SingleTaskNames().join(',').toStdString();
  };
  w->UpdateWithUndo(
      0, [] {}, false);
  EXPECT_TRUE(WaitUntil([&] { return form->Tabs()->tabText(0) == name + " *"; })) << state();
  EXPECT_EQ(grid->window()->focusWidget(), grid);
  // The caption names the file, without the mark.
  EXPECT_EQ(w->windowTitle(), name + " (" + QFileInfo(files[0]).fileName() + ")");

  ASSERT_TRUE(w->Save());
  EXPECT_TRUE(WaitUntil([&] { return form->Tabs()->tabText(0) == name; })) << state();

  // Saving keeps the way back: Undo stays, and undoing is a change again.
  auto* undo = w->findChild<QAbstractButton*>("bUndo");
  ASSERT_NE(undo, nullptr);
  EXPECT_TRUE(WaitUntil([&] { return undo->isEnabled(); })) << state();
  EXPECT_FALSE(w->Modified());
  undo->click();
  EXPECT_TRUE(WaitUntil([&] { return form->Tabs()->tabText(0) == name + " *"; })) << state();
  auto* redo = w->findChild<QAbstractButton*>("bRedo");
  ASSERT_NE(redo, nullptr);
  EXPECT_TRUE(WaitUntil([&] { return redo->isEnabled(); })) << state();
  // Saved again, so the close at the end asks nothing.
  ASSERT_TRUE(w->Save());
  EXPECT_TRUE(WaitUntil([&] { return form->Tabs()->tabText(0) == name; })) << state();
}

// F1 opens the user guide wherever the focus is, also in a bike window.
TEST_F(MainFormTest, F1InABikeWindowOpensTheGuide) {
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  form->HandleDropFile(files[0]);
  ASSERT_TRUE(WaitUntil([&] { return ProjectWindowCount() == 1 && form->Tabs()->count() == 1; }));
  QList<QUrl> asked;
  SetGuideBrowserOpener([&](const QUrl& u) {
    asked << u;
    return true;
  });
  const auto back = qScopeGuard([] { SetGuideBrowserOpener({}); });
  // F1 is a key of the main window: it works while that window is the active one (a desktop
  // without a window manager activates no window by itself).
  ASSERT_TRUE(ActivateAndWait(form.get()));
  QWidget* grid = GetProjectWindow(0)->EditGrid()->Grid();
  grid->setFocus();
  testsupport::TModalDriver none({});
  QTest::keyClick(grid, Qt::Key_F1);
  ASSERT_TRUE(WaitUntil([&] { return !asked.isEmpty(); }));
  EXPECT_EQ(asked[0],
            QUrl::fromLocalFile(TMainForm1::GetHelpFileName(GetProgramFolder(), GlobalSettings().LangExt)));
}

// Close All asks each changed bike on its own: the one kept by Cancel stays, the other goes, and no
// window is left active when all are gone.
TEST_F(MainFormTest, CloseAllAsksEveryChangedBikeOnItsOwn) {
  ASSERT_TRUE(OpenTwoDrawn(0, 1));
  for (int i = 0; i < 2; ++i)
    GetProjectWindow(i)->UpdateWithUndo(
        0, [] {}, false);
  QStringList asked;
  const auto answer = [&](int result) {
    return [&asked, result](QWidget* modal) {
      asked << testsupport::LabelTexts(modal);
      if (auto* d = qobject_cast<QDialog*>(modal)) d->done(result);
    };
  };
  QPointer<TProjectWindow> kept;
  {
    testsupport::TModalDriver driver({answer(mrCancel), answer(mrNo)});
    form->Command(mcCloseAll)->trigger();
    ASSERT_TRUE(WaitUntil([&] { return driver.Done() && ProjectWindowCount() == 1; }));
    kept = GetProjectWindow(0);
  }
  EXPECT_EQ(asked.size(), 2);
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->Modified()) << "Cancel keeps the bike with its change";
  {
    testsupport::TModalDriver driver({answer(mrNo)});
    form->Command(mcCloseAll)->trigger();
    ASSERT_TRUE(WaitUntil([&] { return driver.Done() && ProjectWindowCount() == 0; }));
  }
  EXPECT_EQ(asked.size(), 3) << "each bike is asked once per Close All";
  EXPECT_TRUE(WaitUntil([&] { return form->ActivePrjChild() == nullptr && form->Tabs()->count() == 0; }));
}

// Close on a tab's menu closes the bike of that tab, whichever tab is active.
TEST_F(MainFormTest, CloseOnATabsMenuClosesTheTabClicked) {
  ASSERT_TRUE(OpenTwoDrawn(0, 1));
  TProjectWindow* active = form->ActivePrjChild();
  ASSERT_NE(active, nullptr);
  int clicked = -1;
  for (int i = 0; i < form->Tabs()->count(); ++i)
    if (form->Tabs()->tabData(i).value<quintptr>() != reinterpret_cast<quintptr>(active)) clicked = i;
  ASSERT_GE(clicked, 0);
  QPointer<TProjectWindow> other =
      reinterpret_cast<TProjectWindow*>(form->Tabs()->tabData(clicked).value<quintptr>());
  // The active bike is changed: were it the one closed, it would ask to be saved.
  active->UpdateWithUndo(
      0, [] {}, false);
  // Chooses Close on the tab's menu once it is up; a menu that never comes is closed by the time-out.
  bool chose = false;
  QTimer poll;
  QElapsedTimer clock;
  clock.start();
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* t : QApplication::topLevelWidgets()) {
      auto* menu = qobject_cast<QMenu*>(t);
      if (!menu || !menu->isVisible() || menu->objectName() != "TabMenu") continue;
      if (clock.elapsed() > 5000) {
        menu->close();
        return;
      }
      poll.stop();
      chose = true;
      menu->actions().value(0)->trigger();
      menu->close();
      return;
    }
  });
  poll.start(10);
  testsupport::TModalDriver none({});
  emit form->Tabs()->customContextMenuRequested(form->Tabs()->tabRect(clicked).center());
  poll.stop();
  EXPECT_TRUE(chose);
  EXPECT_TRUE(WaitUntil([&] { return other.isNull() || !IsProjectWindow(other); }));
  EXPECT_EQ(ProjectWindowCount(), 1);
  EXPECT_TRUE(IsProjectWindow(active));
  active->ClearModified();  // the program's close would ask for it
}

// In the main window as a user meets it: a hint over a pivot shows and stays while the mouse rests
// there, and Ctrl+Home brings the bike to its sag position wherever the focus is in the window.
TEST_F(MainFormTest, APivotShowsItsHintAndCtrlHomeGoesToTheSagPosition) {
  const TTipsOff tipsOff;
  // The bike window's keys, as the start-up registers them.
  if (ProjectShortcuts().Entries().empty()) RegisterProjectShortcuts(ProjectShortcuts());
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  constexpr int kFourBar = 3;
  form->HandleDropFile(files[kFourBar]);
  ASSERT_TRUE(WaitUntil([&] {
    return ProjectWindowCount() == 1 && GetProjectWindow(0)->DrawCounter() > 0 &&
           GetProjectWindow(0)->CalcCount() > 0;
  }));
  TProjectWindow* w = GetProjectWindow(0);
  // The user has set a sag: the sag position lies inside the travel.
  w->Bike()->SetRZeroPosRate(0.3);
  w->UpdateAll(false);
  w->SetModeButton(bMove);
  ASSERT_TRUE(WaitUntil([&] { return w->Settled(); }));
  ASSERT_TRUE(THintWindow2::Installed());

  // A pivot of the bike's link system, where it is drawn.
  const QPoint pivot = [&] {
    for (const QString& name :
         PointNamesByMode(w->Bike()->LinkMode()).ShortNames.split(',', Qt::SkipEmptyParts)) {
      const TPointIndex p = TPointsCollection::TranslateShortStringName(name.trimmed());
      if (p >= 0 && w->LastDraw().DrawPointsScreen->HasPoint(p)) {
        const TQvPoint at = w->LastDraw().DrawPointsScreen->Get3(p);
        return QPoint(int(std::lround(at.X)), int(std::lround(at.Y)));
      }
    }
    return QPoint(-1, -1);
  }();
  ASSERT_NE(pivot, QPoint(-1, -1));
  auto* view = w->findChild<TBikeViewHost*>();
  ASSERT_NE(view, nullptr);
  // The mouse comes to rest on the pivot (a move each round, as a hand never keeps quite still).
  ASSERT_TRUE(WaitUntil([&] {
    QMouseEvent move(QEvent::MouseMove, QPointF(pivot), view->mapToGlobal(QPointF(pivot)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    return THintWindow2::IsShown();
  })) << w->BikeHint().toStdString();
  const QString hint = THintWindow2::ShownText();
  EXPECT_TRUE(hint.contains("X: ")) << hint.toStdString();
  // The mouse rests: the hint is still there after 2.5 s.
  QElapsedTimer resting;
  resting.start();
  while (resting.elapsed() < 2600 && THintWindow2::IsShown())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(THintWindow2::IsShown()) << "hidden after " << resting.elapsed() << " ms";
  EXPECT_EQ(THintWindow2::ShownText(), hint);

  // Ctrl+Home from the bottom of the travel, with the focus where the window left it.
  ASSERT_GT(w->Bike()->GetRZeroPosition(), 0);
  ASSERT_LT(w->Bike()->GetRZeroPosition(), w->RearBar()->Max() / kBarStepsPerMm);
  w->bZeroPosClick(1);
  ASSERT_EQ(w->View().RearPos(), w->RearBar()->Max() / kBarStepsPerMm);
  for (QWidget* target :
       {form->focusWidget(), static_cast<QWidget*>(form.get()), static_cast<QWidget*>(form->Tabs())}) {
    if (!target) continue;
    SCOPED_TRACE(target->objectName().toStdString());
    w->bZeroPosClick(1);
    QTest::keyClick(target, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_TRUE(WaitUntil([&] { return w->View().RearPos() == w->Bike()->GetRZeroPosition(); }))
        << w->View().RearPos();
  }
}

}  // namespace

namespace {

TEST(MainFormHelp, TheHelpPageOfTheLanguageFolderComesFirst) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("doc/deu"));
  const auto touch = [](const QString& fn) {
    QFile f(fn);
    return f.open(QIODevice::WriteOnly);
  };
  ASSERT_TRUE(touch(dir.filePath("doc/index.htm")));
  ASSERT_TRUE(touch(dir.filePath("doc/deu/index.htm")));
  EXPECT_EQ(TMainForm1::GetHelpFileName(dir.path(), "deu"), dir.filePath("doc/deu/index.htm"));
  EXPECT_EQ(TMainForm1::GetHelpFileName(dir.path(), "fra"), dir.filePath("doc/index.htm"));
  EXPECT_EQ(TMainForm1::GetHelpFileName(dir.path(), ""), dir.filePath("doc/index.htm"));
}

TEST_F(MainFormTest, TheFirstActivationSetsTheCaptionAndIconOnlyButtons) {
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  EXPECT_TRUE(form->windowTitle().startsWith("Quivert Ombrel ")) << form->windowTitle().toStdString();
  // Maximised at its first activation: it fills the work area. On X a window manager maximises it;
  // without one the program gives it the work area's bounds itself, which Qt counts as not maximised.
  EXPECT_TRUE(WaitUntil([&] { return form->frameGeometry().contains(form->screen()->availableGeometry()); }));
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    EXPECT_TRUE(form->isMaximized());
  }
  auto* open = form->findChild<QToolButton*>("sbOpen");
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(open->toolTip().startsWith("Open (")) << open->toolTip().toStdString();
  // With the icon archive the button shows its icon only.
  EXPECT_EQ(!open->icon().isNull(), BitmapLibOpen());
}

// Everything a user sees of the main window and two open bikes speaks English, not translation keys.
TEST_F(MainFormTest, NoTranslationKeyShowsOnTheMainWindowAndTwoOpenBikes) {
  ASSERT_TRUE(InitLanguage("eng"));
  ASSERT_TRUE(GetLanguageHandler()->HasString("TooManyOpenWindows", true))
      << "lng/lang.eng not beside the test";
  TLanguageHandler::ClearMissingKeys();
  WriteOpenFiles(SettingsIni(), {{QRect(), files[0], ""}, {QRect(), files[1], ""}}, false, files[0]);
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4 && ProjectWindowCount() == 2; }));
  for (int w = 0; w < ProjectWindowCount(); ++w) {
    TProjectWindow* pw = GetProjectWindow(w);
    form->SelectNextTab(1);
    auto* tabs = pw->findChild<QTabBar*>("TabControlGraphs");
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      QCoreApplication::processEvents();
    }
  }
  // A third bike is refused with a message.
  QString refusal;
  testsupport::TModalDriver driver({[&](QWidget* modal) {
    refusal = TextsOf(modal);
    if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
  }});
  form->HandleDropFile(files[2]);
  EXPECT_TRUE(WaitUntil([&] { return driver.Done(); }, 5000));
  EXPECT_FALSE(refusal.contains("TooManyOpenWindows")) << refusal.toStdString();
  EXPECT_TRUE(refusal.contains("2")) << refusal.toStdString();
  const QStringList missing = TLanguageHandler::MissingKeys();
  EXPECT_TRUE(missing.isEmpty()) << "Keys without an English text in data/lng/lang.eng: "
                                 << missing.join(", ").toStdString();
}

TEST_F(MainFormTest, ShiftF11ShowsTheLiveObjectReport) {
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  const QString report = TBaseObject::Statistics();
  QString shown;
  // Without live objects there is nothing to report and no window comes up.
  std::deque<testsupport::TModalDriver::TStep> steps;
  if (!report.isEmpty())
    steps.push_back([&](QWidget* modal) {
      shown = TextsOf(modal);
      if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
    });
  testsupport::TModalDriver driver(std::move(steps));
  QKeyEvent key(QEvent::KeyPress, Qt::Key_F11, Qt::ShiftModifier);
  QApplication::sendEvent(form.get(), &key);
  if (report.isEmpty()) {
    EXPECT_TRUE(shown.isEmpty());
  } else {
    EXPECT_TRUE(shown.contains(report.left(20))) << shown.toStdString();
  }
}

// With "UseSimpleOpenForm" the plain file dialog chooses the files, and they take the opening road.
TEST_F(MainFormTest, ThePlainFileDialogOpensTheChosenBike) {
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  GlobalSettings().UseSimpleOpenForm = true;
  bool plain = false;
  testsupport::TModalDriver driver({[&](QWidget* modal) {
    auto* d = qobject_cast<QFileDialog*>(modal);
    plain = d != nullptr;
    if (!d) return qobject_cast<QDialog*>(modal)->done(0);
    // The sample names hold blanks, which a dialog that takes several files reads as quoted
    // names only: type the name quoted, as a user would.
    const QFileInfo chosen(files[1]);
    d->setDirectory(chosen.absolutePath());
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(u'"' + chosen.fileName() + u'"');
    QMetaObject::invokeMethod(d, "accept");
  }});
  form->ExecOpenDialog();
  GlobalSettings().UseSimpleOpenForm = false;
  EXPECT_TRUE(plain);
  ASSERT_TRUE(WaitUntil([&] { return ProjectWindowCount() == 1; }));
  EXPECT_EQ(GetProjectWindow(0)->Bike()->FileName, files[1]);
  EXPECT_EQ(GlobalSettings().OpenDir, QFileInfo(files[1]).absolutePath() + "/");
  EXPECT_EQ(form->LoadedBikeCountLast, 1);
}

// An open command for another kind of file than bikes takes the plain file dialog, and the next one
// asks for bikes again; a dialog closed without a choice counts no file.
TEST_F(MainFormTest, AnotherKindOfFileTakesThePlainDialogOnce) {
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  form->LoadedBikeCountLast = 5;
  form->FileTypeToOpen = TMainForm1::ftTelemetry;
  // Shift held down would take the plain dialog as well: a key test before may have left it down.
  QTest::keyRelease(form.get(), Qt::Key_Shift);
  QStringList kinds;
  testsupport::TModalDriver driver({[&](QWidget* modal) {
                                      kinds << modal->metaObject()->className();
                                      qobject_cast<QDialog*>(modal)->reject();
                                    },
                                    [&](QWidget* modal) {
                                      kinds << modal->metaObject()->className();
                                      qobject_cast<QDialog*>(modal)->reject();
                                    }});
  form->ExecOpenDialog();
  EXPECT_EQ(form->FileTypeToOpen, TMainForm1::ftBike);
  EXPECT_EQ(form->LoadedBikeCountLast, 0);
  form->ExecOpenDialog();
  ASSERT_EQ(kinds.size(), 2);
  EXPECT_EQ(kinds[0], "QFileDialog");
  EXPECT_EQ(kinds[1], "TOpenForm1");
}

// With no bike open the main window's own keys of the bike windows' table still work: Ctrl+Shift+O
// opens the plain file dialog, just this once.
TEST_F(MainFormTest, WithNoBikeOpenCtrlShiftOOpensThePlainFileDialog) {
  if (ProjectShortcuts().Entries().empty()) RegisterProjectShortcuts(ProjectShortcuts());
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  ASSERT_EQ(ProjectWindowCount(), 0);
  bool plain = false;
  testsupport::TModalDriver driver({[&](QWidget* modal) {
    plain = qobject_cast<QFileDialog*>(modal) != nullptr;
    qobject_cast<QDialog*>(modal)->done(0);
  }});
  QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(WaitUntil([&] { return driver.Done(); }));
  EXPECT_TRUE(plain);
  EXPECT_FALSE(GlobalSettings().UseSimpleOpenForm);
}

TEST_F(MainFormTest, ATabChangeStopsTheAnimationOfTheWindowItShows) {
  ASSERT_TRUE(OpenTwoDrawn(0, 1));
  TProjectWindow* active = form->ActivePrjChild();
  ASSERT_NE(active, nullptr);
  TProjectWindow* other = GetProjectWindow(0) == active ? GetProjectWindow(1) : GetProjectWindow(0);
  other->StartAnimation();
  ASSERT_TRUE(other->AnimationRunning());
  form->SelectNextTab(1);
  EXPECT_EQ(form->ActivePrjChild(), other);
  EXPECT_FALSE(other->AnimationRunning());
}

// Started with a file the last session had open: one window, shown, and no question.
TEST_F(MainFormTest, AFileOfTheLastSessionOnTheCommandLineIsNotOpenedTwice) {
  WriteOpenFiles(SettingsIni(), {{QRect(), files[0], ""}, {QRect(), files[1], ""}}, false, files[1]);
  Start({files[0]});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4 && ProjectWindowCount() == 2; }));
  ASSERT_TRUE(WaitUntil(
      [&] { return form->ActivePrjChild() && form->ActivePrjChild()->Bike()->FileName == files[0]; }));
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(ProjectWindowCount(), 2);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Settings changed by keys alone: Down changes a list, which shows its new entry at once. Escape
// keeps nothing of what was changed, whatever the list; Enter keeps all of it, stores it, and the open
// bike windows show it at once.
TEST_F(MainFormTest, SettingsChangedByKeysAreKeptByEnterOnlyAndShowInTheBikeWindowsAtOnce) {
  const TTipsOff tipsOff;
  const auto cleanUp = qScopeGuard([] {
    SetMetricType(mtMM);
    SetWeightUnit(0);
    SettingsIni().WriteInteger("Settings", "Unit", mtMM);
    SettingsIni().WriteInteger("Settings", "MassUnit", 0);
    SettingsIni().WriteString("Settings", "Skin", "");
  });
  SettingsIni().WriteInteger("Settings", "Unit", mtMM);
  SettingsIni().WriteInteger("Settings", "MassUnit", 0);
  SettingsIni().WriteString("Settings", "Skin", "");
  ASSERT_TRUE(OpenTwoDrawn(0, 1));
  ASSERT_EQ(GetMetricType(), mtMM);
  ASSERT_FALSE(IsSkinActive());
  TProjectWindow* windows[] = {GetProjectWindow(0), GetProjectWindow(1)};
  QString wheelbase[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(WaitUntil([&] { return windows[i]->Settled(); }));
    wheelbase[i] = windows[i]->EditGrid()->Model().CellText(fldWheelbase);
  }
  const struct {
    const char* Box;
    const char* Shown;
  } lists[] = {{"cbUnit", "cm"}, {"cbMassUnit", "lbs"}, {"cbSkins", "Air"}};
  for (const Qt::Key close : {Qt::Key_Escape, Qt::Key_Return}) {
    SCOPED_TRACE(close == Qt::Key_Escape ? "Escape" : "Enter");
    testsupport::TModalDriver driver({[&](QWidget* modal) {
      for (const auto& l : lists) {
        auto* box = modal->findChild<QComboBox*>(l.Box);
        ASSERT_NE(box, nullptr) << l.Box;
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Down);
        EXPECT_EQ(box->currentText(), l.Shown) << l.Box;
      }
      // The list last changed has the focus in the dialog; the key goes there.
      EXPECT_EQ(modal->focusWidget(), modal->findChild<QComboBox*>(std::end(lists)[-1].Box));
      QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, close);
    }});
    // Alt+P is the main window's: it acts once no closed dialog counts as the active window.
    ASSERT_TRUE(ActivateAndWait(form.get()));
    ASSERT_TRUE(WaitUntil([&] {
      const QWidget* active = QApplication::activeWindow();
      return !active || active == form.get();
    }));
    QTest::keyClick(windows[0], Qt::Key_P, Qt::AltModifier);
    ASSERT_TRUE(WaitUntil([&] { return driver.Done() && !QApplication::activeModalWidget(); }));
    const bool kept = close == Qt::Key_Return;
    EXPECT_EQ(GetMetricType(), kept ? mtCM : mtMM);
    EXPECT_EQ(GetWeightUnit(), kept ? 1 : 0);
    EXPECT_EQ(IsSkinActive(), kept);
    EXPECT_EQ(SettingsIni().ReadInteger("Settings", "Unit", -1), kept ? mtCM : mtMM);
    EXPECT_EQ(SettingsIni().ReadInteger("Settings", "MassUnit", -1), kept ? 1 : 0);
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(WaitUntil([&] { return windows[i]->Settled(); }));
      const QString shown = windows[i]->EditGrid()->Model().CellText(fldWheelbase);
      if (kept) {
        EXPECT_NE(shown, wheelbase[i]);
        EXPECT_NEAR(CMStrToLength(shown), MMStrToLength(wheelbase[i]), 0.5) << shown.toStdString();
      } else {
        EXPECT_EQ(shown, wheelbase[i]);
      }
    }
    if (kept) SetMetricType(mtMM);
  }
  // The close would save the skin that is on.
  SetSkin(false, QString());
}

TEST_F(MainFormTest, SettingsComeFromAltPAndTheMenuAndAboutFromTheMenu) {
  Start({"/NOSPLASH"});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  form->HandleDropFile(files[0]);
  ASSERT_TRUE(WaitUntil([&] { return ProjectWindowCount() == 1; }));
  EXPECT_FALSE(GetProjectWindow(0)->AutoLoaded) << "a dropped file was not reopened by the start";
  QAction* settings = form->Command(mcSettings);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->objectName(), "mnSettings");
  EXPECT_EQ(settings->shortcut(), QKeySequence(Qt::ALT | Qt::Key_P));
  QMenu* menu = form->findChild<QMenu*>("pmMenu1");
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->actions().contains(settings));
  EXPECT_TRUE(menu->actions().contains(form->Command(mcAbout)));
  const int mass0 = SettingsIni().ReadInteger("Settings", "MassUnit", 0);
  {
    // Alt+P from the project window; Esc stores nothing.
    testsupport::TModalDriver driver({[&](QWidget* modal) {
      EXPECT_EQ(modal->objectName(), "SettingsForm");
      EXPECT_FALSE(modal->findChild<QWidget*>("sbShowShortcuts")->isHidden());
      QTest::keyClick(modal, Qt::Key_Escape);
    }});
    ASSERT_TRUE(ActivateAndWait(form.get()));
    QTest::keyClick(GetProjectWindow(0), Qt::Key_P, Qt::AltModifier);
    ASSERT_TRUE(WaitUntil([&] { return driver.Done() && !QApplication::activeModalWidget(); }));
  }
  {
    // From the menu; Close saves.
    testsupport::TModalDriver driver({[&](QWidget* modal) {
      auto* mass = modal->findChild<QComboBox*>("cbMassUnit");
      mass->setCurrentIndex(1 - mass0);
      QTest::mouseClick(modal->findChild<QPushButton*>("bOK"), Qt::LeftButton);
    }});
    settings->trigger();
    ASSERT_TRUE(WaitUntil([&] { return driver.Done() && !QApplication::activeModalWidget(); }));
  }
  EXPECT_EQ(SettingsIni().ReadInteger("Settings", "MassUnit", -1), 1 - mass0);
  SetWeightUnit(static_cast<std::uint8_t>(mass0));
  {
    testsupport::TModalDriver driver({[&](QWidget* modal) {
      EXPECT_EQ(modal->objectName(), "AboutBox");
      EXPECT_TRUE(modal->findChild<QLabel*>("SpecVersion")->text().contains("DPI"));
      static_cast<QDialog*>(modal)->accept();
    }});
    form->Command(mcAbout)->trigger();
    ASSERT_TRUE(WaitUntil([&] { return driver.Done(); }));
  }
}

// Clicks the button of a message window whose caption is Caption.
void ClickCaption(QWidget* modal, const QString& Caption) {
  for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
    if (b->text().remove(u'&') == Caption) return b->click();
  ADD_FAILURE() << "no button " << Caption.toStdString() << " in " << testsupport::DescribeWindow(modal);
}

TEST_F(MainFormTest, ARestartFromTheSettingsHappensOnlyWhenEveryWindowMayClose) {
  Start({"/NOSPLASH"});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  form->HandleDropFile(files[0]);
  ASSERT_TRUE(WaitUntil([&] { return ProjectWindowCount() == 1; }));
  TProjectWindow* w = GetProjectWindow(0);
  // The after-load processing starts the window's undo anew: the change comes after it.
  ASSERT_TRUE(WaitUntil([&] { return w->CalcCount() > 0 && w->Settled(); }));
  w->UpdateWithUndo(
      0, [] {}, false);  // one change
  ASSERT_TRUE(w->Modified());
  const auto restartSteps = [&](int SaveAnswer) {
    return std::deque<testsupport::TModalDriver::TStep>{
        [](QWidget* settings) {
          auto* mode = settings->findChild<QComboBox*>("cbRenderMode");
          mode->setCurrentIndex(1);  // OpenGL instead of the raster back-end
          emit mode->activated(1);
          // Clicked once this step has returned: the question it brings is the driver's next step.
          QTimer::singleShot(0, settings->findChild<QPushButton*>("bOK"), &QPushButton::click);
        },
        [](QWidget* question) { ClickCaption(question, "Restart"); },
        [SaveAnswer](QWidget* save) { static_cast<QDialog*>(save)->done(SaveAnswer); }};
  };
  {
    // Cancel at the unsaved changes: nothing closes, no new start.
    testsupport::TModalDriver driver(restartSteps(mrCancel));
    form->Command(mcSettings)->trigger();
    ASSERT_TRUE(WaitUntil([&] { return driver.Done() && !QApplication::activeModalWidget(); }));
  }
  EXPECT_FALSE(RestartRequested());
  EXPECT_EQ(ProjectWindowCount(), 1);
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(AppClosing);
  {
    // No: the changes are dropped, every window closes, the program starts anew after its end.
    testsupport::TModalDriver driver(restartSteps(mrNo));
    form->Command(mcSettings)->trigger();
    ASSERT_TRUE(WaitUntil([&] { return driver.Done() && !QApplication::activeModalWidget(); }));
  }
  EXPECT_TRUE(RestartRequested());
  EXPECT_EQ(ProjectWindowCount(), 0);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(SettingsIni().ReadInteger("Settings", "RenderMode", -1), int(rmOGL))
      << "saved for the next start";
}

}  // namespace

namespace {

// Every template and link mode is listed under a name a designer reads: no stray product name in
// the middle, no bare number telling two apart.
TEST(TemplateNamesTest, TemplatesAndLinkModesHaveNamesADesignerReads) {
  ASSERT_TRUE(InitLanguage("eng"));
  ASSERT_TRUE(InitTemplatesFrom(QStringLiteral(QUIVERT_SOURCE_DIR "/data/template.dat"),
                                QByteArray(kDefaultTemplatePassword)));
  const QRegularExpression bad(QStringLiteral("quivert|\\(\\d+\\)$|^_"),
                               QRegularExpression::CaseInsensitiveOption);
  QStringList seen;
  for (int mode = 0; mode < LinkModeCount; ++mode) {
    const QString modeName = GetLinkModeName(mode);
    EXPECT_FALSE(bad.match(modeName).hasMatch()) << modeName.toStdString();
    seen << modeName;
    for (int i = 0; i < TemplateCount(mode); ++i) {
      const QString name = TemplateDisplayName(TemplateEntry(mode, i));
      EXPECT_FALSE(bad.match(name).hasMatch())
          << mode << " " << TemplateEntry(mode, i).toStdString() << ": " << name.toStdString();
    }
  }
  seen.removeDuplicates();
  EXPECT_EQ(seen.size(), LinkModeCount);
}

}  // namespace

namespace {

// A command line of an option and bike files opens only the first file that is no option; every
// other file is told in one message under its reason, the two-bike limit among them, and nothing
// more opens afterwards.
TEST_F(MainFormTest, OnlyTheFirstBikeFileOfTheCommandLineOpensAndTheOthersAreTold) {
  ASSERT_GE(files.size(), 4);
  const QString notes = QStringLiteral("/home/u/notes.xyz");
  const QString onlyFirst = QStringLiteral("Only the first file given at once is opened.");
  const QString tooMany = QStringLiteral("At most 2 bikes can be open at a time.");
  const QString kind = QStringLiteral("Quivert does not open files of this kind.");
  struct TCase {
    QStringList Reopened;  // the last session's bikes
    QStringList Args;
    QStringList Opened;
    QList<QPair<QString, QString>> Told;  // file, reason
  };
  const TCase cases[] = {
      {{}, {"/NOSPLASH", files[0], files[1]}, {files[0]}, {{files[1], onlyFirst}}},
      {{}, {files[1], files[0], files[2]}, {files[1]}, {{files[0], onlyFirst}, {files[2], onlyFirst}}},
      {{}, {"", files[1]}, {files[1]}, {}},
      {{}, {"/NOSPLASH", "/OTHER"}, {}, {}},
      {{}, {notes, files[0]}, {}, {{notes, kind}, {files[0], onlyFirst}}},
      {{files[0], files[1]},
       {files[2], files[3]},
       {files[0], files[1]},
       {{files[2], tooMany}, {files[3], onlyFirst}}},
      {{files[0]}, {files[0], files[2]}, {files[0]}, {{files[2], onlyFirst}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE((c.Reopened.join(' ') + " | " + c.Args.join(' ')).toStdString());
    std::vector<TOpenFileEntry> session;
    for (const QString& f : c.Reopened) session.push_back({QRect(), f, ""});
    WriteOpenFiles(SettingsIni(), session, false, c.Reopened.value(0));
    QString said;
    std::optional<testsupport::TModalDriver> driver;
    if (!c.Told.isEmpty())
      driver.emplace(std::deque<testsupport::TModalDriver::TStep>{[&](QWidget* modal) {
                       said = TextsOf(modal);
                       if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
                     }},
                     60000);
    Start(c.Args);
    ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
    // Every queued opening has run: none is left for a later file of the command line.
    const auto opening = [] {
      for (const QString& t : GetIdleManager()->SingleTaskNames())
        if (t.startsWith("load") || t == "open" || t.startsWith("dnd")) return true;
      return GetIdleManager()->LongTaskInHand();
    };
    ASSERT_TRUE(WaitUntil([&] {
      return form->IdlePhase == 4 && ProjectWindowCount() == c.Opened.size() && !opening() &&
             (!driver || driver->Done());
    }));
    QStringList opened;
    for (int i = 0; i < ProjectWindowCount(); ++i) opened << GetProjectWindow(i)->Bike()->FileName;
    EXPECT_EQ(opened, c.Opened);
    // Each file told once, its reason after it.
    for (const auto& [file, reason] : c.Told) {
      EXPECT_EQ(said.count(file), 1) << file.toStdString() << "\n" << said.toStdString();
      EXPECT_GT(said.indexOf(reason, said.indexOf(file)), 0) << said.toStdString();
    }
    for (const QString& f : c.Opened) EXPECT_FALSE(said.contains(f)) << f.toStdString();
    EXPECT_EQ(SettingsIni().ReadString("Run", "LoadNow", "-"), "-");
    driver.reset();
    TearDown();
    SetUp();
  }
}

// A modal window up during the start-up holds the phases where they are, however often the idle
// work is woken; they go on once it closes.
TEST_F(MainFormTest, AModalWindowHoldsTheStartUpPhases) {
  struct TCase {
    const char* Name;
    std::function<void(QWidget*)> Show;
  };
  const TCase cases[] = {
      {"dialog",
       [](QWidget* Parent) {
         QDialog d(Parent);
         d.exec();
       }},
      {"message", [](QWidget*) { ShowWarningDlg(QStringLiteral("A warning at the start")); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    int phase = -1;
    int status = -1;
    {
      testsupport::TModalDriver driver({[&](QWidget* modal) {
        const auto rests = [] { return GetIdleManager()->RestingEventNames().contains("mainformbgtask"); };
        EXPECT_TRUE(WaitUntil(rests, 10000));
        phase = form->IdlePhase;
        status = LauncherComm().GetLaunchStatus();
        for (int i = 0; i < 3; ++i) {
          GetIdleManager()->WakeIdleEvents();
          EXPECT_TRUE(WaitUntil(rests, 10000));
        }
        EXPECT_EQ(form->IdlePhase, phase);
        EXPECT_EQ(LauncherComm().GetLaunchStatus(), status);
        if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
      }});
      Start({"/NOSPLASH"});
      c.Show(form.get());
      EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(phase, 0);
    EXPECT_LT(status, 34) << "the start-up had not gone past its first phase";
    EXPECT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
    TearDown();
    SetUp();
  }
}

// Opening a project text that cannot be read still shows its window, after the reading has said why.
TEST_F(MainFormTest, AProjectTextThatFailsToLoadStillShowsItsWindow) {
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4; }));
  std::unique_ptr<TFrameCalculator> bike = projectwindowtests::CalculatedSample(3);
  ASSERT_NE(bike, nullptr);
  const QStringList whole = *bike->SaveToStringList(smLocalFile);
  struct TCase {
    const char* Name;
    QStringList Text;
  };
  const TCase cases[] = {
      {"empty", {}},
      {"no bike", {"<quivert>no bike here"}},
      {"cut short", whole.mid(0, whole.size() / 3)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QString said;
    TProjectWindow* w = nullptr;
    {
      testsupport::TModalDriver driver({[&](QWidget* modal) {
        said = TextsOf(modal);
        if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
      }});
      w = form->LoadStringList(c.Text, false);
      EXPECT_TRUE(driver.Done());
    }
    EXPECT_FALSE(said.trimmed().isEmpty());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ProjectWindowCount(), 1);
    ASSERT_TRUE(WaitUntil([&] { return form->Tabs()->count() == 1; }));
    w->ClearModified();
    w->ModifiedByDefault = false;
    w->close();
    ASSERT_TRUE(WaitUntil([] { return ProjectWindowCount() == 0; }));
  }
}

// A settings OK that switches the version check on runs it at once; a cancelled tick, or a check that
// was on already, asks nothing.
TEST_F(MainFormTest, ASettingsOKThatSwitchesTheVersionCheckOnRunsIt) {
  struct TCase {
    const char* Name;
    bool OnBefore;
    int Answer;
    int Requests;
  };
  const TCase cases[] = {
      {"switched on, OK", false, int(QDialog::Accepted), 1},
      {"switched on, Cancel", false, int(QDialog::Rejected), 0},
      {"on already, OK", true, int(QDialog::Accepted), 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SettingsIni().WriteBool("Settings", "CheckForNewVersion", c.OnBefore);
    testsupport::TLoopbackHttpServer server(2, std::chrono::seconds(60));
    server.Script("/bikelibrary/latestversion.php", {200, "2001-01-01\r\n"});
    // The start's own check goes nowhere: no server yet.
    SettingsIni().EraseSection("WebLibrary");
    Start({"/NOSPLASH"});
    const auto checkQueuedOrRunning = [&] {
      return GetIdleManager()->SingleTaskNames().contains("checkforupdate") ||
             GetIdleManager()->LongTaskInHand() || form->Online()->Version().HTTP().Busy();
    };
    ASSERT_TRUE(WaitUntil([&] { return form->IdlePhase == 4 && !checkQueuedOrRunning(); }));
    SetLibraryServerAddress(server.BaseAddress());
    testsupport::TModalDriver driver({[&](QWidget* modal) {
      auto* tick = modal->findChild<QCheckBox*>("cbCheckUpdate");
      ASSERT_NE(tick, nullptr);
      EXPECT_EQ(tick->isChecked(), c.OnBefore);
      tick->setChecked(true);
      if (c.Answer == QDialog::Accepted)
        QTest::mouseClick(modal->findChild<QPushButton*>("bOK"), Qt::LeftButton);
      else
        QTest::keyClick(modal, Qt::Key_Escape);
    }});
    form->Command(mcSettings)->trigger();
    ASSERT_TRUE(WaitUntil([&] { return driver.Done() && !QApplication::activeModalWidget(); }));
    if (c.Requests > 0) {
      EXPECT_TRUE(WaitUntil([&] { return server.Requests().size() == size_t(c.Requests); }));
      EXPECT_TRUE(WaitUntil([&] { return !checkQueuedOrRunning(); }));
    } else {
      EXPECT_FALSE(checkQueuedOrRunning());
    }
    EXPECT_EQ(server.Requests().size(), size_t(c.Requests));
    SettingsIni().EraseSection("WebLibrary");
    TearDown();
    SetUp();
  }
  SettingsIni().DeleteValue("Settings", "CheckForNewVersion");
}

// Shown at a forced DPI, the top bar and the icons on it are their 96-DPI sizes times the scale,
// as the texts beside them.
TEST_F(MainFormTest, TheTopBarAndItsIconsGrowWithTheFormsDPI) {
  struct TForcedDpiReset {
    ~TForcedDpiReset() { TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")}); }
  } reset;
  const auto measure = [this] {
    const auto* bar = form->findChild<QWidget*>(QStringLiteral("pnTBH"));
    const auto* button = bar->findChild<QToolButton*>(QStringLiteral("sbNew"));
    return std::array<int, 2>{bar->height(), button->iconSize().width()};
  };
  std::array<int, 2> at96{};
  for (int dpi : {96, 144, 192}) {
    SCOPED_TRACE(dpi);
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(dpi)});
    Start({});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_EQ(form->CurrentPixelsPerInch(), dpi);
    const std::array<int, 2> sizes = measure();
    if (dpi == 96) {
      at96 = sizes;
    } else {
      const char* const what[] = {"bar", "icon"};
      for (size_t i = 0; i < sizes.size(); ++i) EXPECT_NEAR(sizes[i], at96[i] * dpi / 96.0, 2) << what[i];
    }
    // The next start as the first.
    TearDown();
    SetUp();
  }
}

// After a live change of the display scale in the settings, the icons of the main window, of the
// bike windows it holds (the one in front, and the one behind shown later) and of their tool row's
// "»" menu, and the texts of the bike windows, are those of a start at that scale; back at 100 %,
// those of a start at 100 %.
TEST_F(MainFormTest, IconsAndTextsAfterALiveScaleChangeAreThoseOfAStartAtThatScale) {
  ASSERT_GE(files.size(), 2);
  // The program's icons, as its start opens them.
  const bool wasOpen = BitmapLibOpen();
  if (!wasOpen)
    OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), kDefaultBitmapLibPassword);
  SetPictureProvider([](const QString& name) {
    const std::unique_ptr<TBitmap32Ex> picture = GetLibIcon32(name);
    return picture ? QImage(*picture) : QImage();
  });
  const auto restore = qScopeGuard([wasOpen] {
    TMultiMonForm::SetDPIScale(1.0);
    SettingsIni().WriteFloat("Settings", "DPIScale", 1.0);
    SetPictureProvider(nullptr);
    if (!wasOpen) CloseBitmapLib();
  });
  using TIcons = std::map<QString, QSize>;
  // The main window's icons and those of the bike window in front, then of the one behind made the
  // front one, and of the first again: every tool button's icon, the size the tool row's "»" menu
  // draws icons at and the text height of each control with a font of its own.
  const auto icons = [this] {
    TIcons sizes;
    const auto note = [&sizes](const QString& Where, const QWidget* Owner) {
      for (const QToolButton* b : Owner->findChildren<QToolButton*>())
        if (!b->icon().isNull()) sizes[Where + '/' + b->objectName()] = b->iconSize();
    };
    note(QStringLiteral("main"), form->findChild<QWidget*>(QStringLiteral("pnTBH")));
    // The bike window the tabs show.
    const auto shown = [] {
      TProjectWindow* w = nullptr;
      for (int i = 0; i < ProjectWindowCount(); ++i)
        if (GetProjectWindow(i)->isVisible()) w = GetProjectWindow(i);
      return w;
    };
    TProjectWindow* const first = shown();
    const int front = form->Tabs()->currentIndex();
    int visit = 0;
    for (int tab : {front, 1 - front, front}) {
      form->Tabs()->setCurrentIndex(tab);
      const bool other = tab != front;
      EXPECT_TRUE(WaitUntil([&] { return shown() && (shown() != first) == other; })) << tab;
      TProjectWindow* w = shown();
      if (!w) break;
      const QString where = QStringLiteral("visit %1").arg(++visit);
      note(where, w);
      // And the texts of its controls that have a font of their own.
      for (const QWidget* c : w->findChildren<QWidget*>())
        if (c->testAttribute(Qt::WA_SetFont) && !c->objectName().isEmpty()) {
          const int text = QFontInfo(c->font()).pixelSize();
          sizes[where + '/' + c->objectName() + QStringLiteral(" text")] = QSize(text, text);
        }
      const auto* menu = w->findChild<QMenu*>(QStringLiteral("pmOverflow"));
      const int side = menu->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, menu);
      sizes[where + QStringLiteral("/pmOverflow")] = QSize(side, side);
    }
    return sizes;
  };
  const auto startAt = [&](double Scale) {
    SettingsIni().WriteFloat("Settings", "DPIScale", Scale);
    TMultiMonForm::SetDPIScale(float(Scale));
    return OpenTwoDrawn(0, 1);
  };
  // The scale picked in the settings, closed with OK.
  const auto scaleInSettings = [&](int Percent) {
    testsupport::TModalDriver driver({[&](QWidget* modal) {
      auto* scale = modal->findChild<QComboBox*>(QStringLiteral("cbScreenDPI"));
      ASSERT_NE(scale, nullptr);
      const int entry = scale->findText(QStringLiteral("%1%").arg(Percent));
      ASSERT_GE(entry, 0);
      scale->setCurrentIndex(entry);
      modal->findChild<QPushButton*>(QStringLiteral("bOK"))->click();
    }});
    form->Command(mcSettings)->trigger();
    return WaitUntil([&] { return driver.Done() && !QApplication::activeModalWidget(); });
  };
  // Where Now differs from Fresh.
  const auto differences = [](const TIcons& Now, const TIcons& Fresh) {
    QStringList out;
    const auto text = [](const QSize& s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); };
    for (const auto& [where, size] : Fresh) {
      const auto now = Now.find(where);
      if (now == Now.end())
        out << where + QStringLiteral(": gone");
      else if (now->second != size)
        out << QStringLiteral("%1: %2, at a start %3").arg(where, text(now->second), text(size));
    }
    return out.join('\n').toStdString();
  };
  ASSERT_TRUE(startAt(1.5));
  const TIcons fresh150 = icons();
  TearDown();
  SetUp();
  ASSERT_TRUE(startAt(1.0));
  const TIcons fresh100 = icons();
  ASSERT_NE(differences(fresh100, fresh150), "");
  ASSERT_TRUE(scaleInSettings(150));
  EXPECT_EQ(differences(icons(), fresh150), "");
  ASSERT_TRUE(scaleInSettings(100));
  EXPECT_EQ(differences(icons(), fresh100), "");
}

}  // namespace
