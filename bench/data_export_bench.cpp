// Data tables of the four-bar and the motion readers on large files.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <memory>

#include "bikemodel/byb_binary_file.h"
#include "bikemodel/csv_in_out.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "bikemodel/tests/fixture_project.h"
#include "foundation/pt_index.h"

namespace {

std::unique_ptr<TFrameCalculator> CalculatedFourBar() {
  UseFixturePointNames();
  auto b = std::make_unique<TFrameCalculator>();
  LoadFixtureProject(*b, FixtureBikes()[3], 150);
  b->Shock.ShockType = stCoil;
  b->Shock.SpringData.Rate = 50;
  b->Shock.SpringData.Exponent = 1;
  // The spring and the centre of gravity are in place before CalcAll, so the results exported
  // later are calculated with them.
  b->OPoints()->Add(piCG, 150, 1000);
  b->CalcAll(0);
  return b;
}

// Every content of the data export at step 1.
void BM_ExportEveryCSVContent(benchmark::State& state) {
  // The bike is calculated once, outside the loop, so only the writing of the tables is timed.
  auto bike = CalculatedFourBar();
  QTemporaryDir dir;
  TCSVExportSettings s;
  s.Step = 1;
  s.DecimalSign = u',';
  s.FileType = ctCSV;
  s.ResDir = dir.path();
  const TQvPoint ref = bike->OPoints()->Get3(piBB);
  for (auto _ : state) {
    // A fresh list for each pass, so the names of written files do not pile up over the
    // iterations.
    QStringList written;
    // The contents are taken as numbered from 0 without gaps up to the count.
    for (int c = 0; c < kCSVExportContentCount; ++c)
      bike->ExportCSVData(TCSVExportContent(c), 1, dir.filePath(QStringLiteral("bike")), ref, s, fmAngled,
                          written);
    benchmark::DoNotOptimize(written);
  }
}
BENCHMARK(BM_ExportEveryCSVContent)->Unit(benchmark::kMillisecond);

constexpr int kRows = 100000;

// Reads every cell of a 100,000-row table of four columns.
void BM_ReadCSVTable(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("motion.csv"));
  {
    QByteArray text = "time;rear;front;speed\r\n";
    // Row i = 1234 reads "1.234;12.5;8.25;34": the time in steps of 0.001, two constant columns
    // and i modulo 40.
    for (int i = 0; i < kRows; ++i)
      text += QByteArray::number(i * 0.001, 'f', 3) + ";12.5;8.25;" + QByteArray::number(i % 40) + "\r\n";
    // The file object lives only in this block. Its destructor flushes and closes the file before
    // the reader opens it.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) state.SkipWithError("no file");
    f.write(text);
  }
  for (auto _ : state) {
    // The reader is made anew in each pass, so opening the file counts towards the time as well as
    // fetching the cells.
    auto r = TCSVInOutCSVFile::CreateRead(path);
    double sum = 0;
    // Row 0 holds the column names, so the sum starts at row 1.
    for (int row = 1; row < r->RowCount(); ++row)
      for (int c = 0; c < 4; ++c) sum += r->GetF(row, c);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ReadCSVTable)->Unit(benchmark::kMillisecond);

// Reads every value of a telemetry log of 100,000 records.
void BM_ReadTelemetryLog(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("motion.bybquivert"));
  {
    QByteArray bytes(kBYBHeaderSize, '\0');
    // Reserved in one go to avoid repeated copying while appending; the cast makes the product a
    // qsizetype rather than an int.
    bytes.reserve(kBYBHeaderSize + qsizetype(kRows) * kBYBRecordSize);
    QByteArray rec(kBYBRecordSize, '\0');
    for (int i = 0; i < kRows; ++i) {
      auto* p = reinterpret_cast<unsigned char*>(rec.data());
      // A 32-bit integer goes to byte 4 and fifteen doubles follow from byte 12, ending at byte
      // 132, so a record must be at least that long. For i = 2 and k = 3 the value 4.0 lands at
      // byte 36. Bytes not written here keep the zeros rec was filled with.
      qToLittleEndian<qint32>(i * 10, p + 4);
      for (int k = 0; k < 15; ++k) qToLittleEndian<double>(i * 0.5 + k, p + 12 + 8 * k);
      bytes += rec;
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) state.SkipWithError("no file");
    f.write(bytes);
  }
  for (auto _ : state) {
    auto r = TBYBBinaryFile::CreateRead(path);
    double sum = 0;
    // Unlike the CSV table, this one has no row of names, so reading starts at row 0.
    for (int row = 0; row < r->RowCount(); ++row)
      for (int c = 0; c < kBYBColCount; ++c) sum += r->GetF(row, c);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ReadTelemetryLog)->Unit(benchmark::kMillisecond);

}  // namespace
