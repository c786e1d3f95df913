/*
 * Checks the size lists, colour sets and configurable texts that are ready after InitQvConst. The
 * lists and colours are process-wide variables, so the fixture calls it before each test and again
 * afterwards, once the settings a test may have written are deleted. That second call also
 * restores what a test has released or changed.
 */
#include "foundation/qv_const.h"

#include <gtest/gtest.h>

#include "foundation/settings_store.h"
#include "testsupport/qt_printers.h"

namespace {

class QvConstTest : public ::testing::Test {
 protected:
  void SetUp() override { InitQvConst(); }
  void TearDown() override {
    SettingsIni().DeleteValue("WebLibrary", "BaseAddress");
    SettingsIni().DeleteValue("Settings", "SupportContact");
    InitQvConst();
  }
};

// Inserting a size before index 14 would move the default to another tyre, so entries on both
// sides of it are pinned.
TEST_F(QvConstTest, TyreSizesAndTheDefaultOne) {
  ASSERT_EQ(TyreSizes.size(), 26);
  EXPECT_EQ(TyreSizes.first(), "24x2.3");
  EXPECT_EQ(TyreSizes[11], "26x4.0");
  EXPECT_EQ(TyreSizes[12], "27x1.9 (650B / 27.5\")");
  EXPECT_EQ(TyreSizes[18], "27x3.0 (650B / 27.5\")");
  EXPECT_EQ(TyreSizes.last(), "29x3.0");
  EXPECT_EQ(DefaultTyreSizeIndex, 14);
  EXPECT_EQ(TyreSizes[DefaultTyreSizeIndex], "27x2.2 (650B / 27.5\")");
}

TEST_F(QvConstTest, ShockSizes) {
  ASSERT_EQ(ShockSizes.size(), 21);
  EXPECT_EQ(ShockSizes[0], "152 x 31 (6.0 x 1.25\")");
  EXPECT_EQ(ShockSizes[2], "165 x 40 (metric)");
  EXPECT_EQ(ShockSizes[8], "200 x 50 (7.875 x 2.0\")");
  EXPECT_EQ(ShockSizes[20], "267 x 89 (10.5 x 3.5\")");
}

// Each working set is altered in at least one place, so a start-up that skipped one would leave it
// different from its Std set.
TEST_F(QvConstTest, StartUpRestoresTheWorkingColours) {
  GraphColors[0] = 0x123456;
  GuestColors[7] = 0;
  DefaultElemColors.C2[13] = 0;
  DefaultElemColors.Grayscale = true;
  InitQvConst();
  EXPECT_EQ(GraphColors, StdGraphColors);
  EXPECT_EQ(GuestColors, StdGuestColors);
  EXPECT_EQ(DefaultElemColors, StdElemColors);
}

TEST_F(QvConstTest, ReleaseFreesTheTyreSizes) {
  ReleaseQvConst();
  EXPECT_TRUE(TyreSizes.isEmpty());
}

TEST_F(QvConstTest, ProgramTextsComeFromTheSettings) {
  EXPECT_TRUE(WebLibraryBaseAddress().endsWith('/'));
  EXPECT_FALSE(SupportContact().isEmpty());

  // Surrounding blanks are trimmed and a closing slash is added; an address that already ends in
  // one, as further down, gets no second.
  SettingsIni().WriteString("WebLibrary", "BaseAddress", " https://bikes.test/lib ");
  SettingsIni().WriteString("Settings", "SupportContact", "help@bikes.test");
  EXPECT_EQ(WebLibraryBaseAddress(), "https://bikes.test/lib/");
  EXPECT_EQ(SupportContact(), "help@bikes.test");

  SettingsIni().WriteString("WebLibrary", "BaseAddress", "https://bikes.test/");
  EXPECT_EQ(WebLibraryBaseAddress(), "https://bikes.test/");
}

TEST(TEnumSet, ValuesOutsideTheRangeAreNeverMembers) {
  // Once 0 and 255 are removed the set is empty, which shows that 256 and -1 were dropped when
  // given and not wrapped onto other members.
  TByteSet s{0, 255, 256, -1};
  EXPECT_TRUE(s.Contains(0));
  EXPECT_TRUE(s.Contains(255));
  EXPECT_FALSE(s.Contains(256));
  EXPECT_FALSE(s.Contains(-1));
  s.Exclude(0);
  s.Exclude(255);
  EXPECT_TRUE(s.IsEmpty());

  TCSVExportContents c{ccGeometry, ccNatFreq};
  EXPECT_TRUE(c.Contains(ccNatFreq));
  EXPECT_FALSE(c.Contains(ccForces));
}

}  // namespace
