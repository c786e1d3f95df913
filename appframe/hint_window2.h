#pragma once
// THintWindow2: the window that shows every hint of the program once installed. It behaves like
// the toolkit's tool-tip with one difference: a key press or release leaves a shown hint where it
// is (the user may be typing into the control the hint explains); a mouse click, the wheel, leaving
// the control, the focus or the window going away, or the hint's time hide it.

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>

class THintWindow2 : public QLabel {
  Q_OBJECT

 public:
  static constexpr int kDefaultShowMs = 10000;

  // Takes over the hints of the whole application (tool-tip events of every widget), once.
  static void Install();
  static bool Installed();
  // Tests only: the toolkit's tool-tip shows the hints again.
  static void Uninstall();
  // Whether an event of this kind hides a shown hint: the keyboard's never do.
  static bool IsHintMsg(QEvent::Type Type);

  // Shows Text at GlobalPos for Widget (hidden again when the mouse leaves it), for Ms
  // milliseconds (<= 0: the default). Without the installed window the toolkit's tool-tip shows it.
  static void ShowText(const QPoint& GlobalPos, const QString& Text, QWidget* Widget = nullptr, int Ms = -1);
  static void HideText();
  static bool IsShown();
  static QString ShownText();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  THintWindow2();
  void Show(const QPoint& GlobalPos, const QString& Text, QWidget* Widget, int Ms);

  QTimer fHide;
  QPointer<QWidget> fWidget;
  bool fItemHint = false;  // the shown hint is that of an item of fWidget's list
};
