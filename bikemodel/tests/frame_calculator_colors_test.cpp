// Element colours: project overrides, the default table, grey scale and the lighter air shock.

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/bike_test_support.h"
#include "foundation/qv_const.h"

namespace {

// #RRGGBB as the colour value with red in the low byte.
constexpr TColor Rgb(unsigned rrggbb) {
  // The red and blue bytes trade places and green stays: 0xEEBB00 becomes 0x00BBEE, with red 0xEE
  // lowest.
  return static_cast<TColor>(((rrggbb & 0xFF) << 16) | (rrggbb & 0xFF00) | ((rrggbb >> 16) & 0xFF));
}

// The default table is a global that several tests write to, so it is put back to the standard one
// both before and after each test. Otherwise a changed entry would carry over into whichever test
// runs next.
class ElemColors : public ::testing::Test {
 protected:
  void SetUp() override {
    UseStandardBikeModel();
    DefaultElemColors = StdElemColors;
    bike = std::make_unique<TFrameCalculator>();
  }
  void TearDown() override { DefaultElemColors = StdElemColors; }
  std::unique_ptr<TFrameCalculator> bike;
};

struct TDefaultColorCase {
  int Type;
  unsigned Rgb;
};

TEST_F(ElemColors, FreshProjectDrawsTheDefaultTable) {
  // Types 0 to 6 and 100 to 113 have table entries; 7, 50, 99, 114 and -1 have none and give the
  // neutral grey 0x808080. Type 113 gives that same grey although it has an entry.
  const TDefaultColorCase cases[] = {
      {0, 0xEEBB00},   {1, 0x50A050},   {2, 0x60A0A0},   {3, 0x6060D0},   {4, 0x30D030},   {5, 0x30C0C0},
      {6, 0x0080FF},   {100, 0x000000}, {101, 0x000000}, {102, 0xA0A0A0}, {103, 0x000000}, {105, 0x000000},
      {106, 0xFF00FF}, {107, 0xE0A020}, {108, 0xC07070}, {110, 0xC07070}, {111, 0xC0C0C0}, {112, 0x6060D0},
      {113, 0x808080}, {7, 0x808080},   {50, 0x808080},  {99, 0x808080},  {114, 0x808080}, {-1, 0x808080}};
  // An air shock would change type 108 on the bike but not in the static lookup, so a coil shock
  // is needed for both to agree.
  bike->Shock.ShockType = stCoil;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Type);
    EXPECT_EQ(bike->GetElemColor(c.Type), Rgb(c.Rgb));
    EXPECT_EQ(TFrameCalculator::GetDefaultElemColor(c.Type), Rgb(c.Rgb));
  }
}

TEST_F(ElemColors, NewBikeDrawsItsAirShockLighter) {
  bike->Shock.ShockType = stDualAir;
  EXPECT_EQ(bike->GetElemColor(108), Rgb(0xA0A0A0));
}

TEST_F(ElemColors, NewBikeFollowsTheDefaultsSetAfterItWasMade) {
  // The bike already exists here, so the new colours show only if defaults are looked up on each
  // call. Slot 11 of C2 belongs to type 111.
  DefaultElemColors.C1[2] = Rgb(0x00FF00);
  DefaultElemColors.C2[11] = Rgb(0x0000FF);
  EXPECT_EQ(bike->GetElemColor(2), Rgb(0x00FF00));
  EXPECT_EQ(bike->GetElemColor(111), Rgb(0x0000FF));
}

TEST_F(ElemColors, NewBikeSavesNoColoursOfItsOwn) {
  // A user's default table must not become the bike's own colours on saving.
  DefaultElemColors.C1[2] = Rgb(0x00FF00);
  const QStringList lines = *bike->SavePartToStringListText(smLocalFile);
  // An entry of -1 means the project has no colour of its own. Comparing with a one-element list
  // also requires exactly one colours line.
  QString expected;
  for (int t = 0; t <= 6; ++t) expected += QStringLiteral("(%1=-1)").arg(t);
  for (int t = 100; t <= 113; ++t) expected += QStringLiteral("(%1=-1)").arg(t);
  EXPECT_EQ(lines.filter(QStringLiteral(";colors")), QStringList{expected + QStringLiteral(" ;colors")});
}

TEST_F(ElemColors, OverrideAndReset) {
  bike->SetElemColor(2, Rgb(0xFF0000));
  bike->SetElemColor(111, Rgb(0x123456));
  EXPECT_EQ(bike->GetElemColor(2), Rgb(0xFF0000));
  EXPECT_EQ(bike->GetElemColor(111), Rgb(0x123456));
  EXPECT_EQ(bike->GetElemColor(3), Rgb(0x6060D0));
  // Grey scale is switched on first so that the reset has to clear the flag as well as the
  // overrides.
  bike->SetElemColorGrayScale(true);
  bike->ResetDrawColors();
  EXPECT_FALSE(bike->GetElemColorGrayScale());
  EXPECT_EQ(bike->GetElemColor(2), Rgb(0x60A0A0));
  EXPECT_EQ(bike->GetElemColor(111), Rgb(0xC0C0C0));
}

TEST_F(ElemColors, TypesOutsideTheTablesAreIgnored) {
  const TAEColor before = bike->GetDrawColors();
  // These types sit just outside the ends of the two tables, plus one in the gap; comparing the
  // whole table shows that no neighbouring entry was written.
  for (int t : {-1, 7, 50, 99, 114}) bike->SetElemColor(t, Rgb(0xFF0000));
  EXPECT_EQ(bike->GetDrawColors(), before);
  EXPECT_EQ(bike->GetElemColor(50), Rgb(0x808080));
}

TEST_F(ElemColors, GreyScaleTurnsOverridesAndDefaultsGrey) {
  bike->SetElemColor(1, Rgb(0x3060C0));
  bike->SetElemColorGrayScale(true);
  EXPECT_TRUE(bike->GetElemColorGrayScale());
  EXPECT_EQ(bike->GetElemColor(1), ColorToGray(Rgb(0x3060C0)));
  EXPECT_EQ(bike->GetElemColor(6), ColorToGray(Rgb(0x0080FF)));
  // A grey-scale default table also greys the colours a project does not override.
  bike->SetElemColorGrayScale(false);
  // The project's own flag is off now, so only type 6, which has no override, turns grey. Type 1
  // returns to 0x3060C0, which shows that greying never altered the stored override.
  DefaultElemColors.Grayscale = true;
  EXPECT_EQ(bike->GetElemColor(6), ColorToGray(Rgb(0x0080FF)));
  EXPECT_EQ(bike->GetElemColor(1), Rgb(0x3060C0));
}

TEST_F(ElemColors, AirShocksAreLighterUnlessOverridden) {
  struct TCase {
    TShockType Type;
    bool DrawAsAir;
    unsigned Expected;
  };
  // The draw-as-air flag counts only for stCustom: stCoil ignores it, and stCoilAir keeps the
  // plain shock colour.
  const TCase cases[] = {{stCoil, false, 0xC07070},    {stCoil, true, 0xC07070},
                         {stDualAir, false, 0xA0A0A0}, {stCustom, false, 0xC07070},
                         {stCustom, true, 0xA0A0A0},   {stCoilAir, false, 0xC07070}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    bike->Shock.ShockType = c.Type;
    bike->Shock.CustomDrawAsAirSpring = c.DrawAsAir;
    EXPECT_EQ(bike->GetElemColor(108), Rgb(c.Expected));
    EXPECT_EQ(bike->GetElemColor(109), Rgb(0xC07070));
  }
  bike->Shock.ShockType = stDualAir;
  // This override equals the standard shock colour, yet it is not lightened: what counts is that
  // an override exists, not its value.
  bike->SetElemColor(108, Rgb(0xC07070));
  EXPECT_EQ(bike->GetElemColor(108), Rgb(0xC07070));
  // A default table changed by the user to another shock colour is used as it stands.
  bike->ResetDrawColors();
  DefaultElemColors.C2[8] = Rgb(0x00FF00);
  EXPECT_EQ(bike->GetElemColor(108), Rgb(0x00FF00));
}

TEST_F(ElemColors, DrawColorsHoldTheEffectiveColoursWithoutGreyFlag) {
  // An air shock is chosen so that the order of greying and lightening shows in slot 8.
  bike->Shock.ShockType = stDualAir;
  bike->SetElemColor(0, Rgb(0x102030));
  bike->SetElemColorGrayScale(true);
  const TAEColor colors = bike->GetDrawColors();
  EXPECT_FALSE(colors.Grayscale);
  for (int t = 0; t <= 6; ++t) EXPECT_EQ(colors.C1[static_cast<size_t>(t)], bike->GetElemColor(t)) << t;
  for (int t = 100; t <= 113; ++t)
    EXPECT_EQ(colors.C2[static_cast<size_t>(t - 100)], bike->GetElemColor(t)) << t;
  EXPECT_EQ(colors.C1[0], ColorToGray(Rgb(0x102030)));
  // Grey scale turns the shock grey before the air spring would lighten it.
  EXPECT_EQ(colors.C2[8], ColorToGray(Rgb(0xC07070)));
}

TEST(ElemColorTable, ClassFormReadsTheGivenTable) {
  TAEColor table{};
  // Value initialisation leaves zeros, which are black, a real colour. Each slot must be filled
  // with kNoColor to count as unset.
  table.C1.fill(kNoColor);
  table.C2.fill(kNoColor);
  table.C1[4] = Rgb(0x204080);
  table.C2[13] = Rgb(0x00FF00);
  EXPECT_EQ(TFrameCalculator::GetElemColor(4, table, false), Rgb(0x204080));
  EXPECT_EQ(TFrameCalculator::GetElemColor(4, table, true), ColorToGray(Rgb(0x204080)));
  EXPECT_EQ(TFrameCalculator::GetElemColor(113, table, false), Rgb(0x00FF00));
  // Unset entries stay unset, also in grey scale.
  EXPECT_EQ(TFrameCalculator::GetElemColor(5, table, true), kNoColor);
  // A type outside both tables gives the neutral grey, unlike an unset entry inside them, which
  // gives kNoColor.
  EXPECT_EQ(TFrameCalculator::GetElemColor(60, table, false), Rgb(0x808080));
}

}  // namespace
