#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "appframe/dpi_aware_form.h"
#include "appframe/idle_manager.h"
#include "appframe/msg_dlg_types.h"
#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/folders.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/settings_store.h"
#include "mainwindow/balloon_form.h"
#include "mainwindow/balloon_shape.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_form_tour.h"
#include "mainwindow/online_translate.h"
#include "mainwindow/tests/start_settings.h"
#include "mainwindow/tests/window_activation.h"
#include "mainwindow/tour_file.h"
#include "platform/registry.h"
#include "platform/registry_ini_file.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "testsupport/loopback_http_server.h"
#include "testsupport/modal_driver.h"
#include "testsupport/qt_printers.h"
#include "testsupport/qt_wait.h"

using namespace std::chrono_literals;
using testsupport::TLoopbackHttpServer;

namespace {

// Writes the user's copy of the tour file, newer than the program's, so the tour reads it.
void WriteTour(const QByteArray& text) {
  const QString path = GetAppDataFolder() + "tourdequivert.dat";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
  f.close();
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime);
}

class TourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A window shown by an earlier test may have queued its own tour (a second after it showed): its
    // balloon and queued start would take this test's start as a tour to follow.
    DestroyBalloonForm();
    ResetTourState();
    ResetTourProgramState();
    SetTourStartDelay(0);
  }
  void TearDown() override {
    DestroyBalloonForm();
    QFile::remove(GetAppDataFolder() + "tourdequivert.dat");
    ResetTourState();
    ResetTourProgramState();
    SetTourStartDelay(1000);
  }
};

// A window with named buttons; the ones listed in hidden are hidden.
struct TFormWithButtons {
  QWidget form;
  explicit TFormWithButtons(const QStringList& names, const QStringList& hidden = {}) {
    auto* v = new QVBoxLayout(&form);
    for (const QString& n : names) {
      auto* b = new QPushButton(n, &form);
      b->setObjectName(n);
      v->addWidget(b);
      if (hidden.contains(n)) b->hide();
    }
    form.resize(300, 300);
    form.show();
  }
};

// Runs a modal dialog over Parent, does WhileUp in it, and tells whether the balloon showed then.
bool BalloonShownUnderAModalWindow(QWidget& Parent, const std::function<void()>& WhileUp) {
  bool shown = true;
  testsupport::TModalDriver driver({[&](QWidget* modal) {
    if (WhileUp) WhileUp();
    shown = GetBalloonForm()->isVisible();
    if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
  }});
  QDialog wizard(&Parent);
  wizard.exec();
  return shown;
}

TEST_F(TourTest, StepLinesSplitIntoFieldsAndOnlyTheExactHeaderCounts) {
  const TTourStep s = ParseTourStep("sbNew||-|TitleK||DescrK|New bike|Starts a bike | with a bar ");
  EXPECT_EQ(s.Control, "sbNew");
  EXPECT_TRUE(s.AltControl.isEmpty());
  EXPECT_EQ(s.TitleKey, "TitleK");
  EXPECT_EQ(s.DescrKey, "DescrK");
  EXPECT_EQ(s.TitleDefault, "New bike");
  EXPECT_EQ(s.DescrDefault, "Starts a bike | with a bar");

  std::vector<TBalloonRecord> r{{"old", "x"}};
  EXPECT_FALSE(ParseTourLines({"*** Tour de Quivert file **", "mainform|a|-|t|d|T|D"}, r));
  EXPECT_FALSE(ParseTourLines({kTourHeader}, r));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_TRUE(ParseTourLines({kTourHeader, " mainform ||a|-|t|d|T|D", "prjform|b|c|t|d|T|D"}, r));
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].key, "mainform");
  EXPECT_EQ(r[0].content, "a|-|t|d|T|D");
}

TEST_F(TourTest, LoadingKeepsAGuardAndTellsANewTourOnce) {
  WriteTour(kTourHeader.toUtf8() + "\nmainform|a|-|t|d|T|D\n");
  LoadTourFile();
  EXPECT_EQ(TourRecords().size(), 1u);
  EXPECT_FALSE(NewTourAvailable()) << "the first load has no version to compare with";
  TRegistry reg;
  EXPECT_FALSE(reg.ReadBool(kTourRegKey, "disabled", true));
  EXPECT_EQ(reg.ReadString(kTourRegKey, "version", "").size(), 32);

  WriteTour(kTourHeader.toUtf8() + "\nmainform|a|-|t|d|T|D\nmainform|b|-|t|d|T|D\n");
  LoadTourFile();
  EXPECT_EQ(TourRecords().size(), 2u);
  EXPECT_TRUE(NewTourAvailable());
  EXPECT_FALSE(NewTourAvailable());

  // A file of the size limit is not read; the steps loaded before stay.
  QByteArray big = kTourHeader.toUtf8() + "\nmainform|c|-|t|d|T|D\n";
  big += QByteArray(kMaxTourFileSize - big.size() - 1, ' ') + "\n";
  ASSERT_EQ(big.size(), kMaxTourFileSize);
  WriteTour(big);
  LoadTourFile();
  EXPECT_EQ(TourRecords().size(), 2u);

  // A load that never ended leaves the guard up: tours stay off.
  reg.WriteBool(kTourRegKey, "disabled", true);
  LoadTourFile();
  EXPECT_FALSE(ToursEnabled());
  EXPECT_FALSE(HasTourRecords());
  TFormWithButtons f({"a"});
  StartTour("mainform", &f.form);
  EXPECT_FALSE(IsTourRunning());
}

TEST_F(TourTest, StepsShowInOrderSkipHiddenControlsAndTheProjectTourFollows) {
  WriteTour(kTourHeader.toUtf8() +
            "\nmainform|m1|-|TkA|TkA|One|First"
            "\nprjform|p1|-|TkC|TkC|Four|Project first"
            "\nmainform|m2|m2alt|TkB|TkB|Two|Second"
            "\nmainform|m3|-|TkD|TkD|Three|Third"
            "\nmainform|m4|-|TkE|TkE|Hidden|Never shown\n");
  LoadTourFile();
  TFormWithButtons main({"m1", "m2", "m2alt", "m3", "m4"}, {"m2", "m4"});
  TFormWithButtons project({"p1"});
  StartTour("mainform", &main.form);
  StartTour("prjform", &project.form);
  TBallonForm1* b = GetBalloonForm();
  ASSERT_TRUE(QTest::qWaitFor([&] { return b->isVisible(); }, 5000));
  EXPECT_EQ(b->lbTitle->text(), "One");
  EXPECT_EQ(b->CurrControl->objectName(), "m1");
  EXPECT_FALSE(b->bPrev->isEnabled());
  EXPECT_EQ(b->lbFormTitle->text(), "Main window");
  // The outline: grey frame, the tail in lime, the panel inside.
  const QImage shot = b->grab().toImage();
  shot.save(QStringLiteral(QUIVERT_PICTURE_DIR "/balloon.png"));
  int lime = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (shot.pixelColor(x, y) == QColor(0, 255, 0) && (y < 16 || y >= shot.height() - 16)) ++lime;
  EXPECT_GT(lime, 20) << "the tail in the strip above or below the panel";
  EXPECT_EQ(shot.pixelColor(b->width() / 2, 17), QColor(96, 96, 96));
  EXPECT_NE(shot.pixelColor(b->width() / 2, b->height() / 2), QColor(96, 96, 96));
  QTest::mouseClick(b->bNext, Qt::LeftButton);
  EXPECT_EQ(b->lbTitle->text(), "Two");
  EXPECT_EQ(b->CurrControl->objectName(), "m2alt") << "the hidden control's alternative";
  QTest::mouseClick(b->bNext, Qt::LeftButton);
  EXPECT_EQ(b->lbTitle->text(), "Three");
  // Only a hidden step is left of the main tour: Next goes on with the queued project tour rather
  // than staying on this step.
  QTest::mouseClick(b->bNext, Qt::LeftButton);
  EXPECT_EQ(b->Key, "prjform");
  EXPECT_EQ(b->lbTitle->text(), "Four");
  EXPECT_EQ(b->CurrControl, project.form.findChild<QWidget*>("p1"));
  EXPECT_FALSE(b->bNext->isEnabled());
  QTest::mouseClick(b->bClose, Qt::LeftButton);
  EXPECT_FALSE(b->isVisible());
  EXPECT_TRUE(TourWasClosed());
  EXPECT_FALSE(IsTourRunning());
  // Once shown in this run, a tour does not start by itself again.
  AutoStartTour("mainform", &main.form);
  EXPECT_FALSE(IsTourRunning());
}

// At a forced DPI the balloon and its texts grow, as far as the screen holds it: the whole panel with
// its buttons lies inside the window, and what the screen shows there is the panel, not the grey of
// the outline.
TEST_F(TourTest, TheBalloonAtAnotherDPIShowsItsWholePanel) {
  const auto restore = qScopeGuard([] {
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
    TDPIAwareForm::SetLastUsedMonitorDPI(0);
  });
  WriteTour(kTourHeader.toUtf8() + "\nmainform|m1|-|TkA|TkA|One|First step of the tour\n");
  LoadTourFile();
  TFormWithButtons main({"m1"});
  const struct {
    int dpi;
    QSize size;  // the design size 541 x 340, scaled and rounded
  } cases[] = {{120, {676, 425}}, {144, {812, 510}}, {192, {1082, 680}}};
  for (const auto& [dpi, size] : cases) {
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(dpi)});
    StartTour("mainform", &main.form);
    TBallonForm1* b = GetBalloonForm();
    WAIT_TRUE(b->isVisible() && b->updatesEnabled() && b->windowHandle()->isExposed(), 5000);
    EXPECT_EQ(b->size(), size.boundedTo(main.form.screen()->availableGeometry().size())) << dpi;
    // The texts grow with it.
    for (QWidget* w : {static_cast<QWidget*>(b->lbDescr), static_cast<QWidget*>(b->cbShowThis),
                       static_cast<QWidget*>(b->bNext)}) {
      EXPECT_EQ(w->font().pointSizeF(), b->font().pointSizeF())
          << w->objectName().toStdString() << " at " << dpi;
    }
    EXPECT_GT(b->lbTitle->font().pointSizeF(), b->font().pointSizeF()) << dpi;
    QImage shown;
    const auto onScreen = [&](QWidget* w) { return QRect(w->mapTo(b, QPoint(0, 0)), w->size()); };
    for (QWidget* w : {static_cast<QWidget*>(b->lbTitle), static_cast<QWidget*>(b->lbDescr),
                       static_cast<QWidget*>(b->cbShowThis), static_cast<QWidget*>(b->bNext),
                       static_cast<QWidget*>(b->bClose)}) {
      EXPECT_TRUE(b->rect().contains(onScreen(w))) << w->objectName().toStdString() << " at " << dpi;
    }
    // The panel shows under the middle of the description, once the screen has the balloon.
    const QPoint middle = onScreen(b->lbDescr).center();
    const auto panelShows = [&] {
      shown = b->screen()->grabWindow(b->winId()).toImage();
      return shown.size() == b->size() && shown.pixelColor(middle) != QColor(96, 96, 96) &&
             shown.pixelColor(onScreen(b->bClose).center()) != QColor(96, 96, 96);
    };
    EXPECT_TRUE(QTest::qWaitFor(panelShows, 5000)) << dpi;
    b->close();
    DestroyBalloonForm();
  }
}

// A window that is not on the screen yet (a window manager maps a new native window a moment after
// it is shown) gets no balloon of its own: the balloon would stand alone on an empty screen.
TEST_F(TourTest, TheBalloonWaitsForTheWindowItPointsInto) {
  WriteTour(kTourHeader.toUtf8() + "\nmainform|m1|-|TkA|TkA|One|First\n");
  LoadTourFile();
  QWidget form;
  auto* v = new QVBoxLayout(&form);
  auto* b1 = new QPushButton("m1", &form);
  b1->setObjectName("m1");
  v->addWidget(b1);
  form.resize(300, 300);
  const std::uint32_t passes = GetIdleManager()->IdleCounter();
  StartTour("mainform", &form);
  // The start was due at once; the idle passes that would have shown it run.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return GetBalloonForm()->isVisible() || GetIdleManager()->IdleCounter() > passes + 5; }));
  EXPECT_FALSE(GetBalloonForm()->isVisible()) << "shown before its window";
  form.show();
  WAIT_TRUE(GetBalloonForm()->isVisible(), 5000);
  EXPECT_EQ(GetBalloonForm()->CurrControl, b1);
}

TEST_F(TourTest, NextBeforeOnlyHiddenStepsKeepsTheBalloonAndBackStillWorks) {
  WriteTour(kTourHeader.toUtf8() +
            "\nmainform|m1|-|TkA|TkA|One|First\nmainform|m2|-|TkB|TkB|Two|Second"
            "\nmainform|m3|-|TkC|TkC|Hidden|Never\n");
  LoadTourFile();
  TFormWithButtons main({"m1", "m2", "m3"}, {"m3"});
  StartTour("mainform", &main.form);
  TBallonForm1* b = GetBalloonForm();
  ASSERT_TRUE(QTest::qWaitFor([&] { return b->isVisible(); }, 5000));
  QTest::mouseClick(b->bNext, Qt::LeftButton);
  QTest::mouseClick(b->bNext, Qt::LeftButton);
  EXPECT_TRUE(b->isVisible());
  EXPECT_EQ(b->lbTitle->text(), "Two");
  QTest::mouseClick(b->bPrev, Qt::LeftButton);
  EXPECT_EQ(b->lbTitle->text(), "One");
  // The window it explains closes: the balloon follows at the next check.
  main.form.hide();
  b->PlaceBalloon();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !b->isVisible(); }, 5000));
}

// A modal window (the new-bike wizard, a message) would block the balloon's buttons and hide its
// own under the balloon: the balloon steps aside while it is up and comes back at the same step.
TEST_F(TourTest, AModalWindowPutsTheBalloonAsideAndTheTourGoesOnAfterIt) {
  WriteTour(kTourHeader.toUtf8() +
            "\nmainform|m1|-|TkA|TkA|One|First\nmainform|m2|-|TkB|TkB|Two|Second"
            "\nmainform|m3|-|TkC|TkC|Three|Third\n");
  LoadTourFile();
  TFormWithButtons main({"m1", "m2", "m3"});
  StartTour("mainform", &main.form);
  TBallonForm1* b = GetBalloonForm();
  ASSERT_TRUE(QTest::qWaitFor([&] { return b->isVisible(); }, 5000));
  QTest::mouseClick(b->bNext, Qt::LeftButton);
  ASSERT_EQ(b->lbTitle->text(), "Two");
  EXPECT_FALSE(BalloonShownUnderAModalWindow(main.form, {}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return b->isVisible(); }, 5000));
  EXPECT_EQ(b->lbTitle->text(), "Two");
  EXPECT_TRUE(IsTourRunning());
  QTest::mouseClick(b->bNext, Qt::LeftButton);
  EXPECT_EQ(b->lbTitle->text(), "Three");
  QTest::mouseClick(b->bClose, Qt::LeftButton);
  EXPECT_FALSE(b->isVisible());
}

// A tour whose start falls while a modal window is up waits for it.
TEST_F(TourTest, ATourStartedUnderAModalWindowShowsWhenItCloses) {
  WriteTour(kTourHeader.toUtf8() + "\nmainform|m1|-|TkA|TkA|One|First\n");
  LoadTourFile();
  TFormWithButtons main({"m1"});
  TBallonForm1* b = GetBalloonForm();
  EXPECT_FALSE(BalloonShownUnderAModalWindow(main.form, [&] {
    StartTour("mainform", &main.form);
    // The start waits for an idle pass, which comes while the dialog runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return b->Suspended(); }, 5000));
  }));
  ASSERT_TRUE(QTest::qWaitFor([&] { return b->isVisible(); }, 5000));
  EXPECT_EQ(b->lbTitle->text(), "One");
}

TEST_F(TourTest, TheSwitchesAreKeptAndAUserWhoTurnedToursOffGetsNone) {
  WriteTour(kTourHeader.toUtf8() + "\nmainform|m1|-|TkA|TkA|One|First\n");
  LoadTourFile();
  TFormWithButtons main({"m1"});
  AutoStartTour("mainform", &main.form);
  TBallonForm1* b = GetBalloonForm();
  ASSERT_TRUE(QTest::qWaitFor([&] { return b->isVisible(); }, 5000));
  b->cbShowThis->setChecked(false);
  b->close();
  EXPECT_FALSE(TRegistry().ReadBool(kTourRegKey, "always", true));
  ResetTourProgramState();
  LoadTourFile();
  AutoStartTour("mainform", &main.form);
  EXPECT_FALSE(IsTourRunning());
}

TEST_F(TourTest, AMissingTextIsTranslatedOnlineOnceAndThenComesFromTheCache) {
  TLoopbackHttpServer server(10, 30s);
  server.Script(
      "/language/translate/v2",
      {200, R"({"data":{"translations":[{"translatedText":"Schritt &amp; Text"}]}})", "application/json"});
  SettingsIni().WriteString("Translate", "BaseAddress", server.BaseAddress());
  TranslationCache().Clear();
  // A language of its own without the tour's texts, translated into German by the service.
  QDir().mkpath(GetAppDataFolder() + "lng");
  QFile lang(GetAppDataFolder() + "lng/lang.tst");
  ASSERT_TRUE(lang.open(QIODevice::WriteOnly));
  lang.write("\xEF\xBB\xBF; Quivert test translation file\n[Language]\n__Language=Test\nGCode=de\n");
  lang.close();
  ASSERT_TRUE(InitLanguage("tst"));
  WriteTour(kTourHeader.toUtf8() + "\nmainform|m1|-|TkA|TkA|One|First\nmainform|m2|-|TkB|TkB|Two|Second\n");
  LoadTourFile();
  TFormWithButtons main({"m1", "m2"});
  StartTour("mainform", &main.form);
  TBallonForm1* b = GetBalloonForm();
  const bool shown = QTest::qWaitFor([&] { return b->isVisible(); }, 10000);
  InitLanguage("eng");
  ASSERT_TRUE(shown);
  EXPECT_TRUE(b->cbGoogleTrans->isEnabled());
  EXPECT_EQ(b->lbTitle->text(), "Schritt & Text");
  EXPECT_EQ(server.Requests().size(), 3u) << "window title, title and description";
  b->LastLang = "tst";
  ASSERT_TRUE(InitLanguage("tst"));
  QTest::mouseClick(b->bNext, Qt::LeftButton);
  QTest::mouseClick(b->bPrev, Qt::LeftButton);
  InitLanguage("eng");
  EXPECT_EQ(b->lbTitle->text(), "Schritt & Text");
  EXPECT_EQ(server.Requests().size(), 5u) << "only the second step's two texts were new";
  SettingsIni().EraseSection("Translate");
  TranslationCache().Clear();
  QFile::remove(lang.fileName());
}

// The balloon moves to each control; the mouse moves with the button it clicked, so a second click
// in the same place is Next again, not Back. The buttons keep their places in the balloon.
TEST_F(TourTest, NextStaysUnderTheMouseAsTheBalloonMoves) {
  WriteTour(kTourHeader.toUtf8() +
            "\nmainform|m1|-|TkA|TkA|One|First"
            "\nmainform|m2|-|TkB|TkB|Two|Second"
            "\nmainform|m3|-|TkD|TkD|Three|Third\n");
  LoadTourFile();
  QWidget form;
  form.resize(1000, 800);
  for (const auto& [name, at] :
       {std::pair{"m1", QPoint(10, 10)}, {"m2", QPoint(700, 600)}, {"m3", QPoint(10, 600)}}) {
    auto* b = new QPushButton(QString::fromLatin1(name), &form);
    b->setObjectName(QString::fromLatin1(name));
    b->move(at);
  }
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  StartTour("mainform", &form);
  TBallonForm1* b = GetBalloonForm();
  ASSERT_TRUE(QTest::qWaitFor([&] { return b->isVisible(); }, 5000));
  const QPoint grip = b->bNext->rect().center() + QPoint(3, 1);
  const QPoint nextInBalloon = b->bNext->mapTo(b, QPoint(0, 0));
  const QPoint backInBalloon = b->bPrev->mapTo(b, QPoint(0, 0));
  for (const char* title : {"Two", "Three"}) {
    SCOPED_TRACE(title);
    const QPoint before = b->pos();
    QCursor::setPos(b->bNext->mapToGlobal(grip));
    QTest::mouseClick(b->bNext, Qt::LeftButton, {}, grip);
    EXPECT_EQ(b->lbTitle->text(), title);
    EXPECT_NE(b->pos(), before) << "the balloon went to the next control";
    EXPECT_EQ(QCursor::pos(), b->bNext->mapToGlobal(grip));
    EXPECT_EQ(b->bNext->mapTo(b, QPoint(0, 0)), nextInBalloon);
    EXPECT_EQ(b->bPrev->mapTo(b, QPoint(0, 0)), backInBalloon);
  }
  // A Next from the keyboard leaves the mouse alone.
  QCursor::setPos(QPoint(5, 5));
  b->bPrev->click();
  EXPECT_EQ(QCursor::pos(), QPoint(5, 5));
}

// Bike windows draw on the raster back-end: offscreen windows have no OpenGL.
class TRasterWindows {
 public:
  TRasterWindows() : fMode(GlobalSettings().RenderMode), fSetting(GlobalSettings().RenderModeSetting) {
    projectwindowtests::InitBikeModel();
    mainwindowtests::UseTestStartSettings();
    GlobalSettings().RenderMode = GlobalSettings().RenderModeSetting = rmGR32;
  }
  ~TRasterWindows() {
    GlobalSettings().RenderMode = fMode;
    GlobalSettings().RenderModeSetting = fSetting;
  }
  TRasterWindows(const TRasterWindows&) = delete;
  TRasterWindows& operator=(const TRasterWindows&) = delete;

 private:
  TRenderMode fMode, fSetting;
};

QString FirstSampleBike() {
  const QDir& samples = projectwindowtests::SampleBikeDir();
  return samples.filePath(samples.entryList({"*.qvk"}, QDir::Files, QDir::Name).first());
}

// A main window for a tour test; its bike windows and its idle work go with it.
struct TTourMainWindow {
  TMainForm1 main;
  // A sample bike in a new bike window, as a copy or a new bike opens; null when it did not open.
  TProjectWindow* OpenBike() {
    std::unique_ptr<TFrameCalculator> bike = projectwindowtests::CalculatedSample(3);
    return bike ? main.LoadStringList(*bike->SaveToStringList(smLocalFile), false) : nullptr;
  }
  // A bike opens and asks for its tour as its window does; the balloon once it shows, else null.
  TBallonForm1* BikeAsksForItsTour() {
    TProjectWindow* project = OpenBike();
    if (!project) return nullptr;
    AutoStartProjectTour(project);
    TBallonForm1* b = GetBalloonForm();
    return QTest::qWaitFor([&] { return b->isVisible(); }, 10000) ? b : nullptr;
  }
  ~TTourMainWindow() {
    for (int i = 0; i < ProjectWindowCount(); ++i) GetProjectWindow(i)->ClearModified();
    main.close();
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
    AppClosing = false;
    GetIdleManager()->Clear();
    GetIdleManager()->Resume();
  }
};

// "Show Tips" without a tour says so; a tour file changed since the last start asks whether to show
// the whole tour again: Yes starts it from its beginning (the tips come back on), No leaves it.
TEST_F(TourTest, ShowTipsWithoutATourSaysSoAndANewTourAsksToStartAgain) {
  TRasterWindows raster;
  TTourMainWindow w;
  // A load that never ended left its guard up: no tour.
  TRegistry().WriteBool(kTourRegKey, "disabled", true);
  LoadTourFile();
  ASSERT_FALSE(HasTourRecords());
  QString said;
  {
    testsupport::TModalDriver driver({[&](QWidget* m) {
      said = testsupport::LabelTexts(m);
      static_cast<QDialog*>(m)->done(0);
    }});
    MainFormShowTips(&w.main);
    EXPECT_TRUE(driver.Done());
  }
  EXPECT_TRUE(said.contains("Error ???")) << said.toStdString();
  EXPECT_FALSE(IsTourRunning());

  ResetTourState();
  ResetTourProgramState();
  QByteArray tour = kTourHeader.toUtf8() + "\nmainform|sbNew|-|TkA|TkA|One|First\n";
  WriteTour(tour);
  LoadTourFile();
  EXPECT_FALSE(NewTourAvailable());
  for (const int answer : {int(mrNo), int(mrYes)}) {
    SCOPED_TRACE(answer);
    // The user had turned the tips off.
    TRegistry().WriteBool(kTourRegKey, "always", false);
    tour += "mainform|sbOpen|-|TkB|TkB|Two|Second\n";
    WriteTour(tour);
    LoadTourFile();
    QString asked;
    testsupport::TModalDriver driver({[&](QWidget* m) {
      asked = testsupport::LabelTexts(m);
      static_cast<QDialog*>(m)->done(answer);
    }});
    MainFormTourIdle(&w.main);
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(asked.contains("The tour has new steps")) << asked.toStdString();
    EXPECT_EQ(TRegistry().ValueExists(kTourRegKey, "always"), answer == mrNo) << "reset on Yes";
    EXPECT_EQ(IsTourRunning(), answer == mrYes);
    // Asked once: the next pass starts nothing and asks nothing.
    MainFormTourIdle(&w.main);
  }
}

// The step at the geometry button, which lives on the edit panel, opens the panel first.
TEST_F(TourTest, AStepAtTheGeometryButtonOpensTheEditPanel) {
  TRasterWindows raster;
  WriteTour(kTourHeader.toUtf8() + "\nprjform|bGeometry|-|TkG|TkG|Geometry|The frame's sizes\n");
  LoadTourFile();
  std::unique_ptr<TProjectWindow> project(TProjectWindow::OpenFile(FirstSampleBike()));
  ASSERT_NE(project, nullptr);
  project->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(project.get()));
  if (project->EditVisible()) project->ToggleEdit();
  ASSERT_FALSE(project->EditVisible());
  StartTour("prjform", project.get());
  TBallonForm1* b = GetBalloonForm();
  ASSERT_TRUE(QTest::qWaitFor([&] { return b->isVisible(); }, 5000));
  EXPECT_TRUE(project->EditVisible());
  ASSERT_NE(b->CurrControl, nullptr);
  EXPECT_EQ(b->CurrControl->objectName(), "bGeometry");
  EXPECT_EQ(b->lbTitle->text(), "Geometry");
  b->close();
}

// A bike window that asks for its tour before the main window's idle pass has (the first start opens
// a sample bike at once) gets it after the main window's tour, which shows from its first step.
TEST_F(TourTest, TheMainWindowsTourComesFirstAlsoWhenABikeWindowAsksFirst) {
  TRasterWindows raster;
  WriteTour(kTourHeader.toUtf8() +
            "\nmainform|sbNew|-|TkA|TkA|One|First"
            "\nmainform|sbOpen|-|TkB|TkB|Two|Second"
            "\nprjform|sbPan|-|TkC|TkC|Three|Third"
            "\nprjform|sbMove|-|TkD|TkD|Four|Fourth\n");
  LoadTourFile();
  TTourMainWindow w;
  w.main.show();
  TBallonForm1* b = w.BikeAsksForItsTour();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Key, "mainform");
  EXPECT_FALSE(b->bPrev->isEnabled());
  QStringList titles{b->lbTitle->text()};
  for (int i = 0; i < 3 && b->bNext->isEnabled(); ++i) {
    QTest::mouseClick(b->bNext, Qt::LeftButton);
    titles << b->lbTitle->text();
  }
  EXPECT_EQ(titles, QStringList({"One", "Two", "Three", "Four"}));
  b->close();
}

// The bike window's tour that waited behind the main window's counts as shown once the balloon
// closes, whether it ran or the balloon was closed before it: the next bike opened in the same run
// does not start it again.
TEST_F(TourTest, ABikeTourThatRanBehindTheMainOneDoesNotStartAgainForTheNextBike) {
  TRasterWindows raster;
  WriteTour(kTourHeader.toUtf8() +
            "\nmainform|sbNew|-|TkA|TkA|One|First"
            "\nprjform|sbPan|-|TkC|TkC|Three|Third\n");
  struct TCase {
    const char* ClosedAt;
    bool ToTheBikeTour;  // Next is clicked on to the bike window's tour before Close
  };
  for (const TCase& c : {TCase{"the bike window's tour", true}, TCase{"the main window's tour", false}}) {
    SCOPED_TRACE(c.ClosedAt);
    LoadTourFile();  // each case starts a run of its own
    TTourMainWindow w;
    w.main.show();
    TBallonForm1* b = w.BikeAsksForItsTour();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->Key, "mainform");
    if (c.ToTheBikeTour) {
      QTest::mouseClick(b->bNext, Qt::LeftButton);
      ASSERT_EQ(b->Key, "prjform");
      EXPECT_EQ(b->lbTitle->text(), "Three");
    }
    QTest::mouseClick(b->bClose, Qt::LeftButton);
    ASSERT_FALSE(b->isVisible());
    TProjectWindow* second = w.OpenBike();
    ASSERT_NE(second, nullptr);
    AutoStartProjectTour(second);
    EXPECT_FALSE(IsTourRunning()) << "the bike window's tour started again";
    DestroyBalloonForm();
    ResetTourProgramState();
  }
}

// Escape closes the balloon as its Close button does: in the balloon, and in the window it explains,
// which keeps the focus, unless a text is being edited there.
TEST_F(TourTest, EscapeClosesTheBalloon) {
  WriteTour(kTourHeader.toUtf8() + "\nmainform|m1|-|TkA|TkA|One|First\nmainform|m2|-|TkB|TkB|Two|Second\n");
  struct TCase {
    const char* Where;
    const char* Focus;  // the control of the window that has the focus; null: the balloon's
    bool Closes;
  };
  const TCase cases[] = {
      {"in the balloon", nullptr, true},
      {"in the window it explains", "m2", true},
      {"while a text is edited there", "edit", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Where);
    LoadTourFile();  // each case starts a run of its own
    TFormWithButtons main({"m1", "m2"});
    auto* edit = new QLineEdit(&main.form);
    edit->setObjectName("edit");
    main.form.layout()->addWidget(edit);
    edit->show();
    // Shown at once, as the start's idle task shows it.
    StartTour("mainform", &main.form);
    TBallonForm1* b = GetBalloonForm();
    b->show();
    ASSERT_TRUE(b->isVisible());
    ASSERT_EQ(b->lbTitle->text(), "One");
    // The key closes the balloon at once, or leaves it.
    if (c.Focus) {
      // The key goes to the window, as the window system hands it over, and on to its control.
      main.form.findChild<QWidget*>(c.Focus)->setFocus();
      ASSERT_EQ(main.form.focusWidget(), main.form.findChild<QWidget*>(c.Focus));
      QTest::keyClick(main.form.windowHandle(), Qt::Key_Escape);
    } else {
      ASSERT_TRUE(ActivateAndWait(b));
      ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() && b->isVisible(); }, 5000));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    EXPECT_EQ(b->isVisible(), !c.Closes);
    EXPECT_EQ(TourWasClosed(), c.Closes);
    EXPECT_EQ(IsTourRunning(), !c.Closes);
    DestroyBalloonForm();
    ResetTourProgramState();
  }
}

TEST(BalloonShape, TheTailPointsAtTheControlFromTheSideWithRoom) {
  const TBalloonSides topLeft{-1, -1};
  EXPECT_EQ(BalloonTail(541, 340, topLeft), QPolygon({{0, 0}, {0, 32}, {16, 32}, {16, 16}}));
  const QRect work(0, 0, 1600, 1000);
  const QSize size(541, 340);
  struct Case {
    QRect control;
    TBalloonSides sides;
  };
  for (const Case& c : {Case{{10, 10, 40, 20}, {-1, -1}}, Case{{1500, 10, 40, 20}, {1, -1}},
                        Case{{10, 900, 40, 20}, {-1, 1}}, Case{{1500, 900, 40, 20}, {1, 1}}}) {
    const TBalloonSides s = BalloonSides(c.control, size, work);
    EXPECT_EQ(s.sx, c.sides.sx);
    EXPECT_EQ(s.sy, c.sides.sy);
    const QPoint tip = BalloonPosition(c.control, size, s, work) + BalloonTail(541, 340, s)[0];
    EXPECT_LE((tip - QPoint(c.control.center().x(), s.sy < 0 ? c.control.bottom() + 1 : c.control.top()))
                  .manhattanLength(),
              3)
        << c.control.x() << "," << c.control.y();
    EXPECT_TRUE(BalloonRegion(541, 340, s).contains(BalloonTail(541, 340, s)[2]));
  }
}

// Every control the shipped tour names exists in its window, so no step points at nothing.
TEST(ShippedTour, EveryNamedControlExistsInItsWindow) {
  projectwindowtests::InitBikeModel();
  QFile f(QStringLiteral(QUIVERT_SOURCE_DIR) + "/data/tourdequivert.dat");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  std::vector<TBalloonRecord> records;
  ASSERT_TRUE(ParseTourLines(QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts), records));
  SettingsIni().WriteInteger("Settings", "RenderMode", 0);
  // Offscreen windows have no OpenGL: the bike draws on the raster back-end. An OpenGL attempt would
  // store the crash guard's flag and warn every later start of this program's tests.
  TGlobals& g = GlobalSettings();
  // The main form reads the stored settings, the crash guard's flag among them: all three go back.
  const auto guard =
      qScopeGuard([&g, mode = g.RenderMode, setting = g.RenderModeSetting, failed = g.GLFailedLastTime] {
        g.RenderMode = mode;
        g.RenderModeSetting = setting;
        g.GLFailedLastTime = failed;
      });
  TMainForm1 main;
  // After the main form: its start may try OpenGL once.
  g.RenderMode = g.RenderModeSetting = rmGR32;
  const QDir& samples = projectwindowtests::SampleBikeDir();
  std::unique_ptr<TProjectWindow> project(TProjectWindow::OpenFile(
      samples.filePath(samples.entryList({"*.qvk"}, QDir::Files, QDir::Name).first())));
  ASSERT_NE(project, nullptr);
  int main_steps = 0, project_steps = 0;
  for (const TBalloonRecord& r : records) {
    const TTourStep s = ParseTourStep(r.content);
    QWidget* form = r.key == "mainform" ? static_cast<QWidget*>(&main) : project.get();
    ASSERT_TRUE(r.key == "mainform" || r.key == "prjform") << r.key.toStdString();
    (r.key == "mainform" ? main_steps : project_steps)++;
    const QString name = s.Control == "GraphImage" ? "GraphImage32" : s.Control;
    EXPECT_NE(form->findChild<QWidget*>(name), nullptr) << r.key.toStdString() << ": " << name.toStdString();
    if (!s.AltControl.isEmpty()) {
      EXPECT_NE(form->findChild<QWidget*>(s.AltControl), nullptr) << s.AltControl.toStdString();
    }
    EXPECT_FALSE(s.TitleDefault.isEmpty());
    EXPECT_FALSE(s.DescrDefault.isEmpty());
  }
  EXPECT_GE(main_steps, 3);
  EXPECT_GE(project_steps, 3);
}

}  // namespace
