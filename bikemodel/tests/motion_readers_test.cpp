/*
 * Writes small CSV and telemetry files and checks the rows, cells and errors the two motion
 * readers make of them. The fixture owns a temporary folder for the files, CreateRead opens them,
 * and the results are read by row and column through calls both readers offer. The readers signal
 * failure differently: EInvalidOperation comes from the CSV reader and EReadError from the
 * telemetry reader. Limits and record sizes come from the readers' own constants, so the test
 * files grow and shrink with them.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <limits>
#include <vector>

#include "bikemodel/byb_binary_file.h"
#include "bikemodel/csv_in_out.h"
#include "foundation/exceptions.h"

namespace {

class MotionReadersTest : public ::testing::Test {
 protected:
  // The file is closed when f goes out of scope, so its bytes are complete before a reader opens
  // the returned path. WriteOnly truncates, so a loop can use the same name again.
  QString Write(const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }

  std::unique_ptr<TCSVInOutCSVFile> Csv(const QByteArray& text) {
    return TCSVInOutCSVFile::CreateRead(Write("t.csv", text));
  }

  // Takes the width from ColCount, so comparing the result checks the number of cells as well as
  // their text. The false keeps upper and lower case as written.
  QStringList Cells(TCSVInOut& r, int row) {
    QStringList l;
    for (int c = 0; c < r.ColCount(row); ++c) l << r.GetS(row, c, false);
    return l;
  }

  // Made anew for each test and removed with its files when the fixture is destroyed.
  QTemporaryDir dir;
};

// One record: time stamp in ms and up to 15 values.
QByteArray Record(qint32 ms, const std::vector<double>& values) {
  // Starts from zeros, so values not given read as 0. The time goes to byte 4 and value k to byte
  // 12 + 8k, which puts the third value at byte 28.
  QByteArray rec(kBYBRecordSize, '\0');
  auto* p = reinterpret_cast<unsigned char*>(rec.data());
  qToLittleEndian<qint32>(ms, p + 4);
  for (size_t k = 0; k < values.size(); ++k) qToLittleEndian<double>(values[k], p + 12 + 8 * k);
  return rec;
}

TEST_F(MotionReadersTest, EmptyCsvHasNoRows) {
  EXPECT_EQ(Csv("")->RowCount(), 0);
}

TEST_F(MotionReadersTest, BlankLinesCountButTakeNoRow) {
  auto r = Csv("a;b\r\n\r\n1;2\r\n");
  // The blank line raises the row count to 3 but gets no index of its own: "1;2" is row 1, and row
  // 2 at the end is empty.
  EXPECT_EQ(r->RowCount(), 3);
  EXPECT_EQ(Cells(*r, 0), (QStringList{"a", "b"}));
  EXPECT_EQ(Cells(*r, 1), (QStringList{"1", "2"}));
  EXPECT_EQ(r->ColCount(2), 0);
}

TEST_F(MotionReadersTest, LineBreaksOfEveryKind) {
  // LF, CR and CRLF each end one line, and the last line counts without a break. Taking CRLF as
  // two breaks would give five rows.
  auto r = Csv("1;2\n3;4\r5;6\r\n7;8");
  EXPECT_EQ(r->RowCount(), 4);
  EXPECT_EQ(r->GetI(1, 0), 3);
  EXPECT_EQ(r->GetI(2, 0), 5);
  EXPECT_EQ(r->GetI(3, 1), 8);
}

TEST_F(MotionReadersTest, FirstRowChoosesSeparator) {
  struct Case {
    QByteArray Text;
    QChar Sep;
    QStringList Row0;
    QStringList Row1;
  };
  // A semicolon in the first row wins over a comma, and a comma over a space; later rows have no
  // say, so "1;2" stays one cell in a comma file. Empty cells are dropped in the first row, "1;;3"
  // giving two cells, but kept later, ";5" giving an empty one and "5". Runs of spaces separate
  // once.
  const std::vector<Case> cases{
      {"x,y;z\n1,5;2", u';', {"x,y", "z"}, {"1,5", "2"}},
      {"x,y\n1;2", u',', {"x", "y"}, {"1;2"}},
      {"time value\n1   2  3", u' ', {"time", "value"}, {"1", "2", "3"}},
      {"1;;3\n;5", u';', {"1", "3"}, {"", "5"}},
      {"4;\n a ; b ", u';', {"4"}, {"a", "b"}},
  };
  for (const Case& c : cases) {
    auto r = Csv(c.Text);
    EXPECT_EQ(Cells(*r, 0), c.Row0) << c.Text.constData();
    EXPECT_EQ(r->Separator(), c.Sep) << c.Text.constData();
    EXPECT_EQ(Cells(*r, 1), c.Row1) << c.Text.constData();
  }
}

TEST_F(MotionReadersTest, CellsAsNumbers) {
  // Text that is no number and cells outside the row read as 0 or an empty string, without an
  // exception. The last argument of GetS turns the text to lower case, "X" into "x".
  auto r = Csv("1.5;2.5;abc;\n-3;7;X");
  EXPECT_DOUBLE_EQ(r->GetF(0, 1), 2.5);
  EXPECT_EQ(r->GetF(0, 2), 0.0);
  EXPECT_EQ(r->GetS(0, 7, false), QString());
  EXPECT_EQ(r->GetF(0, 7), 0.0);
  EXPECT_EQ(r->GetS(0, -1, false), QString());
  EXPECT_EQ(r->GetI(1, 0), -3);
  EXPECT_EQ(r->GetS(1, 2, true), QStringLiteral("x"));
}

// The same table in every text form a logger writes: UTF-8 or UTF-16 of either byte order behind
// a byte-order mark, UTF-8 without one, and the 8-bit ANSI code page (Windows-1252), where the
// bytes of "ä" and "€" are no UTF-8.
TEST_F(MotionReadersTest, EveryTextFormReadsTheSameTable) {
  // The blank line in the middle makes the expected count 4, while "3;4" is found at row 2 and row
  // 3 has no columns.
  const QString text = QStringLiteral(u"Weg ä;Kraft €\r\n\r\n1,5;2\n3;4");
  const auto utf16 = [&](QStringConverter::Encoding e) {
    return QByteArray(QStringEncoder(e, QStringConverter::Flag::WriteBom)(text));
  };
  struct Case {
    const char* Name;
    QByteArray Bytes;
  };
  const std::vector<Case> cases{
      {"UTF-8 with mark", "\xEF\xBB\xBF" + text.toUtf8()},
      {"UTF-8", text.toUtf8()},
      {"UTF-16 LE with mark", utf16(QStringConverter::Utf16LE)},
      {"UTF-16 BE with mark", utf16(QStringConverter::Utf16BE)},
      {"ANSI", "Weg \xE4;Kraft \x80\r\n\r\n1,5;2\n3;4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto r = Csv(c.Bytes);
    EXPECT_EQ(r->RowCount(), 4);
    EXPECT_EQ(Cells(*r, 0), (QStringList{QStringLiteral(u"Weg ä"), QStringLiteral(u"Kraft €")}));
    EXPECT_EQ(Cells(*r, 1), (QStringList{"1,5", "2"}));
    EXPECT_EQ(r->GetI(2, 1), 4);
    EXPECT_EQ(r->ColCount(3), 0);
  }
}

TEST_F(MotionReadersTest, MissingFilesRaiseOpenError) {
  const QString missing = dir.filePath(QStringLiteral("none.csv"));
  // Caught by hand instead of with EXPECT_THROW because the message has to be compared too. Both
  // readers use the same text but different exception types.
  try {
    TCSVInOutCSVFile::CreateRead(missing);
    FAIL() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Could not open file ") + missing);
  }
  try {
    TBYBBinaryFile::CreateRead(missing);
    FAIL() << "no exception";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Could not open file ") + missing);
  }
  // A folder is no file either.
  EXPECT_THROW(TCSVInOutCSVFile::CreateRead(dir.path()), EInvalidOperation);
}

TEST_F(MotionReadersTest, OversizedFilesAreRefused) {
  const QString path = dir.filePath(QStringLiteral("big.csv"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // A sparse file: no disk space is taken.
  ASSERT_TRUE(f.resize(kMotionFileMaxBytes + 1));
  // Closed first, so that the readers meet a finished file that is one byte over the limit.
  f.close();
  EXPECT_THROW(TCSVInOutCSVFile::CreateRead(path), EInvalidOperation);
  EXPECT_THROW(TBYBBinaryFile::CreateRead(path), EReadError);
}

TEST_F(MotionReadersTest, WhatCannotBeAMotionRecordIsRefusedWithTheReason) {
  // One row more than the limit, at two bytes a row, so it is the number of rows that is refused
  // and not the length of one.
  const QByteArray tooManyRows = QByteArray("1\n").repeated(kMotionMaxTextRows + 1);
  const struct {
    const char* what;
    QByteArray text;
    const char* reason;
  } cases[] = {
      {"a row too long", QByteArray(kMotionMaxRowChars + 1, '7'), "longer than any motion record"},
      {"too many rows of text", tooManyRows, "more than 10000000 rows of text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      Csv(c.text);
      // Records the failure without leaving the test, so the remaining case still runs. FAIL would
      // return here.
      ADD_FAILURE() << "read";
    } catch (const EInvalidOperation& e) {
      EXPECT_TRUE(e.Message().contains(QString::fromLatin1(c.reason))) << e.Message().toStdString();
    }
  }
}

// Blank lines are only counted: a file of line breaks costs no memory per line.
TEST_F(MotionReadersTest, ManyBlankLinesAreCountedWithTheRowsAroundThem) {
  QByteArray text = "a;b\r\n";
  text += QByteArray(3 * 1024 * 1024, '\n');
  text += "1;2\r";  // a break at the very end starts no further line
  auto r = Csv(text);
  // The rows "a;b" and "1;2" plus one blank line for each of the 3 * 1024 * 1024 line feeds.
  EXPECT_EQ(r->RowCount(), 2 + 3 * 1024 * 1024);
  EXPECT_EQ(Cells(*r, 0), (QStringList{"a", "b"}));
  EXPECT_EQ(Cells(*r, 1), (QStringList{"1", "2"}));
  EXPECT_EQ(r->ColCount(2), 0);
}

TEST_F(MotionReadersTest, ACRLFAcrossTwoPiecesEndsOneLine) {
  QByteArray text(1024 * 1024 - 1, 'x');
  text += "\r\ny\n";  // the CR ends the first piece of the reading, its LF begins the next
  auto r = Csv(text);
  // A reader that forgets the CR at the end of a piece would take the LF as another blank line and
  // report 3.
  EXPECT_EQ(r->RowCount(), 2);
  EXPECT_EQ(r->GetS(1, 0, false), QStringLiteral("y"));
}

TEST_F(MotionReadersTest, TheProgressSeesTheWholeFileAndMayCancel) {
  const QString csv = Write("p.csv", QByteArray(3 * 1024 * 1024, '\n'));
  const QString byb = Write("p.bybquivert", QByteArray(kBYBHeaderSize + 20000 * kBYBRecordSize, '\0'));
  for (const bool telemetry : {false, true}) {
    SCOPED_TRACE(telemetry ? "telemetry" : "CSV");
    const QString path = telemetry ? byb : csv;
    qint64 last = 0, total = 0;
    int calls = 0;
    // Gives both factories one signature, so the same checks run on either reader.
    const auto read = [&](TMotionReadProgress p) -> std::unique_ptr<TCSVInOut> {
      if (telemetry) return TBYBBinaryFile::CreateRead(path, std::move(p));
      return TCSVInOutCSVFile::CreateRead(path, std::move(p));
    };
    auto r = read([&](qint64 done, qint64 all) {
      // The reported position may stand still but must not go back.
      EXPECT_GE(done, last);
      last = done;
      total = all;
      ++calls;
      return true;
    });
    EXPECT_GT(calls, 1);
    EXPECT_EQ(last, QFileInfo(path).size());
    EXPECT_EQ(total, QFileInfo(path).size());
    EXPECT_EQ(r->RowCount(), telemetry ? 20000 : 3 * 1024 * 1024);
    // Returning false from the callback ends the reading with an exception. Its type is left open
    // because the two readers throw different ones.
    EXPECT_ANY_THROW(read([](qint64, qint64) { return false; }));
  }
}

TEST_F(MotionReadersTest, TelemetryRowsAndTimeStamp) {
  QByteArray bytes(kBYBHeaderSize, 'h');
  bytes += Record(1500, {-5.25, 2.5, 3.5});
  bytes += Record(2000, {1.0});
  bytes += Record(-250, {});
  // An incomplete record at the end, which must not become a fourth row.
  bytes += QByteArray(50, 'x');
  auto r = TBYBBinaryFile::CreateRead(Write("t.bybquivert", bytes));
  EXPECT_EQ(r->RowCount(), 3);
  // The time stamp in column 0 and 15 values, so column 16 is the first one outside.
  EXPECT_EQ(r->ColCount(2), 16);
  EXPECT_DOUBLE_EQ(r->GetF(0, 0), 1.5);
  EXPECT_EQ(r->GetS(0, 0, false), QStringLiteral("1.500"));
  // The time is converted from milliseconds to seconds and passes through a float, so the expected
  // value does the same.
  EXPECT_DOUBLE_EQ(r->GetF(2, 0), static_cast<double>(static_cast<float>(-0.25)));
  EXPECT_DOUBLE_EQ(r->GetF(0, 1), -5.25);
  // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  EXPECT_EQ(r->GetI(0, 2), 2);
  EXPECT_EQ(r->GetI(0, 3), 4);
  EXPECT_EQ(r->GetF(3, 0), 0.0);
  EXPECT_EQ(r->GetF(0, 16), 0.0);
  EXPECT_EQ(r->GetS(0, 16, false), QString());
  EXPECT_EQ(r->GetI(3, 1), 0);
  EXPECT_EQ(r->Header()[0], 'h');
}

TEST_F(MotionReadersTest, TelemetryValueGuard) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  QByteArray bytes(kBYBHeaderSize, '\0');
  // Columns 1 to 6 hold a magnitude below 1e-10 of either sign, one above 1e20, NaN and both
  // infinities, and they all read as 0. The limits 1e-10 and 1e20 themselves, in columns 7 and 8,
  // are kept.
  bytes += Record(0, {1e-11, -1e-11, 2e20, nan, inf, -inf, 1e-10, 1e20, -5.25});
  auto r = TBYBBinaryFile::CreateRead(Write("g.bybquivert", bytes));
  ASSERT_EQ(r->RowCount(), 1);
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(r->GetF(0, c), 0.0) << c;
  EXPECT_NE(r->GetF(0, 7), 0.0);
  EXPECT_NE(r->GetF(0, 8), 0.0);
  EXPECT_DOUBLE_EQ(r->GetF(0, 9), -5.25);
  EXPECT_EQ(r->GetF(0, 10), 0.0);
}

TEST_F(MotionReadersTest, ShortTelemetryFileHasNoRows) {
  // Nothing at all, part of a header, a header alone and a record one byte short. None of them is
  // an error, there are just no rows.
  for (int size : {0, 10, kBYBHeaderSize, kBYBHeaderSize + kBYBRecordSize - 1}) {
    auto r = TBYBBinaryFile::CreateRead(Write("s.bybquivert", QByteArray(size, '\x7f')));
    EXPECT_EQ(r->RowCount(), 0) << size;
    EXPECT_FALSE(r->Error());
  }
}

}  // namespace
