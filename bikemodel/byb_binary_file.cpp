#include "bikemodel/byb_binary_file.h"

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/exceptions.h"

double GuardBYBValue(double v) {
  if (!std::isfinite(v)) return 0.0;
  const double a = std::fabs(v);
  if (a < 1e-10 || a > 1e20) return 0.0;
  return v;
}

std::unique_ptr<TBYBBinaryFile> TBYBBinaryFile::CreateRead(const QString& filename) {
  std::unique_ptr<TBYBBinaryFile> r(new TBYBBinaryFile(filename));
  if (!r->OpenFile(filename)) throw EReadError(r->OpenErrorText());
  return r;
}

TBYBBinaryFile::TBYBBinaryFile(const QString& filename) : TCSVInOut(filename) {}

bool TBYBBinaryFile::OpenFile(const QString& filename) {
  fColCount = 0;
  fRowCount = 0;
  QByteArray bytes;
  if (!ReadWholeFile(filename, bytes)) {
    fError = true;
    return false;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype headerBytes = std::min<qsizetype>(bytes.size(), kBYBHeaderSize);
  std::memcpy(fHeader.data(), p, static_cast<size_t>(headerBytes));
  fRowCount = static_cast<int>((bytes.size() - headerBytes) / kBYBRecordSize);
  fColCount = kBYBColCount;
  fData.resize(static_cast<size_t>(fRowCount));
  for (int r = 0; r < fRowCount; ++r) {
    const unsigned char* rec = p + kBYBHeaderSize + qsizetype(r) * kBYBRecordSize;
    TBYBDataRec2& row = fData[static_cast<size_t>(r)];
    row[0] = static_cast<float>(qFromLittleEndian<qint32>(rec + 4) / 1000.0);
    for (int k = 0; k < kBYBColCount - 1; ++k)
      row[static_cast<size_t>(k + 1)] =
          static_cast<float>(GuardBYBValue(qFromLittleEndian<double>(rec + 12 + 8 * k)));
  }
  return true;
}

bool TBYBBinaryFile::InRange(int row, int col) const {
  return row >= 0 && row < fRowCount && col >= 0 && col < kBYBColCount;
}

QString TBYBBinaryFile::GetS(int row, int col, bool) {
  if (!InRange(row, col)) return QString();
  return QString::number(GetF(row, col), 'f', 3);
}

double TBYBBinaryFile::GetF(int row, int col) {
  if (!InRange(row, col)) return 0.0;
  return static_cast<double>(fData[static_cast<size_t>(row)][static_cast<size_t>(col)]);
}

int TBYBBinaryFile::GetI(int row, int col) {
  // nearbyint rounds a half to the even neighbour in the default rounding mode.
  const double r = std::nearbyint(GetF(row, col));
  if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}
