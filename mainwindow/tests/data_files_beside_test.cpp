// The main window's tests run the program's own start-up, which reads its data files from the
// folder of the program. Without them every test would meet the start-up's error message and fail
// slowly one by one; the whole program fails at once instead, naming what is missing.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

class TDataFilesBeside : public ::testing::Environment {
 public:
  void SetUp() override {
    const QDir dir(QCoreApplication::applicationDirPath());
    QStringList missing;
    for (const char* name : {"Bikes.zip", "icons.dat", "template.dat", "gears.htm", "tourdequivert.dat",
                             "lng/lang.eng", "doc/index.htm"})
      if (!QFileInfo(dir.filePath(QString::fromLatin1(name))).isFile()) missing << QString::fromLatin1(name);
    if (!missing.isEmpty())
      GTEST_FAIL() << "data files missing beside the test program in " << dir.path().toStdString() << ": "
                   << missing.join(QStringLiteral(", ")).toStdString()
                   << " (build the target quivert_mainwindow_tests, which copies them there)";
  }
};

// gtest owns and runs it before the first test; a fatal failure here skips every test.
[[maybe_unused]] const ::testing::Environment* const kDataFiles =
    ::testing::AddGlobalTestEnvironment(new TDataFilesBeside);

}  // namespace
