/*
 * Deciphers the program's built-in texts once and hands out copies on request. Both public
 * functions take the lock of one shared record and leave the work to DecipherLocked; the start-up
 * call fills the record, and a read that comes earlier fills it itself.
 */
#include "foundation/program_constants.h"

#include <QMutex>
#include <QMutexLocker>
#include <array>

#include "foundation/logger.h"
#include "foundation/settings_store.h"
#include "foundation/xtea_enc.h"

namespace {

const QString kShippedKeyText = QStringLiteral("Qv2013kC");

struct TEncipheredConstant {
  TProgramConstant which;
  const char* name;
  const char* data;
};

const std::array<TEncipheredConstant, 3> kEnciphered{{
    {TProgramConstant::LibraryBaseAddress, "LibraryBaseAddress",
     "3fNsPB03J1WCmjvzNAN/wRm8ccF/lYIR2NjN9W0mvH/XSX2HxH5xJqQd4EbWlZQv2T/"
     "i2BbbAJCe8iNTUV1OHwzjHhGWsKHB3+ke1pk+zHs="},
    {TProgramConstant::RequestSigningConstant, "RequestSigningConstant",
     "xEkQjvSnHzFIA4CTVZDwOASs9iOV5Q/fNOqXkdJGIFCR6tk7uGQ8s22q2/2fSrIngWiIyV5+fv8="},
    {TProgramConstant::SupportContact, "SupportContact",
     "tTYPygd9etZIIp8hhPYcTWUe3ed0Pm/v5vXAGsWvmP13sZzXMNiNJYp+RK++09G+IZhZ/wBgAAM="},
}};

struct TDeciphered {
  QMutex lock;
  bool done = false;
  std::array<QString, 3> texts;
};

TDeciphered& Deciphered() {
  static TDeciphered d;
  return d;
}

// The caller must hold d.lock. QMutex is not recursive, so nothing called from here may ask for a
// program constant.
void DecipherLocked(TDeciphered& d) {
  QString keyText =
      SettingsIni().ReadString(QStringLiteral("Settings"), QStringLiteral("ConstantsKey"), QString());
  if (keyText.isEmpty()) keyText = kShippedKeyText;
  for (const TEncipheredConstant& c : kEnciphered) {
    const std::optional<QString> text = XTEADecrypt(QString::fromLatin1(c.data), keyText);
    if (!text) GetLogger()->Log(llError, QStringLiteral("Constant not deciphered: ") + QLatin1String(c.name));
    // Stored by enum value, not row order: SupportContact goes to texts[2]. A failure overwrites
    // an earlier good text with an empty one.
    d.texts[static_cast<size_t>(c.which)] = text.value_or(QString());
  }
  // Set even after a failure, so reads don't retry; only DecipherProgramConstants does.
  d.done = true;
}

}  // namespace

void DecipherProgramConstants() {
  TDeciphered& d = Deciphered();
  const QMutexLocker locker(&d.lock);
  DecipherLocked(d);
}

QString ProgramConstant(TProgramConstant Which) {
  TDeciphered& d = Deciphered();
  const QMutexLocker locker(&d.lock);
  if (!d.done) DecipherLocked(d);
  return d.texts[static_cast<size_t>(Which)];
}
