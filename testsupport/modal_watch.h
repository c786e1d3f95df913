#pragma once
// Fails the running test at once on a modal window that nothing in the test answers, and closes it:
// a question nobody expected neither hangs the program nor passes unseen. The modal driver and a
// test that answers its own windows (TModalsAnswered) take the windows that come while they live.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <string>

namespace testsupport {

// The title and texts of a window, for a failure message.
inline std::string DescribeWindow(const QWidget* w) {
  QString s = QStringLiteral("\"") + w->windowTitle() + QStringLiteral("\" ") + w->metaObject()->className();
  for (const QLabel* l : w->findChildren<QLabel*>())
    if (!l->text().isEmpty()) s += QStringLiteral(" | ") + l->text();
  return s.toStdString();
}

// Closes a modal window with the answer 0.
inline void CloseModal(QWidget* modal) {
  if (auto* dialog = qobject_cast<QDialog*>(modal))
    dialog->done(0);
  else
    modal->close();
}

// How many answerers of modal windows live now.
inline int& ModalAnswerers() {
  static int n = 0;
  return n;
}

// While it lives, the modal windows that come up are answered by the test itself.
class TModalsAnswered {
 public:
  TModalsAnswered() { ++ModalAnswerers(); }
  ~TModalsAnswered() { --ModalAnswerers(); }
  TModalsAnswered(const TModalsAnswered&) = delete;
  TModalsAnswered& operator=(const TModalsAnswered&) = delete;
};

// Modal windows a test shows itself to look at them (no question for it to answer).
inline QList<QPointer<QWidget>>& OwnModals() {
  static QList<QPointer<QWidget>> windows;
  return windows;
}

// While it lives, Window may show as the test's own.
class TShownByTest {
 public:
  explicit TShownByTest(QWidget* Window) : fWindow(Window) { OwnModals() << fWindow; }
  ~TShownByTest() { OwnModals().removeAll(fWindow); }
  TShownByTest(const TShownByTest&) = delete;
  TShownByTest& operator=(const TShownByTest&) = delete;

 private:
  QPointer<QWidget> fWindow;
};

// Watches every window that shows; installed on the application by the test main.
class TUnexpectedModalWatch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Show || ModalAnswerers() > 0 || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    if (!w->isWindow() || w->windowModality() == Qt::NonModal || OwnModals().contains(w)) return false;
    // A progress window asks nothing: it goes when the work ends.
    if (qobject_cast<QProgressDialog*>(w)) return false;
    ADD_FAILURE() << "unexpected modal window: " << DescribeWindow(w);
    // From its own event loop, which has not started yet.
    QTimer::singleShot(0, w, [p = QPointer<QWidget>(w)] {
      if (p && p->isVisible()) CloseModal(p);
    });
    return false;
  }
};

inline void WatchForUnexpectedModals() {
  QCoreApplication::instance()->installEventFilter(new TUnexpectedModalWatch(QCoreApplication::instance()));
}

}  // namespace testsupport
