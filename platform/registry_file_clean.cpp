#include "platform/registry_file_clean.h"

#include <QStringDecoder>
#include <QStringList>

namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Text in Latin-1, as an editor that does not write UTF-8 saves it ("M\xfcller"): the letters above
// ASCII come one or two at a time in words of ASCII letters, and they are few. Random bytes hardly
// ever look so.
bool IsLatin1Text(QByteArrayView text) {
  qsizetype above = 0;
  qsizetype i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const qsizetype start = i;
    // 0x80 to 0x9F are control characters in Latin-1.
    while (i < text.size() && static_cast<unsigned char>(text[i]) >= 0xA0) ++i;
    if (i == start || i - start > 2) return false;
    above += i - start;
    const bool letterBefore = start > 0 && IsAsciiLetter(text[start - 1]);
    const bool letterAfter = i < text.size() && IsAsciiLetter(text[i]);
    if (!letterBefore && !letterAfter) return false;
  }
  return 4 * above <= text.size();
}

// Text as a person or the store writes it: no control characters (a tab aside; DEL is written as
// it is), in UTF-8 or in Latin-1.
bool IsText(QByteArrayView text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 && u != '\t') return false;
  }
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  [[maybe_unused]] const QString decoded = decoder.decode(text);
  return !decoder.hasError() || IsLatin1Text(text);
}

enum class TLineKind { Clean, CleanSection, Damaged, DamagedSection };

// line: one logical line without its line end. Any line of text can stand in a settings file: the
// reader takes a value from a line with "=", a section from one that starts with "[" (up to its
// "]"; a ";" starts a comment), and passes over the others.
TLineKind KindOf(QByteArrayView line) {
  const QByteArrayView trimmed = line.trimmed();
  const bool section = trimmed.startsWith('[');
  if (!IsText(line)) return section ? TLineKind::DamagedSection : TLineKind::Damaged;
  if (section) return TLineKind::CleanSection;
  // A value without a name is none anyone can read.
  const qsizetype equals = trimmed.indexOf('=');
  return equals == 0 ? TLineKind::Damaged : TLineKind::Clean;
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

QByteArray CleanRegistryLines(QByteArrayView content, bool* dropped, QList<qsizetype>* droppedLines) {
  *dropped = false;
  if (droppedLines) droppedLines->clear();
  QByteArray kept;
  kept.reserve(content.size());
  qsizetype pos = 0;
  // A byte order mark is no part of the first line.
  if (content.startsWith("\xEF\xBB\xBF")) {
    kept += content.first(3);
    pos = 3;
  }
  bool inDamagedSection = false;
  qsizetype lineNumber = 1;
  while (pos < content.size()) {
    // One logical line: a line ending in "\" goes on in the next.
    QByteArray logical;
    const qsizetype start = pos;
    const qsizetype firstLine = lineNumber;
    for (;;) {
      qsizetype end = pos;
      while (end < content.size() && content[end] != '\n' && content[end] != '\r') ++end;
      const QByteArrayView piece = content.sliced(pos, end - pos);
      pos = end + LineEndLength(content, end);
      ++lineNumber;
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
      if (droppedLines)
        for (qsizetype n = firstLine; n < lineNumber; ++n) droppedLines->append(n);
      continue;
    }
    kept += content.sliced(start, pos - start);
  }
  return kept;
}

QString LineRangesText(const QList<qsizetype>& lines) {
  QStringList parts;
  for (qsizetype i = 0; i < lines.size();) {
    qsizetype j = i;
    while (j + 1 < lines.size() && lines[j + 1] == lines[j] + 1) ++j;
    parts << (j == i ? QString::number(lines[i]) : QStringLiteral("%1-%2").arg(lines[i]).arg(lines[j]));
    i = j + 1;
  }
  return parts.join(QStringLiteral(", "));
}
