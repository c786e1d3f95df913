#include "testsupport/test_environment.h"

#include <QDir>
#include <QFile>
#include <clocale>
#include <cstdlib>
#include <filesystem>

namespace testsupport {

namespace {
QString& HomeStore() {
  static QString home;
  return home;
}
}  // namespace

void SetTestHome(const QString& path) { HomeStore() = path; }

QString TestHome() { return HomeStore(); }

void UsePrivateHome(const QString& path) {
  for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
    const QString dir = path + "/" + QString::fromLatin1(var).toLower();
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv(var, QFile::encodeName(dir).constData(), 1);
  }
  setenv("HOME", QFile::encodeName(path).constData(), 1);
  // The program's start-up About box waits for a click; a test that wants it clears this.
  setenv("QUIVERT_NO_STARTUP_ABOUT", "1", 1);
  SetTestHome(path);
  // Pictures that tests write for a person to look at land in the working folder: make that the
  // test program's own folder in the build tree, wherever the program was started from.
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) std::filesystem::current_path(program.parent_path(), error);
}

bool UseCommaLocale() {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) return true;
  }
  return false;
}

void RestoreCLocale() { std::setlocale(LC_ALL, "C"); }

}  // namespace testsupport
