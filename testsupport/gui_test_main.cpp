// Main of the test programs of the Qt Widgets libraries: private XDG folders, a QApplication on the
// offscreen platform (unless the caller chose another), then GoogleTest.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "testsupport/test_environment.h"

int main(int argc, char** argv) {
  QTemporaryDir home(QDir::tempPath() + "/quivert-test-XXXXXX");
  if (!home.isValid()) return 2;
  testsupport::UsePrivateHome(home.path());
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

  QApplication app(argc, argv);
  QCoreApplication::setApplicationName("quivert-tests");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
