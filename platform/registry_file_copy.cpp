#include "platform/registry_file_copy.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The proxy settings text once held the proxy password; a copy that the program never cleans up
// must not keep it.
constexpr QByteArrayView kSecretValueNames[] = {"HTTPProxy"};

bool EndsWithContinuation(QByteArrayView line) {
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  return line.endsWith('\\');
}

bool WriteAll(QFile& out, QByteArrayView bytes) {
  qint64 done = 0;
  while (done < bytes.size()) {
    const qint64 n = out.write(bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

}  // namespace

bool IsSecretRegistryLine(QByteArrayView line) {
  const qsizetype eq = line.indexOf('=');
  if (eq < 0) return false;
  QByteArrayView key = line.first(eq).trimmed();
  // "Quivert2013\Settings\HTTPProxy" below a "[Software]" section: the last part is the name.
  const qsizetype cut = std::max(key.lastIndexOf('\\'), key.lastIndexOf('/'));
  if (cut >= 0) key = key.sliced(cut + 1);
  for (const QByteArrayView name : kSecretValueNames)
    if (key.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString KeepRegistryFileCopy(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return {};
  QString copy = file + QStringLiteral(".damaged");
  for (int n = 1; QFileInfo::exists(copy) || QFileInfo(copy).isSymLink(); ++n)
    copy = file + QStringLiteral(".damaged%1").arg(n);
  QFile out(copy);
  // The copy holds what the original does (name, e-mail, keys): it is made with the original's
  // mode but never readable by more than its owner, so no one else can see it even for a moment.
  const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  const QFileDevice::Permissions mode = in.permissions() & ownerOnly;
  // A new file only (never through a link), each write checked: no buffer left to fail unseen.
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered, mode)) return {};
  QByteArray buffer(64 * 1024, Qt::Uninitialized);
  bool atLineStart = true;
  bool skipping = false;
  bool ok = true;
  while (ok) {
    const qint64 n = in.readLine(buffer.data(), buffer.size());
    if (n <= 0) {
      ok = n == 0 || in.atEnd();
      break;
    }
    const QByteArrayView chunk(buffer.constData(), n);
    const bool endsLine = chunk.endsWith('\n');
    // A value may go on over lines that end in a backslash.
    if (atLineStart && !skipping) skipping = IsSecretRegistryLine(chunk);
    if (!skipping) ok = WriteAll(out, chunk);
    if (endsLine && skipping && !EndsWithContinuation(chunk)) skipping = false;
    atLineStart = endsLine;
  }
  if (!ok || !out.flush() || out.error() != QFileDevice::NoError) {
    out.remove();
    return {};
  }
  out.close();
  return copy;
}
