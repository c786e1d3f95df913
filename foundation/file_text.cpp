/*
 * Decodes the bytes of text files into strings with CR line breaks, and offers helpers for paths,
 * file names and string lists. LoadTextFileCR reads the whole file and hands the bytes to
 * TextFromFileBytes, which has DecodeText pick the encoding and then unifies the breaks. No state
 * is shared; the two list clean-ups change the list they are given.
 */
#include "foundation/file_text.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <utility>

#include "foundation/ansi_text.h"
#include "foundation/exceptions.h"
#include "foundation/str_util.h"

namespace {

QString DecodeText(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  if (bytes.startsWith("\xFF\xFE")) {
    QStringDecoder d(QStringConverter::Utf16LE);
    return d(bytes.mid(2));
  }
  if (bytes.startsWith("\xFE\xFF")) {
    QStringDecoder d(QStringConverter::Utf16BE);
    return d(bytes.mid(2));
  }
  // Stateless makes a sequence cut off at the end count as an error too, so such bytes go to the
  // 8-bit code page.
  QStringDecoder utf8(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes);
  if (!utf8.hasError()) return text;
  return AnsiToStr(bytes);
}

}  // namespace

QStringList SplitFixedLength(const QString& s, int n) {
  if (n < 1) n = 1;
  QStringList pieces;
  for (qsizetype p = 0; p < s.size(); p += n) pieces.append(s.mid(p, n));
  return pieces;
}

QString LoadTextFileCR(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    throw EReadError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    throw EReadError(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()));
  }
  return TextFromFileBytes(bytes);
}

QString TextFromFileBytes(const QByteArray& bytes) {
  // Line breaks CR LF, LF and CR; a break at the end starts no further line. In place: the text
  // may be large.
  QString text = DecodeText(bytes);
  // CR LF has to go first: with LF replaced before it, each pair would become two breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
  text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
  if (text.endsWith(QLatin1Char('\r'))) text.chop(1);
  return text;
}

QString StripUTF8BOM(const QString& s, bool xmlTrim) {
  QString r = s;
  if (r.startsWith(QStringView(u"\u010F\u00BB\u017C"))) r.remove(0, 3);
  // The "<" is only a condition; three characters are removed and it stays.
  if (r.startsWith(QStringView(u"\u00EF\u00BB\u00BF<"))) r.remove(0, 3);
  if (xmlTrim) {
    const qsizetype p = r.indexOf(QStringView(u"<?xml"));
    // Counted from 0 here. At 0 there is nothing to cut, and a declaration further in than 18
    // leaves the text as it is.
    if (p >= 1 && p <= 18) r.remove(0, p);
  }
  return r;
}

QChar GetPathDelim() {
  return QLatin1Char('/');
}

QString AddPathDelim(const QString& path) {
  return AppendCharIfMissing(path, GetPathDelim(), false);
}

QString RemovePathDelim(const QString& path) {
  return path.endsWith(GetPathDelim()) ? path.left(path.size() - 1) : path;
}

QString ExtractFileNameToDot(const QString& path) {
  qsizetype start = 0;
  for (qsizetype i = path.size() - 1; i >= 0; --i) {
    const QChar c = path[i];
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')) {
      start = i + 1;
      break;
    }
  }
  const QString name = path.mid(start);
  // The first dot counts even at the front, so ".profile" gives an empty name.
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  return dot < 0 ? name : name.left(dot);
}

QString RemoveFileNameChars(const QString& s) {
  return RemoveCharSet(s, u"\":/\\?*>|<");
}

void SortIntStrings(QStringList& l) {
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (qsizetype i = 0; i + 1 < l.size(); ++i) {
      const int a = StrToIntDefZero(l[i]);
      const int b = StrToIntDefZero(l[i + 1]);
      // Only a strictly greater left value swaps, so equal values keep their order and the passes
      // come to an end.
      if (a > b) {
        l[i] = QString::number(b);
        l[i + 1] = QString::number(a);
        swapped = true;
      }
    }
  }
}

void RemoveDuplicateStrings(QStringList& l) {
  QSet<QString> seen;
  QStringList kept;
  for (QString& line : l) {
    if (seen.contains(line)) continue;
    // The set takes its own copy before the line is moved into kept.
    seen.insert(line);
    kept.append(std::move(line));
  }
  l = std::move(kept);
}
