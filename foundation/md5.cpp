/*
 * Computes MD5 digests as hexadecimal text with QCryptographicHash, for a byte string or a whole
 * file. The file variant logs a numbered step between its operations, and a failure inside the try
 * block ends in a log line and an empty result, so callers test for emptiness.
 */
#include "foundation/md5.h"

#include <QCryptographicHash>
#include <QFile>

#include "foundation/exceptions.h"
#include "foundation/logger.h"

namespace {

// The numbered lines show in the log how far the digest of a file came before a crash.
void Step(int n) {
  GetLogger()->Log(llInfo, QStringLiteral("md5f %1").arg(n));
}

}  // namespace

QByteArray MD5HexOfString(const QByteArray& s) {
  return QCryptographicHash::hash(s, QCryptographicHash::Md5).toHex();
}

QString MD5HexOfFile(const QString& fileName) {
  Step(0);
  QString result;
  Step(1);
  QCryptographicHash hash(QCryptographicHash::Md5);
  Step(2);
  try {
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly)) {
      throw EReadError(QStringLiteral("Cannot open file \"%1\"").arg(fileName));
    }
    Step(3);
    Step(4);
    const QByteArray content = file.readAll();
    // readAll reports no failure itself and may return only part of the data, which would give a
    // plausible but wrong digest.
    if (file.error() != QFileDevice::NoError) throw EReadError(file.errorString());
    Step(5);
    file.close();
    Step(6);
    hash.addData(content);
    result = QString::fromLatin1(hash.result().toHex());
    Step(7);
  } catch (const std::exception& e) {
    result.clear();
    GetLogger()->Log(llInfo, QStringLiteral("Except MD5 %1 \"%2\"").arg(ExceptionClassName(e), fileName));
  }
  Step(8);
  Step(9);
  Step(10);
  return result;
}
