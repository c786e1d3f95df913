#pragma once
// The application's hints: those of tool buttons, check boxes and check lists wait 100 ms and show
// only when the mouse has stayed where it was, so that passing over a tool bar shows no hints; the
// hints of other controls show at once. A button's hint stays five seconds.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

class QWidget;

class THintHoldBack : public QObject {
  Q_OBJECT

 public:
  static constexpr int kHoldBackMs = 100;
  static constexpr int kHideAfterMs = 5000;

  // Filters the tool-tip events of the whole application while it lives.
  explicit THintHoldBack(QObject* parent = nullptr);
  ~THintHoldBack() override;

  // The hint of w waits before it shows.
  static bool HeldBack(const QWidget* w);
  // A held-back hint is waiting for its time.
  bool Waiting() const { return fTimer.isActive(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowWaitingHint();

  QTimer fTimer;
  QPointer<QWidget> fWidget;
  QPoint fMouse;
  bool fForceShowNextHint = false;
};
