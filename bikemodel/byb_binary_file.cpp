/*
 * Loads a binary motion log wholly into memory as rows of 16 floats and answers cell queries from
 * there. CreateRead builds the object and runs OpenFile, where the base class's ReadInPieces hands
 * over the bytes and a lambda splits them into the header and fixed-size records. The row count is
 * set only after a successful read, and InRange tests every query against it, so a failed load has
 * no cells to give.
 */
#include "bikemodel/byb_binary_file.h"

#include <QByteArray>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/exceptions.h"

double GuardBYBValue(double v) {
  if (!std::isfinite(v)) return 0.0;
  const double a = std::fabs(v);
  // Both limits themselves pass: 1e20 is kept, while 1e21 and -1e21 read 0. What passes also fits
  // a float, the type the rows store.
  if (a < 1e-10 || a > 1e20) return 0.0;
  return v;
}

std::unique_ptr<TBYBBinaryFile> TBYBBinaryFile::CreateRead(const QString& filename,
                                                           TMotionReadProgress progress) {
  std::unique_ptr<TBYBBinaryFile> r(new TBYBBinaryFile(filename));
  r->fProgress = std::move(progress);
  if (!r->OpenFile(filename)) throw EReadError(r->OpenErrorText());
  r->fProgress = nullptr;
  return r;
}

TBYBBinaryFile::TBYBBinaryFile(const QString& filename) : TCSVInOut(filename) {}

bool TBYBBinaryFile::OpenFile(const QString& filename) {
  fColCount = 0;
  fRowCount = 0;
  fData.clear();
  qsizetype headerBytes = 0;
  QByteArray partial;  // a record cut by the end of a piece
  const auto takeRecord = [this](const unsigned char* rec) {
    TBYBDataRec2& row = fData.emplace_back();
    // Bytes 4 to 7 hold the time in milliseconds, so 1500 becomes 1.5; the doubles start at byte
    // 12, and 12 + 15 * 8 gives the 132 bytes of a record.
    row[0] = static_cast<float>(qFromLittleEndian<qint32>(rec + 4) / 1000.0);
    for (int k = 0; k < kBYBColCount - 1; ++k)
      row[static_cast<size_t>(k + 1)] =
          static_cast<float>(GuardBYBValue(qFromLittleEndian<double>(rec + 12 + 8 * k)));
  };
  const auto take = [&](QByteArrayView piece, bool /*last*/) {
    if (headerBytes < kBYBHeaderSize) {
      const qsizetype n = std::min<qsizetype>(piece.size(), kBYBHeaderSize - headerBytes);
      std::memcpy(fHeader.data() + headerBytes, piece.data(), static_cast<size_t>(n));
      headerBytes += n;
      piece = piece.sliced(n);
    }
    // A full piece is 8192 * 132 bytes, but the first loses 68 to the header, so 64 bytes of a
    // record are left over; the next piece supplies the missing 68 here before its own whole
    // records are read.
    if (!partial.isEmpty()) {
      const qsizetype n = std::min<qsizetype>(piece.size(), kBYBRecordSize - partial.size());
      partial.append(piece.first(n));
      piece = piece.sliced(n);
      if (partial.size() < kBYBRecordSize) return true;
      takeRecord(reinterpret_cast<const unsigned char*>(partial.constData()));
      partial.clear();
    }
    const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
    const qsizetype whole = piece.size() / kBYBRecordSize;
    for (qsizetype r = 0; r < whole; ++r) takeRecord(p + r * kBYBRecordSize);
    partial.append(piece.sliced(whole * kBYBRecordSize));  // a partial record at the end is ignored
    return true;
  };
  if (const qint64 size = QFileInfo(filename).size(); size > kBYBHeaderSize && size <= kMotionFileMaxBytes)
    fData.reserve(static_cast<size_t>((size - kBYBHeaderSize) / kBYBRecordSize));
  if (!ReadInPieces(filename, qint64(kBYBRecordSize) * 8192, take)) {
    fError = true;
    fData = {};
    return false;
  }
  fData.shrink_to_fit();
  fRowCount = static_cast<int>(fData.size());
  fColCount = kBYBColCount;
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
  // Stored values may reach 1e20, and converting a double outside the range of int is undefined,
  // hence the clamping.
  if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}
