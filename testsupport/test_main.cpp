// Main of every test program: private XDG folders, a Qt application object, then GoogleTest.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "testsupport/test_environment.h"
#include "testsupport/test_part.h"

int main(int argc, char** argv) {
  // A test of starting the program again (RelaunchSelf) starts this program: the new instance only
  // writes down the arguments it was given, whole, and ends.
  if (const char* record = std::getenv("QUIVERT_TEST_RELAUNCH_RECORD")) {
    const std::string part = std::string(record) + ".part";
    {
      std::ofstream out(part, std::ios::binary | std::ios::trunc);
      for (int i = 1; i < argc; ++i) out << argv[i] << '\n';
      if (!out.flush()) return 3;
    }
    return std::rename(part.c_str(), record) == 0 ? 0 : 3;
  }
  QTemporaryDir home(QDir::tempPath() + "/quivert-test-XXXXXX");
  if (!home.isValid()) return 2;
  testsupport::UsePrivateHome(home.path());

  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("quivert-tests");
  ::testing::InitGoogleTest(&argc, argv);
  testsupport::ForgetTestPartOnStart();
  return RUN_ALL_TESTS();
}
