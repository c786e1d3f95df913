/*
 * Loads a text table of recorded motion into one byte buffer with a list of row spans, and decodes
 * and splits a row only when it is asked for. CreateRead runs OpenFile, whose lambda settles the
 * encoding and hands the bytes to TakeBytes, which cuts them into rows closed by EndLine.
 * Afterwards GetS and ColCount go through ParseLine, which keeps the last row split, so even a
 * query changes the object. ReadInPieces belongs to the base class and serves the binary reader as
 * well.
 */
#include "bikemodel/csv_in_out.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <limits>

#include "foundation/ansi_text.h"
#include "foundation/exceptions.h"
#include "foundation/str_util.h"

double TCSVInOut::GetF(int row, int col) {
  const QString s = GetS(row, col, false);
  return s.isEmpty() ? 0.0 : StrToFloatSafe(s);
}

int TCSVInOut::GetI(int row, int col) {
  const QString s = GetS(row, col, false);
  return s.isEmpty() ? 0 : StrToIntDefZero(s);
}

QString TCSVInOut::OpenErrorText() const {
  QString text = QStringLiteral("Could not open file ") + fFilename;
  if (!fRefused.isEmpty()) text += QStringLiteral(": ") + fRefused;
  return text;
}

bool TCSVInOut::ReadInPieces(const QString& filename, qint64 chunkBytes,
                             const std::function<bool(QByteArrayView piece, bool last)>& take) {
  QFile f(filename);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const qint64 total = f.size();
  if (total > kMotionFileMaxBytes) return false;
  QByteArray buffer(chunkBytes, Qt::Uninitialized);
  qint64 done = 0;
  for (;;) {
    const qint64 n = f.read(buffer.data(), chunkBytes);
    if (n < 0 || f.error() != QFileDevice::NoError) return false;
    done += n;
    // A pipe or device reports no size: the limit is checked on what comes.
    if (done > kMotionFileMaxBytes) return false;
    // The end shows either as an empty read or at once after the final bytes, so take may get an
    // empty last piece.
    const bool last = n == 0 || f.atEnd();
    if (!take(QByteArrayView(buffer.constData(), n), last)) return false;
    // The reported size may be 0 or already exceeded; taking the larger value keeps done from
    // passing the total.
    if (fProgress && !fProgress(done, std::max(total, done))) {
      fRefused = QStringLiteral("reading was cancelled");
      return false;
    }
    if (last) return true;
  }
}

std::unique_ptr<TCSVInOutCSVFile> TCSVInOutCSVFile::CreateRead(const QString& filename,
                                                               TMotionReadProgress progress) {
  std::unique_ptr<TCSVInOutCSVFile> r(new TCSVInOutCSVFile(filename));
  r->fProgress = std::move(progress);
  if (!r->OpenFile(filename)) throw EInvalidOperation(r->OpenErrorText());
  r->fProgress = nullptr;
  r->fLastLine = -1;
  r->fSep = QChar(0);
  return r;
}

TCSVInOutCSVFile::TCSVInOutCSVFile(const QString& filename) : TCSVInOut(filename) {}

// Closes the row that runs from fLineStart to the end of fText. Blank rows raise fRowCount but get
// no span, so for the three lines "a", "" and "b" RowCount is 3, row 1 is "b" and row 2 reads
// empty.
bool TCSVInOutCSVFile::EndLine() {
  if (fRowCount == std::numeric_limits<int>::max()) return false;
  ++fRowCount;
  const qsizetype length = fText.size() - fLineStart;
  if (length == 0) return true;
  if (fLines.size() >= size_t(kMotionMaxTextRows)) {
    fRefused = QStringLiteral("it has more than %1 rows of text, more than any motion record")
                   .arg(kMotionMaxTextRows);
    return false;
  }
  // The int fields suffice: 512 MiB of UTF-16 grows to at most 768 MiB as UTF-8, below the int
  // limit.
  fLines.push_back(TLineSpan{static_cast<int>(fLineStart), static_cast<int>(length)});
  fLineStart = fText.size();
  return true;
}

// Lines end at CR, LF or CR LF; CR and LF are single bytes in every encoding fText may hold. The
// row being read grows at the end of fText.
bool TCSVInOutCSVFile::TakeBytes(QByteArrayView bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p < end) {
    // The LF of a CR LF may come in the next piece; the flag outlives the call so that the pair
    // ends one row, not two.
    if (fAfterCR && *p == '\n') ++p;
    fAfterCR = false;
    const char* e = p;
    while (e < end && *e != '\r' && *e != '\n') ++e;
    if (fText.size() - fLineStart + (e - p) > kMotionMaxRowChars) {
      fRefused = QStringLiteral("a row is longer than %1 characters, longer than any motion record's")
                     .arg(kMotionMaxRowChars);
      return false;
    }
    fText.append(p, e - p);
    if (e == end) break;
    fAfterCR = *e == '\r';
    if (!EndLine()) return false;
    p = e + 1;
  }
  return true;
}

bool TCSVInOutCSVFile::OpenFile(const QString& filename) {
  enum class TEncoding { Unknown, Plain, Utf8Bom, Utf16LE, Utf16BE } encoding = TEncoding::Unknown;
  QStringDecoder utf16;
  // Without a byte-order mark the text is UTF-8 only when all of it is.
  QStringDecoder utf8Check(QStringConverter::Utf8);
  QByteArray head;  // the first bytes until the byte-order mark is known
  const auto take = [&](QByteArrayView piece, bool last) {
    if (encoding == TEncoding::Unknown) {
      head.append(piece);
      // Up to 3 bytes decide the encoding, so a shorter beginning waits in head unless the file
      // ends there.
      if (head.size() < 3 && !last) return true;
      QByteArrayView rest(head);
      if (rest.startsWith("\xEF\xBB\xBF")) {
        encoding = TEncoding::Utf8Bom;
        rest = rest.sliced(3);
      } else if (rest.startsWith("\xFF\xFE") || rest.startsWith("\xFE\xFF")) {
        encoding = rest.startsWith("\xFF\xFE") ? TEncoding::Utf16LE : TEncoding::Utf16BE;
        utf16 = QStringDecoder(encoding == TEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                              : QStringConverter::Utf16BE);
        rest = rest.sliced(2);
      } else {
        encoding = TEncoding::Plain;
      }
      piece = rest;
    }
    switch (encoding) {
      case TEncoding::Utf16LE:
      case TEncoding::Utf16BE:
        // The decoder keeps its state between pieces, so a character cut at a boundary is
        // completed by the next one.
        return TakeBytes(QString(utf16(piece)).toUtf8());
      case TEncoding::Plain: {
        // The decoder's result is lazy: only a text made from it runs the check.
        const QString checked = utf8Check(piece);
        (void)checked;
        [[fallthrough]];
      }
      default:
        return TakeBytes(piece);
    }
  };
  fRowCount = 0;
  // The last row may lack a line end; it is closed here.
  if (!ReadInPieces(filename, 1024 * 1024, take) || (fText.size() > fLineStart && !EndLine())) {
    fError = true;
    fText.clear();
    fLines.clear();
    return false;
  }
  // Text from UTF-16 was stored as UTF-8, so only a file without a mark depends on the check over
  // all its bytes.
  fUtf8 = encoding != TEncoding::Plain || !utf8Check.hasError();
  fText.squeeze();
  fLines.shrink_to_fit();
  return true;
}

void TCSVInOutCSVFile::ParseLine(int n) {
  if (n == fLastLine) return;
  fLastLine = n;
  QString line;
  if (n >= 0 && static_cast<size_t>(n) < fLines.size()) {
    const TLineSpan& span = fLines[static_cast<size_t>(n)];
    const QByteArray bytes = fText.mid(span.Start, span.Length);
    line = fUtf8 ? QString::fromUtf8(bytes) : AnsiToStr(bytes);
  }
  // A row such as "1,5;2,0" contains both signs; testing for ";" first splits it into 1,5 and 2,0
  // and keeps the decimal commas.
  if (fSep.isNull()) {
    if (line.contains(u';'))
      fSep = u';';
    else if (line.contains(u','))
      fSep = u',';
    else
      fSep = u' ';
  }
  const QChar sep[1] = {fSep};
  fCurrLine = line.isEmpty() ? QStringList() : SplitToList(line, QStringView(sep, 1));
}

QString TCSVInOutCSVFile::GetS(int row, int col, bool tolowercase) {
  ParseLine(row);
  if (col < 0 || col >= fCurrLine.size()) return QString();
  QString s = fCurrLine[col];
  if (tolowercase) {
    // Only A to Z change; other letters stay as they are.
    for (QChar& c : s)
      if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
  }
  return s;
}

int TCSVInOutCSVFile::ColCount(int row) {
  ParseLine(row);
  return static_cast<int>(fCurrLine.size());
}
