// The start's single-instance helpers without a second program: the notice of a refused runtime
// folder, and the look for a running program in the channel.

#include "mainwindow/program_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/registry_ini_file.h"
#include "platform/runtime_folder.h"

namespace {

TEST(ProgramInstance, ARefusedRuntimeFolderIsToldOfOncePerFolder) {
  QTemporaryDir dir;
  TRegistryIniFile ini("Software\\Quivert2013", dir.filePath("r.ini"));
  QStringList told;
  const auto show = [&told](const QString& text) { told << text; };
  EXPECT_FALSE(TellOfRefusedRuntimeFolder(ini, QString(), show));
  EXPECT_TRUE(TellOfRefusedRuntimeFolder(ini, "/run/user/1000/quivert", show));
  EXPECT_FALSE(TellOfRefusedRuntimeFolder(ini, "/run/user/1000/quivert", show));
  EXPECT_TRUE(TellOfRefusedRuntimeFolder(ini, "/tmp/other/quivert", show));
  ASSERT_EQ(told.size(), 2);
  EXPECT_TRUE(told[0].contains("/run/user/1000/quivert"));
}

TEST(ProgramInstance, AnOpenRuntimeFolderIsNamedAsRefused) {
  const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
  QTemporaryDir base;
  qputenv("XDG_RUNTIME_DIR", base.path().toLocal8Bit());
  EXPECT_TRUE(RefusedRuntimeFolder().isEmpty());  // not there yet: made private on first use
  ASSERT_FALSE(PrivateRuntimeFolder().isEmpty());
  EXPECT_TRUE(RefusedRuntimeFolder().isEmpty());
  const QString folder = QDir(base.path()).filePath("quivert");
  ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther));
  EXPECT_TRUE(PrivateRuntimeFolder().isEmpty());
  EXPECT_EQ(RefusedRuntimeFolder(), folder);
  qputenv("XDG_RUNTIME_DIR", saved);
}

TEST(ProgramInstance, NoOtherProgramRunsInAnEmptyChannel) {
  QTemporaryDir channel;
  EXPECT_FALSE(RunningProgramInChannel(channel.path()));
  // A receiver of this very process does not count, nor one of a process that runs another program.
  QFile own(
      QDir(channel.path()).filePath(QStringLiteral("%1-1.sock").arg(QCoreApplication::applicationPid())));
  ASSERT_TRUE(own.open(QIODevice::WriteOnly));
  QFile other(QDir(channel.path()).filePath("1-1.sock"));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  EXPECT_FALSE(RunningProgramInChannel(channel.path()));
}

}  // namespace
