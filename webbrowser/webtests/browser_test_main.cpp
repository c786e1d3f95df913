// Main of the browser tests: private XDG folders, what Qt WebEngine needs before the application
// object, then GoogleTest; a modal window that no test step answers fails the test as it shows.
// ctest runs it under a virtual X server.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "testsupport/modal_watch.h"
#include "testsupport/test_environment.h"
#include "webbrowser/webengine_setup.h"

int main(int argc, char** argv) {
  QTemporaryDir home(QDir::tempPath() + "/quivert-browser-test-XXXXXX");
  if (!home.isValid()) return 2;
  testsupport::UsePrivateHome(home.path());
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  PrepareWebEngine();
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName("quivert-browser-tests");
  ::testing::InitGoogleTest(&argc, argv);
  testsupport::WatchForUnexpectedModals();
  return RUN_ALL_TESTS();
}
