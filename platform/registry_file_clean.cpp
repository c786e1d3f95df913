#include "platform/registry_file_clean.h"

#include <QStringDecoder>

namespace {

// Text as the settings are written: UTF-8 without control characters (a tab aside; DEL is
// written as it is).
bool IsCleanText(QByteArrayView text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 && u != '\t') return false;
  }
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  [[maybe_unused]] const QString decoded = decoder.decode(text);
  return !decoder.hasError();
}

enum class TLineKind { Clean, CleanSection, Damaged, DamagedSection };

// line: one logical line without its line end.
TLineKind KindOf(QByteArrayView line) {
  const QByteArrayView trimmed = line.trimmed();
  if (trimmed.startsWith('[')) {
    const qsizetype close = trimmed.indexOf(']');
    return close == trimmed.size() - 1 && close > 1 && IsCleanText(trimmed) ? TLineKind::CleanSection
                                                                            : TLineKind::DamagedSection;
  }
  if (!IsCleanText(line)) return TLineKind::Damaged;
  if (trimmed.isEmpty()) return TLineKind::Clean;
  const qsizetype equals = trimmed.indexOf('=');
  if (equals < 0) return trimmed.startsWith(';') ? TLineKind::Clean : TLineKind::Damaged;
  return trimmed.first(equals).trimmed().isEmpty() ? TLineKind::Damaged : TLineKind::Clean;
}

// Whether a line goes on in the next: it ends in a backslash that no backslash before it escapes.
bool GoesOn(QByteArrayView line) {
  qsizetype n = 0;
  while (n < line.size() && line[line.size() - 1 - n] == '\\') ++n;
  return n % 2 == 1;
}

// The length of the line end at pos ("\r\n", "\n" or "\r"; 0 at the end of the content).
qsizetype LineEndLength(QByteArrayView content, qsizetype pos) {
  if (pos >= content.size()) return 0;
  if (content[pos] == '\r' && pos + 1 < content.size() && content[pos + 1] == '\n') return 2;
  return 1;
}

}  // namespace

QByteArray CleanRegistryLines(QByteArrayView content, bool* dropped) {
  *dropped = false;
  QByteArray kept;
  kept.reserve(content.size());
  qsizetype pos = 0;
  // A byte order mark is no part of the first line.
  if (content.startsWith("\xEF\xBB\xBF")) {
    kept += content.first(3);
    pos = 3;
  }
  bool inDamagedSection = false;
  while (pos < content.size()) {
    // One logical line: a line ending in "\" goes on in the next.
    QByteArray logical;
    const qsizetype start = pos;
    for (;;) {
      qsizetype end = pos;
      while (end < content.size() && content[end] != '\n' && content[end] != '\r') ++end;
      const QByteArrayView piece = content.sliced(pos, end - pos);
      pos = end + LineEndLength(content, end);
      if (GoesOn(piece) && pos < content.size()) {
        logical += piece.chopped(1);
        continue;
      }
      logical += piece;
      break;
    }
    const TLineKind kind = KindOf(logical);
    if (kind == TLineKind::CleanSection) inDamagedSection = false;
    if (kind == TLineKind::DamagedSection) inDamagedSection = true;
    if (kind == TLineKind::Damaged || kind == TLineKind::DamagedSection || inDamagedSection) {
      *dropped = true;
      continue;
    }
    kept += content.sliced(start, pos - start);
  }
  return kept;
}
