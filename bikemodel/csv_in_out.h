#pragma once
// Readers of recorded suspension motion: a CSV text table and the binary log of the BYB telemetry
// system, both answering questions about rows and numbered columns. A reader loads its file when it
// is made, in pieces (memory grows with the rows of text or records, not with blank lines), and
// never writes; it may be made on another thread than the one that uses it.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Files larger than this are refused as unreadable.
inline constexpr qint64 kMotionFileMaxBytes = qint64(512) * 1024 * 1024;
// A CSV table with more rows of text, or a longer row, is no motion record and is refused.
inline constexpr int kMotionMaxTextRows = 10000000;
inline constexpr int kMotionMaxRowChars = 1024 * 1024;

// Told how far the reading is (bytes done of total); false cancels it (the reader then raises).
using TMotionReadProgress = std::function<bool(qint64 done, qint64 total)>;

class TCSVInOut {
 public:
  TCSVInOut(const TCSVInOut&) = delete;
  TCSVInOut& operator=(const TCSVInOut&) = delete;
  virtual ~TCSVInOut() = default;

  bool Error() const { return fError; }
  int RowCount() const { return fRowCount; }
  const QString& Filename() const { return fFilename; }

  // The cell text; empty outside the row's cells.
  virtual QString GetS(int row, int col, bool tolowercase) = 0;
  // The cell as a number: 0 for an empty text or one that is no number.
  virtual double GetF(int row, int col);
  virtual int GetI(int row, int col);
  virtual int ColCount(int row) = 0;

 protected:
  explicit TCSVInOut(QString filename) : fFilename(std::move(filename)) {}
  virtual bool OpenFile(const QString& filename) = 0;
  // The message of a file that could not be opened or read, with the reason when one is known.
  QString OpenErrorText() const;
  // Reads the file in pieces of at most chunkBytes, handing each to take; false (with fRefused set
  // when there is a reason to tell) when it cannot be read, exceeds kMotionFileMaxBytes, take
  // refuses a piece or the progress cancels.
  bool ReadInPieces(const QString& filename, qint64 chunkBytes,
                    const std::function<bool(QByteArrayView piece, bool last)>& take);

  TMotionReadProgress fProgress;
  QString fRefused;  // why the file is no motion record

  bool fError = false;
  int fColCount = 0;
  int fRowCount = 0;
  QString fFilename;
};

// A CSV text table. The separator is chosen from the first row parsed: ";" before "," before blank.
class TCSVInOutCSVFile : public TCSVInOut {
 public:
  // Raises EInvalidOperation "Could not open file <name>" when the file cannot be read, is no motion
  // record (too many rows of text, a row too long) or progress cancels.
  static std::unique_ptr<TCSVInOutCSVFile> CreateRead(const QString& filename,
                                                      TMotionReadProgress progress = {});

  QString GetS(int row, int col, bool tolowercase) override;
  int ColCount(int row) override;
  QChar Separator() const { return fSep; }
  void SetSeparator(QChar c) { fSep = c; }

 protected:
  explicit TCSVInOutCSVFile(const QString& filename);
  bool OpenFile(const QString& filename) override;

 private:
  void ParseLine(int n);
  bool TakeBytes(QByteArrayView bytes);
  bool EndLine();

  struct TLineSpan {
    int Start = 0;  // index into fText
    int Length = 0;
  };
  // The rows with text, in file order; blank lines only count.
  QByteArray fText;
  std::vector<TLineSpan> fLines;
  bool fUtf8 = true;  // else the system's ANSI code page
  // While reading: where the row so far starts in fText, and a CR that may be the first half of CR LF.
  qsizetype fLineStart = 0;
  bool fAfterCR = false;
  QStringList fCurrLine;
  int fLastLine = -1;
  QChar fSep{0};
};
