// Main of every test program: private XDG folders, a Qt application object, then GoogleTest.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

namespace testsupport {
void SetTestHome(const QString& path);
}

int main(int argc, char** argv) {
  QTemporaryDir home(QDir::tempPath() + "/quivert-test-XXXXXX");
  if (!home.isValid()) return 2;
  for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
    const QString dir = home.path() + "/" + QString::fromLatin1(var).toLower();
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv(var, QFile::encodeName(dir).constData(), 1);
  }
  setenv("HOME", QFile::encodeName(home.path()).constData(), 1);
  testsupport::SetTestHome(home.path());

  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("quivert-tests");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
