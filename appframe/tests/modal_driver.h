#pragma once
// Drives the modal windows a test opens: each step acts on the next modal window that comes up;
// whatever is still open when the time runs out is closed so that no test hangs.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

namespace testsupport {

class TModalDriver {
 public:
  using TStep = std::function<void(QWidget* modal)>;

  explicit TModalDriver(std::deque<TStep> steps, int timeoutMs = 10000) : fSteps(std::move(steps)) {
    fClock.start();
    fTimer.setInterval(10);
    QObject::connect(&fTimer, &QTimer::timeout, [this, timeoutMs] { Tick(timeoutMs); });
    fTimer.start();
  }
  ~TModalDriver() { fTimer.stop(); }
  TModalDriver(const TModalDriver&) = delete;
  TModalDriver& operator=(const TModalDriver&) = delete;

  bool Done() const { return fSteps.empty(); }
  bool TimedOut() const { return fTimedOut; }
  int Handled() const { return fHandled; }

 private:
  void Tick(int timeoutMs) {
    QWidget* modal = QApplication::activeModalWidget();
    if (fClock.elapsed() > timeoutMs) {
      fTimedOut = true;
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(0);
      return;
    }
    if (!modal || fSteps.empty() || (fLast && fLast == modal && modal->isVisible())) return;
    fLast = modal;
    TStep step = std::move(fSteps.front());
    fSteps.pop_front();
    ++fHandled;
    step(modal);
  }

  std::deque<TStep> fSteps;
  QTimer fTimer;
  QElapsedTimer fClock;
  QPointer<QWidget> fLast;
  bool fTimedOut = false;
  int fHandled = 0;
};

// Clicks the child button of that objectName.
inline void ClickChild(QWidget* parent, const QString& name) {
  if (auto* button = parent->findChild<QAbstractButton*>(name)) button->click();
}

// Clicks the child button of that objectName (or Parent itself) from the event loop, so that a step
// may open the next modal window.
inline void ClickLater(QWidget* parent, const QString& name) {
  auto* button = parent->objectName() == name ? qobject_cast<QAbstractButton*>(parent)
                                              : parent->findChild<QAbstractButton*>(name);
  if (button) QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}

// Every label text of a window, one a line.
inline QString LabelTexts(QWidget* window) {
  QStringList out;
  for (QLabel* l : window->findChildren<QLabel*>()) out << l->text();
  return out.join(QLatin1Char('\n'));
}

}  // namespace testsupport
