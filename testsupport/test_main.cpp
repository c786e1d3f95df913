// Main of every test program: private XDG folders, a Qt application object, then GoogleTest.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "testsupport/test_environment.h"

int main(int argc, char** argv) {
  QTemporaryDir home(QDir::tempPath() + "/quivert-test-XXXXXX");
  if (!home.isValid()) return 2;
  testsupport::UsePrivateHome(home.path());

  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("quivert-tests");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
