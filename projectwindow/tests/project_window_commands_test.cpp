// The whole-project commands of a shown project window: each change is one undo step that gives the
// project text back byte for byte; restore, duplicate, scale, geometry, delete polygons, options.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <functional>
#include <utility>

#include "appframe/at_scrollbar.h"
#include "appframe/input_query.h"
#include "appframe/message_dialogs.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/linkage_stretch.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/elem_poly.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/pt_index.h"
#include "projectwindow/control_state.h"
#include "projectwindow/edit_field_table.h"
#include "projectwindow/edit_grid.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/project_fakes.h"
#include "projectwindow/tests/shown_window.h"
#include "testsupport/modal_driver.h"

namespace {

using projectwindowtests::Settle;
using projectwindowtests::WaitUntil;
using testsupport::ClickLater;
using testsupport::LabelTexts;
using testsupport::TModalDriver;

using projectwindowtests::kFourBar;

// Types Answer into the number query and confirms it.
TModalDriver::TStep Answer(const QString& Text) {
  return [Text](QWidget* q) {
    auto* f = qobject_cast<TFormInputQuery*>(q);
    ASSERT_NE(f, nullptr) << testsupport::DescribeWindow(q);
    f->Edit1->setText(Text);
    ClickLater(f, QStringLiteral("bOk"));
  };
}

TModalDriver::TStep Result(int R, QString* Shown = nullptr) {
  return [R, Shown](QWidget* box) {
    if (Shown) *Shown += LabelTexts(box);
    qobject_cast<QDialog*>(box)->done(R);
  };
}

class ProjectWindowCommandsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    file = dir.filePath(QStringLiteral("four-bar.qvk"));
    ASSERT_TRUE(QFile::copy(projectwindowtests::SampleBikeFiles().value(kFourBar), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    w = projectwindowtests::OpenShownWindow(file);
    ASSERT_NE(w, nullptr);
  }
  void TearDown() override {
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
  }
  // The project text as one string, so that a difference prints readably; the time of writing is
  // no part of the project.
  std::string Text() const { return projectwindowtests::ProjectText(*w->Bike()); }
  void UndoNow() {
    w->DoUpdateControls();
    w->Undo();
    Settle(w);
  }
  QTemporaryDir dir;
  QString file;
  TProjectWindow* w = nullptr;
};

TEST_F(ProjectWindowCommandsTest, ScaleDoublesTheDesignAndOneUndoGivesItBack) {
  const std::string before = Text();
  TFrameCalculator& b = *w->Bike();
  const TQvPoint bb = b.OPoints()->Get3(piBB), rw = b.OPoints()->Get3(piRW);
  const double htl = b.HeadTubeLength, a2c = b.ForkAxleToCrown, crank = b.CrankLength;
  const int levels = w->UndoLevelCount();
  {
    TModalDriver driver({Answer(QStringLiteral("2"))});
    w->bScaleClick();
  }
  Settle(w);
  EXPECT_EQ(w->UndoLevelCount(), levels + 1);
  // The wheels keep their size, so the recalculated bike sits a little differently on the ground.
  EXPECT_NEAR(b.OPoints()->Get3(piBB).X, 2 * bb.X, 1.0);
  EXPECT_NEAR(b.OPoints()->Get3(piRW).Y, 2 * rw.Y, 1.0);
  EXPECT_NEAR(b.HeadTubeLength, 2 * htl, 1e-3);
  EXPECT_NEAR(b.ForkAxleToCrown, 2 * a2c, 1e-3);
  EXPECT_DOUBLE_EQ(b.CrankLength, crank);
  EXPECT_TRUE(w->GetModified());
  UndoNow();
  EXPECT_EQ(Text(), before) << projectwindowtests::FirstDifference(Text(), before);
  EXPECT_FALSE(w->GetModified());
}

TEST_F(ProjectWindowCommandsTest, TheScalePromptRefusesFactorsOutsideItsRange) {
  const std::string before = Text();
  QString shown;
  {
    TModalDriver driver({Answer(QStringLiteral("11")), Result(0, &shown), Answer(QStringLiteral("0.05")),
                         Result(0, &shown), [](QWidget* q) { ClickLater(q, QStringLiteral("bCancel")); }});
    w->bScaleClick();
  }
  EXPECT_FALSE(shown.isEmpty());
  EXPECT_EQ(Text(), before) << projectwindowtests::FirstDifference(Text(), before);
  EXPECT_FALSE(w->GetModified());
}

TEST_F(ProjectWindowCommandsTest, DeletingRearOutlinesKeepsTheFrameAndUndoesWithoutRecalculation) {
  // The sample has frame and element outlines.
  const TElemPolyCollection& polys = *w->Bike()->ElemPolys;
  auto frames = [&polys] {
    int n = 0;
    for (int i = 0; i < polys.Count(); ++i) n += polys.At(i)->GetType() == 0;
    return n;
  };
  const int all = polys.Count(), frame = frames();
  ASSERT_GT(frame, 0);
  ASSERT_GT(all, frame);
  const std::string before = Text();
  {
    TModalDriver driver({Result(100)});
    w->bDelPolysClick();
  }
  Settle(w);
  EXPECT_EQ(w->Bike()->ElemPolys->Count(), frame);
  EXPECT_EQ(frames(), frame);
  const int calcs = w->CalcCount();
  UndoNow();
  EXPECT_EQ(Text(), before) << projectwindowtests::FirstDifference(Text(), before);
  EXPECT_EQ(w->CalcCount(), calcs);  // outlines only
  EXPECT_EQ(w->Bike()->ElemPolys->Count(), all);

  {
    TModalDriver driver({Result(101)});
    w->bDelPolysClick();
  }
  EXPECT_EQ(w->Bike()->ElemPolys->Count(), 0);
  UndoNow();
  EXPECT_EQ(Text(), before) << projectwindowtests::FirstDifference(Text(), before);
  // Cancel changes nothing.
  const int levels = w->UndoLevelCount();
  {
    TModalDriver driver({Result(102)});
    w->bDelPolysClick();
  }
  EXPECT_EQ(w->UndoLevelCount(), levels);
  EXPECT_EQ(Text(), before) << projectwindowtests::FirstDifference(Text(), before);
}

// The button on the edit panel turns the frame's outlines over about the middle of their span
// (an outline may come back with its points in another order); the element outlines stay, and one
// undo step gives the text back.
TEST_F(ProjectWindowCommandsTest, MirrorFrameTurnsTheFrameOutlinesOverInOneUndoStep) {
  const TElemPolyCollection& polys = *w->Bike()->ElemPolys;
  // Every point of the frame's outlines, or of the others, in tenths of a millimetre, sorted.
  auto points = [&polys](bool Frame, double MirrorAbout = 0) {
    std::vector<std::pair<long, long>> all;
    for (int i = 0; i < polys.Count(); ++i) {
      if ((polys.At(i)->GetType() == 0) != Frame) continue;
      for (int k = 0; k < polys.At(i)->Count(); ++k) {
        const double x = MirrorAbout != 0 ? 2 * MirrorAbout - polys.At(i)->X(k) : polys.At(i)->X(k);
        all.emplace_back(std::lround(x * 10), std::lround(polys.At(i)->Y(k) * 10));
      }
    }
    std::sort(all.begin(), all.end());
    return all;
  };
  double lo = 1e300, hi = -1e300;
  for (int i = 0; i < polys.Count(); ++i)
    for (int k = 0; polys.At(i)->GetType() == 0 && k < polys.At(i)->Count(); ++k) {
      lo = std::min(lo, double(polys.At(i)->X(k)));
      hi = std::max(hi, double(polys.At(i)->X(k)));
    }
  ASSERT_LT(lo, hi) << "the sample has frame outlines";
  const auto mirrored = points(true, (lo + hi) / 2), others = points(false);
  ASSERT_NE(mirrored, points(true));
  const std::string text = Text();
  const int levels = w->UndoLevelCount();
  w->DoUpdateControls();
  ASSERT_NE(w->Command(pcMirrorFrame), nullptr);
  ASSERT_TRUE(w->Command(pcMirrorFrame)->isEnabled());
  auto* button = w->findChild<QAbstractButton*>(QStringLiteral("bMirrorFrame"));
  ASSERT_NE(button, nullptr);
  button->click();
  Settle(w);
  EXPECT_EQ(w->UndoLevelCount(), levels + 1);
  const auto near = [](const std::vector<std::pair<long, long>>& A,
                       const std::vector<std::pair<long, long>>& B) {
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); ++i)
      if (std::abs(A[i].first - B[i].first) > 1 || std::abs(A[i].second - B[i].second) > 1) return false;
    return true;
  };
  EXPECT_TRUE(near(points(true), mirrored));
  EXPECT_EQ(points(false), others);
  UndoNow();
  EXPECT_EQ(Text(), text) << projectwindowtests::FirstDifference(Text(), text);
}

TEST_F(ProjectWindowCommandsTest, RestoreReadsTheFileAgainAskingOnlyWhenModified) {
  const std::string before = Text();
  {
    TModalDriver none({});
    w->bRestoreClick();  // not modified: no question
  }
  ASSERT_TRUE(WaitUntil([this] { return w->Bike()->Calculated; }));
  EXPECT_EQ(Text(), before) << projectwindowtests::FirstDifference(Text(), before);

  w->UpdateWithUndo(
      0, [this] { w->Bike()->ForkAxleToCrown += 5; }, false);
  Settle(w);
  const std::string changed = Text();
  QString asked;
  {
    TModalDriver driver({Result(mrCancel, &asked)});
    w->bRestoreClick();
  }
  EXPECT_TRUE(asked.contains(GetLanguageHandler()->GetString(QStringLiteral("DiscardChanges"))));
  EXPECT_EQ(Text(), changed) << projectwindowtests::FirstDifference(Text(), changed);
  {
    TModalDriver driver({Result(mrYes)});
    w->bRestoreClick();
  }
  ASSERT_TRUE(WaitUntil([this] { return w->Bike()->Calculated && Settle(w); }));
  EXPECT_EQ(Text(), before) << projectwindowtests::FirstDifference(Text(), before);
  EXPECT_FALSE(w->GetModified());
}

TEST_F(ProjectWindowCommandsTest, RestoreOfABikeNeverSavedSaysSoAndKeepsIt) {
  w->Bike()->FileName.clear();
  w->UpdateWithUndo(
      0, [this] { w->Bike()->ForkAxleToCrown += 5; }, false);
  Settle(w);
  const std::string changed = Text();
  QString shown;
  {
    TModalDriver driver({Result(0, &shown)});
    w->bRestoreClick();
  }
  EXPECT_TRUE(shown.contains("Bike is not saved yet.")) << shown.toStdString();
  EXPECT_EQ(Text(), changed) << projectwindowtests::FirstDifference(Text(), changed);
}

// The first save of a bike without a file asks where, starting in the bike folder with its name.
TEST_F(ProjectWindowCommandsTest, TheFirstSaveOfANewBikeProposesItsNameInTheBikeFolder) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString oldOpenDir = GlobalSettings().OpenDir;
  GlobalSettings().OpenDir = folder.path();
  w->Bike()->FileName.clear();
  QString proposed;
  w->AskFileName = [&](const QString& start) {
    proposed = start;
    return QString();  // the user cancels
  };
  w->Command(pcSave)->trigger();
  GlobalSettings().OpenDir = oldOpenDir;
  w->AskFileName = nullptr;
  EXPECT_EQ(proposed, folder.filePath(w->Bike()->GetName() + ".qvk"));
  EXPECT_FALSE(w->Bike()->GetName().isEmpty());
  EXPECT_TRUE(w->Bike()->FileName.isEmpty());
}

// A closed window hands the name its bike was last saved under to the recent files: a new bike
// once it is saved, a bike saved under another name by that name; a bike never saved, none.
TEST_F(ProjectWindowCommandsTest, AClosedWindowPutsTheNameItWasSavedUnderIntoTheRecentFiles) {
  const QString renamed = dir.filePath(QStringLiteral("renamed.qvk"));
  const struct {
    const char* What;
    bool NewBike;
    const QString* SaveAs;  // null: not saved
  } cases[] = {
      {"new bike saved", true, &renamed}, {"saved as", false, &renamed}, {"new bike", true, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    projectwindowtests::TFakeHost host;
    QFile::remove(renamed);
    TProjectWindow* win = projectwindowtests::OpenShownWindow(file);
    ASSERT_NE(win, nullptr);
    if (c.NewBike) win->Bike()->FileName.clear();
    if (c.SaveAs) {
      win->AskFileName = [&c](const QString&) { return *c.SaveAs; };
      ASSERT_TRUE(win->SaveAs());
    }
    const QString name = win->Bike()->GetName();
    win->close();
    const QStringList added = host.Calls.filter(QStringLiteral("AddToFileList"));
    if (c.SaveAs)
      EXPECT_EQ(added, QStringList{QStringLiteral("AddToFileList ") + *c.SaveAs + ' ' + name});
    else
      EXPECT_TRUE(added.isEmpty()) << added.join('|').toStdString();
    delete win;
  }
}

// The layout a user gives the window: an option switched, a point path ticked, another graph.
struct TChangedLayout {
  int PathRow = -1;
  TPointIndex Path = -1;
  int GraphTab = 2;
};

TChangedLayout ChangeLayout(TProjectWindow& W) {
  TChangedLayout l;
  W.SetOption(cbTrail, !W.GetOption(cbTrail));
  QListWidget* paths = W.PathsList();
  for (int i = 0; i < paths->count() && l.PathRow < 0; ++i)
    if (paths->item(i)->checkState() != Qt::Checked) l.PathRow = i;
  if (l.PathRow >= 0) {
    W.clPathsClick(l.PathRow);
    l.Path = static_cast<TPointIndex>(paths->item(l.PathRow)->data(Qt::UserRole).toInt());
  }
  W.findChild<QTabBar*>(QStringLiteral("TabControlGraphs"))->setCurrentIndex(l.GraphTab);
  return l;
}

TEST_F(ProjectWindowCommandsTest, DuplicateHandsTheTextAndTheShownLayoutToANewWindow) {
  projectwindowtests::TFakeHost host;
  ChangeLayout(*w);
  const QString layout = w->SaveWndSettings();
  EXPECT_TRUE(layout.contains(QStringLiteral("G:CHNEXT"))) << layout.toStdString();
  w->bDuplicateClick();
  ASSERT_EQ(host.Calls, QStringList({"LoadStringList"}));
  EXPECT_EQ(projectwindowtests::WithoutWriteTime(host.Loaded), Text());
  EXPECT_EQ(w->Bike()->WndSettings, layout);
  host.MayOpen = false;
  w->bDuplicateClick();
  EXPECT_EQ(host.Calls.size(), 1);
}

TEST_F(ProjectWindowCommandsTest, TheDuplicateShowsTheOptionsPathsAndGraphOfTheOriginal) {
  const TChangedLayout l = ChangeLayout(*w);
  ASSERT_GE(l.Path, 0);
  const bool trail = w->View().Settings().GetOption(cbTrail);
  w->bDuplicateClick();
  ASSERT_EQ(ProjectWindowCount(), 2);
  TProjectWindow* copy = GetProjectWindow(1);
  ASSERT_NE(copy, w);
  ASSERT_TRUE(WaitUntil([copy] { return copy->Bike()->Calculated; }));
  ASSERT_TRUE(Settle(copy));
  EXPECT_EQ(copy->View().Settings().GetOption(cbTrail), trail);
  EXPECT_EQ(copy->GetOption(cbTrail), trail);  // the option list shows it too
  const std::vector<TPointIndex>& paths = copy->View().Settings().Paths;
  EXPECT_NE(std::find(paths.begin(), paths.end(), l.Path), paths.end());
  EXPECT_EQ(copy->findChild<QTabBar*>(QStringLiteral("TabControlGraphs"))->currentIndex(), l.GraphTab);
  copy->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/duplicated_window.png"));
}

// Holds W narrower than its tool row, as a window manager holds a maximised window on a screen
// narrower than the window's least width, until the row's "»" shows; the row and "»".
std::pair<QWidget*, QToolButton*> HoldNarrow(TProjectWindow* W, int Width) {
  auto* row = W->findChild<QWidget*>("pnTools");
  auto* more = W->findChild<QToolButton*>("sbOverflow");
  if (!row || !more) return {nullptr, nullptr};
  W->layout()->setSizeConstraint(QLayout::SetNoConstraint);
  W->setMinimumSize(0, 0);
  W->resize(Width, W->height());
  if (!WaitUntil([&] { return more->isVisible() && W->width() == Width; })) return {nullptr, nullptr};
  return {row, more};
}

// A bike window's commands a user sees are as its bike allows them by the time it shows the bike:
// none is off (Scale, Geometry) as it was for the empty window before the bike was taken.
TEST_F(ProjectWindowCommandsTest, EveryCommandIsAsTheBikeAllowsItOnceTheBikeShows) {
  TProjectWindow* fresh = TProjectWindow::OpenFile(file);
  ASSERT_NE(fresh, nullptr);
  fresh->resize(1000, 650);
  fresh->show();
  ASSERT_TRUE(WaitUntil([fresh] { return fresh->DrawCounter() > 0; }));
  const TControlState state = ComputeControlState(fresh->ControlSnapshot());
  for (const TProjectCommand& c : ProjectCommands()) {
    if (!state.Get(c.Id).Visible) continue;
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(fresh->Command(c.Id)->isEnabled(), state.Get(c.Id).Enabled);
  }
  EXPECT_TRUE(fresh->Command(pcScale)->isEnabled());
  delete fresh;
}

// The iteration is no feature of the program: its button stays hidden from the start, and the
// row's "»" does not offer it either, however many tools fold.
TEST_F(ProjectWindowCommandsTest, TheIterateButtonStaysHiddenOnTheRowAndItsMenu) {
  auto* button = w->findChild<QToolButton*>("sbIterate");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isVisibleTo(w));
  EXPECT_FALSE(w->Command(pcIterate)->isVisible());
  w->UpdateControls();
  ASSERT_TRUE(Settle(w));
  EXPECT_FALSE(button->isVisibleTo(w));
  auto* row = w->findChild<QWidget*>("pnTools");
  ASSERT_NE(row, nullptr);
  QToolButton* more = HoldNarrow(w, row->sizeHint().width() / 3).second;
  ASSERT_NE(more, nullptr);
  more->click();
  auto* menu = w->findChild<QMenu*>("pmOverflow");
  ASSERT_TRUE(WaitUntil([menu] { return menu->isVisible(); }));
  QStringList onMenu;
  for (QAction* a : menu->actions()) onMenu << a->objectName();
  menu->close();
  EXPECT_TRUE(onMenu.contains(QStringLiteral("sbImages"))) << onMenu.join(' ').toStdString();
  EXPECT_FALSE(onMenu.contains(QStringLiteral("sbIterate"))) << onMenu.join(' ').toStdString();
  EXPECT_FALSE(button->isVisibleTo(w));
}

// A window held narrower than its tool row (maximised on a screen too small for it at a large
// display scale): each tool either shows whole inside the window or is on the row's "»" menu, and
// runs from there.
TEST_F(ProjectWindowCommandsTest, ToolsTheWindowHasNoRoomForFoldIntoTheRowsMenu) {
  auto* row = w->findChild<QWidget*>("pnTools");
  auto* more = w->findChild<QToolButton*>("sbOverflow");
  ASSERT_NE(row, nullptr);
  ASSERT_NE(more, nullptr);
  EXPECT_FALSE(more->isVisible());  // the window as wide as its row
  ASSERT_NE(HoldNarrow(w, row->sizeHint().width() * 2 / 3).second, nullptr);
  const QRect inside = w->rect();
  QStringList onMenu;
  // By keys: Tab from the first tool meets the "»" after the last tool shown, and Space opens it.
  w->activateWindow();
  auto* first = w->findChild<QToolButton*>("sbPan");
  first->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(WaitUntil([first] { return first->hasFocus(); }));
  for (int i = 0; i < 40 && !more->hasFocus(); ++i) {
    QWidget* was = QApplication::focusWidget();
    ASSERT_TRUE(row->isAncestorOf(was)) << i;
    QTest::keyClick(was, Qt::Key_Tab);
    ASSERT_TRUE(WaitUntil([was] { return QApplication::focusWidget() != was; }));
  }
  ASSERT_TRUE(more->hasFocus());
  EXPECT_FALSE(more->toolTip().isEmpty());
  QTest::keyClick(more, Qt::Key_Space);
  auto* menu = w->findChild<QMenu*>("pmOverflow");
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(WaitUntil([menu] { return menu->isVisible(); }));
  for (QAction* a : menu->actions()) onMenu << a->objectName();
  for (const char* name : {"sbPan", "sbTravel", "bZoomIn", "sbElements", "sbImages", "bBottomF"}) {
    SCOPED_TRACE(name);
    auto* b = w->findChild<QToolButton*>(name);
    ASSERT_NE(b, nullptr);
    if (b->isVisible())
      EXPECT_TRUE(inside.contains(QRect(b->mapTo(w, QPoint(0, 0)), b->size())));
    else
      EXPECT_TRUE(onMenu.contains(QLatin1String(name))) << onMenu.join(' ').toStdString();
  }
  EXPECT_TRUE(inside.contains(QRect(more->mapTo(w, QPoint(0, 0)), more->size())));
  // A folded zoom tool runs from the menu.
  const int zoomIn = int(onMenu.indexOf(QStringLiteral("bZoomIn")));
  const int zoomOut = int(onMenu.indexOf(QStringLiteral("bZoomOut")));
  ASSERT_TRUE(zoomIn >= 0 || zoomOut >= 0) << onMenu.join(' ').toStdString();
  const double zoom = w->View().Viewport().Zoom;
  menu->actions().at(zoomIn >= 0 ? zoomIn : zoomOut)->trigger();
  menu->close();
  ASSERT_TRUE(Settle(w));
  EXPECT_NE(w->View().Viewport().Zoom, zoom);
  // Room again: every tool back on its button.
  w->resize(row->sizeHint().width() + 100, w->height());
  ASSERT_TRUE(WaitUntil([&] { return !more->isVisible(); }));
  EXPECT_TRUE(w->findChild<QToolButton*>("bZoomIn")->isVisible());
}

// A folded tool whose command opens a menu at its button opens it at the row's "»", where the
// user chose it, and at its own button again once it is back on the row.
TEST_F(ProjectWindowCommandsTest, AFoldedToolsMenuOpensAtTheRowsMenuButton) {
  struct TCase {
    const char* Button;
    std::function<void()> Run;
  };
  const TCase cases[] = {
      {"sbMoveMode", [this] { w->Command(pcMoveMode)->trigger(); }},
      {"sbElemColors", [this] { w->Command(pcElemColors)->trigger(); }},
      {"sbExportImport", [this] { w->Command(pcExport)->trigger(); }},
      {"sbImages", [this] { w->PopupImagesMenu(true); }},
  };
  // Where the menu that opens shows, closed at once (the export menu waits for its choice).
  const auto menuAt = [](const std::function<void()>& Run) {
    QRect at;
    QTimer::singleShot(0, [&at] {
      WaitUntil([] { return QApplication::activePopupWidget() != nullptr; });
      if (QWidget* m = QApplication::activePopupWidget()) {
        at = m->geometry();
        m->close();
      }
    });
    Run();
    WaitUntil([] { return QApplication::activePopupWidget() == nullptr; });
    return at;
  };
  // Under Button, or pushed left as far as the screen's right edge asks.
  const auto under = [](const QWidget* Button, const QRect& Menu) {
    const QPoint want = Button->mapToGlobal(QPoint(0, Button->height()));
    const int right = Button->screen()->geometry().right();
    return ::testing::AssertionResult(std::abs(Menu.top() - want.y()) <= 2 &&
                                      (std::abs(Menu.left() - want.x()) <= 2 ||
                                       (Menu.left() < want.x() && Menu.right() >= right - 2)))
           << "menu at " << Menu.x() << "," << Menu.y() << ", button's corner at " << want.x() << ","
           << want.y();
  };
  auto* row = w->findChild<QWidget*>("pnTools");
  ASSERT_NE(row, nullptr);
  w->move(0, 0);
  QToolButton* more = HoldNarrow(w, row->sizeHint().width() / 4).second;
  ASSERT_NE(more, nullptr);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Button);
    auto* b = w->findChild<QToolButton*>(c.Button);
    ASSERT_NE(b, nullptr);
    ASSERT_FALSE(b->isVisible()) << "folded";
    EXPECT_TRUE(under(more, menuAt(c.Run)));
  }
  w->resize(row->sizeHint().width() + 100, w->height());
  ASSERT_TRUE(WaitUntil([&] { return !more->isVisible(); }));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Button);
    auto* b = w->findChild<QToolButton*>(c.Button);
    ASSERT_TRUE(b->isVisible());
    EXPECT_TRUE(under(b, menuAt(c.Run)));
  }
}

TEST_F(ProjectWindowCommandsTest, TheForceAngleEditorIsHiddenAndHoldsTheAngleTo30To150) {
  auto* panel = w->findChild<QWidget*>("pnForce");
  auto* edit = w->findChild<QLineEdit*>("eForceDeg");
  auto* updown = w->findChild<QSpinBox*>("udForceDeg");
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(updown, nullptr);
  EXPECT_FALSE(panel->isVisibleTo(w));
  EXPECT_FALSE(edit->isEnabled());
  EXPECT_FALSE(updown->isEnabled());
  EXPECT_EQ(updown->value(), 90);
  const struct {
    const char* Typed;
    double Stored;
  } cases[] = {{"200", 150}, {"10", 30}, {"75", 75}};
  for (const auto& c : cases) {
    edit->setText(QString::fromLatin1(c.Typed));
    w->eForceDegEnter();
    EXPECT_DOUBLE_EQ(w->Bike()->ForceDeg, c.Stored) << c.Typed;
  }
  updown->setValue(120);
  EXPECT_DOUBLE_EQ(w->Bike()->ForceDeg, 120);
}

TEST(ProjectWindowMaximizedTest, FillsTheClientAreaOnOneSideAndMostOfItOnBoth) {
  const QSize client(1200, 900);
  const struct {
    QSize Window;
    bool Maximized;
  } cases[] = {{{1200, 900}, true}, {{1196, 700}, true}, {{1000, 896}, true},  {{1195, 895}, false},
               {{801, 896}, true},  {{800, 896}, false}, {{1196, 600}, false}, {{1196, 601}, true}};
  for (const auto& c : cases)
    EXPECT_EQ(TProjectWindow::IsMaximizedIn(c.Window, client), c.Maximized)
        << c.Window.width() << " x " << c.Window.height();
}

TEST_F(ProjectWindowCommandsTest, IsMaximizedMeasuresAgainstTheMainWindowsClientArea) {
  projectwindowtests::TFakeHost host;
  host.Client = w->size();
  EXPECT_TRUE(w->IsMaximized());
  host.Client = w->size() * 2;
  EXPECT_FALSE(w->IsMaximized());
}

TEST_F(ProjectWindowCommandsTest, GeometryIsOneUndoStepAndCancelChangesNothing) {
  projectwindowtests::TFakeDialogs dialogs;
  const std::string before = Text();
  const int levels = w->UndoLevelCount();
  w->bGeometryClick(0);
  EXPECT_EQ(dialogs.ParameterCalls, 1);
  EXPECT_FALSE(dialogs.LastAllowed.Contains(TParamGroup::pgTravel));
  EXPECT_TRUE(dialogs.LastAllowed.Contains(TParamGroup::pgGeo));
  EXPECT_EQ(Text(), before) << projectwindowtests::FirstDifference(Text(), before);
  EXPECT_EQ(w->UndoLevelCount(), levels);

  dialogs.Parameters = [](TFrameCalculator& F, TTemplateParams&) {
    // The dialog edits the design it was shown, which the window then applies.
    F.Points()->Modify(piBB, F.Points()->Get3(piBB).X + 20, F.Points()->Get3(piBB).Y);
    return true;
  };
  w->bGeometryClick(1);
  Settle(w);
  EXPECT_TRUE(dialogs.LastAllowed.Contains(TParamGroup::pgTravel));
  EXPECT_EQ(w->UndoLevelCount(), levels + 1);
  UndoNow();
  EXPECT_EQ(Text(), before) << projectwindowtests::FirstDifference(Text(), before);
}

// A new bottom bracket drop for a bike being edited, through the geometry dialog and through the
// grid's row, moves the bottom bracket and the seat tube: the linkage keeps its shape, the bike its
// travel and wheelbase.
TEST_F(ProjectWindowCommandsTest, ANewBottomBracketDropKeepsTheLinkage) {
  TFrameCalculator& b = *w->Bike();
  ASSERT_FALSE(b.Error());
  const int travel = b.CalcRTravel;
  const double wheelbase = b.CalcWB(true);
  TPointsCollection before;
  before.Assign(b.OPoints());
  const QList<TPointIndex> linkage = biketests::LinkagePoints(b.LinkMode());
  ASSERT_GE(linkage.size(), 7);
  const double drop = b.GetBBDropO();
  projectwindowtests::TFakeDialogs dialogs;
  double asked = 0;
  // The dialog gives back the bike's own figures with the drop the user typed.
  dialogs.Parameters = [&asked](TFrameCalculator& F, TTemplateParams& Res) {
    F.GetParams(Res, true, false);
    Res.BBDrop = asked;
    return true;
  };
  const auto grid = [](TFrameCalculator& F, double Drop) {
    TFieldValue v;
    v.Value = Drop;
    FindEditField(fldBBDrop)->Set(F, v);
    F.CalcAll(0);
  };
  struct TCase {
    const char* Way;
    double Drop;
  };
  for (const TCase& c : {TCase{"geometry dialog", drop + 40}, TCase{"geometry dialog", drop - 25},
                         TCase{"grid", drop + 40}, TCase{"grid", drop - 25}}) {
    SCOPED_TRACE(std::string(c.Way) + " " + std::to_string(c.Drop));
    asked = c.Drop;
    if (std::string_view(c.Way) == "grid")
      grid(*w->Bike(), c.Drop);
    else
      w->bGeometryClick(0);
    Settle(w);
    TFrameCalculator& now = *w->Bike();
    ASSERT_NEAR(now.GetBBDropO(), c.Drop, 0.01);
    ASSERT_FALSE(now.Error()) << now.ErrorPos;
    EXPECT_EQ(now.CalcRTravel, travel);
    EXPECT_NEAR(now.CalcWB(true), wheelbase, 0.01);
    EXPECT_LT(biketests::LargestStretch(before, *now.OPoints(), linkage), 0.01);
    if (std::string_view(c.Way) != "grid") UndoNow();
  }
}

TEST_F(ProjectWindowCommandsTest, ApplyIsOneUndoStepAndSavingClearsTheModifiedState) {
  const std::string before = Text();
  const int levels = w->UndoLevelCount();
  w->bApplyClick();
  Settle(w);
  EXPECT_EQ(w->UndoLevelCount(), levels + 1);
  UndoNow();
  EXPECT_EQ(Text(), before) << projectwindowtests::FirstDifference(Text(), before);
  w->UpdateWithUndo(
      0, [this] { w->Bike()->ForkAxleToCrown += 5; }, false);
  Settle(w);
  EXPECT_TRUE(w->Modified());
  ASSERT_TRUE(w->Save());
  EXPECT_FALSE(w->Modified());
  w->ParamsModified = true;
  EXPECT_TRUE(w->Modified());
  w->ClearModified();
  EXPECT_FALSE(w->Modified());
}

TEST_F(ProjectWindowCommandsTest, TheOptionListFollowsClicksAndItsRules) {
  auto* list = w->findChild<QListWidget*>(QStringLiteral("clOptions"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), kDisplayOptionCount);
  for (int n = 0; n < kDisplayOptionCount; ++n) {
    const auto o = TDisplayOption(n);
    EXPECT_EQ(w->GetOption(o), o == cbFrameGeometry || o == cbCPs || o == cbIC) << n;
  }
  EXPECT_TRUE(list->item(0)->font().bold());
  auto click = [list](int n) {
    list->scrollToItem(list->item(n));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(n)).center());
  };
  click(cbHideWheel);
  EXPECT_TRUE(w->GetOption(cbHideWheel));
  EXPECT_FALSE(w->GetOption(cbCPs));
  click(cbCPs);
  EXPECT_FALSE(w->GetOption(cbHideWheel));
  EXPECT_TRUE(w->GetOption(cbCPs));
  // A disabled option ignores the click.
  w->SetOptionEnabled(cbTrail, false);
  EXPECT_FALSE(w->IsOptionEnabled(cbTrail));
  click(cbTrail);
  EXPECT_FALSE(w->GetOption(cbTrail));
  // Horizontal mode reaches the drawing and the curves.
  const int calcs = w->CalcCount();
  click(cbHorizontal);
  EXPECT_TRUE(w->GetOption(cbHorizontal));
  EXPECT_FALSE(w->View().Settings().GetAbsVertical());
  EXPECT_GT(w->CalcCount(), calcs);
  click(cbHorizontal);
  EXPECT_TRUE(w->View().Settings().GetAbsVertical());
  // Anti-squat lists its value and the instant centre.
  w->SetOption(cbIC, false);
  w->SetOption(cbAntiSquat, true);
  EXPECT_TRUE(w->GetOption(cbIC));
  EXPECT_TRUE(w->BikeValues.Contains(bvAntiSquat));
  EXPECT_TRUE(w->BikeValues.Contains(bvCCICPos));
  EXPECT_FALSE(w->GetOption(TDisplayOption(kDisplayOptionCount)));
}

// The instant-centre switch is offered for a bike with an instant centre in its results, before
// any result for a link mode that has one, and always with a floating brake; the control refresh
// also brings the main window's list of open files up to date.
TEST_F(ProjectWindowCommandsTest, TheInstantCentreOptionIsOfferedOnlyWhereThereIsOne) {
  int listRefreshes = 0;
  SetFilesListHook([&listRefreshes] { ++listRefreshes; });
  w->DoUpdateControls();
  SetFilesListHook(nullptr);
  EXPECT_GE(listRefreshes, 1);
  EXPECT_TRUE(w->IsOptionEnabled(cbIC)) << "the four-bar has its instant centre";

  bool seenWithout = false;
  for (int i = 0; i < projectwindowtests::SampleBikeFiles().size(); ++i) {
    auto calculated = projectwindowtests::CalculatedSample(i);
    ASSERT_NE(calculated, nullptr) << i;
    ASSERT_FALSE(calculated->FloaterBrake) << i;
    const bool hasIC = calculated->ResultPoints()->At(0)->HasPoint(piIC);
    EXPECT_EQ(TProjectWindow::ShowsInstantCentre(*calculated), hasIC) << i;
    if (!hasIC) {
      seenWithout = true;
      calculated->FloaterBrake = true;
      EXPECT_TRUE(TProjectWindow::ShowsInstantCentre(*calculated)) << i;
    }
    // Not calculated yet: the link mode tells.
    TFrameCalculator loaded;
    ASSERT_TRUE(loaded.LoadFromFile(projectwindowtests::SampleBikeFiles().value(i), false, true));
    ASSERT_TRUE(loaded.ResultPoints() == nullptr || loaded.ResultPoints()->Count() == 0) << i;
    EXPECT_EQ(TProjectWindow::ShowsInstantCentre(loaded), loaded.HasIC()) << i;
  }
  EXPECT_TRUE(seenWithout) << "a sample without an instant centre";
}

TEST_F(ProjectWindowCommandsTest, TheForceListMapsModesBothWays) {
  auto* combo = w->findChild<QComboBox*>(QStringLiteral("cbForceMode"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(w->GetForceDisplayMode(), -1);
  EXPECT_FALSE(combo->isEnabled());
  for (int mode : {0, 1, 2, -1}) {
    w->SetForceDisplayMode(mode);
    EXPECT_EQ(combo->currentIndex(), mode + 1);
    EXPECT_EQ(w->GetForceDisplayMode(), mode);
    EXPECT_EQ(w->View().ForceMode(), mode);
  }
  w->SetForceDisplayMode(-5);
  EXPECT_EQ(combo->currentIndex(), 0);
}

TEST_F(ProjectWindowCommandsTest, TheMoveModeMenuChoosesTheDrag) {
  // The drag starts as its button starts it: both travels go to top-out.
  w->RearBar()->SetPosition(w->RearBar()->Max() / 2);
  w->FrontBar()->SetPosition(w->FrontBar()->Max() / 2);
  ASSERT_GT(w->View().RearPos(), 0);
  ASSERT_GT(w->View().FrontPos(), 0);
  w->sbMoveModeClick();
  auto* menu = w->findChild<QMenu*>(QStringLiteral("pmMoveMode"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(WaitUntil([menu] { return menu->isVisible(); }));
  auto* free = menu->findChild<QAction*>(QStringLiteral("mnMoveFree"));
  EXPECT_TRUE(free->isChecked());
  menu->findChild<QAction*>(QStringLiteral("mnMoveConstraint"))->trigger();
  menu->hide();
  EXPECT_EQ(w->MoveMode, mmConstrainted);
  EXPECT_EQ(w->ModeButton(), bMove);
  EXPECT_EQ(w->View().RearPos(), 0);
  EXPECT_EQ(w->View().FrontPos(), 0);
  // Its third item, the link length, is link_length_window_test's.
}

}  // namespace
