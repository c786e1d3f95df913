// The key table of the project windows as pure functions: what a key does with and without an open
// grid editor and with a disabled target, the key texts and the list of keys.

#include <gtest/gtest.h>

#include <QKeySequence>
#include <set>

#include "foundation/language_handler.h"
#include "projectwindow/project_shortcuts.h"
#include "projectwindow/tests/key_modifiers.h"

namespace {

// Builds a fresh table per call, so a test that registers more keys does not change what the
// others see.
TShortcutTable Table() {
  TShortcutTable t;
  RegisterProjectShortcuts(t);
  return t;
}

QKeyCombination K(Qt::KeyboardModifiers m, Qt::Key k) {
  return QKeyCombination(m, k);
}

// Default-constructed flags are empty: a key pressed without modifiers.
const Qt::KeyboardModifiers kNone;
using projectwindowtests::kAlt;
using projectwindowtests::kCtrl;
using projectwindowtests::kNum;
using projectwindowtests::kShift;

// The expected texts are the raw table values, routing marks included: "!" sends a command to the
// main window, "*" leaves the key to an open cell editor. The rows are matched one by one and then
// by number, so a key added to the table needs a row here too.
TEST(ProjectShortcutsTest, EveryKeyOfTheTableNamesItsCommand) {
  const TShortcutTable t = Table();
  const struct {
    QKeyCombination Key;
    const char* Value;
  } cases[] = {
      {K(kCtrl, Qt::Key_O), "!Open"},
      {K(kCtrl | kShift, Qt::Key_O), "!Open_Alt"},
      {K(kCtrl, Qt::Key_N), "!New"},
      {K(kAlt, Qt::Key_P), "!Settings"},
      {K(kNone, Qt::Key_F5), "Refresh"},
      {K(kCtrl, Qt::Key_Home), "*SagPosition"},
      {K(kCtrl, Qt::Key_PageUp), "*BottomPosition"},
      {K(kCtrl, Qt::Key_PageDown), "*TopPosition"},
      {K(kNone, Qt::Key_F2), "ToggleCurrentValues"},
      {K(kNone, Qt::Key_F3), "ToggleEdit"},
      {K(kCtrl, Qt::Key_Left), "*PreviousGraph"},
      {K(kCtrl, Qt::Key_Right), "*NextGraph"},
      {K(kNone, Qt::Key_Delete), "*Delete"},
      {K(kNone, Qt::Key_Escape), "Cancel"},
      {K(kAlt, Qt::Key_Backspace), "Undo"},
      {K(kCtrl, Qt::Key_Z), "Undo"},
      {K(kAlt | kShift, Qt::Key_Backspace), "Redo"},
      {K(kCtrl, Qt::Key_Y), "Redo"},
      {K(kCtrl, Qt::Key_W), "Close"},
      {K(kCtrl, Qt::Key_D), "*Duplicate"},
      {K(kAlt, Qt::Key_D), "ToggleDistort"},
      {K(kCtrl, Qt::Key_S), "Save"},
      {K(kCtrl | kShift, Qt::Key_S), "SaveAs"},
      {K(kCtrl | kNum, Qt::Key_Plus), "ZoomIn"},
      {K(kCtrl | kNum, Qt::Key_Minus), "ZoomOut"},
      {K(kCtrl, Qt::Key_E), "ZoomExtents"},
      {K(kCtrl | kShift, Qt::Key_E), "ZoomRear"},
      {K(kCtrl, Qt::Key_1), "Pan"},
      {K(kCtrl, Qt::Key_2), "TravelMM"},
      {K(kCtrl, Qt::Key_3), "Move"},
      {K(kCtrl, Qt::Key_4), "Measure"},
      {K(kCtrl, Qt::Key_5), "Elements"},
      {K(kCtrl, Qt::Key_6), "Polygons"},
      {K(kCtrl, Qt::Key_7), "Images"},
      {K(kAlt, Qt::Key_S), "SagCalculation"},
  };
  for (const auto& c : cases) EXPECT_EQ(t.Find(c.Key), QString::fromLatin1(c.Value)) << c.Value;
  // Nothing else is bound, and every key is there once.
  EXPECT_EQ(t.Entries().size(), std::size(cases));
  EXPECT_TRUE(t.Find(K(kCtrl, Qt::Key_Plus)).isEmpty());  // the main "+" is not the keypad's
  EXPECT_TRUE(t.Find(K(kNone, Qt::Key_Home)).isEmpty());
}

// Ctrl+Z is bound to Undo at first. Registering it again must overwrite that entry: an unchanged
// count shows that no second one was added, and Find must return the new command.
TEST(ProjectShortcutsTest, ALaterRegistrationReplacesTheKey) {
  TShortcutTable t = Table();
  const size_t n = t.Entries().size();
  t.Register(K(kCtrl, Qt::Key_Z), QStringLiteral("Redo"));
  EXPECT_EQ(t.Entries().size(), n);
  EXPECT_EQ(t.Find(K(kCtrl, Qt::Key_Z)), QStringLiteral("Redo"));
}

// Each row gives the key, whether a cell editor is open and whether the target is enabled, then
// the expected route and command. Ctrl+Home runs SagPosition with the editor closed and has no
// route with it open, because its table value starts with "*"; the mark is gone from the
// dispatched command.
TEST(ProjectShortcutsTest, DispatchFollowsTheGridEditorAndTheTarget) {
  const TShortcutTable t = Table();
  const struct {
    QKeyCombination Key;
    bool Editing;
    bool Enabled;
    TKeyRoute Route;
    const char* Command;
  } cases[] = {
      // "*" keys yield to an open cell editor; the others run whatever the grid does.
      {K(kCtrl, Qt::Key_Home), false, true, TKeyRoute::Command, "SagPosition"},
      {K(kCtrl, Qt::Key_Home), true, true, TKeyRoute::None, ""},
      {K(kNone, Qt::Key_Delete), true, true, TKeyRoute::None, ""},
      {K(kNone, Qt::Key_F5), true, true, TKeyRoute::Command, "Refresh"},
      {K(kCtrl, Qt::Key_Z), true, true, TKeyRoute::Command, "Undo"},
      // A disabled target uses the key up and runs nothing.
      {K(kCtrl, Qt::Key_Z), false, false, TKeyRoute::Swallow, "Undo"},
      {K(kCtrl, Qt::Key_3), false, false, TKeyRoute::Swallow, "Move"},
      // Global commands go to the main window, also from an editor.
      {K(kCtrl, Qt::Key_O), true, true, TKeyRoute::Global, "Open"},
      {K(kCtrl | kShift, Qt::Key_O), false, false, TKeyRoute::Global, "Open_Alt"},
      // Unbound arrows are the window's move keys unless an editor has them.
      {K(kNone, Qt::Key_Left), false, true, TKeyRoute::Move, ""},
      {K(kShift, Qt::Key_Down), false, true, TKeyRoute::Move, ""},
      {K(kNone, Qt::Key_Left), true, true, TKeyRoute::None, ""},
      // Ctrl+Left is a command, which an editor keeps for itself.
      {K(kCtrl, Qt::Key_Left), false, true, TKeyRoute::Command, "PreviousGraph"},
      {K(kCtrl, Qt::Key_Left), true, true, TKeyRoute::None, ""},
      {K(kNone, Qt::Key_A), false, true, TKeyRoute::None, ""},
  };
  for (const auto& c : cases) {
    // The callback takes the place of the window's check of a command's state; it ignores the name
    // and gives the row's answer for whichever command is asked about.
    const TKeyDispatch d = DispatchKey(t, c.Key, c.Editing, [&](const QString&) { return c.Enabled; });
    EXPECT_EQ(int(d.Route), int(c.Route)) << c.Command << " editing " << c.Editing;
    // The routes None and Move carry no command to run, so its text is not checked for them.
    if (c.Route != TKeyRoute::None && c.Route != TKeyRoute::Move) {
      EXPECT_EQ(d.Command, QString::fromLatin1(c.Command));
    }
  }
}

// A keypad key arrives with the keypad modifier set, which would miss the entry of the main key.
// Keypad Ctrl+Home becomes plain Ctrl+Home, while keypad Ctrl+Plus keeps the flag, since the table
// binds zooming to the keypad key alone.
TEST(ProjectShortcutsTest, KeypadKeysCountAsTheirMainKeysExceptPlusAndMinus) {
  EXPECT_EQ(NormalizedKey(Qt::Key_Home, kCtrl | kNum), K(kCtrl, Qt::Key_Home));
  EXPECT_EQ(NormalizedKey(Qt::Key_Left, kNum), K(kNone, Qt::Key_Left));
  EXPECT_EQ(NormalizedKey(Qt::Key_Plus, kCtrl | kNum), K(kCtrl | kNum, Qt::Key_Plus));
  EXPECT_EQ(NormalizedKey(Qt::Key_Plus, kCtrl), K(kCtrl, Qt::Key_Plus));
  // The group switch modifier is no part of a shortcut either and is dropped, so Ctrl+Z is still
  // found.
  EXPECT_EQ(NormalizedKey(Qt::Key_Z, kCtrl | Qt::GroupSwitchModifier), K(kCtrl, Qt::Key_Z));
}

TEST(ProjectShortcutsTest, KeyTextsComeFromTheTable) {
  const TShortcutTable t = Table();
  // Native key texts differ between platforms, so the expected ones are built by Qt at run time
  // instead of being written out.
  const auto text = [](QKeyCombination k) { return QKeySequence(k).toString(QKeySequence::NativeText); };
  // Undo has two keys: the plain call gives the first, the call with true gives both, joined by a
  // comma.
  EXPECT_EQ(ShortcutText(t, QStringLiteral("Undo")), text(K(kAlt, Qt::Key_Backspace)));
  EXPECT_EQ(ShortcutText(t, QStringLiteral("Undo"), true),
            text(K(kAlt, Qt::Key_Backspace)) + ", " + text(K(kCtrl, Qt::Key_Z)));
  EXPECT_EQ(ShortcutText(t, QStringLiteral("SagPosition")), text(K(kCtrl, Qt::Key_Home)));
  // No key is bound to Apply: its key text is empty, and WithShortcut below returns the caption
  // without brackets.
  EXPECT_TRUE(ShortcutText(t, QStringLiteral("Apply")).isEmpty());
  EXPECT_EQ(WithShortcut(t, QStringLiteral("Save"), QStringLiteral("Save")),
            "Save (" + text(K(kCtrl, Qt::Key_S)) + ")");
  EXPECT_EQ(WithShortcut(t, QStringLiteral("Apply"), QStringLiteral("Apply")), QStringLiteral("Apply"));
}

TEST(ProjectShortcutsTest, TheListNamesEveryKeySorted) {
  // Without translations loaded the display name is made from the command itself: the mark is
  // taken off and the words of ToggleCurrentValues are set apart.
  const TLanguageHandler untranslated;
  EXPECT_EQ(ShortcutDisplayName(untranslated, QStringLiteral("ToggleCurrentValues")),
            QStringLiteral("Toggle Current Values"));
  EXPECT_EQ(ShortcutDisplayName(untranslated, QStringLiteral("!Open")), QStringLiteral("Open"));
  EXPECT_EQ(ShortcutDisplayName(untranslated, QStringLiteral("!Settings")), QStringLiteral("Settings"));
  EXPECT_EQ(ShortcutDisplayName(untranslated, QStringLiteral("*SagPosition")),
            QStringLiteral("Sag Position"));
  const TShortcutTable t = Table();
  const QStringList lines = ShortcutListLines(t, untranslated);
  // Lines follow table entries, not commands: Undo with its two keys gets two lines.
  ASSERT_EQ(lines.size(), qsizetype(t.Entries().size()));
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
  const QString undo = QKeySequence(K(kCtrl, Qt::Key_Z)).toString(QKeySequence::NativeText) + " : Undo";
  EXPECT_TRUE(lines.contains(undo)) << lines.join('\n').toStdString();
}

// The list shows what a key does, not the table's routing marks.
TEST(ProjectShortcutsTest, TheListShowsNoRoutingMarks) {
  const TLanguageHandler untranslated;
  for (const QString& line : ShortcutListLines(Table(), untranslated)) {
    // A line reads "key : name"; this takes everything after the first separator, which keeps the
    // name whole.
    const QString name = line.section(" : ", 1);
    EXPECT_FALSE(name.startsWith('!') || name.startsWith('*')) << line.toStdString();
  }
}

}  // namespace
