#pragma once
// Drives the modal windows a test opens: each step acts on the next modal window that comes up, in
// order. A modal window that no step expects fails the test, and so does one still up when the
// time runs out or a step whose window never came; such windows are closed, so no test hangs.
// Without a driver, any modal window fails the test as it shows (modal_watch.h).

#include <gtest/gtest.h>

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

#include "testsupport/modal_watch.h"

namespace testsupport {

class TModalDriver {
 public:
  using TStep = std::function<void(QWidget* modal)>;
  // What happens to a modal window that no step expects.
  enum TOthers {
    kFailOthers,    // the test fails
    kLetOthersShow  // it may come and go by itself; only one still up at the time-out fails
  };

  explicit TModalDriver(std::deque<TStep> steps, int timeoutMs = 10000, TOthers others = kFailOthers)
      : fSteps(std::move(steps)), fTimeoutMs(timeoutMs), fOthers(others) {
    fClock.start();
    fTimer.setInterval(10);
    QObject::connect(&fTimer, &QTimer::timeout, [this] { Tick(); });
    fTimer.start();
  }
  ~TModalDriver() {
    fTimer.stop();
    if (!fTimedOut && !fSteps.empty())
      ADD_FAILURE() << fSteps.size() << " expected modal window(s) never came up";
  }
  TModalDriver(const TModalDriver&) = delete;
  TModalDriver& operator=(const TModalDriver&) = delete;

  bool Done() const { return fSteps.empty(); }
  bool TimedOut() const { return fTimedOut; }
  int Handled() const { return fHandled; }

 private:
  void Tick() {
    QWidget* modal = QApplication::activeModalWidget();
    const bool handled = fLast && fLast == modal && modal->isVisible();
    if (fClock.elapsed() > fTimeoutMs) {
      if (modal || !fSteps.empty()) {
        fTimedOut = true;
        ADD_FAILURE() << "modal driver timed out after " << fTimeoutMs << " ms with " << fSteps.size()
                      << " step(s) left" << (modal ? "; still up: " + DescribeWindow(modal) : std::string());
        if (modal) CloseModal(modal);
      }
      fTimer.stop();
      return;
    }
    if (!modal || handled) return;
    if (fSteps.empty()) {
      if (fOthers == kLetOthersShow) return;
      ADD_FAILURE() << "unexpected modal window: " << DescribeWindow(modal);
      CloseModal(modal);
      return;
    }
    fLast = modal;
    TStep step = std::move(fSteps.front());
    fSteps.pop_front();
    ++fHandled;
    step(modal);
  }

  TModalsAnswered fAnswering;
  std::deque<TStep> fSteps;
  int fTimeoutMs;
  TOthers fOthers;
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

// The steps for a message that comes up only when Expected: its label texts go into Texts and it
// is closed; no step (so no window may come) otherwise.
inline std::deque<TModalDriver::TStep> MessageStepIf(bool Expected, QString* Texts) {
  std::deque<TModalDriver::TStep> steps;
  if (Expected)
    steps.push_back([Texts](QWidget* box) {
      *Texts = LabelTexts(box);
      if (auto* dialog = qobject_cast<QDialog*>(box))
        dialog->done(0);
      else
        box->close();
    });
  return steps;
}

}  // namespace testsupport
