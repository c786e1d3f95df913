#include "bikemodel/csv_in_out.h"

#include <QFile>

#include "foundation/exceptions.h"
#include "foundation/file_text.h"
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
  return QStringLiteral("Could not open file ") + fFilename;
}

bool TCSVInOut::ReadWholeFile(const QString& filename, QByteArray& bytes) {
  QFile f(filename);
  if (!f.open(QIODevice::ReadOnly)) return false;
  if (f.size() > kMotionFileMaxBytes) return false;
  // A pipe or device reports no size; reading stops one byte past the limit.
  bytes = f.read(kMotionFileMaxBytes + 1);
  if (bytes.size() > kMotionFileMaxBytes || f.error() != QFileDevice::NoError) {
    bytes.clear();
    return false;
  }
  return true;
}

std::unique_ptr<TCSVInOutCSVFile> TCSVInOutCSVFile::CreateRead(const QString& filename) {
  std::unique_ptr<TCSVInOutCSVFile> r(new TCSVInOutCSVFile(filename));
  if (!r->OpenFile(filename)) throw EInvalidOperation(r->OpenErrorText());
  r->fLastLine = -1;
  r->fSep = QChar(0);
  return r;
}

TCSVInOutCSVFile::TCSVInOutCSVFile(const QString& filename) : TCSVInOut(filename) {}

bool TCSVInOutCSVFile::OpenFile(const QString& filename) {
  QByteArray bytes;
  if (!ReadWholeFile(filename, bytes)) {
    fError = true;
    return false;
  }
  const QString text = TextFromFileBytes(bytes);
  bytes.clear();
  // Lines end at CR, LF or CR LF; a break at the very end starts no further line.
  int lineCount = 0;
  fStr.reserve(text.size() + text.size() / 16 + 2);
  for (qsizetype i = 0; i < text.size();) {
    qsizetype e = i;
    while (e < text.size() && text[e] != u'\r' && text[e] != u'\n') ++e;
    fStr.append(QStringView(text).mid(i, e - i));
    fStr.append(u"\r\n");
    ++lineCount;
    if (e < text.size() && text[e] == u'\r' && e + 1 < text.size() && text[e + 1] == u'\n') ++e;
    i = e + 1;
  }
  fRowCount = lineCount;
  fLines.assign(static_cast<size_t>(lineCount), TLineSpan{});
  // Blank lines take no row: the rows with text come first, in file order.
  size_t row = 0;
  qsizetype pos = 0;
  while (pos < fStr.size() && row < fLines.size()) {
    qsizetype e = pos;
    while (e < fStr.size() && fStr[e] != u'\r' && fStr[e] != u'\n') ++e;
    fLines[row++] = TLineSpan{static_cast<int>(pos), static_cast<int>(e - pos)};
    while (e < fStr.size() && (fStr[e] == u'\r' || fStr[e] == u'\n')) ++e;
    pos = e;
  }
  return true;
}

void TCSVInOutCSVFile::ParseLine(int n) {
  if (n == fLastLine) return;
  fLastLine = n;
  QString line;
  if (n >= 0 && static_cast<size_t>(n) < fLines.size() && fLines[static_cast<size_t>(n)].Start >= 0) {
    const TLineSpan& span = fLines[static_cast<size_t>(n)];
    line = fStr.mid(span.Start, span.Length);
  }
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
    for (QChar& c : s)
      if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
  }
  return s;
}

int TCSVInOutCSVFile::ColCount(int row) {
  ParseLine(row);
  return static_cast<int>(fCurrLine.size());
}
