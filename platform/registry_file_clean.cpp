#include "platform/registry_file_clean.h"

#include <QStringList>

namespace {

// Text as a person or the store writes it, in whatever encoding: no NUL and no control characters
// (a tab aside; DEL is written as it is). Bytes above ASCII are letters and signs of some
// encoding; random bytes almost never go a line without a control character.
bool IsText(QByteArrayView text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 && u != '\t') return false;
  }
  return true;
}

enum class TLineKind { Clean, CleanSection, Damaged, DamagedSection };

// line: one logical line without its line end. Any line of text can stand in a settings file: the
// reader takes a value from a line with "=", a section from one that starts with "[" (up to its
// "]"; a ";" starts a comment), and passes over the others.
TLineKind KindOf(QByteArrayView line) {
  const QByteArrayView trimmed = line.trimmed();
  const bool section = trimmed.startsWith('[');
  if (!IsText(line)) return section ? TLineKind::DamagedSection : TLineKind::Damaged;
  return section ? TLineKind::CleanSection : TLineKind::Clean;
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

QByteArray CleanRegistryLines(QByteArrayView content, bool* dropped, QList<qsizetype>* droppedLines,
                              bool* recoded) {
  *dropped = false;
  if (recoded) *recoded = false;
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
  qsizetype textLines = 0, noTextLines = 0;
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
    ++(kind == TLineKind::Damaged || kind == TLineKind::DamagedSection ? noTextLines : textLines);
    if (kind == TLineKind::CleanSection) inDamagedSection = false;
    if (kind == TLineKind::DamagedSection) inDamagedSection = true;
    if (kind == TLineKind::Damaged || kind == TLineKind::DamagedSection || inDamagedSection) {
      *dropped = true;
      if (droppedLines)
        for (qsizetype n = firstLine; n < lineNumber; ++n) droppedLines->append(n);
      continue;
    }
    const QByteArrayView line = content.sliced(start, pos - start);
    // A line that is no UTF-8 was written in Latin-1 (a hand edit): the store reads UTF-8, and would
    // turn its letters into replacement characters for good at its next write.
    const QByteArray asUtf8 = QString::fromUtf8(line).toUtf8();
    if (asUtf8 != line) {
      kept += QString::fromLatin1(line).toUtf8();
      if (recoded) *recoded = true;
    } else {
      kept += line;
    }
  }
  // Mostly no text (random bytes): what reads as text there is chance, no settings.
  if (noTextLines > textLines) {
    kept.clear();
    if (droppedLines) {
      droppedLines->clear();
      for (qsizetype n = 1; n < lineNumber; ++n) droppedLines->append(n);
    }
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
