/*
 * Asks Qt's font database for the general font once a QGuiApplication exists, and falls back to a
 * fixed family name until then.
 */
#include "foundation/system_font.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace {

bool HaveGuiApplication() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

const QString kFallbackFamily = QStringLiteral("Sans Serif");

}  // namespace

QString GetSystemUIFontName() {
  static QString cached;
  if (!cached.isEmpty()) return cached;
  // Returning without filling the cache lets a later call, made once the application exists, still
  // fetch the real family.
  if (!HaveGuiApplication()) return kFallbackFamily;
  cached = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  return cached;
}

void SetSystemUIFont(QFont& font) {
  if (HaveGuiApplication()) {
    font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  } else {
    // Only the family changes here; the caller's size and style stay.
    font.setFamily(kFallbackFamily);
  }
}
