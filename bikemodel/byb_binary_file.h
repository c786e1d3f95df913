#pragma once
// The binary log of the BYB telemetry system: a 68-byte header kept as read, then 132-byte records
// of a millisecond time stamp and 15 doubles, all little-endian.

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "bikemodel/csv_in_out.h"

inline constexpr int kBYBHeaderSize = 68;
inline constexpr int kBYBRecordSize = 132;
inline constexpr int kBYBColCount = 16;

using TBYBHeader = std::array<std::uint8_t, kBYBHeaderSize>;
// Column 0: time in seconds; columns 1 to 15: the record's values.
using TBYBDataRec2 = std::array<float, kBYBColCount>;

// The value guard: not a number, below 1e-10 or above 1e20 in magnitude reads 0.
double GuardBYBValue(double v);

class TBYBBinaryFile : public TCSVInOut {
 public:
  // Raises EReadError "Could not open file <name>" when the file cannot be read or progress cancels.
  static std::unique_ptr<TBYBBinaryFile> CreateRead(const QString& filename,
                                                    TMotionReadProgress progress = {});

  // "%.3f" with a decimal point; tolowercase has no effect.
  QString GetS(int row, int col, bool tolowercase) override;
  double GetF(int row, int col) override;
  // Rounded to the nearest integer, a half to the even neighbour.
  int GetI(int row, int col) override;
  int ColCount(int) override { return kBYBColCount; }
  const TBYBHeader& Header() const { return fHeader; }

 protected:
  explicit TBYBBinaryFile(const QString& filename);
  bool OpenFile(const QString& filename) override;

 private:
  bool InRange(int row, int col) const;

  TBYBHeader fHeader{};
  std::vector<TBYBDataRec2> fData;
};
