// Main of the test programs of the Qt Gui and Widgets libraries: private XDG folders, a QApplication
// (or, built with QUIVERT_GUIAPP_ONLY, a QGuiApplication without Widgets) on the offscreen platform
// unless the caller chose another, then GoogleTest. With Widgets, a modal window that no test step
// answers fails the test as it shows.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#ifdef QUIVERT_GUIAPP_ONLY
#include <QGuiApplication>
using TTestApplication = QGuiApplication;
#else
#include <QApplication>
#include <QDialog>
#include <iostream>

#include "testsupport/modal_watch.h"
using TTestApplication = QApplication;
#endif

#include "testsupport/test_environment.h"
#include "testsupport/test_part.h"

namespace {

// Windows a test closed are deleted later and the window system still has events queued for them
// (their activation, their hiding): they are delivered when the test ends, not in the next test,
// where they would count as that test's own.
class TQueuedEventsFlush : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
};

}  // namespace

#ifndef QUIVERT_GUIAPP_ONLY
namespace {

// A modal window a test leaves open would take the keys, the activation and the modal driver of
// the tests after it: it is closed (and named) when the test ends.
class TModalCloser : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo& test) override {
    for (int left = 0; QWidget* modal = QApplication::activeModalWidget(); ++left) {
      if (left == 10) break;  // one that refuses to close
      std::cerr << test.test_suite_name() << "." << test.name()
                << " left a modal window open: " << modal->metaObject()->className() << " \""
                << modal->objectName().toStdString() << "\"\n";
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
      else
        modal->close();
      QCoreApplication::processEvents();
    }
  }
};

}  // namespace
#endif

int main(int argc, char** argv) {
  QTemporaryDir home(QDir::tempPath() + "/quivert-test-XXXXXX");
  if (!home.isValid()) return 2;
  testsupport::UsePrivateHome(home.path());
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

  TTestApplication app(argc, argv);
  QCoreApplication::setApplicationName("quivert-tests");
  ::testing::InitGoogleTest(&argc, argv);
  testsupport::ForgetTestPartOnStart();
  // Listeners end in reverse order: a modal window left open is closed before the queue is emptied.
  ::testing::UnitTest::GetInstance()->listeners().Append(new TQueuedEventsFlush);  // gtest owns it
#ifndef QUIVERT_GUIAPP_ONLY
  ::testing::UnitTest::GetInstance()->listeners().Append(new TModalCloser);
  testsupport::WatchForUnexpectedModals();
#endif
  return RUN_ALL_TESTS();
}
