// The main window's online side and frame: library bikes opened once and written only when they
// load, the web library button, the window buttons of the maximised window, the help pages, the
// tool bar's position and the About box of the start-up.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include "appframe/hint_window2.h"
#include "appframe/idle_manager.h"
#include "appframe/msg_dlg_types.h"
#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/folders.h"
#include "foundation/globals.h"
#include "foundation/settings_store.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_form_online.h"
#include "mainwindow/name_info_form.h"
#include "mainwindow/open_form.h"
#include "mainwindow/open_web_search.h"
#include "mainwindow/tests/window_activation.h"
#include "mainwindow/version_update.h"
#include "mainwindow/web_library.h"
#include "platform/channel/launcher_comm.h"
#include "platform/registry_ini_file.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "testsupport/loopback_http_server.h"
#include "testsupport/modal_driver.h"
#include "testsupport/own_process.h"

using namespace std::chrono_literals;
using testsupport::TLoopbackHttpServer;
using testsupport::TModalDriver;

namespace {

bool WaitFor(const std::function<bool()>& done, int ms = 15000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

// Records the addresses the program hands to the desktop instead of opening them.
class TUrlCatcher : public QObject {
  Q_OBJECT

 public:
  TUrlCatcher() {
    for (const char* scheme : {"file", "http", "https"})
      QDesktopServices::setUrlHandler(scheme, this, "Open");
  }
  ~TUrlCatcher() override {
    for (const char* scheme : {"file", "http", "https"}) QDesktopServices::unsetUrlHandler(scheme);
  }
  QList<QUrl> Urls;

 public slots:
  void Open(const QUrl& url) { Urls << url; }
};

QByteArray SampleBikeText() {
  const QDir& d = projectwindowtests::SampleBikeDir();
  QFile f(d.filePath(d.entryList({"*.qvk"}, QDir::Files, QDir::Name).first()));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

// The same bike as the library may hand it out: the plain XML container, not the encoded form.
QByteArray PlainSampleBikeText() {
  const QDir& d = projectwindowtests::SampleBikeDir();
  TFrameCalculator bike;
  EXPECT_TRUE(
      bike.LoadFromFile(d.filePath(d.entryList({"*.qvk"}, QDir::Files, QDir::Name).first()), false, true));
  return bike.SaveToStringList(smWebLibrary)->join(QStringLiteral("\r\n")).toUtf8();
}

class MainFormOnlineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void SetUp() override {
    TRegistryIniFile& ini = SettingsIni();
    ini.EraseSection("OpenFiles");
    ini.WriteInteger("Settings", "RenderMode", 0);
    ini.WriteInteger("Settings", "GL_VERSION_FORCE_TRY", 1);
    ini.WriteBool("Settings", "GLFailedLastTime", false);
    ini.WriteString("Settings", "OpenDir", projectwindowtests::SampleBikeDir().path() + "/");
    ini.WriteString("Authorize", "name", "Ann Rider");
    ini.WriteString("Authorize", "email", "ann@example.org");
    // The start-up's version check runs once the start-up is idle, perhaps after a test has set its
    // stand-in server: it would take a request the test counts on. No test here is about it.
    ini.WriteBool("Settings", "CheckForNewVersion", false);
  }
  void TearDown() override {
    // A downloaded bike counts as unsaved; the test ends without the save question.
    for (int i = 0; i < ProjectWindowCount(); ++i) GetProjectWindow(i)->ModifiedByDefault = false;
    if (form) form->close();
    form.reset();
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
    AppClosing = false;
    GetIdleManager()->Clear();
    GetIdleManager()->Resume();
    SettingsIni().EraseSection("WebLibrary");
    SettingsIni().DeleteValue("Settings", "CheckForNewVersion");
    SettingsIni().EraseSection("Authorize");
    QDir(TMainForm1::DefaultBikesDir() + "Web library").removeRecursively();
  }
  void Start() {
    form = std::make_unique<TMainForm1>(QStringList{});
    form->resize(1000, 700);
    form->show();
    ASSERT_TRUE(WaitFor([&] { return form->IdlePhase == 4; }));
  }
  QStringList LibraryFiles() const {
    return QDir(TMainForm1::DefaultBikesDir() + "Web library").entryList(QDir::Files);
  }

  std::unique_ptr<TMainForm1> form;
};

TEST_F(MainFormOnlineTest, ALibraryBikeOpensOnceAndIsWrittenOnlyWhenItLoaded) {
  TLoopbackHttpServer server(3, 60s);
  server.Script("/bikelibrary/download.php",
                {200, kDownloadMarker.toUtf8() + "\r\n" + PlainSampleBikeText()});
  Start();
  SetLibraryServerAddress(server.BaseAddress());
  const QString ref = R"(12 "Trail Bike"trail.qvk)";
  {
    // The name and e-mail question comes once a run, so perhaps not here: it is answered when it comes.
    const testsupport::TModalsAnswered answered;
    QStringList unexpected;
    QTimer identity;
    QObject::connect(&identity, &QTimer::timeout, [&] {
      QWidget* m = QApplication::activeModalWidget();
      if (!m) return;
      if (!m->inherits("TNameInfoForm1")) unexpected << testsupport::LabelTexts(m);
      if (auto* d = qobject_cast<QDialog*>(m)) m->inherits("TNameInfoForm1") ? d->accept() : d->done(0);
    });
    identity.start(10);
    form->Online()->QueueWebRefs({ref});
    ASSERT_TRUE(WaitFor([&] { return ProjectWindowCount() == 1; }));
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(" / ").toStdString();
  }
  TProjectWindow* w = GetProjectWindow(0);
  EXPECT_EQ(w->Bike()->WebID, "12");
  EXPECT_TRUE(w->ModifiedByDefault);
  EXPECT_TRUE(w->Modified()) << "a downloaded bike is not saved by the user yet";
  EXPECT_EQ(LibraryFiles(), QStringList({"trail.qvk"}));
  EXPECT_EQ(w->Bike()->FileName, TMainForm1::DefaultBikesDir() + "Web library/trail.qvk");
  {
    // Written as the program writes every bike file: encoded, and it reads back as the bike shown.
    QFile written(w->Bike()->FileName);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("QUIVERT DATA FILE\r\nVersion 14\r\n"));
    TFrameCalculator back;
    ASSERT_TRUE(back.LoadFromFile(w->Bike()->FileName, false, true));
    EXPECT_EQ(back.LoadedVersion, 14);
    EXPECT_EQ(back.GetName(), w->Bike()->GetName());
  }

  // The same library bike again: the user is asked; Cancel neither downloads nor opens it.
  QString asked;
  {
    TModalDriver driver({[&](QWidget* m) {
      asked = testsupport::LabelTexts(m);
      qobject_cast<QDialog*>(m)->done(mrCancel);
    }});
    form->Online()->QueueWebRefs({ref});
    ASSERT_TRUE(WaitFor([&] { return driver.Done() && !form->Online()->DownloadsPending(); }));
  }
  EXPECT_TRUE(asked.contains("already open")) << asked.toStdString();
  EXPECT_EQ(ProjectWindowCount(), 1);
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(LibraryFiles().size(), 1);

  // A text that does not load leaves no file behind, however often it is tried.
  server.Script("/bikelibrary/download.php", {200, kDownloadMarker.toUtf8() + "\r\nnot a bike\r\n"});
  for (int attempt = 0; attempt < 2; ++attempt) {
    TModalDriver driver({[](QWidget* m) { qobject_cast<QDialog*>(m)->done(0); }});
    form->Online()->QueueWebRefs({R"(13 "Broken"broken.qvk)"});
    ASSERT_TRUE(WaitFor([&] { return driver.Done() && !form->Online()->DownloadsPending(); }));
  }
  EXPECT_EQ(ProjectWindowCount(), 1);
  EXPECT_EQ(LibraryFiles(), QStringList({"trail.qvk"}));
}

// The download of a library bike holds the program up: the hourglass shows while it runs, and the
// user's cursor is back once it is over.
TEST_F(MainFormOnlineTest, TheHourglassShowsWhileALibraryBikeDownloads) {
  TLoopbackHttpServer server(2, 60s);
  testsupport::TScriptedReply reply{200, kDownloadMarker.toUtf8() + "\r\n" + SampleBikeText()};
  reply.Delay = 300ms;
  server.Script("/bikelibrary/download.php", reply);
  Start();
  SetLibraryServerAddress(server.BaseAddress());
  bool waiting = false, normal = false;
  const testsupport::TModalsAnswered answered;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    // The name and e-mail question comes once a run, perhaps here: it is answered.
    if (QWidget* m = QApplication::activeModalWidget(); m && m->inherits("TNameInfoForm1"))
      static_cast<QDialog*>(m)->accept();
    if (server.Requests().size() != 1 || ProjectWindowCount() != 0) return;
    // The request is at the server, the answer still to come.
    const QCursor* c = QApplication::overrideCursor();
    (c && c->shape() == Qt::WaitCursor ? waiting : normal) = true;
  });
  probe.start(1);
  EXPECT_TRUE(form->Online()->OpenFromWeb(R"(12 "Trail Bike"trail.qvk)"));
  probe.stop();
  EXPECT_EQ(ProjectWindowCount(), 1);
  EXPECT_TRUE(waiting);
  EXPECT_FALSE(normal);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The main window's approval of a library bike: a withdrawal the server confirms is true; any other
// reply is shown to the user and is false.
TEST_F(MainFormOnlineTest, ApproveBikeSendsTheApprovalAndTellsAnUnconfirmedReply) {
  TLoopbackHttpServer server(2, 60s);
  server.Script("/bikelibrary/approve.php", {200, "approved set to 0\n"});
  Start();
  SetLibraryServerAddress(server.BaseAddress());
  EXPECT_TRUE(form->ApproveBike(false, "31"));
  server.Script("/bikelibrary/approve.php", {200, "approved set to 1\n"});
  QString shown;
  {
    TModalDriver driver({[&](QWidget* m) {
      shown = testsupport::LabelTexts(m);
      qobject_cast<QDialog*>(m)->done(0);
    }});
    EXPECT_FALSE(form->ApproveBike(true, "32"));
  }
  SetLibraryServerAddress(QString());
  EXPECT_TRUE(shown.contains("approved set to 1")) << shown.toStdString();
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Params.value("file_id"), "31");
  EXPECT_EQ(requests[0].Params.value("approved"), "0");
  EXPECT_EQ(requests[1].Params.value("file_id"), "32");
  EXPECT_EQ(requests[1].Params.value("approved"), "1");
}

TEST_F(MainFormOnlineTest, AReportedVersionIsAskedAboutOnceAsAnIdleTask) {
  Start();
  // Held, so that the question is only queued, not asked.
  GetIdleManager()->Suspend();
  TVersionUpdate& version = form->Online()->Version();
  const auto queued = [] { return GetIdleManager()->SingleTaskNames().count("versionupdate"); };
  form->Online()->IdlePass();
  EXPECT_EQ(queued(), 0);
  version.NeedsNewVersionAsk = true;
  form->Online()->IdlePass();
  EXPECT_FALSE(version.NeedsNewVersionAsk);
  EXPECT_EQ(queued(), 1);
  form->Online()->IdlePass();
  EXPECT_EQ(queued(), 1);
}

// "Never" turns the check off and makes that permanent as the main window saves: with every other
// setting of the run and the open files.
TEST_F(MainFormOnlineTest, NeverTurnsTheCheckOffAndSavesTheSettingsWithFiles) {
  Start();
  TLoopbackHttpServer server(1, 30s);
  server.Script(
      "/bikelibrary/latestversion.php",
      {200, "2030-01-05\nURL\nhttps://get.example/\nRELEASEHISTORY BEGIN\nfaster\nRELEASEHISTORY END\n"});
  SetLibraryServerAddress(server.BaseAddress());
  TGlobals& g = GlobalSettings();
  const double perpStep = g.PerpStep;
  g.CheckForNewVersion = true;
  TVersionUpdate& version = form->Online()->Version();
  version.StartCheckSoftwareUpdate();
  ASSERT_TRUE(WaitFor([&] { return !version.HTTP().Busy(); }));
  SetLibraryServerAddress(QString());
  ASSERT_TRUE(version.NeedsNewVersionAsk);
  version.NeedsNewVersionAsk = false;
  g.PerpStep = perpStep + 7.5;
  SettingsIni().WriteString("Settings", "ActiveWnd", "stale");
  QStringList told;
  version.Ask = [](const QString&, const QString&) { return 101; };
  version.ShowInfo = [&](const QString& m) { told << m; };
  version.AskNewVersion();
  g.PerpStep = perpStep;
  EXPECT_EQ(told.size(), 1);
  EXPECT_FALSE(g.CheckForNewVersion);
  EXPECT_FALSE(SettingsIni().ReadBool("Settings", "CheckForNewVersion", true));
  EXPECT_DOUBLE_EQ(SettingsIni().ReadFloat("Settings", "PerpStep", 0), perpStep + 7.5);
  EXPECT_EQ(SettingsIni().ReadString("Settings", "ActiveWnd", "stale"), "") << "written with the files";
  SettingsIni().WriteFloat("Settings", "PerpStep", perpStep);
}

TEST_F(MainFormOnlineTest, TheWebLibraryButtonOpensTheDialogOnALibrarySearch) {
  Start();
  auto* weblib = form->findChild<QToolButton*>("sbWeblib");
  ASSERT_NE(weblib, nullptr);
  EXPECT_FALSE(weblib->isVisible()) << "online stays off until a library server is set";
  EXPECT_FALSE(form->Command(mcHelpOnline)->isVisible());

  TLoopbackHttpServer server(1, 60s);
  server.Script(
      "/bikelibrary/search.php",
      {200,
       (kSearchMarker + "\n7 \"a.qvk\" \"A\" 0 2024-03-01 10:00:00 \"ann\" 150 160 2 1 3 -\n").toUtf8()});
  SetLibraryServerAddress(server.BaseAddress());
  form->UpdateCommands();
  ASSERT_TRUE(weblib->isVisible());
  // The one open dialog of the run, left for a library search: the next test finds a new one.
  const auto fresh = qScopeGuard([] { delete GetOpenForm(); });
  TOpenWebSearch* web = GetOpenForm()->WebSearch();
  web->AskIdentity = [] { return true; };
  bool folders = true;
  size_t rows = 0;
  TModalDriver driver({[&](QWidget* m) {
    auto* dialog = qobject_cast<TOpenForm1*>(m);
    ASSERT_NE(dialog, nullptr);
    WaitFor([&] { return dialog->ShownRows().size() == 1; });
    rows = dialog->ShownRows().size();
    folders = dialog->findChild<QTreeView*>("tvFolders")->isVisible();
    dialog->reject();
  }});
  QTest::mouseClick(weblib, Qt::LeftButton);
  const bool done = WaitFor([&] { return driver.Done(); });
  web->AskIdentity = [] { return EnsureUserIdentity(); };
  ASSERT_TRUE(done);
  EXPECT_EQ(rows, 1u);
  EXPECT_FALSE(folders) << "the web start hides the folders";
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].Path, "/bikelibrary/search.php");
}

TEST_F(MainFormOnlineTest, TheMaximisedWindowDrawsItsOwnWindowButtons) {
  Start();
  QWidget* buttons = form->WindowButtons();
  auto* restore = buttons->findChild<QToolButton*>("sbRestore1");
  ASSERT_NE(restore, nullptr);
  for (const char* name : {"sbMinimize1", "sbRestore1", "sbExit1"}) {
    auto* b = buttons->findChild<QToolButton*>(name);
    EXPECT_FALSE(b->icon().isNull()) << name;
    EXPECT_TRUE(b->text().isEmpty()) << name;
    EXPECT_EQ(b->width(), 2 * b->height()) << name;
  }
  // Restored by the user, who meets the window once it is on the screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), 60000));
  form->showNormal();
  ASSERT_TRUE(WaitFor([&] { return !form->isMaximized() && !buttons->isVisible(); }));
  EXPECT_FALSE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
  form->showMaximized();
  ASSERT_TRUE(WaitFor([&] { return form->isMaximized() && buttons->isVisible(); }));
  // The borderless window is a new native one: the user meets it once it is on the screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), 60000));
  EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint)) << "a maximised window has no border";
  restore->click();
  ASSERT_TRUE(WaitFor([&] { return !form->isMaximized() && !buttons->isVisible(); }))
      << "state " << form->windowState().toInt() << ", buttons shown " << buttons->isVisible();
  EXPECT_FALSE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(form->isVisible());
}

TEST_F(MainFormOnlineTest, F1OpensTheShippedGuideAndOnlineHelpTheServersPages) {
  Start();
  TUrlCatcher urls;
  ASSERT_TRUE(ActivateAndWait(form.get()));
  QTest::keyClick(form.get(), Qt::Key_F1);
  ASSERT_EQ(urls.Urls.size(), 1);
  const QString guide = urls.Urls[0].toLocalFile();
  EXPECT_EQ(guide, QDir(GetProgramFolder()).filePath("doc/index.htm"));
  QFile f(guide);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << guide.toStdString();
  EXPECT_TRUE(f.readAll().contains("Quivert user guide"));

  SetLibraryServerAddress("http://127.0.0.1:9/lib/");
  form->UpdateCommands();
  ASSERT_TRUE(form->Command(mcHelpOnline)->isVisible());
  form->Command(mcHelpOnline)->trigger();
  ASSERT_EQ(urls.Urls.size(), 2);
  EXPECT_EQ(urls.Urls[1], QUrl("http://127.0.0.1:9/lib/quivertdoc/"));
}

TEST_F(MainFormOnlineTest, TheToolBarMovesBetweenTopAndBottom) {
  Start();
  QWidget* bar = form->findChild<QWidget*>("pnTBH");
  QWidget* client = form->findChild<QWidget*>("ClientArea");
  ASSERT_TRUE(bar && client);
  EXPECT_LT(bar->geometry().top(), client->geometry().top());
  // Its menu entry is there but hidden.
  EXPECT_TRUE(form->findChild<QMenu*>("pmMenu1")->actions().contains(form->Command(mcToolBarPos)));
  EXPECT_FALSE(form->Command(mcToolBarPos)->isVisible());
  form->Command(mcToolBarPos)->trigger();
  EXPECT_EQ(form->ToolBarPos, TMainForm1::tbOnBottom);
  ASSERT_TRUE(WaitFor([&] { return bar->geometry().top() > client->geometry().top(); }));
  EXPECT_TRUE(bar->isVisible());
  form->Command(mcToolBarPos)->trigger();
  EXPECT_EQ(form->ToolBarPos, TMainForm1::tbOnTop);
  ASSERT_TRUE(WaitFor([&] { return bar->geometry().top() < client->geometry().top(); }));
}

TEST_F(MainFormOnlineTest, ThePlainFileDialogAlsoOffersOlderBikeFiles) {
  Start();
  QStringList filters;
  TModalDriver driver({[&](QWidget* m) {
    if (auto* d = qobject_cast<QFileDialog*>(m)) filters = d->nameFilters();
    qobject_cast<QDialog*>(m)->reject();
  }});
  form->ExecPlainOpenDialog();
  ASSERT_EQ(filters.size(), 1);
  EXPECT_TRUE(filters[0].contains("*.qvk")) << filters[0].toStdString();
  EXPECT_TRUE(filters[0].contains("*.bke")) << filters[0].toStdString();
}

// The start-up waits for its About box: status 35 while it is up, then on to the end.
TEST_F(MainFormOnlineTest, TheStartUpWaitsForItsAboutBox) {
  const QByteArray before = qgetenv("QUIVERT_NO_STARTUP_ABOUT");
  qunsetenv("QUIVERT_NO_STARTUP_ABOUT");
  int status = 0, phase = -1;
  QString caption;
  {
    TModalDriver driver({[&](QWidget* m) {
      status = LauncherComm().GetLaunchStatus();
      phase = form->IdlePhase;
      caption = m->objectName();
      qobject_cast<QDialog*>(m)->accept();
    }});
    form = std::make_unique<TMainForm1>(QStringList{});
    form->show();
    EXPECT_TRUE(WaitFor([&] { return form->IdlePhase == 4; }));
  }
  qputenv("QUIVERT_NO_STARTUP_ABOUT", before);
  EXPECT_EQ(caption, "AboutBox");
  EXPECT_EQ(status, 35);
  EXPECT_EQ(phase, 0);
  EXPECT_TRUE(THintWindow2::Installed()) << "every hint of the program goes through the hint window";
}

struct TAboutClose {
  const char* Name;
  bool Click;  // the OK button clicked, else Enter
};

class StartupAboutClose : public MainFormOnlineTest, public ::testing::WithParamInterface<TAboutClose> {};

// A window manager shows the main window again while the start-up About box is up (it maximises
// it and its frame changes), and activates it again when the box closes. Whatever came, closing
// the box lets the start-up go on, and the launch status never goes back below a step it passed.
TEST_P(StartupAboutClose, TheStartUpGoesOnWhateverShowedOrActivatedTheWindow) {
  const QByteArray before = qgetenv("QUIVERT_NO_STARTUP_ABOUT");
  qunsetenv("QUIVERT_NO_STARTUP_ABOUT");
  QList<int> sent;
  LauncherComm().SetLog([&](const QString& line) {
    static const QRegularExpression re(QStringLiteral("^send launch status (\\d+)$"));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch()) return;
    sent << m.captured(1).toInt();
    // The box is closed: the window it leaves takes the activation back.
    if (sent.last() == 36 && form) QTimer::singleShot(0, form.get(), [&] { form->activateWindow(); });
  });
  {
    TModalDriver driver({[&](QWidget* m) {
      for (int i = 0; i < 2; ++i) {
        QShowEvent shown;
        QCoreApplication::sendEvent(form.get(), &shown);
      }
      auto* box = qobject_cast<QDialog*>(m);
      if (GetParam().Click)
        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
      else
        QTest::keyClick(box, Qt::Key_Return);
    }});
    form = std::make_unique<TMainForm1>(QStringList{});
    form->show();
    EXPECT_TRUE(WaitFor([&] { return form->IdlePhase == 4; })) << "the start-up stopped at phase 0";
  }
  LauncherComm().SetLog({});
  qputenv("QUIVERT_NO_STARTUP_ABOUT", before);
  const qsizetype reached = sent.indexOf(34);
  ASSERT_GE(reached, 0);
  for (qsizetype i = reached; i < sent.size(); ++i)
    EXPECT_GE(sent[i], 34) << "status " << sent[i] << " after the start-up had reached 34";
  EXPECT_TRUE(sent.contains(37));
}

INSTANTIATE_TEST_SUITE_P(Closed, StartupAboutClose,
                         ::testing::Values(TAboutClose{"ByEnter", false}, TAboutClose{"ByClick", true}),
                         [](const auto& p) { return std::string(p.param.Name); });

// While the start-up About box is up, what reaches its window shows the box (its text area is not
// black) and the program rests behind it: no idle pass runs while nothing is due.
TEST_F(MainFormOnlineTest, TheStartUpAboutBoxPaintsAndTheProgramRestsBehindIt) {
  const QByteArray before = qgetenv("QUIVERT_NO_STARTUP_ABOUT");
  qunsetenv("QUIVERT_NO_STARTUP_ABOUT");
  bool painted = false;
  std::uint32_t passes = 0;
  QImage shot;
  {
    TModalDriver driver({[&](QWidget* m) {
      const QLabel* text = m->findChild<QLabel*>(QStringLiteral("Copyright"));
      ASSERT_NE(text, nullptr);
      const QRect area(text->mapTo(m, QPoint(0, 0)), text->size());
      painted = WaitFor(
          [&] {
            shot = m->screen()->grabWindow(m->winId()).toImage();
            if (shot.isNull()) return false;
            int lit = 0, all = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
              for (int x = area.left(); x <= area.right(); ++x, ++all)
                if (qGray(shot.pixel(x, y)) > 64) ++lit;
            return all > 0 && lit * 2 > all;
          },
          10000);
      // The showing of the box woke the idle events; once they have had their pass they rest.
      QElapsedTimer clock;
      clock.start();
      while (clock.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      const std::uint32_t p0 = GetIdleManager()->IdleCounter();
      clock.restart();
      while (clock.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      passes = GetIdleManager()->IdleCounter() - p0;
      qobject_cast<QDialog*>(m)->accept();
    }});
    form = std::make_unique<TMainForm1>(QStringList{});
    form->show();
    EXPECT_TRUE(WaitFor([&] { return form->IdlePhase == 4; }));
  }
  qputenv("QUIVERT_NO_STARTUP_ABOUT", before);
  if (!shot.isNull() && QDir().mkpath(QStringLiteral(QUIVERT_PICTURE_DIR)))
    shot.save(QStringLiteral(QUIVERT_PICTURE_DIR "/startup_about_box.png"));
  EXPECT_TRUE(painted) << "the About box's window stayed unpainted";
  // Before, the passes ran at about 200 a second behind the box.
  EXPECT_LE(passes, 5u) << "idle passes ran while nothing was due";
}

// Without a documents folder of the user's (a file stands where it would be made) a library bike has
// nowhere to go: the user is told why, nothing is asked of the server and no window opens. Run in a
// process of its own, as the program finds its documents folder once.
TEST(MainFormOnlineNoDocuments, ALibraryBikeWithoutABikesFolderIsToldAndNotDownloaded) {
  constexpr char kChild[] = "QUIVERT_TEST_NO_DOCUMENTS";
  if (!qEnvironmentVariableIsSet(kChild)) {
    QProcessEnvironment env;
    env.insert(kChild, "1");
    testsupport::ExpectPassesInOwnProcess(env);
    return;
  }
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  ASSERT_FALSE(QFileInfo::exists(documents)) << "a fresh home";
  QDir().mkpath(QFileInfo(documents).path());
  QFile blocker(documents);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  projectwindowtests::InitBikeModel();
  TRegistryIniFile& ini = SettingsIni();
  ini.WriteInteger("Settings", "RenderMode", 0);
  ini.WriteBool("Settings", "CheckForNewVersion", false);
  ini.WriteString("Authorize", "name", "Ann Rider");
  ini.WriteString("Authorize", "email", "ann@example.org");
  TLoopbackHttpServer server(1, 60s);
  server.Script("/bikelibrary/download.php", {200, kDownloadMarker.toUtf8() + "\r\n" + SampleBikeText()});
  std::unique_ptr<TMainForm1> form;
  {
    // The start tells that it has no folder to work in, and goes on.
    TModalDriver told({[](QWidget* m) { qobject_cast<QDialog*>(m)->done(0); }});
    form = std::make_unique<TMainForm1>(QStringList{});
    form->show();
    ASSERT_TRUE(WaitFor([&] { return told.Done() && form->IdlePhase == 4; }));
  }
  SetLibraryServerAddress(server.BaseAddress());
  QString shown;
  {
    // The name and e-mail question of the first library request of a run comes first.
    TModalDriver driver({[](QWidget* m) {
                           EXPECT_TRUE(m->inherits("TNameInfoForm1"))
                               << testsupport::LabelTexts(m).toStdString();
                           qobject_cast<QDialog*>(m)->accept();
                         },
                         [&](QWidget* m) {
                           shown = testsupport::LabelTexts(m);
                           qobject_cast<QDialog*>(m)->done(0);
                         }});
    EXPECT_FALSE(form->Online()->OpenFromWeb(R"(12 "Trail Bike"trail.qvk)"));
    EXPECT_TRUE(driver.Done());
  }
  SetLibraryServerAddress(QString());
  EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(documents))) << shown.toStdString();
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(ProjectWindowCount(), 0);
  form->close();
  form.reset();
}

}  // namespace

#include "main_form_online_test.moc"
