// The program's own windows at a forced DPI: every control grows by the scale as the fonts do, no
// control is squeezed below what it needs, and every window lies within the work area.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "appframe/base_form.h"
#include "appframe/dpi_aware_form.h"
#include "appframe/html_viewer_form.h"
#include "appframe/idle_manager.h"
#include "appframe/message_dialogs.h"
#include "appframe/multi_mon_form.h"
#include "appframe/standard_dialog.h"
#include "appframe/work_area.h"
#include "appframe/x11_input_focus.h"
#include "bikemodel/bike_templates.h"
#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "dialogs/app_dialogs.h"
#include "dialogs/data_export_form.h"
#include "dialogs/movie_config_dialog.h"
#include "dialogs/movie_maker.h"
#include "dialogs/new_settings_form.h"
#include "dialogs/page_asker.h"
#include "drawing/bitmap_lib.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/qv_const.h"
#include "foundation/settings_store.h"
#include "mainwindow/about_box.h"
#include "mainwindow/balloon_form.h"
#include "mainwindow/main_commands.h"
#include "mainwindow/main_form.h"
#include "mainwindow/name_info_form.h"
#include "mainwindow/open_form.h"
#include "mainwindow/open_web_search.h"
#include "mainwindow/tests/program_forms_fixture.h"
#include "mainwindow/tests/start_settings.h"
#include "mainwindow/tour_file.h"
#include "mainwindow/user_guide.h"
#include "platform/registry.h"
#include "projectwindow/project_commands.h"
#include "projectwindow/project_images.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/shown_window.h"
#include "testsupport/frame_extents.h"
#include "testsupport/modal_driver.h"
#include "testsupport/qt_printers.h"
#include "testsupport/qt_wait.h"

namespace {

// What a control measures at one DPI.
struct TControlShot {
  QSize Size;
  QSize Least;  // what its layout may shrink it to
  bool FixedWidth = false;
  bool FixedHeight = false;
  bool Laid = false;    // sized by a layout
  int TextHeight = -1;  // a wrapped text's height at its width
  QSize Picture;        // the icon of a button, the picture of a label
};

struct TWindowShot {
  QString Name;  // the window's object name, before the paths of its controls
  QRect Frame;
  QRect Area;
  QSize Client;
  QSize LayoutLeast;      // what the window's layout needs
  QSize Least;            // the least size of the window, its own or its layout's
  bool Embedded = false;  // a window the program shows inside the main window, never with a frame
  std::map<QString, TControlShot> Controls;
};

using TShots = std::map<QString, TWindowShot>;

// Controls fixed at one size on purpose, by the end of their path (after the window's name), with
// the reason.
const std::map<QString, QString>& FixedOnPurpose() {
  static const std::map<QString, QString> fixed = {
      {QStringLiteral("clOptions"),
       QStringLiteral("as high as its rows in the font of the form, in whole points")},
      {QStringLiteral("BallonForm1/Image1"),
       QStringLiteral("the tour balloon's outline, drawn at the balloon's size, which the screen bounds")},
  };
  return fixed;
}

QString FixedReason(const QString& Path) {
  for (const auto& [end, reason] : FixedOnPurpose())
    if (Path.endsWith(end)) return reason;
  return {};
}

// The size a layout may shrink W to, as Qt's layouts take it.
QSize LeastSize(const QWidget* W) {
  const QSizePolicy p = W->sizePolicy();
  const QSize hint = W->sizeHint();
  const QSize minHint = W->minimumSizeHint();
  const auto side = [](QSizePolicy::Policy Policy, int Hint, int MinHint) {
    if (Policy == QSizePolicy::Ignored) return 0;
    return Policy & QSizePolicy::ShrinkFlag ? MinHint : std::max(Hint, MinHint);
  };
  QSize least(side(p.horizontalPolicy(), hint.width(), minHint.width()),
              side(p.verticalPolicy(), hint.height(), minHint.height()));
  if (W->minimumWidth() > 0) least.setWidth(W->minimumWidth());
  if (W->minimumHeight() > 0) least.setHeight(W->minimumHeight());
  return least.boundedTo(W->maximumSize()).expandedTo(QSize(0, 0));
}

bool LayoutHolds(const QLayout* L, const QWidget* W) {
  for (int i = 0; i < L->count(); ++i) {
    QLayoutItem* item = L->itemAt(i);
    if (item->widget() == W) return true;
    if (item->layout() && LayoutHolds(item->layout(), W)) return true;
  }
  return false;
}

bool SizedByLayout(const QWidget* W) {
  const QWidget* parent = W->parentWidget();
  return parent && parent->layout() && LayoutHolds(parent->layout(), W);
}

// A control's place in its window: the names (or kinds and places) from the window down.
QString PathOf(const QWidget* W, const QWidget* Window) {
  QStringList parts;
  for (const QWidget* w = W; w && w != Window; w = w->parentWidget()) {
    QString part = w->objectName();
    if (part.isEmpty()) {
      int index = 0;
      for (const QObject* sibling : w->parentWidget()->children()) {
        if (sibling == w) break;
        if (sibling->metaObject() == w->metaObject() && sibling->objectName().isEmpty()) ++index;
      }
      part = QStringLiteral("%1#%2").arg(QString::fromLatin1(w->metaObject()->className())).arg(index);
    }
    parts.prepend(part);
  }
  // The same control in a window whose content scrolls because it does not fit its screen.
  if (parts.size() > 3 && parts[0] == QLatin1String("quivertContentScroller")) parts.remove(0, 3);
  return parts.join(QLatin1Char('/'));
}

using testsupport::FrameExtents;

// The window with its frame: under a window manager as it tells X (the toolkit may learn of it late).
QRect FrameOf(QWidget* Window) {
  if (!X11WindowManagerRuns()) return Window->frameGeometry();
  return Window->geometry().marginsAdded(FrameExtents(Window->winId()));
}

TWindowShot Shoot(QWidget* Window) {
  TWindowShot shot;
  shot.Name = Window->objectName();
  shot.Frame = FrameOf(Window);
  shot.Area = WorkAreaAt(shot.Frame.center());
  shot.Client = Window->size();
  if (const QLayout* l = Window->layout()) shot.LayoutLeast = l->totalMinimumSize();
  shot.Least = Window->minimumSize().expandedTo(shot.LayoutLeast);
  for (QWidget* w : Window->findChildren<QWidget*>()) {
    if (w->isWindow() || !w->isVisibleTo(Window)) continue;
    TControlShot c;
    c.Size = w->size();
    c.Least = LeastSize(w);
    // Fixed by its code: its own layout may also fix it, to its contents.
    const bool ownLayoutFixes = w->layout() && w->layout()->sizeConstraint() == QLayout::SetFixedSize;
    c.FixedWidth = !ownLayoutFixes && w->minimumWidth() > 0 && w->minimumWidth() == w->maximumWidth();
    c.FixedHeight = !ownLayoutFixes && w->minimumHeight() > 0 && w->minimumHeight() == w->maximumHeight();
    c.Laid = SizedByLayout(w);
    // A list box shows its longest item.
    if (auto* list = qobject_cast<QComboBox*>(w); list && !list->isEditable())
      c.Least.setWidth(std::max(c.Least.width(), list->sizeHint().width()));
    if (auto* label = qobject_cast<QLabel*>(w); label && label->wordWrap() && !label->text().isEmpty())
      c.TextHeight = label->heightForWidth(label->width());
    if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->icon().isNull())
      c.Picture = button->iconSize();
    if (auto* label = qobject_cast<QLabel*>(w); label && !label->pixmap().isNull())
      c.Picture = label->pixmap().deviceIndependentSize().toSize();
    shot.Controls[PathOf(w, Window)] = c;
  }
  return shot;
}

// Where a window shown at Scale differs from what it is at 96 DPI.
QStringList Faults(const TWindowShot& At96, const TWindowShot& Shot, double Scale) {
  QStringList faults;
  const QSize frameExtra = Shot.Frame.size() - Shot.Client;
  // A screen too small for what the window needs leaves it no choice in that direction.
  const bool roomyWide = Shot.LayoutLeast.width() + frameExtra.width() <= Shot.Area.width();
  const bool roomyHigh = Shot.LayoutLeast.height() + frameExtra.height() <= Shot.Area.height();
  const QString frameText = QStringLiteral("%1,%2 %3x%4")
                                .arg(Shot.Frame.x())
                                .arg(Shot.Frame.y())
                                .arg(Shot.Frame.width())
                                .arg(Shot.Frame.height());
  const QString areaText = QStringLiteral("%1,%2 %3x%4")
                               .arg(Shot.Area.x())
                               .arg(Shot.Area.y())
                               .arg(Shot.Area.width())
                               .arg(Shot.Area.height());
  // However much its content needs: what does not fit scrolls. A window the program shows inside
  // the main window is held by the main window's frame, which its own walk checks.
  if (!Shot.Embedded && !Shot.Area.contains(Shot.Frame))
    faults << QStringLiteral("window %1 leaves the work area %2").arg(frameText, areaText);
  if (roomyWide && Shot.Client.width() < Shot.LayoutLeast.width())
    faults << QStringLiteral("window %1 wide, its layout needs %2")
                  .arg(Shot.Client.width())
                  .arg(Shot.LayoutLeast.width());
  if (roomyHigh && Shot.Client.height() < Shot.LayoutLeast.height())
    faults << QStringLiteral("window %1 high, its layout needs %2")
                  .arg(Shot.Client.height())
                  .arg(Shot.LayoutLeast.height());
  for (const auto& [path, c] : Shot.Controls) {
    const auto before = At96.Controls.find(path);
    if (before == At96.Controls.end()) continue;
    const TControlShot& b = before->second;
    const QString reason = FixedReason(Shot.Name + u'/' + path);
    const auto fixedSide = [&](const char* Side, int Now, int Then) {
      if (!reason.isEmpty() || std::abs(Now - Then * Scale) <= 2) return;
      faults << QStringLiteral("%1: fixed %2 %3, at 96 DPI %4")
                    .arg(path, QLatin1String(Side))
                    .arg(Now)
                    .arg(Then);
    };
    const auto laidSide = [&](const char* Side, bool Roomy, int Now, int Least) {
      if (!Roomy) return;
      if (Now < Least)
        faults << QStringLiteral("%1: %2 %3 below the %4 it needs")
                      .arg(path, QLatin1String(Side))
                      .arg(Now)
                      .arg(Least);
    };
    if (c.FixedWidth && b.FixedWidth) {
      fixedSide("width", c.Size.width(), b.Size.width());
    } else if (c.Laid) {
      laidSide("width", roomyWide, c.Size.width(), c.Least.width());
    }
    if (c.FixedHeight && b.FixedHeight) {
      fixedSide("height", c.Size.height(), b.Size.height());
    } else if (c.Laid) {
      laidSide("height", roomyHigh, c.Size.height(), c.Least.height());
    }
    const auto near = [Scale](int Now, int Then) {
      return std::abs(Now - Then * Scale) <= std::max(2.0, Then * Scale * 0.05);
    };
    if (reason.isEmpty() && c.Picture.isValid() && b.Picture.isValid() &&
        !(near(c.Picture.width(), b.Picture.width()) && near(c.Picture.height(), b.Picture.height())))
      faults << QStringLiteral("%1: picture %2x%3, at 96 DPI %4x%5")
                    .arg(path)
                    .arg(c.Picture.width())
                    .arg(c.Picture.height())
                    .arg(b.Picture.width())
                    .arg(b.Picture.height());
    if (c.Laid && roomyHigh && c.TextHeight > c.Size.height())
      faults
          << QStringLiteral("%1: text cut, %2 high of %3").arg(path).arg(c.Size.height()).arg(c.TextHeight);
  }
  return faults;
}

// What X and the window manager say of Window (its map state, frame and window-manager state).
QString XState(QWidget* Window) {
  QString out;
  for (const QStringList& args : {QStringList{QStringLiteral("xwininfo"), QStringLiteral("-id")},
                                  QStringList{QStringLiteral("xprop"), QStringLiteral("-id")}}) {
    QProcess p;
    p.start(args[0], {args[1], QString::number(Window->winId())});
    if (p.waitForFinished(5000)) out += u'\n' + QString::fromLocal8Bit(p.readAllStandardOutput());
  }
  QProcess sh;
  sh.start(
      QStringLiteral("sh"),
      {QStringLiteral("-c"),
       QStringLiteral("xprop -root _NET_SUPPORTING_WM_CHECK; w=$(xprop -root _NET_SUPPORTING_WM_CHECK | "
                      "sed 's/.*# //'); xprop -id $w _NET_WM_NAME 2>&1; t=$(xprop -id %1 WM_TRANSIENT_FOR "
                      "| sed 's/.*# //'); xwininfo -id $t 2>&1 | grep -E 'Map State|xwininfo'")
           .arg(Window->winId())});
  if (sh.waitForFinished(5000)) out += u'\n' + QString::fromLocal8Bit(sh.readAllStandardOutput());
  return out;
}

// Waits until Window shows, was scaled and placed, and painted; says what it did not see in time.
// The bound is generous: a busy machine's X server and window manager may take seconds.
QString WaitShown(QWidget* Window) {
  constexpr int kBound = 30000;
  if (!QTest::qWaitForWindowExposed(Window, kBound)) {
    const QRect g = Window->geometry();
    return QStringLiteral("not exposed: visible %1, at %2,%3 %4x%5, state %6")
               .arg(Window->isVisible())
               .arg(g.x())
               .arg(g.y())
               .arg(g.width())
               .arg(g.height())
               .arg(int(Window->windowState())) +
           XState(Window);
  }
  auto* form = qobject_cast<TBaseForm*>(Window);
  if (form &&
      !QTest::qWaitFor(
          [form] { return form->FullyShown() && !form->PaintLocked() && form->updatesEnabled(); }, kBound))
    return QStringLiteral("fully shown %1, paint locked %2, updates %3")
        .arg(form->FullyShown())
        .arg(form->PaintLocked())
        .arg(form->updatesEnabled());
  // A window of other origin is scaled once it shows.
  const int dpi = TDPIAwareForm::ForcedDPI() > 0
                      ? TDPIAwareForm::ForcedDPI()
                      : int(std::nearbyint(qRound(Window->screen()->logicalDotsPerInch()) *
                                           double(TMultiMonForm::GetDPIScale())));
  if (!form &&
      !QTest::qWaitFor([&] { return TDPIAwareForm::GetFormPPI(Window) == dpi && Window->updatesEnabled(); },
                       kBound))
    return QStringLiteral("scaled to %1, not %2").arg(TDPIAwareForm::GetFormPPI(Window)).arg(dpi);
  // A window manager places a window again as it activates it, and frames it; a window without a
  // frame (the tour's balloon) it neither frames nor activates.
  if (!Window->windowFlags().testFlag(Qt::FramelessWindowHint)) {
    (void)QTest::qWaitForWindowActive(Window, 2000);
    if (X11WindowManagerRuns())
      (void)QTest::qWaitFor([&] { return !FrameExtents(Window->winId()).isNull(); }, 5000);
  }
  // A window manager answers a new size or place in its own time, on a busy machine seconds late.
  if (const QLayout* l = Window->layout())
    (void)QTest::qWaitFor(
        [&] {
          const QSize least = l->totalMinimumSize().boundedTo(Window->screen()->availableGeometry().size());
          return Window->width() >= least.width() && Window->height() >= least.height() &&
                 Window->screen()->availableGeometry().contains(FrameOf(Window));
        },
        kBound);
  // What the showing posted (a placement, a second layout pass).
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  return {};
}

// The windows of one pass of a walk, and the scale the pass shows them at against 96 DPI.
struct TPass {
  double Scale = 1.0;
  TShots Shots;
};
using TPasses = std::map<QString, TPass>;
const QString kAt96 = QStringLiteral("96 DPI");

class FormsAtDpiTest : public ProgramFormsTest {
 protected:
  void TearDown() override {
    ProgramFormsTest::TearDown();
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
    TDPIAwareForm::SetLastUsedMonitorDPI(0);
    TMultiMonForm::SetDPIScale(1.0);
    // The live pass keeps its scale in the settings, where the next main window would read it.
    SettingsIni().WriteFloat(QStringLiteral("Settings"), QStringLiteral("DPIScale"), 1.0);
  }

  // Opens the windows of one walk at each forced DPI and at display scales the settings offer
  // (Open calls Shot for each window it brings up), and compares each with itself at 96 DPI. With
  // LiveScale, Open changes the display scale in the settings itself (fLiveScale, 0 in the passes
  // of a forced DPI).
  void Walk(const std::function<void()>& Open, bool LiveScale = false) {
    TPasses passes;
    for (int dpi : {96, 120, 144, 192}) {
      TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(dpi)});
      TPass& pass = passes[QStringLiteral("%1 DPI").arg(dpi)];
      pass.Scale = dpi / 96.0;
      fShots = &pass.Shots;
      Open();
      fShots = nullptr;
    }
    for (double scale : {1.05, 1.5}) {
      TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
      if (LiveScale)
        fLiveScale = scale;
      else
        TMultiMonForm::SetDPIScale(float(scale));
      TPass& pass = passes[QStringLiteral("%1 % display scale").arg(scale * 100)];
      pass.Scale =
          std::nearbyint(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()) * scale) / 96.0;
      fShots = &pass.Shots;
      Open();
      fShots = nullptr;
      fLiveScale = 0;
      TMultiMonForm::SetDPIScale(1.0);
    }
    ExpectAsAt96(passes);
  }
  // Compares each window with itself at 96 DPI.
  static void ExpectAsAt96(TPasses& Passes) {
    QStringList faults;
    for (const auto& [passName, pass] : Passes) {
      for (const auto& [name, shot] : pass.Shots) {
        const auto at96 = Passes[kAt96].Shots.find(name);
        if (at96 == Passes[kAt96].Shots.end()) {
          faults << QStringLiteral("%1 at %2: not shown at 96 DPI").arg(name, passName);
          continue;
        }
        for (const QString& f : Faults(at96->second, shot, pass.Scale))
          faults << QStringLiteral("%1 at %2: %3").arg(name, passName, f);
      }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
  }
  // Notes Window as it is now, once it is up.
  void Shot(const QString& Name, QWidget* Window, bool Embedded = false) {
    ASSERT_EQ(WaitShown(Window), QString()) << Name.toStdString();
    (*fShots)[Name] = Shoot(Window);
    (*fShots)[Name].Embedded = Embedded;
  }
  // Runs Open, which brings up one modal window, notes the window and closes it.
  void ShotModal(const QString& Name, const std::function<void()>& Open) {
    LookAtModal(Name, Open, [&](QWidget* modal) { Shot(Name, modal); });
  }

  TShots* fShots = nullptr;
  double fLiveScale = 0;
};

TEST_F(FormsAtDpiTest, TheBikeWindowAndItsDialogsGrowWithTheScale) {
  TAppDialogs dialogs;
  SetProjectDialogs(&dialogs);
  Walk([&] {
    TProjectWindow* w = nullptr;
    {
      testsupport::TModalDriver none({});
      w = projectwindowtests::OpenShownWindow(projectwindowtests::SampleBikeFiles().value(3));
    }
    ASSERT_NE(w, nullptr);
    // Shown on its own here; the program shows it inside the main window.
    Shot(QStringLiteral("bike window"), w, true);
    ShotModal(QStringLiteral("sag calculator"), [w] { w->Command(pcSag)->trigger(); });
    ShotModal(QStringLiteral("parameters"), [w] { w->Command(pcGeometry)->trigger(); });
    TRealCollection curve = w->Bike()->ShockCurve;
    // The editor, and over it the value grid of each of its presets.
    LookAtModal(
        QStringLiteral("shock curve editor"), [&] { dialogs.EditShockCurve(w, curve); },
        [&](QWidget* editor) {
          Shot(QStringLiteral("shock curve editor"), editor);
          for (const char* preset : {"bLinear", "bBiLinear", "bTrilinear", "bProgressive", "bDualAir"}) {
            auto* button = editor->findChild<QPushButton*>(QLatin1String(preset));
            ASSERT_NE(button, nullptr) << preset;
            ShotModal(QStringLiteral("value grid %1").arg(QLatin1String(preset)),
                      [button] { button->click(); });
          }
        });
    {
      // A picture behind the bike, selected, whose properties are a value grid too.
      auto picture = std::make_unique<QImage>(400, 200, QImage::Format_ARGB32);
      picture->fill(Qt::darkGreen);
      picture->setText(QString::fromLatin1(TFrameCalculator::kImageFileNameKey), QStringLiteral("photo.png"));
      const int image = w->Bike()->ImageAdd(std::move(picture), 0);
      ASSERT_GE(image, 0);
      w->Bike()->Images[size_t(image)].Selected = true;
      ShotModal(QStringLiteral("picture properties"),
                [w] { TProjectImages::Of(*w).mnImagePropertiesClick(false); });
    }
    ShotModal(QStringLiteral("link length"), [w] { w->Command(pcSetLinkLength)->trigger(); });
    ShotModal(QStringLiteral("scale"), [w] { w->Command(pcScale)->trigger(); });
    delete w;
  });
  SetProjectDialogs(nullptr);
}

TEST_F(FormsAtDpiTest, TheProgramsOwnDialogsGrowWithTheScale) {
  const TSampleOpenFolder folder;
  ASSERT_TRUE(folder.IsValid());
  // As the program makes its open dialog at the start; gone after, for the next test.
  delete GetOpenForm();
  const auto gone = qScopeGuard([] { delete GetOpenForm(); });
  Walk([&] {
    {
      TAboutBox about;
      const testsupport::TShownByTest own(&about);
      about.show();
      Shot(QStringLiteral("About"), &about);
    }
    {
      TMovieMaker maker{nullptr, QString(), QStringLiteral("Software\\QuivertTest\\DpiWalk"), QString()};
      maker.SetSaveSettingsToRegistry(false);
      TMovieConfigDialog1 movie;
      const testsupport::TShownByTest own(&movie);
      movie.SetMovieMaker(&maker);
      movie.show();
      Shot(QStringLiteral("movie settings"), &movie);
    }
    for (const auto& [kind, name] : {std::pair{sfImage, "export pictures"},
                                     {sfMovie, "export movie"},
                                     {sfText, "export CSV"},
                                     {sfDXF, "export DXF"},
                                     {sfSVG, "export SVG"}}) {
      TDataExportForm exportForm;
      const testsupport::TShownByTest own(&exportForm);
      exportForm.SaveFormat = kind;
      exportForm.show();
      Shot(QString::fromLatin1(name), &exportForm);
    }
    {
      ASSERT_EQ(ShowUserGuide(QStringLiteral(QUIVERT_SOURCE_DIR "/data/doc/index.htm"), nullptr),
                gsOwnViewer);
      const std::unique_ptr<THTMLViewerForm> viewer(THTMLViewerForm::Current());
      ASSERT_NE(viewer, nullptr);
      // Put in its place once its page is laid out.
      ASSERT_TRUE(projectwindowtests::WaitUntil([&] { return viewer->width() > 100; }));
      Shot(QStringLiteral("help viewer"), viewer.get());
    }
    {
      // The program's one open dialog, kept from one showing to the next as the scale changes.
      TOpenForm1* open = GetOpenForm();
      const testsupport::TShownByTest own(open);
      open->show();
      Shot(QStringLiteral("open dialog"), open);
      open->reject();
    }
  });
}

// The program keeps its open dialog between showings. Shown again after the scale changed, with its
// folders back after a library search had hidden them, it is as a dialog made at the new scale.
TEST_F(FormsAtDpiTest, TheKeptOpenDialogShownAgainAtANewScaleIsAsAFreshOne) {
  const TSampleOpenFolder folder;
  ASSERT_TRUE(folder.IsValid());
  delete GetOpenForm();
  const auto gone = qScopeGuard([] { delete GetOpenForm(); });
  TPasses passes;
  fShots = &passes[kAt96].Shots;
  TOpenForm1* open = GetOpenForm();
  const testsupport::TShownByTest own(open);
  // The dialog as it comes up for a library search, without the search.
  open->WebSearch()->Restart = nullptr;
  const auto showAndShoot = [&](bool Web, const QString& Name) {
    open->StartWithweblib = Web;
    open->show();
    Shot(Name, open);
    open->reject();
  };
  showAndShoot(false, QStringLiteral("folders"));
  showAndShoot(true, QStringLiteral("library"));
  for (int dpi : {144, 120}) {
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(dpi)});
    TPass& pass = passes[QStringLiteral("%1 DPI").arg(dpi)];
    pass.Scale = dpi / 96.0;
    fShots = &pass.Shots;
    showAndShoot(false, QStringLiteral("folders"));
    showAndShoot(true, QStringLiteral("library"));
    // Back to 96 DPI: the next scale starts from a library search there.
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
    open->StartWithweblib = true;
    open->show();
    ASSERT_EQ(WaitShown(open), QString());
    open->reject();
  }
  fShots = nullptr;
  ExpectAsAt96(passes);
}

TEST_F(FormsAtDpiTest, TheMainWindowAndTheSettingsGrowWithTheScale) {
  mainwindowtests::UseTestStartSettings();
  // The tour's first balloon would take the activation from the window.
  TRegistry().WriteBool(kTourRegKey, QStringLiteral("always"), false);
  SetTourStartDelay(0);
  const auto tipsBack = qScopeGuard([] {
    TRegistry().DeleteValue(kTourRegKey, QStringLiteral("always"));
    DestroyBalloonForm();
    ResetTourProgramState();
    SetTourStartDelay(1000);
  });
  Walk(
      [&] {
        std::unique_ptr<TMainForm1> form;
        const auto end = qScopeGuard([&] {
          GetIdleManager()->Resume();
          mainwindowtests::EndMainForm(form);
        });
        // The start-up held where its bar still shows.
        GetIdleManager()->Suspend();
        form = std::make_unique<TMainForm1>(QStringList());
        form->resize(1200, 800);
        form->show();
        if (fLiveScale == 0) Shot(QStringLiteral("main window starting"), form.get());
        GetIdleManager()->Resume();
        ASSERT_TRUE(projectwindowtests::WaitUntil([&] { return form->IdlePhase == 4; }, 60000));
        // Its own window buttons show while it is maximised.
        form->showMaximized();
        ASSERT_TRUE(projectwindowtests::WaitUntil(
            [&] { return form->findChild<QWidget*>(QStringLiteral("pnExit1"))->isVisible(); }));
        if (fLiveScale > 0) {
          // The display scale picked in the settings and closed with Close, the main window up.
          testsupport::TModalDriver driver({[&](QWidget* modal) {
            auto* scale = modal->findChild<QComboBox*>(QStringLiteral("cbScreenDPI"));
            ASSERT_NE(scale, nullptr);
            const int entry = scale->findText(QStringLiteral("%1%").arg(qRound(fLiveScale * 100)));
            ASSERT_GE(entry, 0);
            scale->setCurrentIndex(entry);
            modal->findChild<QPushButton*>(QStringLiteral("bOK"))->click();
          }});
          form->Command(mcSettings)->trigger();
          ASSERT_TRUE(projectwindowtests::WaitUntil([&] { return driver.Done(); }));
          ASSERT_FLOAT_EQ(TMultiMonForm::GetDPIScale(), float(fLiveScale));
        }
        Shot(QStringLiteral("main window maximised"), form.get());
        ShotModal(QStringLiteral("settings"), [&] { form->Command(mcSettings)->trigger(); });
        // The tour's balloon, pointing into the main window.
        StartTour(QStringLiteral("mainform"), form.get());
        ASSERT_TRUE(projectwindowtests::WaitUntil([] { return GetBalloonForm()->isVisible(); }));
        Shot(QStringLiteral("tour balloon"), GetBalloonForm());
        DestroyBalloonForm();
      },
      true);
}

TEST_F(FormsAtDpiTest, TheNameDialogAndItsWarningGrowWithTheScale) {
  SettingsIni().EraseSection("Authorize");
  // As the program scales the windows of other origin, the message boxes among them.
  GetIdleManager()->AddOnIdle(&TDPIAwareForm::ScaleForeignForms, QStringLiteral("dpiawareform"), 100);
  const auto removeEvent =
      qScopeGuard([] { GetIdleManager()->RemoveOnIdle(&TDPIAwareForm::ScaleForeignForms); });
  Walk([&] {
    TNameInfoForm1 form;
    const testsupport::TShownByTest own(&form);
    form.show();
    Shot(QStringLiteral("name dialog"), &form);
    ShotModal(QStringLiteral("name warning"), [&] {
      QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("bOK")), Qt::LeftButton);
    });
    ShotModal(QStringLiteral("plain message box"),
              [] { PlainMessageBox(QStringLiteral("The settings could not be written.")); });
  });
  SettingsIni().EraseSection("Authorize");
}

TEST_F(FormsAtDpiTest, TheNewBikeWizardGrowsWithTheScaleOnEveryPage) {
  Walk([&] {
    TNewSettingsForm wizard;
    wizard.SetPage(TNewSettingsForm::pgMethod);
    wizard.rbTemplate->setChecked(true);
    wizard.ExecModal = [&] {
      const testsupport::TShownByTest own(&wizard);
      wizard.show();
      Shot(QStringLiteral("wizard first page"), &wizard);
      wizard.bOKClick();
      Shot(QStringLiteral("wizard second page"), &wizard);
      for (int page = TNewSettingsForm::pgPolyType; page < TNewSettingsForm::kPageCount; ++page) {
        wizard.SetPage(page);
        Shot(QStringLiteral("wizard page %1").arg(page + 1), &wizard);
      }
      wizard.hide();
      return int(QDialog::Rejected);
    };
    wizard.ShowModal();
  });
}

}  // namespace

// The toolkit's file dialog the picture route opens is scaled with the program's forms and is still no
// larger than the work area: its lists take no width their whole texts would ask for.
TEST_F(FormsAtDpiTest, ThePictureFileDialogFitsTheWorkAreaAtEveryScale) {
  GetIdleManager()->AddOnIdle(&TDPIAwareForm::ScaleForeignForms, QStringLiteral("dpiawareform"), 100);
  const auto removeEvent =
      qScopeGuard([] { GetIdleManager()->RemoveOnIdle(&TDPIAwareForm::ScaleForeignForms); });
  TNewSettingsForm wizard;
  TWizardPageAsker asker(wizard);
  QStringList faults;
  for (int dpi : {96, 144, 192}) {
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(dpi)});
    // As the wizard it comes from has been shown at that scale.
    TDPIAwareForm::SetLastUsedMonitorDPI(dpi);
    LookAtModal(
        QStringLiteral("picture file dialog"), [&] { (void)asker.AskPictureFile(QDir::tempPath()); },
        [&](QWidget* modal) {
          ASSERT_EQ(WaitShown(modal), QString()) << dpi;
          const QRect frame = FrameOf(modal);
          const QRect area = WorkAreaAt(frame.center());
          // Its size: where a busy window manager puts it is not this dialog's own doing.
          if (frame.width() > area.width() || frame.height() > area.height())
            faults << QStringLiteral("at %1 DPI: %2,%3 %4x%5 larger than the work area %6x%7")
                          .arg(dpi)
                          .arg(frame.x())
                          .arg(frame.y())
                          .arg(frame.width())
                          .arg(frame.height())
                          .arg(area.width())
                          .arg(area.height());
        });
  }
  EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The export dialog at each kind: where its content fits the work area, Save and Cancel show whole
// without scrolling, and another kind never leaves the dialog smaller than its content needs.
TEST_F(FormsAtDpiTest, TheExportDialogShowsSaveAndCancelAtEveryKind) {
  QStringList faults;
  for (int dpi : {96, 120, 144, 192}) {
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(dpi)});
    TDataExportForm f;
    const testsupport::TShownByTest own(&f);
    f.SaveFormat = sfMovie;
    f.show();
    ASSERT_EQ(WaitShown(&f), QString()) << dpi;
    for (const char* kind : {"rbMovie", "rbJPEG", "rbDXF", "rbSVG", "rbMovie"}) {
      auto* b = f.findChild<QRadioButton*>(QLatin1String(kind));
      ASSERT_NE(b, nullptr) << kind;
      b->click();
      ASSERT_EQ(WaitShown(&f), QString()) << dpi << kind;
      const QString what = QStringLiteral("%1 at %2 DPI").arg(QLatin1String(kind)).arg(dpi);
      const QRect frame = FrameOf(&f);
      const QRect area = WorkAreaAt(frame.center());
      const QSize room = area.size().shrunkBy(QMargins(f.geometry().left() - frame.left(),
                                                        f.geometry().top() - frame.top(),
                                                        frame.right() - f.geometry().right(),
                                                        frame.bottom() - f.geometry().bottom()));
      // The layout of the content, also when it has moved into a scroll area.
      const auto* scroller = f.findChild<QScrollArea*>(QStringLiteral("quivertContentScroller"));
      const QLayout* content = scroller ? scroller->widget()->layout() : f.layout();
      ASSERT_NE(content, nullptr);
      const QSize least = content->totalMinimumSize();
      if (f.width() < least.boundedTo(room).width() || f.height() < least.boundedTo(room).height())
        faults << QStringLiteral("%1: %2x%3 below the %4x%5 its content needs")
                      .arg(what)
                      .arg(f.width())
                      .arg(f.height())
                      .arg(least.width())
                      .arg(least.height());
      if (least.width() > room.width() || least.height() > room.height()) continue;
      for (const char* name : {"bSave", "bCancel"})
        if (const auto* button = f.findChild<QPushButton*>(QLatin1String(name));
            !button || button->visibleRegion().boundingRect() != button->rect())
          faults << QStringLiteral("%1: %2 not whole in view (content %3x%4, room %5x%6)")
                        .arg(what, QLatin1String(name))
                        .arg(least.width())
                        .arg(least.height())
                        .arg(room.width())
                        .arg(room.height());
    }
  }
  EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}
