#pragma once
// A value editor followed by a row of small icon buttons (apply, OK, cancel, set, change, delete,
// copy, paste, up, down, and a drop-down of predefined values). The owner picks the buttons and
// gets one event naming the pressed one; presses always arrive after the key or menu event that
// caused them has finished. The usual cell editor of the typed field grid.

#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <initializer_list>

#include "drawing/num_mode.h"

class QLineEdit;
class QMenu;
class QToolButton;

enum TEditType { etText, etNumeric };
enum TEditButton {
  ewbNone,
  ewbComboList,
  ewbApply,
  ewbOK,
  ewbCancel,
  ewbSet,
  ewbChange,
  ewbDelete,
  ewbCopy,
  ewbPaste,
  ewbUpDownUP,
  ewbUpDownDOWN
};
inline constexpr int kEditButtonCount = ewbUpDownDOWN + 1;

class TEditWithButtons : public QWidget {
  Q_OBJECT

 public:
  // A key going down or up in the editor, Sender the panel; a handler that clears Key keeps it from
  // the editor.
  using TKeyEvent = std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)>;
  // A character typed into the editor; a handler may change it or clear it (nothing is typed).
  using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;

  explicit TEditWithButtons(QWidget* parent = nullptr);

  // A plain line edit for etText, a TInchEdit for etNumeric.
  QLineEdit* Editor() const { return fEdit; }
  // Takes E (which it then owns) as its editor, with the text typed so far; the old one is freed.
  void SetEditor(QLineEdit* E);
  TEditType EditType() const { return fEditType; }
  // A change replaces the editor and keeps its text.
  void SetEditType(TEditType t);
  bool HasButton(TEditButton b) const { return b != ewbNone && fShown[size_t(b)]; }
  // A default button outside the set is dropped; an empty one becomes OK, else Apply, else Set.
  void SetButtons(std::initializer_list<TEditButton> b);
  TEditButton DefaultButton() const { return fDefaultButton; }
  void SetDefaultButton(TEditButton b) { fDefaultButton = b; }
  QToolButton* Button(TEditButton b) const { return fButtons[size_t(b)]; }

  // nmDefault for a text editor.
  TNumMode NumMode() const;
  void SetNumMode(TNumMode m);
  double Value() const;
  void SetValue(double v);
  QString Text() const;
  void SetText(const QString& s);

  void SetComboValues(const QStringList& sl);
  // The blank-trimmed parts between "|"; an empty text removes the list.
  void SetComboValuesS(const QString& s);
  const QStringList& ComboValues() const { return fComboValues; }
  // The menu of the drop-down button while it is open (nil before the first one).
  QMenu* ComboMenu() const { return fMenu; }
  void UpdateHints();

  // Presses B after the current event, when an OnClick handler is set.
  virtual void SimulateClick(TEditButton B);

  std::function<void(TEditButton Button)> OnClick;
  // Every key of the editor but Enter (the default button) and, with a drop-down button, the Down
  // arrow (which opens the list).
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

 signals:
  void Changed();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;

 private:
  void ButtonClick(TEditButton b);
  // The editor's key: false when a handler kept it from the editor.
  bool EditorKey(QKeyEvent* e);

  QLineEdit* fEdit = nullptr;
  TEditType fEditType = etText;
  TEditButton fDefaultButton = ewbNone;
  std::array<QToolButton*, kEditButtonCount> fButtons{};
  std::array<bool, kEditButtonCount> fShown{};
  QStringList fComboValues;
  QMenu* fMenu = nullptr;
};
