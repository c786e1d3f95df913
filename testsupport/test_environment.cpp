#include "testsupport/test_environment.h"

#include <QDir>
#include <clocale>

namespace testsupport {

namespace {
QString& HomeStore() {
  static QString home;
  return home;
}
}  // namespace

void SetTestHome(const QString& path) { HomeStore() = path; }

QString TestHome() { return HomeStore(); }

bool UseCommaLocale() {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) return true;
  }
  return false;
}

void RestoreCLocale() { std::setlocale(LC_ALL, "C"); }

}  // namespace testsupport
