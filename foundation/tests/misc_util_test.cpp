/*
 * Checks small helpers: times, percentages and angles as text, Booleans in the registry, bit
 * masks, a millisecond clock and the Windows generation. Several tests walk a table of inputs and
 * print the failing input. The registry, the clock's reference point and the log file keep their
 * state between calls, so the tests that use them first set a known start or look only at the
 * newest entries.
 */
#include "foundation/misc_util.h"

#include "foundation/logger.h"
#include "foundation/win_version.h"
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <QFile>

#include <thread>

namespace {

TEST(MiscUtilTest, SecondsToTimeStr) {
  // Rounding to whole milliseconds has to come before the split into minutes and seconds: 59.9996
  // becomes 60.000 and so "01:00:000". Minutes are not carried into hours, so 6000.25 gives
  // "100:00:250".
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{75.5, "01:15:500"},    {3600, "60:00:000"},     {0, "00:00:000"},     {0.0005, "00:00:001"},
               {59.9996, "01:00:000"}, {6000.25, "100:00:250"}, {1.2344, "00:01:234"}};
  for (const auto& c : cases) EXPECT_EQ(SecondsToTimeStr(c.seconds), c.text) << c.seconds;
}

TEST(MiscUtilTest, FormatTextsAndPercentages) {
  EXPECT_EQ(AngleFormatStr(1), QStringLiteral("%.1f\u00B0"));
  EXPECT_EQ(PercentFormatStr(2), "%.2f%%");
  // Formatting turns the doubled percent sign into a single one.
  EXPECT_EQ(QString::asprintf(qPrintable(PercentFormatStr(1)), 12.34), "12.3%");
  EXPECT_EQ(FloatToPercentStr(1, 0.256), "25.6%");
  EXPECT_EQ(FloatToPercentStr(0, 1.0), "100%");
}

TEST(MiscUtilTest, PercentTexts) {
  // The percent sign is optional and a comma counts as the decimal separator; empty or non-numeric
  // text yields 0.
  const struct {
    const char* text;
    double value;
  } cases[] = {{"25", 0.25}, {"25%", 0.25}, {"12,5", 0.125}, {"", 0.0}, {"abc", 0.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(PercentStrToFloat(c.text), c.value) << c.text;
}

TEST(MiscUtilTest, RegistryBooleans) {
  const QString key = "Software\\Quivert2013\\Tour";
  // The registry outlives the test: start without the key and leave none behind.
  TRegistry().DeleteKey(key);
  // A destructor does the removal, so it also happens if an exception ends the test early.
  struct TCleanUp {
    QString Key;
    ~TCleanUp() { TRegistry().DeleteKey(Key); }
  } cleanUp{key};
  EXPECT_TRUE(RegReadBool(key + "\\Shown", true));
  EXPECT_FALSE(RegReadBool(key + "\\Shown", false));
  EXPECT_FALSE(TRegistry().KeyExists(key));  // reading creates nothing

  RegWriteBool(key + "\\Shown", true);
  EXPECT_TRUE(RegReadBool(key + "\\Shown", false));
  RegWriteBool(key + "\\Shown", false);
  EXPECT_FALSE(RegReadBool(key + "\\Shown", true));
  EXPECT_FALSE(TRegistry().ReadBool(key, "shown", true));  // the store's own Boolean
}

TEST(MiscUtilTest, BitMasks) {
  EXPECT_EQ(BoolsToBits({}), 0u);
  EXPECT_EQ(BoolsToBits({true, false, true}), 5u);
  std::vector<bool> many(40, true);
  EXPECT_EQ(BoolsToBits(many), 0xFFFFFFFFu);  // only the first 32 count

  // The bit number wraps at 32: 34 tests bit 2 of 5 (binary 101), -1 tests bit 31 and -32 tests
  // bit 0.
  const struct {
    std::uint32_t mask;
    int n;
    bool set;
  } cases[] = {{5, 0, true},
               {5, 1, false},
               {5, 2, true},
               {5, 32, true},
               {5, 34, true},
               {0x80000000u, -1, true},
               {0x80000000u, 31, true},
               {1, -32, true}};
  for (const auto& c : cases) EXPECT_EQ(IsBitSet(c.mask, c.n), c.set) << c.mask << " bit " << c.n;
}

TEST(MiscUtilTest, TimeMsCountsFromTheReference) {
  GetTimeMs(true, false);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const double since = GetTimeMs(false, false);
  EXPECT_GE(since, 4.0);
  EXPECT_LT(since, GetTimeMs(false, true));  // the absolute value is far larger
  // The call that moves the reference still returns the time measured from the old one; otherwise
  // it would be near 0 here.
  EXPECT_GE(GetTimeMs(true, false), since);
  EXPECT_LT(GetTimeMs(false, false), since);  // the reference moved on
}

TEST(WinVersionTest, GenerationsByVersionNumber) {
  // Under major 6 the minor number decides: 2 and 3 are wvWin8_x. Majors 7 and 9 count as
  // wvWinVista_7, and 11 is already unknown.
  const struct {
    int major, minor;
    TWinVersion v;
  } cases[] = {{4, 9, wvOld},    {5, 1, wvWinXP},        {6, 0, wvWinVista_7}, {6, 1, wvWinVista_7},
               {6, 2, wvWin8_x}, {6, 3, wvWin8_x},       {7, 0, wvWinVista_7}, {9, 9, wvWinVista_7},
               {10, 0, wvWin10}, {11, 0, wvLaterUnknown}};
  for (const auto& c : cases) EXPECT_EQ(WinVersionOf(c.major, c.minor), c.v) << c.major << "." << c.minor;
  EXPECT_EQ(GetWinVersion(), wvWin10);
  EXPECT_EQ(GetWinVersionNumber(), 1000);
}

}  // namespace

namespace {
TEST(WinVersionTest, LoadTimeLinesNameTheGeneration) {
  LogWinVersion();
  QFile f(LogFileName());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 3);
  // Earlier calls may have logged too, so only the last three lines are compared.
  lines = lines.mid(lines.size() - 3);
  EXPECT_TRUE(lines[0].endsWith(" - winver init start")) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].endsWith(" - wvWin10")) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].endsWith(" - winver init end")) << lines[2].toStdString();
}
}  // namespace
