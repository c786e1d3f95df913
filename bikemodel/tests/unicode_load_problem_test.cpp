// A project whose texts had to be repaired or whose checksum failed still loads, and the load
// leaves the flag up by which the window warns that characters may have been lost.

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/project_encoding.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "bikemodel/tests/fixture_project.h"

namespace {

class UnicodeLoadProblemTest : public ::testing::Test {
 protected:
  void SetUp() override { UseFixturePointNames(); }
  void TearDown() override { SetUnicodeLoadProblem(false); }

  // The project text of a fixture bike with a known brand.
  static QStringList ProjectLines() {
    TFrameCalculator fc;
    LoadFixtureProject(fc, FixtureBikes()[3], FixtureBikes()[3].Travel);
    fc.BrandName = QStringLiteral("Brandname");
    fc.ModelName = QStringLiteral("Model");
    return *fc.SaveToStringList(smLocalFile);
  }
};

// The text's checksum group replaced by that of an empty text.
QStringList WithWrongChecksum(QStringList encoded) {
  QString& last = encoded.last();
  last = last.left(last.size() - 8) + ScrambleText("", 0);
  return encoded;
}

// A character XML does not allow, written into the brand.
QStringList WithControlCharacter(QStringList lines) {
  for (QString& l : lines) l.replace(QStringLiteral("Brandname"), QStringLiteral("Brand\x01name"));
  return lines;
}

TEST_F(UnicodeLoadProblemTest, ARepairedLoadRaisesTheFlagAndAPlainOneLowersIt) {
  const QStringList plain = ProjectLines();
  const QStringList encoded = EncodeListToList(plain, 14, kProjectFileHeader, 0, QStringLiteral("\r"));
  ASSERT_NE(WithControlCharacter(plain), plain) << "the brand is not in the text";
  const struct {
    const char* Name;
    QStringList Text;
    bool FlagBefore;
    bool Problem;
    QString Brand;
  } cases[] = {
      {"encoded, checksum right", encoded, true, false, QStringLiteral("Brandname")},
      {"encoded, checksum wrong", WithWrongChecksum(encoded), false, true, QStringLiteral("Brandname")},
      {"plain, control character", WithControlCharacter(plain), false, true, QStringLiteral("Brand name")},
      {"encoded, control character",
       EncodeListToList(WithControlCharacter(plain), 14, kProjectFileHeader, 0, QStringLiteral("\r")), false,
       true, QStringLiteral("Brand name")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUnicodeLoadProblem(c.FlagBefore);
    TFrameCalculator back;
    ASSERT_TRUE(back.LoadFromStringList(c.Text, false, true, true));
    EXPECT_EQ(UnicodeLoadProblem(), c.Problem);
    // What could be read is read: the bike is whole.
    EXPECT_EQ(back.BrandName, c.Brand);
    EXPECT_EQ(back.ModelName, QStringLiteral("Model"));
    EXPECT_EQ(back.LinkMode(), 3);
    EXPECT_TRUE(back.OPoints()->HasPoint(piL1L2));
  }
}

}  // namespace
