/*
 * Maps key combinations to commands through a table in which a mark in front of the name decides
 * the routing. The start-up step fills the table; after that NormalizedKey brings a key event into
 * the table's form, and DispatchKey looks it up and returns a route for the caller to carry out,
 * running nothing itself. Key texts for captions and the sorted list come from the same entries,
 * so changing one changes behaviour and display together.
 */
#include "projectwindow/project_shortcuts.h"

#include <QKeySequence>
#include <algorithm>

#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "foundation/unit_init.h"

namespace {

// Removes one leading mark, so that a caller can ask for Delete and find the entry stored as
// *Delete.
QString Stripped(const QString& Value) {
  QString s = Value;
  if (s.startsWith(QLatin1Char('!')) || s.startsWith(QLatin1Char('*'))) s.remove(0, 1);
  return s;
}

bool IsArrow(int Key) {
  return Key == Qt::Key_Left || Key == Qt::Key_Right || Key == Qt::Key_Up || Key == Qt::Key_Down;
}

}  // namespace

void TShortcutTable::Register(QKeyCombination Key, const QString& Value) {
  // A key that is already bound keeps its place and only its value changes. KeysOf follows this
  // order, and ShortcutText shows the first key it gets.
  for (TShortcutEntry& e : fEntries)
    if (e.Key == Key) {
      e.Value = Value;
      return;
    }
  fEntries.push_back({Key, Value});
}

QString TShortcutTable::Find(QKeyCombination Key) const {
  for (const TShortcutEntry& e : fEntries)
    if (e.Key == Key) return e.Value;
  return {};
}

std::vector<QKeyCombination> TShortcutTable::KeysOf(const QString& Command) const {
  std::vector<QKeyCombination> keys;
  for (const TShortcutEntry& e : fEntries)
    if (Stripped(e.Value) == Command) keys.push_back(e.Key);
  return keys;
}

TShortcutTable& ProjectShortcuts() {
  static TShortcutTable table;
  return table;
}

void RegisterProjectShortcuts(TShortcutTable& T) {
  const Qt::KeyboardModifier Ctrl = Qt::ControlModifier, Shift = Qt::ShiftModifier, Alt = Qt::AltModifier,
                             Num = Qt::KeypadModifier;
  const Qt::KeyboardModifiers none;
  const struct {
    Qt::KeyboardModifiers Mods;
    Qt::Key Key;
    const char* Value;
  } keys[] = {
      {Ctrl, Qt::Key_O, "!Open"},
      {Ctrl | Shift, Qt::Key_O, "!Open_Alt"},
      {Ctrl, Qt::Key_N, "!New"},
      {Alt, Qt::Key_P, "!Settings"},
      {none, Qt::Key_F5, "Refresh"},
      {Ctrl, Qt::Key_Home, "*SagPosition"},
      {Ctrl, Qt::Key_PageUp, "*BottomPosition"},
      {Ctrl, Qt::Key_PageDown, "*TopPosition"},
      {none, Qt::Key_F2, "ToggleCurrentValues"},
      {none, Qt::Key_F3, "ToggleEdit"},
      {Ctrl, Qt::Key_Left, "*PreviousGraph"},
      {Ctrl, Qt::Key_Right, "*NextGraph"},
      {none, Qt::Key_Delete, "*Delete"},
      {none, Qt::Key_Escape, "Cancel"},
      {Alt, Qt::Key_Backspace, "Undo"},
      {Ctrl, Qt::Key_Z, "Undo"},
      {Alt | Shift, Qt::Key_Backspace, "Redo"},
      {Ctrl, Qt::Key_Y, "Redo"},
      {Ctrl, Qt::Key_W, "Close"},
      {Ctrl, Qt::Key_D, "*Duplicate"},
      {Alt, Qt::Key_D, "ToggleDistort"},
      {Ctrl, Qt::Key_S, "Save"},
      {Ctrl | Shift, Qt::Key_S, "SaveAs"},
      {Ctrl | Num, Qt::Key_Plus, "ZoomIn"},
      {Ctrl | Num, Qt::Key_Minus, "ZoomOut"},
      {Ctrl, Qt::Key_E, "ZoomExtents"},
      {Ctrl | Shift, Qt::Key_E, "ZoomRear"},
      {Ctrl, Qt::Key_1, "Pan"},
      {Ctrl, Qt::Key_2, "TravelMM"},
      {Ctrl, Qt::Key_3, "Move"},
      {Ctrl, Qt::Key_4, "Measure"},
      {Ctrl, Qt::Key_5, "Elements"},
      {Ctrl, Qt::Key_6, "Polygons"},
      {Ctrl, Qt::Key_7, "Images"},
      {Alt, Qt::Key_S, "SagCalculation"},
  };
  // Register replaces equal keys, so filling the same table again adds no duplicates.
  for (const auto& k : keys) T.Register(QKeyCombination(k.Mods, k.Key), QString::fromLatin1(k.Value));
}

void RegisterProjectWindowUnit() {
  RegisterUnitInit(
      QStringLiteral("ProjectW"),
      [] {
        GetLogger()->Log(llDebug, QStringLiteral("prjw init start"));
        RegisterProjectShortcuts(ProjectShortcuts());
        GetLogger()->Log(llDebug, QStringLiteral("prjw init end"));
      },
      QString());
}

QKeyCombination NormalizedKey(int Key, Qt::KeyboardModifiers Modifiers) {
  Qt::KeyboardModifiers m =
      Modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier);
  // Ctrl with keypad 5 becomes Ctrl+5 and finds Elements, while Ctrl with keypad plus keeps its
  // keypad flag, without which the ZoomIn entry would not match.
  if (Key != Qt::Key_Plus && Key != Qt::Key_Minus) m &= ~Qt::KeyboardModifiers(Qt::KeypadModifier);
  // Shift+Backspace and Shift+Tab arrive as keys of their own on some systems.
  if (Key == Qt::Key_Backtab) Key = Qt::Key_Tab;
  return QKeyCombination(m, static_cast<Qt::Key>(Key));
}

TKeyDispatch DispatchKey(const TShortcutTable& T, QKeyCombination Key, bool GridEditing,
                         const std::function<bool(const QString& Command)>& TargetEnabled) {
  QString cmd = T.Find(Key);
  // Returned before GridEditing and TargetEnabled are looked at, so a main window command is
  // routed even while a cell is being edited.
  if (cmd.startsWith(QLatin1Char('!'))) return {TKeyRoute::Global, cmd.mid(1)};
  // With a cell editor open the command is emptied: Ctrl+Left then ends as route None and goes on
  // to the editor instead of running PreviousGraph.
  if (cmd.startsWith(QLatin1Char('*'))) cmd = GridEditing ? QString() : cmd.mid(1);
  if (!cmd.isEmpty()) {
    // An empty TargetEnabled counts as enabled.
    if (TargetEnabled && !TargetEnabled(cmd)) return {TKeyRoute::Swallow, cmd};
    return {TKeyRoute::Command, cmd};
  }
  // Modifiers are not looked at, so the unbound Shift+Left is a move too, while Ctrl+Left has
  // already left as PreviousGraph.
  if (!GridEditing && IsArrow(Key.key())) return {TKeyRoute::Move, QString()};
  return {};
}

QString ShortcutText(const TShortcutTable& T, const QString& Command, bool All) {
  QStringList texts;
  for (QKeyCombination k : T.KeysOf(Command)) {
    texts << QKeySequence(k).toString(QKeySequence::NativeText);
    // The first registered key wins: Undo shows Alt+Backspace alone, and Ctrl+Z is added only with
    // All.
    if (!All) break;
  }
  return texts.join(QStringLiteral(", "));
}

QString WithShortcut(const TShortcutTable& T, const QString& Text, const QString& Command) {
  const QString key = ShortcutText(T, Command, true);
  return key.isEmpty() ? Text : Text + QStringLiteral(" (") + key + QLatin1Char(')');
}

QString ShortcutDisplayName(const TLanguageHandler& L, const QString& Value) {
  // The routing marks are the table's own business.
  QString command = Value;
  while (command.startsWith(QLatin1Char('!')) || command.startsWith(QLatin1Char('*'))) command.remove(0, 1);
  // A word that means something else in another window has a text of its own for the list.
  const QString own = QStringLiteral("Shortcut") + command;
  if (L.HasString(own, true)) return L.GetString(own);
  if (L.HasString(command, true)) return L.GetString(command);
  QString name;
  for (const QChar c : command) {
    // SagPosition becomes Sag_Position. The first letter gets no underscore because name is still
    // empty; a digit would also start a word, since toUpper leaves it unchanged.
    if (c == c.toUpper() && !name.isEmpty()) name += QLatin1Char('_');
    name += c;
  }
  return L.GetSentence(name);
}

QStringList ShortcutListLines(const TShortcutTable& T, const TLanguageHandler& L) {
  QStringList lines;
  for (const TShortcutEntry& e : T.Entries())
    lines << QStringLiteral("%1 : %2").arg(QKeySequence(e.Key).toString(QKeySequence::NativeText),
                                           ShortcutDisplayName(L, e.Value));
  // Compares the finished lines by character code, so the table's order is lost and Ctrl+1 comes
  // before Ctrl+D.
  std::sort(lines.begin(), lines.end());
  return lines;
}
