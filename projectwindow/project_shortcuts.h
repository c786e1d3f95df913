#pragma once
// The project windows' keys: one process-wide table from key combination to command name, filled
// once at start-up. A name beginning with "!" is a command of the main window that works from any
// project window; one beginning with "*" yields to an open cell editor of the edit grid. The key
// handler, the key texts shown on buttons and menus, and the list of keys all read this table.

#include <QKeyCombination>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TLanguageHandler;

struct TShortcutEntry {
  QKeyCombination Key;
  QString Value;  // command name with its prefix
};

class TShortcutTable {
 public:
  // A later registration of the same key replaces the earlier one.
  void Register(QKeyCombination Key, const QString& Value);
  // The stored value of Key, empty when unbound.
  QString Find(QKeyCombination Key) const;
  // The keys of a command (given without prefix), in registration order.
  std::vector<QKeyCombination> KeysOf(const QString& Command) const;
  const std::vector<TShortcutEntry>& Entries() const { return fEntries; }
  void Clear() { fEntries.clear(); }

 private:
  std::vector<TShortcutEntry> fEntries;
};

// The program's table; empty until the start-up step "ProjectW" ran.
TShortcutTable& ProjectShortcuts();
// Puts the window's keys into T, in the order the list of keys names them.
void RegisterProjectShortcuts(TShortcutTable& T);
// Registers the start-up step "ProjectW", which fills the program's table.
void RegisterProjectWindowUnit();

// Keypad keys count as their main keys, except "+" and "-", which the table names as Num+ and Num-.
QKeyCombination NormalizedKey(int Key, Qt::KeyboardModifiers Modifiers);

enum class TKeyRoute {
  None,     // the key goes on to the focused control
  Global,   // Command runs on the main window
  Command,  // Command runs in the window; the key is used up
  Swallow,  // the key is used up and nothing runs (a disabled target)
  Move      // an arrow key for the window's move-key handler
};

struct TKeyDispatch {
  TKeyRoute Route = TKeyRoute::None;
  QString Command;  // without prefix
};

// What a key does in a project window. GridEditing: a cell editor of the edit grid is open.
// TargetEnabled answers for a window command whether its button or action may run now.
TKeyDispatch DispatchKey(const TShortcutTable& T, QKeyCombination Key, bool GridEditing,
                         const std::function<bool(const QString& Command)>& TargetEnabled);

// The key of a command as the user's keyboard names it ("Ctrl+Z"); empty without one. With All,
// every key of it, joined by ", ".
QString ShortcutText(const TShortcutTable& T, const QString& Command, bool All = false);
// A caption or hint with its key in brackets; Text itself for a command without key.
QString WithShortcut(const TShortcutTable& T, const QString& Text, const QString& Command);
// The name of a stored value for the list of keys, without its routing mark ("!", "*"): the text of
// "Shortcut" + command when there is one, else the command's translation, else its words split at
// capitals ("ToggleCurrentValues" -> "Toggle Current Values") and translated.
QString ShortcutDisplayName(const TLanguageHandler& L, const QString& Value);
// The lines "key : name" of every entry, sorted.
QStringList ShortcutListLines(const TShortcutTable& T, const TLanguageHandler& L);
