#pragma once
// Readers of recorded suspension motion: a CSV text table and the binary log of the BYB telemetry
// system, both answering questions about rows and numbered columns. A reader loads its whole file
// when it is made and never writes.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

// Files larger than this are refused as unreadable: a reader holds the whole file.
inline constexpr qint64 kMotionFileMaxBytes = qint64(512) * 1024 * 1024;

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
  // The message of a file that could not be opened or read.
  QString OpenErrorText() const;
  // The whole file; false when it cannot be read or exceeds kMotionFileMaxBytes.
  static bool ReadWholeFile(const QString& filename, QByteArray& bytes);

  bool fError = false;
  int fColCount = 0;
  int fRowCount = 0;
  QString fFilename;
};

// A CSV text table. The separator is chosen from the first row parsed: ";" before "," before blank.
class TCSVInOutCSVFile : public TCSVInOut {
 public:
  // Raises EInvalidOperation "Could not open file <name>" when the file cannot be read.
  static std::unique_ptr<TCSVInOutCSVFile> CreateRead(const QString& filename);

  QString GetS(int row, int col, bool tolowercase) override;
  int ColCount(int row) override;
  QChar Separator() const { return fSep; }
  void SetSeparator(QChar c) { fSep = c; }

 protected:
  explicit TCSVInOutCSVFile(const QString& filename);
  bool OpenFile(const QString& filename) override;

 private:
  void ParseLine(int n);

  struct TLineSpan {
    int Start = -1;  // index into fStr; -1 for a row without text
    int Length = 0;
  };
  QString fStr;
  std::vector<TLineSpan> fLines;
  QStringList fCurrLine;
  int fLastLine = -1;
  QChar fSep{0};
};
