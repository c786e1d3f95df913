#pragma once
// A user language file made for one test and removed with it; the English tables come back after.

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>

#include "foundation/language_handler.h"

namespace mainwindowtests {

class TTranslatedLanguage {
 public:
  // Text: sections and keys in the translation file's form, lines ending with "\r\n".
  explicit TTranslatedLanguage(const QString& Text) {
    QDir().mkpath(Folder());
    QFile f(Folder() + QStringLiteral("lang.tst"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    const QString all = QStringLiteral("; translation file\r\n") + Text;
    f.write("\xff\xfe", 2);
    f.write(reinterpret_cast<const char*>(all.utf16()), all.size() * 2);
    f.close();
    fLoaded = InitLanguage(QStringLiteral("tst"));
  }
  ~TTranslatedLanguage() {
    QDir(Folder()).removeRecursively();
    InitLanguage(QStringLiteral("eng"));
  }
  TTranslatedLanguage(const TTranslatedLanguage&) = delete;
  TTranslatedLanguage& operator=(const TTranslatedLanguage&) = delete;
  bool Loaded() const { return fLoaded; }

 private:
  static QString Folder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Quivert/lng/");
  }
  bool fLoaded = false;
};

}  // namespace mainwindowtests
