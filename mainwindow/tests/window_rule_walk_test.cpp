// Each window the program shows is the same at a scale whatever came before it: fresh at 96, 144
// and 192 DPI, shown again, after another page or kind and back, and after a live display scale of
// 150 % and back to 100 %. Its frame is then the fresh frame at that scale (within a few pixels,
// in the same place), inside the work area, and it scrolls only where the fresh one does; the fresh
// one lies inside the work area, centred over its owner, and scrolls only when its content does not
// fit. Run under a window manager (the walk entries under openbox), where frames come late.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "appframe/base_form.h"
#include "appframe/dpi_aware_form.h"
#include "appframe/html_viewer_form.h"
#include "appframe/idle_manager.h"
#include "appframe/message_dialogs.h"
#include "appframe/multi_mon_form.h"
#include "appframe/standard_dialog.h"
#include "dialogs/app_dialogs.h"
#include "dialogs/data_export_form.h"
#include "dialogs/movie_config_dialog.h"
#include "dialogs/movie_maker.h"
#include "dialogs/new_settings_form.h"
#include "dialogs/page_asker.h"
#include "dialogs/picture_form.h"
#include "foundation/globals.h"
#include "foundation/settings_store.h"
#include "mainwindow/about_box.h"
#include "mainwindow/main_form.h"
#include "mainwindow/name_info_form.h"
#include "mainwindow/open_form.h"
#include "mainwindow/open_web_search.h"
#include "mainwindow/settings_form.h"
#include "mainwindow/tests/program_forms_fixture.h"
#include "mainwindow/tests/start_settings.h"
#include "mainwindow/tour_file.h"
#include "mainwindow/upgrade_form.h"
#include "mainwindow/user_guide.h"
#include "platform/registry.h"
#include "projectwindow/animation_controls.h"
#include "projectwindow/bike_screenshot.h"
#include "projectwindow/export_dialogs.h"
#include "projectwindow/project_commands.h"
#include "projectwindow/project_dialogs.h"
#include "projectwindow/tests/shown_window.h"
#include "testsupport/frame_extents.h"
#include "testsupport/modal_driver.h"
#include "testsupport/qt_wait.h"

namespace {

QString Text(const QRect& R) {
  return QStringLiteral("%1,%2 %3x%4").arg(R.x()).arg(R.y()).arg(R.width()).arg(R.height());
}

// Whether a window manager frames the windows (xcb with a window manager on the root window).
bool WindowManagerRuns() {
  static const bool runs = [] {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    return p.waitForFinished(10000) && p.readAllStandardOutput().contains("window id");
  }();
  return runs;
}

// The window with its frame, as the window manager tells X (the toolkit may learn of it late).
QRect FrameOf(QWidget* W) {
  return W->geometry().marginsAdded(testsupport::FrameExtents(W->winId()));
}

QRect WorkAreaAt(const QPoint& P) {
  QScreen* s = QGuiApplication::screenAt(P);
  return (s ? s : QGuiApplication::primaryScreen())->availableGeometry();
}

// A control's place in its window, by names.
QString PathOf(const QWidget* W, const QWidget* Window) {
  QStringList parts;
  for (const QWidget* w = W; w && w != Window; w = w->parentWidget())
    parts.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                            : w->objectName());
  return parts.join(u'/');
}

struct TFrameShot {
  QRect Frame;
  QRect Area;
  QStringList Scrolling;  // the scroll areas that show a scroll bar
  QString DoesNotFit;     // empty, or why the window's content does not fit the work area
};

// Waits until W shows, was scaled, framed and answered by the window manager; what it did not see.
QString WaitShown(QWidget* W) {
  constexpr int kBound = 30000;
  if (!QTest::qWaitForWindowExposed(W, kBound)) return QStringLiteral("never exposed");
  if (auto* form = qobject_cast<TBaseForm*>(W)) {
    if (!QTest::qWaitFor(
            [form] { return form->FullyShown() && !form->PaintLocked() && form->updatesEnabled(); }, kBound))
      return QStringLiteral("never fully shown");
  } else {
    // A window of other origin is scaled by the program once it shows.
    const int dpi = TDPIAwareForm::ForcedDPI() > 0
                        ? TDPIAwareForm::ForcedDPI()
                        : int(std::nearbyint(qRound(W->screen()->logicalDotsPerInch()) *
                                             double(TMultiMonForm::GetDPIScale())));
    if (!QTest::qWaitFor([&] { return TDPIAwareForm::GetFormPPI(W) == dpi && W->updatesEnabled(); }, 10000))
      return QStringLiteral("scaled to %1 DPI, not %2").arg(TDPIAwareForm::GetFormPPI(W)).arg(dpi);
  }
  if (!W->windowFlags().testFlag(Qt::FramelessWindowHint) &&
      !W->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
    (void)QTest::qWaitForWindowActive(W, 5000);
    if (!QTest::qWaitFor([&] { return !testsupport::FrameExtents(W->winId()).isNull(); }, kBound))
      return QStringLiteral("never framed");
  }
  // The window manager answers a new size or place in its own time: until the toolkit's idea of the
  // window is X's.
  (void)QTest::qWaitFor([&] { return W->windowHandle() && W->windowHandle()->geometry() == W->geometry(); },
                        2000);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QCoreApplication::processEvents();
  return {};
}

TFrameShot Take(QWidget* W, QString* Error) {
  TFrameShot shot;
  *Error = WaitShown(W);
  shot.Frame = FrameOf(W);
  shot.Area = WorkAreaAt(shot.Frame.center());
  // The toolkit's file dialog fills its lists from another thread: whether they scroll is no
  // matter of the window's size.
  const QList<QAbstractScrollArea*> areas =
      qobject_cast<QFileDialog*>(W) ? QList<QAbstractScrollArea*>() : W->findChildren<QAbstractScrollArea*>();
  for (QAbstractScrollArea* a : areas) {
    if (!a->isVisibleTo(W) || a->window() != W) continue;
    if (a->horizontalScrollBar()->isVisible() || a->verticalScrollBar()->isVisible())
      shot.Scrolling << PathOf(a, W);
    // The program's scroller around a content that does not fit.
    auto* scroller = qobject_cast<QScrollArea*>(a);
    if (!scroller || !scroller->widget() || scroller->window() != W || scroller->parentWidget() != W)
      continue;
    const QSize least = scroller->widget()->minimumSizeHint().expandedTo(scroller->widget()->minimumSize());
    const QSize around = shot.Frame.size() - scroller->viewport()->size();
    if (least.width() + around.width() > shot.Area.width() ||
        least.height() + around.height() > shot.Area.height())
      shot.DoesNotFit = QStringLiteral("its content needs %1x%2").arg(least.width()).arg(least.height());
  }
  return shot;
}

// One window of the walk: Show brings it up, calls Look while it is up and closes it. Switch goes to
// another page or kind and back while it is up; Owner is the window it is centred over (none: the
// main window), Placed whether the program puts it elsewhere on purpose.
struct TWalkWindow {
  std::function<void(const std::function<void(QWidget*)>& Look)> Show;
  std::function<void(QWidget*)> Switch = nullptr;
  std::function<QWidget*()> Owner = nullptr;
  bool Placed = false;
  // Up while the user changes the display scale (a window that is not modal, or the settings).
  bool UpDuringScaleChange = false;
};

// Shows a modal window through Open and looks at it, then closes it with Cancel.
std::function<void(const std::function<void(QWidget*)>&)> Modal(std::function<void()> Open) {
  return [Open](const std::function<void(QWidget*)>& Look) {
    testsupport::TModalDriver driver({[&](QWidget* modal) {
                                       Look(modal);
                                       if (auto* d = qobject_cast<QDialog*>(modal))
                                         d->done(QDialog::Rejected);
                                     }},
                                     60000);
    Open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return driver.Done(); }, 60000));
  };
}

class WindowRuleWalk : public ProgramFormsTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ProgramFormsTest::SetUp();
    if (!WindowManagerRuns()) GTEST_SKIP() << "walks the frames a window manager gives";
    // As the program scales the windows of other origin (file dialogs, message boxes).
    GetIdleManager()->AddOnIdle(&TDPIAwareForm::ScaleForeignForms, QStringLiteral("dpiawareform"), 100);
    SetProjectDialogs(&fDialogs);
    SetExportDialogs(&fExport);
    ASSERT_NE(Bike(), nullptr);
  }
  void TearDown() override {
    HideAnimationControls();
    FreeAnimationControls();
    fPictureForm.reset();
    fWizard.reset();
    fSettings.reset();
    fNameFormShown.reset();
    fNameForm.reset();
    SettingsIni().EraseSection("Authorize");
    if (fOpenFolder) delete GetOpenForm();
    SetExportDialogs(nullptr);
    SetProjectDialogs(nullptr);
    GetIdleManager()->RemoveOnIdle(&TDPIAwareForm::ScaleForeignForms);
    mainwindowtests::EndMainForm(fMain);
    TRegistry().DeleteValue(kTourRegKey, QStringLiteral("always"));
    ProgramFormsTest::TearDown();
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
    TDPIAwareForm::SetLastUsedMonitorDPI(0);
    TMultiMonForm::SetDPIScale(1.0);
    SettingsIni().WriteFloat(QStringLiteral("Settings"), QStringLiteral("DPIScale"), 1.0);
  }

  // The program as a user has it: the main window, maximised, with a bike open in it, whose
  // dialogs open over it.
  TMainForm1* Main() {
    if (!fMain) {
      mainwindowtests::UseTestStartSettings();
      // The tour's first balloon would take the activation from the window.
      TRegistry().WriteBool(kTourRegKey, QStringLiteral("always"), false);
      fMain = std::make_unique<TMainForm1>(QStringList());
      fMain->showMaximized();
      EXPECT_TRUE(QTest::qWaitFor([&] { return fMain->IdlePhase == 4; }, 60000));
    }
    return fMain.get();
  }
  TProjectWindow* Bike() {
    if (!fBike) {
      Main()->HandleDropFile(projectwindowtests::SampleBikeFiles().value(3));
      EXPECT_TRUE(QTest::qWaitFor(
          [&] { return ProjectWindowCount() == 1 && GetProjectWindow(0)->DrawCounter() > 0; }, 60000));
      fBike = ProjectWindowCount() > 0 ? GetProjectWindow(0) : nullptr;
    }
    return fBike;
  }

  TWalkWindow Window(const QString& Name);
  // The steps of a file dialog opened from a modal window: that window opens it through Open, the
  // dialog is looked at and cancelled, then the window is closed.
  std::function<void(const std::function<void(QWidget*)>&)> FileDialogOver(
      std::function<void()> OpenOwner, std::function<void(QWidget*)> Open) {
    return [this, OpenOwner, Open](const std::function<void(QWidget*)>& Look) {
      testsupport::TModalDriver driver(
          {[&](QWidget* owner) {
             fFileDialogOwner = owner;
             QTimer::singleShot(0, owner, [owner, Open] { Open(owner); });
           },
           [&](QWidget* dialog) {
             Look(dialog);
             qobject_cast<QDialog*>(dialog)->done(QDialog::Rejected);
           },
           [&](QWidget* owner) { qobject_cast<QDialog*>(owner)->done(QDialog::Rejected); }},
          60000);
      OpenOwner();
      EXPECT_TRUE(QTest::qWaitFor([&] { return driver.Done(); }, 60000));
    };
  }
  void EditCurve() {
    fCurve = std::make_unique<TRealCollection>(Bike()->Bike()->ShockCurve);
    fDialogs.EditShockCurve(Bike(), *fCurve);
  }

  // Each step of the walk for W.
  void Walk(const QString& Name, const TWalkWindow& W) {
    TFrameShot at96;
    for (int dpi : {96, 144, 192}) {
      // As the program started at that DPI: its windows at it.
      TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(dpi)});
      TDPIAwareForm::RefreshDPIForAllForms();
      const QString scale = QStringLiteral("%1 DPI").arg(dpi);
      TFrameShot fresh;
      W.Show([&](QWidget* w) {
        fresh = Shot(Name, scale, QStringLiteral("fresh"), w);
        CheckFresh(Name, scale, fresh, W);
        if (dpi == 96) at96 = fresh;
        if (W.Switch) {
          W.Switch(w);
          Compare(Name, scale, QStringLiteral("after another page or kind and back"), fresh,
                  Shot(Name, scale, QStringLiteral("switched back"), w));
        }
      });
      W.Show([&](QWidget* w) {
        Compare(Name, scale, QStringLiteral("shown again"), fresh,
                Shot(Name, scale, QStringLiteral("again"), w));
      });
    }
    // The display scale of the settings, changed while the window is up and before it opens.
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
    TDPIAwareForm::RefreshDPIForAllForms();
    const QString scale = QStringLiteral("100 %");
    TFrameShot fresh;
    W.Show([&](QWidget* w) {
      fresh = Shot(Name, scale, QStringLiteral("fresh"), w);
      CheckFresh(Name, scale, fresh, W);
      // The screen's own DPI is 96 on the walks' X servers: as at a forced 96, after 192.
      if (TDPIAwareForm::GetFormPPI(w) == 96)
        Compare(Name, scale, QStringLiteral("after 192 DPI, as at 96 DPI"), at96, fresh);
      if (!W.UpDuringScaleChange) return;
      LiveScale(1.5);
      Inside(Name, QStringLiteral("150 %"), QStringLiteral("live while up"),
             Shot(Name, QStringLiteral("150 %"), QStringLiteral("live"), w));
      LiveScale(1.0);
      Compare(Name, scale, QStringLiteral("after a live 150 % and back while up"), fresh,
              Shot(Name, scale, QStringLiteral("back"), w));
    });
    LiveScale(1.5);
    W.Show([&](QWidget* w) {
      Inside(Name, QStringLiteral("150 %"), QStringLiteral("opened"),
             Shot(Name, QStringLiteral("150 %"), QStringLiteral("opened"), w));
    });
    LiveScale(1.0);
    W.Show([&](QWidget* w) {
      Compare(Name, scale, QStringLiteral("opened at 150 %, then at 100 %"), fresh,
              Shot(Name, scale, QStringLiteral("reopened"), w));
    });
    EXPECT_TRUE(fFaults.isEmpty()) << fFaults.join('\n').toStdString();
  }

 private:
  static void LiveScale(double Scale) {
    TMultiMonForm::SetDPIScale(float(Scale));
    TDPIAwareForm::RefreshDPIForAllForms();
  }
  TFrameShot Shot(const QString& Name, const QString& Scale, const QString& Step, QWidget* W) {
    QString error;
    TFrameShot shot = Take(W, &error);
    if (!error.isEmpty()) fFaults << QStringLiteral("%1 at %2, %3: %4").arg(Name, Scale, Step, error);
    return shot;
  }
  void Inside(const QString& Name, const QString& Scale, const QString& Step, const TFrameShot& S) {
    if (!S.Area.contains(S.Frame))
      fFaults << QStringLiteral("%1 at %2, %3: frame %4 leaves the work area %5")
                     .arg(Name, Scale, Step, Text(S.Frame), Text(S.Area));
  }
  void CheckFresh(const QString& Name, const QString& Scale, const TFrameShot& S, const TWalkWindow& W) {
    Inside(Name, Scale, QStringLiteral("fresh"), S);
    // The program's scroller around the whole content scrolls only what does not fit.
    if (S.DoesNotFit.isEmpty() && S.Scrolling.contains(QLatin1String("quivertContentScroller")))
      fFaults << QStringLiteral("%1 at %2, fresh: frame %3 scrolls though its content fits the work area %4")
                     .arg(Name, Scale, Text(S.Frame), Text(S.Area));
    if (W.Placed) return;
    // Centred over its owner, as far as the work area lets it.
    QWidget* owner = W.Owner ? W.Owner() : fMain.get();
    const QPoint centre = owner ? FrameOf(owner->window()).center() : S.Area.center();
    QRect expected(QPoint(), S.Frame.size());
    expected.moveCenter(centre);
    expected.moveLeft(
        std::max(S.Area.left(), std::min(expected.left(), S.Area.right() - expected.width() + 1)));
    expected.moveTop(
        std::max(S.Area.top(), std::min(expected.top(), S.Area.bottom() - expected.height() + 1)));
    const QPoint off = S.Frame.topLeft() - expected.topLeft();
    if (std::abs(off.x()) > kCentreSlack || std::abs(off.y()) > kCentreSlack)
      fFaults << QStringLiteral("%1 at %2, fresh: frame %3 not centred over %4 (expected %5)")
                     .arg(Name, Scale, Text(S.Frame),
                          owner ? QStringLiteral("its owner %1").arg(Text(FrameOf(owner->window())))
                                : QStringLiteral("the work area %1").arg(Text(S.Area)),
                          Text(expected));
  }
  void Compare(const QString& Name, const QString& Scale, const QString& Step, const TFrameShot& Fresh,
               const TFrameShot& Now) {
    Inside(Name, Scale, Step, Now);
    if (std::abs(Now.Frame.width() - Fresh.Frame.width()) > kSizeSlack ||
        std::abs(Now.Frame.height() - Fresh.Frame.height()) > kSizeSlack ||
        (Now.Frame.center() - Fresh.Frame.center()).manhattanLength() > 2 * kSizeSlack)
      fFaults << QStringLiteral("%1 at %2, %3: frame %4, fresh %5")
                     .arg(Name, Scale, Step, Text(Now.Frame), Text(Fresh.Frame));
    for (const QString& a : Now.Scrolling)
      if (!Fresh.Scrolling.contains(a))
        fFaults << QStringLiteral("%1 at %2, %3: %4 scrolls, the fresh one does not (frame %5, fresh %6)")
                       .arg(Name, Scale, Step, a, Text(Now.Frame), Text(Fresh.Frame));
  }

  static constexpr int kSizeSlack = 3;
  // A frame centred or its client (the title bar and the bottom border differ), and the frame
  // the program counted on before the window manager told it: within a title bar's height.
  static constexpr int kCentreSlack = 20;

  QStringList fFaults;
  TAppDialogs fDialogs;
  TAppExportDialogs fExport;
  TProjectWindow* fBike = nullptr;  // the fixture deletes the project windows
  std::unique_ptr<TMainForm1> fMain;
  std::unique_ptr<TNewSettingsForm> fWizard;
  std::unique_ptr<TPictureForm> fPictureForm;
  std::unique_ptr<TSettingsForm> fSettings;
  std::unique_ptr<TNameInfoForm1> fNameForm;
  std::unique_ptr<testsupport::TShownByTest> fNameFormShown;
  std::unique_ptr<TSampleOpenFolder> fOpenFolder;
  QTcpServer fSilentServer;  // takes the upgrade's download and never answers
  QPointer<QWidget> fFileDialogOwner;
  int fMaxCurves = 4;
  std::unique_ptr<TRealCollection> fCurve;
  QStringList fLanguageCodes{QStringLiteral("ENG")}, fLanguageNames{QStringLiteral("English")};
};

// Clicks the radio button or tab of that name.
void Pick(QWidget* W, const char* Name) {
  auto* b = W->findChild<QAbstractButton*>(QLatin1String(Name));
  ASSERT_NE(b, nullptr) << Name;
  b->click();
}

TWalkWindow WindowRuleWalk::Window(const QString& Name) {
  const auto bike = [this] { return Bike()->window(); };
  // As a user does, by its button: on once the bike shows.
  const auto command = [this](TProjectCommandId C) {
    return [this, C] {
      QAction* a = Bike()->Command(C);
      EXPECT_TRUE(a->isEnabled()) << "command " << int(C) << " is off";
      a->trigger();
    };
  };
  if (Name == QLatin1String("ExportDialog"))
    return {Modal([this] { fExport.ShowExport(*Bike(), sfMovie); }),
            [](QWidget* w) {
              for (const char* kind : {"rbJPEG", "rbDXF", "rbSVG", "rbMovie"}) Pick(w, kind);
              auto* pages = w->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
              ASSERT_NE(pages, nullptr);
              pages->setCurrentIndex(1);
              pages->setCurrentIndex(0);
            },
            nullptr};
  if (Name == QLatin1String("OpenDialog"))
    return {[this](const std::function<void(QWidget*)>& Look) {
              if (!fOpenFolder) fOpenFolder = std::make_unique<TSampleOpenFolder>();
              TOpenForm1* open = GetOpenForm();
              open->WebSearch()->Restart = nullptr;
              open->StartWithweblib = false;
              open->show();
              Look(open);
              open->reject();
            },
            [](QWidget* w) {
              // The library search and back to the folders.
              auto* open = static_cast<TOpenForm1*>(w);
              open->reject();
              open->StartWithweblib = true;
              open->show();
              (void)WaitShown(open);
              open->reject();
              open->StartWithweblib = false;
              open->show();
            },
            nullptr};
  if (Name == QLatin1String("Settings"))
    return {.Show =
                [this](const std::function<void(QWidget*)>& Look) {
                  if (!fSettings)
                    fSettings = std::make_unique<TSettingsForm>(fLanguageCodes, fLanguageNames, &fMaxCurves);
                  const testsupport::TShownByTest own(fSettings.get());
                  fSettings->show();
                  Look(fSettings.get());
                  fSettings->reject();
                },
            .UpDuringScaleChange = true};
  if (Name == QLatin1String("Wizard"))
    return {[this](const std::function<void(QWidget*)>& Look) {
              if (!fWizard) fWizard = std::make_unique<TNewSettingsForm>();
              fWizard->SetPage(TNewSettingsForm::pgDrivetrain);
              const testsupport::TShownByTest own(fWizard.get());
              fWizard->show();
              Look(fWizard.get());
              fWizard->hide();
            },
            [this](QWidget* w) {
              for (int page : {int(TNewSettingsForm::pgFrameType), int(TNewSettingsForm::pgParams),
                               int(TNewSettingsForm::pgTitles), int(TNewSettingsForm::pgDrivetrain)}) {
                fWizard->SetPage(page);
                (void)WaitShown(w);
              }
            },
            nullptr};
  if (Name == QLatin1String("PictureTracing"))
    return {[this](const std::function<void(QWidget*)>& Look) {
              if (!fWizard) fWizard = std::make_unique<TNewSettingsForm>();
              if (!fPictureForm) fPictureForm = std::make_unique<TPictureForm>(*fWizard);
              const testsupport::TShownByTest own(fPictureForm.get());
              fPictureForm->show();
              Look(fPictureForm.get());
              fPictureForm->hide();
            },
            nullptr, nullptr};
  if (Name == QLatin1String("AnimationControls")) {
    struct THost final : TAnimationControlsHost {
      QWidget* View = nullptr;
      bool AnimPaused() const override { return false; }
      void SetAnimPaused(bool) override {}
      double AnimPlayTimeSec() const override { return 1; }
      double AnimMaxTimeSec() const override { return 10; }
      QWidget* BikeImageControl() const override { return View; }
      void StopAnimation() override {}
      void AnimSeek(double) override {}
    };
    auto host = std::make_shared<THost>();
    TWalkWindow w{[this, host](const std::function<void(QWidget*)>& Look) {
                    host->View = Bike();
                    ShowAnimationControls(host.get());
                    Look(AnimationControls());
                    HideAnimationControls();
                  },
                  nullptr, nullptr};
    // Placed over the bike view, not centred; not modal.
    w.Placed = true;
    w.UpDuringScaleChange = true;
    return w;
  }
  if (Name == QLatin1String("UpgradeForm"))
    return {Modal([this] {
              // A download that stays in progress while the window is looked at.
              if (!fSilentServer.isListening()) {
                ASSERT_TRUE(fSilentServer.listen(QHostAddress::LocalHost));
              }
              QTemporaryDir downloads;
              TUpgradeForm1 form(Bike());
              form.DownloadFolder = downloads.path();
              form.ShowError = [](const QString&) {};
              form.ShowInfo = [](const QString&) {};
              form.URL = QStringLiteral("http://127.0.0.1:%1/dl/setup.bin").arg(fSilentServer.serverPort());
              form.exec();
            }),
            nullptr, bike};
  if (Name == QLatin1String("QuestionWithCancel"))
    return {Modal([this] {
              (void)MessageDlg2(QStringLiteral("Save the changes to the bike before closing?"),
                                mtConfirmation, MsgDlgButtons({mbYes, mbNo, mbCancel}));
            }),
            nullptr, bike};
  if (Name == QLatin1String("ValidNumbersMessage"))
    return {Modal([this] { ShowWarningDlg(QStringLiteral("Please enter valid numbers.")); }), nullptr, bike};
  if (Name == QLatin1String("About"))
    return {[](const std::function<void(QWidget*)>& Look) {
              TAboutBox about;
              const testsupport::TShownByTest own(&about);
              about.show();
              Look(&about);
            },
            nullptr, nullptr};
  if (Name == QLatin1String("MovieSettings"))
    return {
        [](const std::function<void(QWidget*)>& Look) {
          TMovieMaker maker{nullptr, QString(), QStringLiteral("Software\\QuivertTest\\RuleWalk"), QString()};
          maker.SetSaveSettingsToRegistry(false);
          TMovieConfigDialog1 movie;
          const testsupport::TShownByTest own(&movie);
          movie.SetMovieMaker(&maker);
          movie.show();
          Look(&movie);
        },
        nullptr, nullptr};
  if (Name == QLatin1String("HelpViewer")) {
    TWalkWindow w{[](const std::function<void(QWidget*)>& Look) {
                    ASSERT_EQ(
                        ShowUserGuide(QStringLiteral(QUIVERT_SOURCE_DIR "/data/doc/index.htm"), nullptr),
                        gsOwnViewer);
                    THTMLViewerForm* viewer = THTMLViewerForm::Current();
                    ASSERT_NE(viewer, nullptr);
                    // Sized to its page once the page is laid out.
                    WAIT_TRUE(viewer->width() > 300, 10000);
                    Look(viewer);
                    viewer->close();
                  },
                  nullptr, nullptr};
    w.UpDuringScaleChange = true;
    return w;
  }
  if (Name == QLatin1String("NameDialog"))
    return {[](const std::function<void(QWidget*)>& Look) {
              SettingsIni().EraseSection("Authorize");
              TNameInfoForm1 form;
              const testsupport::TShownByTest own(&form);
              form.show();
              Look(&form);
            },
            nullptr, nullptr};
  if (Name == QLatin1String("NameWarning"))
    return {Modal([this] {
              SettingsIni().EraseSection("Authorize");
              fNameForm = std::make_unique<TNameInfoForm1>();
              fNameFormShown = std::make_unique<testsupport::TShownByTest>(fNameForm.get());
              fNameForm->show();
              QTest::mouseClick(fNameForm->findChild<QPushButton*>(QStringLiteral("bOK")), Qt::LeftButton);
            }),
            nullptr, [this] { return static_cast<QWidget*>(fNameForm.get()); }};
  if (Name == QLatin1String("PlainMessageBox"))
    return {Modal([] { PlainMessageBox(QStringLiteral("The settings could not be written.")); }), nullptr,
            nullptr};
  // The file dialogs.
  if (Name == QLatin1String("OpenFileDialog"))
    return {Modal([this] { Main()->ExecPlainOpenDialog(); }), nullptr, nullptr};
  if (Name == QLatin1String("SaveAsFileDialog"))
    return {Modal([this] { (void)Bike()->SaveAs(); }), nullptr, bike};
  if (Name == QLatin1String("ScreenshotFileDialog"))
    return {Modal([this] { mnScreenshotClick(*Bike()); }), nullptr, bike};
  if (Name == QLatin1String("PictureFileDialog"))
    return {Modal([this] {
              if (!fWizard) fWizard = std::make_unique<TNewSettingsForm>();
              TWizardPageAsker asker(*fWizard);
              (void)asker.AskPictureFile(QDir::tempPath());
            }),
            nullptr, bike};
  if (Name == QLatin1String("ShockCurveFileDialog"))
    return {FileDialogOver([this] { EditCurve(); }, [](QWidget* editor) { Pick(editor, "bLoad"); }), nullptr,
            [this] { return fFileDialogOwner.data(); }};
  if (Name == QLatin1String("ExportFolderDialog"))
    return {FileDialogOver([this] { fExport.ShowExport(*Bike(), sfImage); },
                           [](QWidget* form) { Pick(form, "bChDir"); }),
            nullptr, [this] { return fFileDialogOwner.data(); }};
  // The bike window and its dialogs.
  if (Name == QLatin1String("BikeWindow"))
    // Inside the main window, which the user sized: maximised here.
    return {.Show = [this](const std::function<void(QWidget*)>& Look) { Look(Bike()->window()); },
            .UpDuringScaleChange = true};
  // Its top-right corner beside the graph tabs.
  if (Name == QLatin1String("SagCalculator"))
    return {.Show = Modal(command(pcSag)), .Owner = bike, .Placed = true};
  if (Name == QLatin1String("Parameters")) return {Modal(command(pcGeometry)), nullptr, bike};
  if (Name == QLatin1String("LinkLength")) return {Modal(command(pcSetLinkLength)), nullptr, bike};
  if (Name == QLatin1String("Scale")) return {Modal(command(pcScale)), nullptr, bike};
  if (Name == QLatin1String("ShockCurveEditor")) return {Modal([this] { EditCurve(); }), nullptr, bike};
  ADD_FAILURE() << "no window " << Name.toStdString();
  return {};
}

TEST_P(WindowRuleWalk, IsTheSameWhateverCameBefore) {
  const QString name = QString::fromLatin1(GetParam());
  const TWalkWindow w = Window(name);
  ASSERT_TRUE(bool(w.Show));
  Walk(name, w);
}

const char* const kWindows[] = {"ExportDialog",
                                "OpenDialog",
                                "Settings",
                                "Wizard",
                                "PictureTracing",
                                "AnimationControls",
                                "UpgradeForm",
                                "QuestionWithCancel",
                                "ValidNumbersMessage",
                                "OpenFileDialog",
                                "SaveAsFileDialog",
                                "ScreenshotFileDialog",
                                "PictureFileDialog",
                                "ShockCurveFileDialog",
                                "ExportFolderDialog",
                                "BikeWindow",
                                "SagCalculator",
                                "Parameters",
                                "LinkLength",
                                "Scale",
                                "ShockCurveEditor",
                                "About",
                                "MovieSettings",
                                "HelpViewer",
                                "NameDialog",
                                "NameWarning",
                                "PlainMessageBox"};

INSTANTIATE_TEST_SUITE_P(Windows, WindowRuleWalk, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<const char*>& Info) {
                           return std::string(Info.param);
                         });

}  // namespace
