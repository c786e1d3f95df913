// Main of the test programs of the Qt Gui and Widgets libraries: private XDG folders, a QApplication
// (or, built with QUIVERT_GUIAPP_ONLY, a QGuiApplication without Widgets) on the offscreen platform
// unless the caller chose another, then GoogleTest.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#ifdef QUIVERT_GUIAPP_ONLY
#include <QGuiApplication>
using TTestApplication = QGuiApplication;
#else
#include <QApplication>
using TTestApplication = QApplication;
#endif

#include "testsupport/test_environment.h"

int main(int argc, char** argv) {
  QTemporaryDir home(QDir::tempPath() + "/quivert-test-XXXXXX");
  if (!home.isValid()) return 2;
  testsupport::UsePrivateHome(home.path());
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

  TTestApplication app(argc, argv);
  QCoreApplication::setApplicationName("quivert-tests");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
