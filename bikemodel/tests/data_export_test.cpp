/*
 * Exports result tables of one calculated bike to a temporary folder, reads them back and compares
 * them with the curves and points still in memory. The bike is loaded and calculated once for the
 * suite and shared by the tests, while the folder is new for each test. The tests of table content
 * go through Settings and Export, which writes a single table and returns a reader for it. The
 * tests of refused or failing writes call the export directly and check its return value, the list
 * of written files and what is left in the folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "bikemodel/csv_in_out.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/frame_calculator_export.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "bikemodel/tests/fixture_project.h"
#include "foundation/length_text.h"
#include "foundation/pt_index.h"
#include "geometry/display_units.h"
#include "testsupport/file_size_limit.h"

namespace {

// Puts the display unit back when the scope ends, also when an ASSERT leaves the test early. The
// old unit is read on construction, so the object must exist before SetMetricType is called.
struct TMetricScope {
  TMetricType Kept = GetMetricType();
  ~TMetricScope() { SetMetricType(Kept); }
};

class DataExportTest : public ::testing::Test {
 protected:
  // The order matters: point names first, then the bike and its points, then the spring and the
  // extra point, and CalcAll last, so that the curves include all of these inputs.
  static void SetUpTestSuite() {
    UseFixturePointNames();
    bike = std::make_unique<TFrameCalculator>();
    LoadFixtureProject(*bike, FixtureBikes()[3], kTravel);
    bike->Shock.ShockType = stCoil;
    bike->Shock.SpringData.Rate = 50;
    bike->Shock.SpringData.Exponent = 1;
    bike->OPoints()->Add(piCG, 150, 1000);
    bike->CalcAll(0);
    ASSERT_FALSE(bike->Error());
  }
  static void TearDownTestSuite() { bike.reset(); }

  TCSVExportSettings Settings(TCSVType type, QChar dec, int step) {
    TCSVExportSettings s;
    s.Step = step;
    s.ResDir = dir.path();
    s.DecimalSign = dec;
    s.FileType = type;
    s.ColWidth = 14;
    return s;
  }

  // Writes one content and reads it back; the reader's separator is set for TXT, whose header
  // row has no separator of its own to choose from.
  std::unique_ptr<TCSVInOutCSVFile> Export(TCSVExportContent c, const TCSVExportSettings& s,
                                           QString* path = nullptr) {
    // The checks here are EXPECTs because ASSERT needs a function returning void. Without a
    // written file the result is null, so callers assert the reader before using it.
    QStringList written;
    const TQvPoint ref = bike->OPoints()->Get3(piBB);
    EXPECT_TRUE(
        bike->ExportCSVData(c, s.Step, dir.filePath(QStringLiteral("Test bike")), ref, s, fmAngled, written));
    EXPECT_EQ(written.size(), 1);
    if (written.isEmpty()) return nullptr;
    if (path) *path = written[0];
    auto r = TCSVInOutCSVFile::CreateRead(written[0]);
    if (s.FileType == ctTXT) r->SetSeparator(u' ');
    return r;
  }

  static constexpr int kTravel = 100;
  // Shared by the tests of the suite, so a test that changes it has to put it back before it ends.
  static inline std::unique_ptr<TFrameCalculator> bike;
  QTemporaryDir dir;
};

// Rows 0, 7 ... 98 and the last position 100.
const std::vector<int> kStep7Positions{0, 7, 14, 21, 28, 35, 42, 49, 56, 63, 70, 77, 84, 91, 98, 100};

TEST_F(DataExportTest, CurvesReadBackAtTheChosenSteps) {
  struct Case {
    TCSVExportContent Content;
    TCSVType Type;
    QChar Dec;
    // Points into the bike's own results and is valid only until the bike is recalculated or
    // released.
    const TRealCollection* Curve;
    double Factor;
    // Null skips the header check, as for the forces.
    const char* Header;  // the value column's header
  };
  // The force curve is compared after multiplying by this factor, because the table holds forces
  // in the display unit.
  const double k = ForceDisplayFactor();
  // Anti-squat and anti-rise are kept as fractions; their tables say percent and hold percent.
  const std::vector<Case> cases{
      {ccShockCompression, ctCSV, u'.', bike->Res[ShockCompression].get(), 1, "ShockCompression[mm]"},
      {ccLevRatio, ctCSV, u',', bike->Res[LevRatio].get(), 1, "LeverageRatio"},
      {ccChainGrowth, ctTXT, u'.', bike->Res[ChainGrowth].get(), 1, "ChainGrowth[mm]"},
      {ccPedalKB, ctCSV, u'.', bike->Res[PedalKB].get(), 1, "PedalKickback[deg]"},
      {ccAntiSquat, ctTXT, u',', bike->Res[AntiSquat].get(), 100, "AntiSquat[%]"},
      {ccAntirise, ctCSV, u'.', bike->Res[AntiRise].get(), 100, "AntiRise[%]"},
      {ccForces, ctCSV, u',', bike->ResForce.F[fmAngled].get(), k, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CSVContentNames[c.Content]);
    // A missing or empty curve stops the test here, before At() is called on it.
    ASSERT_TRUE(c.Curve && c.Curve->Count() > 0);
    QString path;
    auto r = Export(c.Content, Settings(c.Type, c.Dec, 7), &path);
    ASSERT_TRUE(r);
    EXPECT_EQ(QFileInfo(path).fileName(),
              QStringLiteral("Test bike_") + QLatin1String(CSVContentNames[c.Content]) +
                  (c.Type == ctCSV ? QStringLiteral(".csv") : QStringLiteral(".txt")));
    // Sixteen positions and the header give 17 rows. Step 7 does not divide 100, so the last
    // interval is only 2 long, from 98 to 100.
    ASSERT_EQ(r->RowCount(), static_cast<int>(kStep7Positions.size()) + 1);
    EXPECT_EQ(r->ColCount(0), 3);
    EXPECT_TRUE(r->GetS(0, 0, false).startsWith(QStringLiteral("Travel[mm]")));
    if (c.Header) {
      EXPECT_EQ(r->GetS(0, 1, false), QLatin1String(c.Header));
    }
    for (size_t i = 0; i < kStep7Positions.size(); ++i) {
      const int row = static_cast<int>(i) + 1;
      const int x = kStep7Positions[i];
      EXPECT_EQ(r->ColCount(row), 3) << row;
      EXPECT_DOUBLE_EQ(r->GetF(row, 0), x);
      // The tolerance is just over half a thousandth, which leaves room for values rounded to
      // three decimals. An anti-squat of 1.05 in the curve has to read back as 105.
      EXPECT_NEAR(r->GetF(row, 1), c.Curve->At(x) * c.Factor, 0.0006) << x;
      // The decimal sign is the chosen one and the other never appears.
      const QString cell = r->GetS(row, 1, false);
      EXPECT_FALSE(cell.contains(c.Dec == u'.' ? u',' : u'.')) << cell.toStdString();
    }
  }
}

TEST_F(DataExportTest, GeometryGivesEveryPointRelativeToTheReference) {
  auto r = Export(ccGeometry, Settings(ctCSV, u'.', 25));
  ASSERT_TRUE(r);
  ASSERT_EQ(r->RowCount(), 6);  // header, 0, 25, 50, 75, 100
  // The column is found by its header, so the test does not depend on the order of the points. It
  // stays -1 when the header is absent, and 0 is refused too because the first column holds the
  // travel.
  int rwX = -1;
  for (int c = 0; c < r->ColCount(0); ++c)
    if (r->GetS(0, c, false) == QStringLiteral("RW_X[mm]")) rwX = c;
  ASSERT_GT(rwX, 0);
  EXPECT_EQ(r->GetS(0, rwX + 1, false), QStringLiteral("RW_Y[mm]"));
  const TQvPoint bb = bike->OPoints()->Get3(piBB);
  for (int row = 1; row < 6; ++row) {
    // Row 1 is travel 0 and row 5 is travel 100. The wheel moves with the travel, while the
    // reference stays the design position of the bottom bracket that Export passed in.
    const TQvPoint rw = bike->GetResultPoints((row - 1) * 25)->Get3(piRW);
    EXPECT_NEAR(r->GetF(row, rwX), rw.X - bb.X, 0.0006);
    EXPECT_NEAR(r->GetF(row, rwX + 1), rw.Y - bb.Y, 0.0006);
  }
}

TEST_F(DataExportTest, InchDisplayConvertsTravelAndLengths) {
  TMetricScope keep;
  SetMetricType(mtInch);
  auto r = Export(ccShockCompression, Settings(ctCSV, u'.', 50));
  ASSERT_TRUE(r);
  ASSERT_EQ(r->RowCount(), 4);
  // The rows are the header, 0, 50 and 100 mm, so row 2 should show 50 / 25.4 = 1.9685. The step
  // is still given in millimetres, and so is the curve in memory.
  EXPECT_NEAR(r->GetF(2, 0), 50 / 25.4, 0.0006);
  EXPECT_NEAR(r->GetF(3, 1), bike->Res[ShockCompression]->At(100) / 25.4, 0.0006);
}

TEST_F(DataExportTest, ProtectedOrMissingDataWritesNothing) {
  QStringList written;
  const TCSVExportSettings s = Settings(ctCSV, u'.', 1);
  const QString base = dir.filePath(QStringLiteral("b"));
  // The bike is shared, so the protection is lifted again right after the check. EXPECT carries on
  // after a failure, which means the reset is reached either way.
  bike->Protection = plHideValues;
  EXPECT_FALSE(bike->ExportCSVData(ccShockCompression, 1, base, TQvPoint{}, s, fmAngled, written));
  bike->Protection = plNone;
  // Never loaded or calculated, so it has neither curves nor result points to write.
  TFrameCalculator empty;
  EXPECT_FALSE(empty.ExportCSVData(ccLevRatio, 1, base, TQvPoint{}, s, fmAngled, written));
  EXPECT_FALSE(empty.ExportCSVData(ccGeometry, 1, base, TQvPoint{}, s, fmAngled, written));
  // A folder that does not exist gets no file and the export says so.
  EXPECT_FALSE(bike->ExportCSVData(ccLevRatio, 1, dir.filePath(QStringLiteral("none/b")), TQvPoint{}, s,
                                   fmAngled, written));
  EXPECT_TRUE(written.isEmpty());
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(DataExportTest, AFailedWriteKeepsTheOldTableAndSaysWhy) {
  const TCSVExportSettings s = Settings(ctCSV, u'.', 1);
  const QString base = dir.filePath(QStringLiteral("b"));
  const QString table = base + QStringLiteral("_Geometry.csv");
  // These 16 bytes are written before the size limit applies, and the block closes the file so
  // that they are on disk when the export starts.
  const QByteArray old = "an older table\r\n";
  {
    QFile f(table);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old);
  }
  QStringList written;
  QString error;
  {
    // The disk fills up part-way through the table.
    const testsupport::TFileSizeLimit full(200);
    // One row per millimetre gives far more than 200 bytes, so the write starts but cannot finish.
    // The limit ends with this block, before the folder is examined.
    EXPECT_FALSE(ExportCSVTable(*bike, ccGeometry, 1, base, TQvPoint{}, s, fmAngled, written, &error));
  }
  EXPECT_TRUE(written.isEmpty());
  EXPECT_TRUE(error.contains(QStringLiteral("b_Geometry.csv"))) << error.toStdString();
  QFile f(table);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), old);
  // Hidden files are counted too, so a leftover temporary file would show up beside the old table.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

  // A link at the table's name is refused by its name; where it points stays as it was.
  const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.txt"));
  const QString linked = base + QStringLiteral("_LeverageRatio.csv");
  // The target does not exist, so a write that followed the link would create it, which the check
  // on the target below would notice.
  ASSERT_TRUE(QFile::link(elsewhere, linked));
  EXPECT_FALSE(ExportCSVTable(*bike, ccLevRatio, 1, base, TQvPoint{}, s, fmAngled, written, &error));
  // The string still held the message about the geometry table, so finding this name shows that
  // the second failure set its own text.
  EXPECT_TRUE(error.contains(QStringLiteral("b_LeverageRatio.csv"))) << error.toStdString();
  EXPECT_FALSE(QFileInfo::exists(elsewhere));
  EXPECT_TRUE(written.isEmpty());
}

}  // namespace
