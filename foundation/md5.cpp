#include "foundation/md5.h"

#include <QCryptographicHash>
#include <QFile>

#include "foundation/exceptions.h"

QByteArray MD5HexOfString(const QByteArray& s) {
  return QCryptographicHash::hash(s, QCryptographicHash::Md5).toHex();
}

QString MD5HexOfFile(const QString& fileName) {
  QString result;
  try {
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
      throw EReadError(QStringLiteral("Cannot open file \"%1\"").arg(fileName));
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) throw EReadError(file.errorString());
    result = QString::fromLatin1(MD5HexOfString(content));
  } catch (const std::exception&) {
    result.clear();
  }
  return result;
}
