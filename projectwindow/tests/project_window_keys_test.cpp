// Every key of the project window's key table pressed on a shown window: its command runs, yields to
// an open grid editor, or does nothing while its target is disabled.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

#include "appframe/at_scrollbar.h"
#include "appframe/message_dialogs.h"
#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/crash_reporter.h"
#include "foundation/globals.h"
#include "foundation/tests/log_capture.h"
#include "projectwindow/bike_view_host.h"
#include "projectwindow/edit_grid.h"
#include "projectwindow/project_loading.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_shortcuts.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/key_modifiers.h"
#include "projectwindow/tests/project_fakes.h"
#include "projectwindow/tests/shown_window.h"
#include "testsupport/modal_driver.h"

namespace {

using projectwindowtests::Settle;
using projectwindowtests::WaitUntil;

using projectwindowtests::kAlt;
using projectwindowtests::kCtrl;
using projectwindowtests::kFourBar;
using projectwindowtests::kShift;

// Each test gets a window of its own, opened on the four-bar sample bike and shown. Tests send
// keys through Press and read the outcome from the window, its bike or the counters handed out by
// Named.
class ProjectWindowKeysTest : public ::testing::Test {
 protected:
  // The shortcut table belongs to the process, not to a window, so it is filled here just when it
  // is still empty. Without the check, entries registered earlier in the same process would be
  // registered a second time.
  static void SetUpTestSuite() {
    projectwindowtests::InitBikeModel();
    if (ProjectShortcuts().Entries().empty()) RegisterProjectShortcuts(ProjectShortcuts());
  }
  void SetUp() override {
    WriteMsgDlgAutoResult(QStringLiteral("AnimShowHorizontal"), mrNo);
    w = projectwindowtests::OpenShownWindow(projectwindowtests::SampleBikeFiles().value(kFourBar));
    // A fatal failure in SetUp makes gtest skip the test body, so the tests use w without checking
    // it again. TearDown still runs.
    ASSERT_NE(w, nullptr);
    w->DoUpdateControls();
  }
  void TearDown() override {
    // Goes from the last window down to the first, because a deleted window leaves the list and
    // the indexes below it stay valid. It takes in the copies a test has opened as well as w.
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
  }

  // Sends the key to To, or to the bike view when To is null, whichever widget has the focus.
  // Settle then lets the window finish its work, and DoUpdateControls brings the commands' enabled
  // state up to date, so that the next key meets the state this one left behind.
  void Press(Qt::Key Key, Qt::KeyboardModifiers Mods = Qt::NoModifier, QWidget* To = nullptr) {
    QTest::keyClick(To ? To : static_cast<QWidget*>(w->findChild<TBikeViewHost*>()), Key, Mods);
    Settle(w);
    w->DoUpdateControls();
  }
  // An action of a tool another part of the window brings, counting its runs.
  // Counts the runs of the window's action Name, made here when the window has none.
  int* Named(const char* Name, bool Enabled = true) {
    auto* a = w->findChild<QAction*>(QString::fromLatin1(Name));
    if (a == nullptr) {
      a = new QAction(w);
      a->setObjectName(QString::fromLatin1(Name));
    }
    // A disabled QAction does not emit triggered when its key is pressed, so its counter stays at
    // 0.
    a->setEnabled(Enabled);
    // The fixture owns the counter through counters, and the caller gets a plain pointer that
    // holds until the end of the test. The connection below uses the same pointer; TearDown
    // deletes the window and its actions before the fixture's members go.
    auto* count = new int(0);
    counters.emplace_back(count);
    QObject::connect(a, &QAction::triggered, [count] { ++*count; });
    return count;
  }
  // The project text as one string, so that a difference prints readably; the time of writing is
  // no part of the project.
  std::string Text() const { return projectwindowtests::ProjectText(*w->Bike()); }
  // Makes a change that can be undone: the length grows by 7 inside UpdateWithUndo, which gives
  // the undo key something to take back. Writing to the field directly would change the bike
  // without going through the undo handling.
  void ChangeForkLength() {
    w->UpdateWithUndo(
        0, [this] { w->Bike()->ForkAxleToCrown += 7; }, false);
    Settle(w);
    w->DoUpdateControls();
  }

  TProjectWindow* w = nullptr;
  // The integers are allocated one by one, so their addresses stay the same when the vector grows
  // and the pointers from earlier Named calls remain good.
  std::vector<std::unique_ptr<int>> counters;
};

TEST_F(ProjectWindowKeysTest, TravelKeysMoveTheBikeUnlessAGridEditorHasThem) {
  // A rate of 0.3 puts the rear zero position between the ends of the travel, so Ctrl+Home leads
  // to another place than Ctrl+PgUp or Ctrl+PgDown.
  w->Bike()->SetRZeroPosRate(0.3);
  w->UpdateAll(false);
  Settle(w);
  Press(Qt::Key_PageUp, kCtrl);
  // The bar counts in steps and RearPos in whole units of travel, hence the division. If there
  // were 10 steps to a millimetre, a Max of 1500 would stand for position 150.
  EXPECT_EQ(w->View().RearPos(), w->RearBar()->Max() / kBarStepsPerMm);
  Press(Qt::Key_PageDown, kCtrl);
  EXPECT_EQ(w->View().RearPos(), 0);
  Press(Qt::Key_Home, kCtrl);
  EXPECT_EQ(w->View().RearPos(), w->Bike()->GetRZeroPosition());

  // Back to 0 before the editor opens: a Ctrl+Home or Ctrl+PgUp that reached the bike by mistake
  // would then show as a position other than 0.
  Press(Qt::Key_PageDown, kCtrl);
  w->EditGrid()->Grid()->EditIDNow(fldBrand);
  ASSERT_TRUE(WaitUntil([this] { return w->GridEditing(); }));
  QWidget* editor = w->EditGrid()->Grid()->Editor();
  // The grid's editor may be a line edit itself or a widget with one inside; both are accepted.
  auto* line =
      qobject_cast<QLineEdit*>(editor) ? qobject_cast<QLineEdit*>(editor) : editor->findChild<QLineEdit*>();
  ASSERT_NE(line, nullptr);
  line->setText(QStringLiteral("Brand name"));
  // Position 5 is just after "Brand", in the middle of the text, so the jump to 0 can be seen.
  line->setCursorPosition(5);
  // The caret goes home in the editor and the bike stays; F5 still recalculates.
  Press(Qt::Key_Home, kCtrl, line);
  EXPECT_EQ(line->cursorPosition(), 0);
  EXPECT_TRUE(w->GridEditing());
  EXPECT_EQ(w->View().RearPos(), 0);
  // Ctrl+PgUp means nothing to the editor, and the grid does not take it either.
  Press(Qt::Key_PageUp, kCtrl, line);
  EXPECT_TRUE(w->GridEditing());
  EXPECT_EQ(w->View().RearPos(), 0);
  const int calcs = w->CalcCount();
  Press(Qt::Key_F5, Qt::NoModifier, line);
  // Compared with "greater than", since one press may lead to more than one calculation.
  EXPECT_GT(w->CalcCount(), calcs);
}

// The travel buttons' hints name what the button does, and the key that does the same: the key puts
// the bike where the button does.
TEST_F(ProjectWindowKeysTest, EachTravelButtonsHintNamesItsCommandAndAKeyThatDoesTheSame) {
  w->Bike()->SetRZeroPosRate(0.3);
  w->UpdateAll(false);
  Settle(w);
  w->LoadCaptions();
  for (const char* name : {"bTopR", "bBottomR", "bTopF", "bBottomF"}) {
    SCOPED_TRACE(name);
    const bool rearButton = QByteArray(name).endsWith('R');
    auto* a = w->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(a, nullptr);
    const QString hint = a->toolTip();
    // The hint has the form "words (key)". For "Top (Ctrl+PgUp)" open is 3, mid(5) gives
    // "Ctrl+PgUp)" and chopped(1) drops the closing bracket. Searching from the end keeps brackets
    // among the words out of the way. The check for more than 0 fails both when there is no
    // bracket (-1) and when no words stand before it.
    const qsizetype open = hint.lastIndexOf(QStringLiteral(" ("));
    ASSERT_GT(open, 0) << hint.toStdString() << ": no words before the key";
    const QKeySequence key(hint.mid(open + 2).chopped(1), QKeySequence::NativeText);
    // The hint must hold a single key combination, because key[0] is all that gets pressed below.
    ASSERT_EQ(key.count(), 1) << hint.toStdString();
    const auto position = [&] { return rearButton ? w->View().RearPos() : w->View().FrontPos(); };
    w->bZeroPosClick(0);
    Settle(w);
    const int sag = position();
    a->trigger();
    Settle(w);
    const int byButton = position();
    // Asked of the rear alone: this test sets just the rear zero rate, so nothing here makes sure
    // that the front zero position lies away from the ends.
    if (rearButton) {
      EXPECT_NE(byButton, sag);
    }
    // Return to the zero position before trying the key. Otherwise the bike would still stand
    // where the button put it, and a key that did nothing would pass.
    w->bZeroPosClick(0);
    Settle(w);
    Press(key[0].key(), key[0].keyboardModifiers());
    EXPECT_EQ(position(), byButton) << hint.toStdString();
  }
}

TEST_F(ProjectWindowKeysTest, UndoAndRedoRunFromBothKeysOnlyWhileTheirButtonsAreEnabled) {
  const std::string before = Text();
  const double a2c = w->Bike()->ForkAxleToCrown;
  // Nothing to undo: the key changes nothing.
  Press(Qt::Key_Z, kCtrl);
  EXPECT_EQ(Text(), before) << projectwindowtests::FirstDifference(Text(), before);
  // Two pairs of keys for the same commands: Ctrl+Z with Ctrl+Y, and Alt+Backspace with
  // Alt+Shift+Backspace. Each round has to begin and end with the project text equal to before.
  for (auto [undoKey, undoMods, redoKey, redoMods] :
       {std::tuple{Qt::Key_Z, Qt::KeyboardModifiers(kCtrl), Qt::Key_Y, Qt::KeyboardModifiers(kCtrl)},
        std::tuple{Qt::Key_Backspace, Qt::KeyboardModifiers(kAlt), Qt::Key_Backspace, kAlt | kShift}}) {
    ChangeForkLength();
    const std::string changed = Text();
    Press(undoKey, undoMods);
    EXPECT_EQ(Text(), before) << projectwindowtests::FirstDifference(Text(), before);
    EXPECT_DOUBLE_EQ(w->Bike()->ForkAxleToCrown, a2c);
    Press(redoKey, redoMods);
    EXPECT_EQ(Text(), changed) << projectwindowtests::FirstDifference(Text(), changed);
    // Undoing once more shows that redo left the step undoable, and gives the next round its
    // starting state.
    Press(undoKey, undoMods);
    EXPECT_EQ(Text(), before) << projectwindowtests::FirstDifference(Text(), before);
  }
}

TEST_F(ProjectWindowKeysTest, HintsNameTheKeysOfTheTable) {
  // The native text of a key differs between platforms, so the expected text is made by Qt in the
  // same form and not written out.
  const QString ctrlZ = QKeySequence(kCtrl | Qt::Key_Z).toString(QKeySequence::NativeText);
  EXPECT_TRUE(w->Command(pcUndo)->toolTip().contains(ctrlZ)) << w->Command(pcUndo)->toolTip().toStdString();
  EXPECT_TRUE(w->Command(pcDuplicate)
                  ->toolTip()
                  .contains(QKeySequence(kCtrl | Qt::Key_D).toString(QKeySequence::NativeText)));
  EXPECT_EQ(w->Command(pcApply)->toolTip(), w->Command(pcApply)->text());  // no key
}

TEST_F(ProjectWindowKeysTest, PanelAndGraphKeysSwitchWhatTheyName) {
  EXPECT_TRUE(w->CurrValuesVisible());
  Press(Qt::Key_F2);
  EXPECT_FALSE(w->CurrValuesVisible());
  Press(Qt::Key_F2);
  EXPECT_TRUE(w->CurrValuesVisible());

  EXPECT_TRUE(w->EditVisible());
  Press(Qt::Key_F3);
  EXPECT_FALSE(w->EditVisible());
  // The panel and the checked state of its command have to change together, whichever way the
  // switch was made.
  EXPECT_FALSE(w->Command(pcEdit)->isChecked());
  Press(Qt::Key_F3);
  EXPECT_TRUE(w->EditVisible());
  EXPECT_TRUE(w->Command(pcEdit)->isChecked());

  auto* tabs = w->findChild<QTabBar*>(QStringLiteral("TabControlGraphs"));
  ASSERT_GT(tabs->count(), 1);
  // Starting on the last tab makes the first Ctrl+Right wrap round. With four tabs the index goes
  // 3, 0, 3, 2: a wrap each way and then a plain step to the left.
  tabs->setCurrentIndex(tabs->count() - 1);
  Press(Qt::Key_Right, kCtrl);
  EXPECT_EQ(tabs->currentIndex(), 0);
  Press(Qt::Key_Left, kCtrl);
  EXPECT_EQ(tabs->currentIndex(), tabs->count() - 1);
  Press(Qt::Key_Left, kCtrl);
  EXPECT_EQ(tabs->currentIndex(), tabs->count() - 2);
}

TEST_F(ProjectWindowKeysTest, ModeKeysPressTheirToolsAndMoveOnlyWhenAllowed) {
  // These three modes are observed through the runs of their actions, found by object name, and
  // not through ModeButton. Named supplies an action where the window has none.
  int* elements = Named("sbElements");
  int* polygons = Named("sbPolygons");
  int* images = Named("sbImages");
  // The keys are pressed out of order so that, from the second on, each has to leave the mode the
  // previous one set.
  Press(Qt::Key_2, kCtrl);
  EXPECT_EQ(w->ModeButton(), bTravel);
  Press(Qt::Key_4, kCtrl);
  EXPECT_EQ(w->ModeButton(), bRuler);
  Press(Qt::Key_3, kCtrl);
  EXPECT_EQ(w->ModeButton(), bMove);
  Press(Qt::Key_1, kCtrl);
  EXPECT_EQ(w->ModeButton(), bPan);
  Press(Qt::Key_5, kCtrl);
  Press(Qt::Key_6, kCtrl);
  // Without pictures the pictures mode would ask for one: here it is disabled.
  w->findChild<QAction*>("sbImages")->setEnabled(false);
  Press(Qt::Key_7, kCtrl);
  EXPECT_EQ(*elements, 1);
  EXPECT_EQ(*polygons, 1);
  EXPECT_EQ(*images, 0);  // disabled

  // A read-only bike keeps its points where they are.
  Press(Qt::Key_1, kCtrl);
  w->Bike()->Protection = plReadOnly;
  // Needed before the key: Press updates the controls after its key, so without this call Ctrl+3
  // would meet the state from before the bike became read-only. The mode was set to bPan first, so
  // a refused key shows as bPan unchanged.
  w->DoUpdateControls();
  Press(Qt::Key_3, kCtrl);
  EXPECT_EQ(w->ModeButton(), bPan);
}

TEST_F(ProjectWindowKeysTest, ZoomKeysRunTheViewActionsWhenThereAreAny) {
  int* in = Named("bZoomIn");
  int* out = Named("bZoomOut");
  int* extents = Named("bZoomExtents");
  int* rear = Named("bZoomRear");
  Press(Qt::Key_Plus, kCtrl | Qt::KeypadModifier);
  Press(Qt::Key_Minus, kCtrl | Qt::KeypadModifier);
  Press(Qt::Key_Plus, kCtrl);  // the main "+" is no zoom key
  Press(Qt::Key_E, kCtrl);
  Press(Qt::Key_E, kCtrl | kShift);
  // Would be 2 if the main "+" ran the action as well as the one on the keypad.
  EXPECT_EQ(*in, 1);
  EXPECT_EQ(*out, 1);
  EXPECT_EQ(*extents, 1);
  EXPECT_EQ(*rear, 1);
}

TEST_F(ProjectWindowKeysTest, SaveDistortAndSagKeys) {
  int writes = 0, asked = 0;
  // Both hooks replace the real work with a count, so this test writes no project file and opens
  // no file dialog.
  w->WriteProject = [&](TFrameCalculator&, const QString&) { ++writes; };
  w->AskFileName = [&](const QString&) {
    ++asked;
    return QString();
  };
  Press(Qt::Key_S, kCtrl);
  EXPECT_EQ(writes, 1);
  Press(Qt::Key_S, kCtrl | kShift);
  EXPECT_EQ(asked, 1);

  // The setting is global and outlives the window. The second Alt+D both tests the way back and
  // leaves the value as it was found for later tests.
  const bool distort = GlobalSettings().DistortPolysOnMove;
  Press(Qt::Key_D, kAlt);
  EXPECT_EQ(GlobalSettings().DistortPolysOnMove, !distort);
  EXPECT_EQ(w->Bike()->DistortPolysOnEdit, !distort);
  Press(Qt::Key_D, kAlt);
  EXPECT_EQ(GlobalSettings().DistortPolysOnMove, distort);

  // The calculator closed with OK moves the travel to the sag position; closed otherwise, the
  // travel stays where it was.
  projectwindowtests::TFakeDialogs dialogs;
  // If the sag position were 0, a bike standing at 0 would pass without having moved.
  ASSERT_GT(w->Bike()->GetRZeroPosition(), 0);
  for (const bool ok : {true, false, true}) {
    SCOPED_TRACE(ok);
    dialogs.SagResult = ok;
    // The call count and both positions are read anew in each round, because the round before may
    // have moved the travel.
    const int calls = dialogs.SagCalls;
    const int rear = w->View().RearPos();
    const int front = w->View().FrontPos();
    Press(Qt::Key_S, kAlt);
    EXPECT_EQ(dialogs.SagCalls, calls + 1);
    EXPECT_EQ(w->View().RearPos(), ok ? w->Bike()->GetRZeroPosition() : rear);
    EXPECT_EQ(w->View().FrontPos(), ok ? w->Bike()->GetFZeroPosition() : front);
  }
}

// The program's own saves write the encoded form, and the file reads back as the same bike.
TEST_F(ProjectWindowKeysTest, SaveAndSaveAsWriteTheEncodedForm) {
  QTemporaryDir dir;
  const QString saved = dir.filePath(QStringLiteral("saved.qvk"));
  const QString savedAs = dir.filePath(QStringLiteral("saved as.qvk"));
  ASSERT_TRUE(QFile::copy(projectwindowtests::SampleBikeFiles().value(kFourBar), saved));
  // QFile::copy takes the permissions over too, so a copy of a read-only sample could not be saved
  // to until it is made writable.
  QFile::setPermissions(saved, QFile::ReadOwner | QFile::WriteOwner);
  w->Bike()->FileName = saved;
  w->AskFileName = [&](const QString&) { return savedAs; };
  // Save has to come before Save As. Save As changes the bike's FileName to savedAs, after which
  // Ctrl+S would write there and the file "saved" would keep its sample content.
  Press(Qt::Key_S, kCtrl);
  Press(Qt::Key_S, kCtrl | kShift);
  // The window's bike as the reader gives it back from a text.
  TProjectLoadResult shown = LoadProjectText(*w->Bike()->SaveToStringList(smLocalFile), savedAs);
  ASSERT_NE(shown.Bike, nullptr);
  // The expected text also comes from a bike that went through the reader, so the files are
  // compared with something that has been written and read in the same way.
  const std::string now = projectwindowtests::ProjectText(*shown.Bike);
  for (const QString& name : {saved, savedAs}) {
    SCOPED_TRACE(name.toStdString());
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("QUIVERT DATA FILE\r\nVersion 14\r\n")) << bytes.left(60).toStdString();
    TProjectLoadResult back = LoadProjectFile(name);
    ASSERT_NE(back.Bike, nullptr);
    EXPECT_EQ(back.Bike->LoadedVersion, 14);
    const std::string read = projectwindowtests::ProjectText(*back.Bike);
    EXPECT_EQ(read, now) << projectwindowtests::FirstDifference(read, now);
  }
  EXPECT_EQ(w->Bike()->FileName, savedAs);
}

TEST_F(ProjectWindowKeysTest, EscapeStopsTheAnimationAndDeleteOutsideTheToolsDoesNothing) {
  const std::string before = Text();
  const int levels = w->UndoLevelCount();
  Press(Qt::Key_Delete);
  EXPECT_EQ(Text(), before) << projectwindowtests::FirstDifference(Text(), before);
  // The number of undo levels shows that the key did not even record a step that changes nothing.
  EXPECT_EQ(w->UndoLevelCount(), levels);
  w->StartAnimation();
  ASSERT_TRUE(w->AnimationRunning());
  Press(Qt::Key_Escape);
  EXPECT_FALSE(w->AnimationRunning());
}

// A cell editor left open while the user works in the bike view keeps neither Escape nor the keys
// that yield to it, and loses nothing typed into it; in the editor Escape drops the edit alone.
TEST_F(ProjectWindowKeysTest, AnEditorWithoutTheFocusLeavesTheWindowItsKeys) {
  auto* tabs = w->findChild<QTabBar*>(QStringLiteral("TabControlGraphs"));
  ASSERT_GT(tabs->count(), 1);
  auto* view = w->findChild<TBikeViewHost*>();
  TAdvGridEdit* grid = w->EditGrid()->Grid();
  grid->EditIDNow(fldBrand);
  ASSERT_TRUE(WaitUntil([this] { return w->GridEditing(); }));
  QWidget* editor = grid->Editor();
  auto* line =
      qobject_cast<QLineEdit*>(editor) ? qobject_cast<QLineEdit*>(editor) : editor->findChild<QLineEdit*>();
  ASSERT_NE(line, nullptr);
  line->setText(QStringLiteral("Typed"));
  view->setFocus(Qt::MouseFocusReason);
  // focusWidget of the window names the child that holds the focus within it, even when the window
  // itself is not the active one on the test's platform.
  ASSERT_TRUE(WaitUntil([view] { return view->window()->focusWidget() == view; }));
  // The editor must survive losing the focus, or the checks that follow would run without an open
  // editor.
  ASSERT_EQ(grid->Editor(), editor);

  w->StartAnimation();
  ASSERT_TRUE(w->AnimationRunning());
  Press(Qt::Key_Escape);
  EXPECT_FALSE(w->AnimationRunning());
  // From the first tab Ctrl+Right leads to index 1 without wrapping, which the check for more than
  // one tab makes possible.
  tabs->setCurrentIndex(0);
  Press(Qt::Key_Right, kCtrl);
  EXPECT_EQ(tabs->currentIndex(), 1);
  Press(Qt::Key_PageUp, kCtrl);
  EXPECT_EQ(w->View().RearPos(), w->RearBar()->Max() / kBarStepsPerMm);
  Press(Qt::Key_PageDown, kCtrl);
  EXPECT_EQ(w->View().RearPos(), 0);
  // The same pointer and the same text: the editor was neither closed nor opened anew by the keys
  // above, and what was typed is still in it.
  ASSERT_EQ(grid->Editor(), editor);
  EXPECT_EQ(line->text(), QStringLiteral("Typed"));

  // Back in the editor: Escape is the editor's, and the animation goes on.
  line->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(WaitUntil([this] { return w->GridEditing(); }));
  w->StartAnimation();
  ASSERT_TRUE(w->AnimationRunning());
  Press(Qt::Key_Escape, Qt::NoModifier, line);
  EXPECT_EQ(grid->Editor(), nullptr);
  EXPECT_TRUE(w->AnimationRunning());
  // The Escape above went to the editor, so the animation is still running and is stopped here
  // before TearDown deletes the window.
  w->CancelAnimation();
}

TEST_F(ProjectWindowKeysTest, DuplicateAndCloseKeys) {
  projectwindowtests::TFakeHost host;
  Press(Qt::Key_D, kCtrl);
  EXPECT_EQ(projectwindowtests::WithoutWriteTime(host.Loaded), Text());
  EXPECT_FALSE(host.LoadedFromTemplate);
  // Close is posted: the save question comes after the key is done.
  QTest::keyClick(w, Qt::Key_W, kCtrl);
  // The key was sent with keyClick and not with Press, whose Settle could already let the posted
  // close run. At this point the host must not have heard of it; the wait below then lets it
  // arrive.
  EXPECT_TRUE(host.Calls.filter(QStringLiteral("CloseProject")).isEmpty());
  ASSERT_TRUE(WaitUntil([&] { return host.Calls.contains(QStringLiteral("CloseProject")); }));
}

TEST_F(ProjectWindowKeysTest, CloseAndDuplicateWithoutMainWindow) {
  Press(Qt::Key_D, kCtrl);
  // With no host in place the duplicate opens as a second window in this process, after w in the
  // list.
  EXPECT_EQ(ProjectWindowCount(), 2);
  TProjectWindow* copy = GetProjectWindow(1);
  ASSERT_NE(copy, w);
  // The copy is compared once its bike has been calculated, not while that is still pending.
  ASSERT_TRUE(WaitUntil([copy] { return copy->Bike()->Calculated; }));
  EXPECT_EQ(projectwindowtests::ProjectText(*copy->Bike()), Text());
  QTest::keyClick(copy, Qt::Key_W, kCtrl);
  // The copy is gone once the count is back to 1, so the pointer must not be used after this; w is
  // left for TearDown.
  EXPECT_TRUE(WaitUntil([] { return ProjectWindowCount() == 1; }));
}

TEST_F(ProjectWindowKeysTest, GlobalKeysGoToTheMainWindow) {
  projectwindowtests::TFakeHost host;
  Press(Qt::Key_O, kCtrl);
  Press(Qt::Key_N, kCtrl);
  Press(Qt::Key_P, kAlt);
  // Set to true beforehand, so the last check shows that the command clears the setting and does
  // not put the earlier value back.
  GlobalSettings().UseSimpleOpenForm = true;
  Press(Qt::Key_O, kCtrl | kShift);
  EXPECT_EQ(host.Calls, QStringList({"Open", "New", "Settings", "Open simple"}));
  EXPECT_FALSE(GlobalSettings().UseSimpleOpenForm);
}

// The developer keys raise on purpose: the exception ends in a crash report that is offered to the
// user, after the text is logged as an error, and the window goes on working.
TEST_F(ProjectWindowKeysTest, CrashTestKeysWriteACrashReportAndTheWindowGoesOn) {
  // Takes the place of the crash report dialog for as long as it lives: the constructor installs
  // it and the destructor removes it. It notes the offered files and answers no to a retry, so
  // nothing waits for a user.
  class TOffered : public TCrashReportUI {
   public:
    TOffered() { SetCrashReportUI(this); }
    ~TOffered() override { SetCrashReportUI(nullptr); }
    void OfferReport(const QString& File) override { Files << File; }
    bool AskRetry(const QString&) override { return false; }
    QStringList Files;
  };
  const struct {
    Qt::Key Key;
    const char* Class;
    const char* Message;
  } cases[] = {{Qt::Key_F8, "EInvalidOperation", "Testing exception handling manually."},
               {Qt::Key_F9, "EDivByZero", "Division by zero"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Class);
    // A report left from an earlier case or run must not be taken for the one this key writes.
    QFile::remove(CrashReportFileName());
    TOffered ui;
    // The wait is inside the logged stretch, so that entries written between the key press and the
    // offer are still caught.
    const QStringList logged = LoggedWhile([&] {
      Press(c.Key, kCtrl | kShift);
      WaitUntil([&] { return !ui.Files.isEmpty(); });
    });
    // Both keys log this text. For F9 it differs from the message in the report, which is
    // "Division by zero".
    EXPECT_TRUE(logged.contains(QStringLiteral("Testing exception handling manually.")))
        << logged.join('|').toStdString();
    ASSERT_EQ(ui.Files, QStringList({CrashReportFileName()}));
    QFile report(CrashReportFileName());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("exception class    : %1\n").arg(QLatin1String(c.Class))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("exception message  : %1\n").arg(QLatin1String(c.Message))));
    // Still there and still taking keys.
    ASSERT_EQ(ProjectWindowCount(), 1);
    // A second exception, by F8 in both cases, shows that the handling still works after the
    // first: one more file is offered, which makes two.
    Press(Qt::Key_F8, kCtrl | kShift);
    WaitUntil([&] { return ui.Files.size() == 2; });
    EXPECT_EQ(ui.Files.size(), 2);
  }
  QFile::remove(CrashReportFileName());
}

// Runs without the fixture, as the command is static and needs no window. The exception from the
// host has to reach the caller, and the setting must be false again all the same.
TEST(ProjectWindowGlobalCommandTest, OpenAltResetsThePlainDialogSettingAlsoWhenTheOpeningFails) {
  projectwindowtests::TFakeHost host;
  host.OnOpen = [] { throw std::runtime_error("open failed"); };
  EXPECT_THROW(TProjectWindow::HandleGlobalCommand(QStringLiteral("Open_Alt")), std::runtime_error);
  EXPECT_EQ(host.Calls, QStringList({"Open simple"}));
  EXPECT_FALSE(GlobalSettings().UseSimpleOpenForm);
  TProjectWindow::HandleGlobalCommand(QStringLiteral("Refresh"));
  // Still the one call from before: "Refresh" passes nothing on to the host.
  EXPECT_EQ(host.Calls.size(), 1);
}

}  // namespace
