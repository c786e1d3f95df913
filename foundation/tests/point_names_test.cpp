/*
 * Checks the registry that turns short point names into indexes and back, along with the flags and
 * translation keys kept for each index. The registry is shared by the whole process, so the
 * fixture installs the standard names before and after each of its tests. A table written out by
 * hand is compared with what registration produced, in both directions. Later tests push the
 * registry into duplicates, its size limits and its released state, and look at what each failure
 * leaves behind.
 */
#include "foundation/pt_index.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "foundation/exceptions.h"
#include "foundation/points_collection.h"
#include "foundation/tests/standard_point_names.h"
#include "foundation/tests/thrown_text.h"

namespace {

using PC = TPointsCollection;

class PointNamesTest : public ::testing::Test {
 protected:
  void SetUp() override { UseStandardPointNames(); }
  void TearDown() override { UseStandardPointNames(); }
};

using foundationtests::MessageOf;

// Gives the other accepted spelling of a four-character name, so L1FR becomes FRL1. Names of
// another length come back unchanged, as RW has no swapped form.
QString SwapHalves(const QString& name) {
  return name.size() == 4 ? name.mid(2) + name.left(2) : name;
}

// The first name is the one reported when a single name is asked for. There can be fewer variables
// than names: row 8 has two names and one variable, rows 85 and 86 have none.
struct StandardRow {
  int index;
  const char* names;
  std::vector<const TPointIndex*> vars;  // the variables of the names, in name order
};

// Written out independently of the registration so that a slip in either shows.
const std::vector<StandardRow>& StandardRows() {
  static const std::vector<StandardRow> rows = {
      {0, "RW", {&piRW}},
      {1, "BB", {&piBB}},
      {2, "FW", {&piFW}},
      {3, "SHK1", {&piSHK1}},
      {4, "SHK2", {&piSHK2}},
      {5, "L1FR SWFR HOFR", {&piL1FR, &piSWFR, &piHOFR}},
      {6, "SLP1", {&piSLP1}},
      {7, "SLP2", {&piSLP2}},
      {8, "SLP3 SLFR", {&piSLP3}},
      {9, "EC", {&piEC}},
      {10, "DBEC", {&piDBEC}},
      {11, "DBFR", {&piDBFR}},
      {12, "SWL1 L1HO L1RT L1CH", {&piSWL1, &piL1HO, &piL1RT, &piL1CH}},
      {13, "L1L2 L2RT L2SS", {&piL1L2, &piL2RT, &piL2SS}},
      {14, "FRL2", {&piFRL2}},
      {15, "MPFR", {&piMPFR}},
      {16, "MPS2", {&piMPS2}},
      {17, "CHSS", {&piCHSS}},
      {18, "MBL1 L3CH CHMB", {&piMBL1, &piL3CH, &piCHMB}},
      {19, "MBL2", {&piMBL2}},
      {20, "L3FR", {&piL3FR}},
      {21, "IC", {&piIC}},
      {22, "AP", {&piAP}},
      {23, "CC", {&piCC}},
      {24, "MIN1", {&piMIN1}},
      {25, "MAX1", {&piMAX1}},
      {26, "MIN2", {&piMIN2}},
      {27, "MAX2", {&piMAX2}},
      {28, "MIN3", {&piMIN3}},
      {29, "MAX3", {&piMAX3}},
      {30, "CHN1", {&piCHN1}},
      {31, "CHN2", {&piCHN2}},
      {32, "CHN3", {&piCHN3}},
      {33, "CHN4", {&piCHN4}},
      {34, "CHN5", {&piCHN5}},
      {35, "CHN6", {&piCHN6}},
      {36, "CHN7", {&piCHN7}},
      {37, "CHN8", {&piCHN8}},
      {38, "CHN9", {&piCHN9}},
      {39, "CHNX", {&piCHNX}},
      {40, "CHGU", {&piCHGU}},
      {41, "HTBT", {&piHTBT}},
      {42, "HTTP", {&piHTTP}},
      {43, "HSBT", {&piHSBT}},
      {44, "HSTP", {&piHSTP}},
      {45, "HST2", {&piHST2}},
      {46, "HTTT", {&piHTTT}},
      {47, "HTLO", {&piHTLO}},
      {48, "HTHI", {&piHTHI}},
      {49, "CRLO", {&piCRLO}},
      {50, "CRHI", {&piCRHI}},
      {51, "LLLO", {&piLLLO}},
      {52, "LLHI", {&piLLHI}},
      {53, "CR", {&piCR}},
      {54, "CF", {&piCF}},
      {55, "IFC_ ASIC", {&piIFC}},
      {56, "ASQ1", {&piASQ1}},
      {57, "ASQ2", {&piASQ2}},
      {58, "ASQ3", {&piASQ3}},
      {59, "ASQ4", {&piASQ4}},
      {60, "ARIC", {&piARIC}},
      {61, "ARI1", {&piARI1}},
      {62, "ARI2", {&piARI2}},
      {63, "ARI3", {&piARI3}},
      {64, "CG", {&piCG}},
      {65, "CGAR", {&piCGAR}},
      {66, "STBT", {&piSTBT}},
      {67, "STTP", {&piSTTP}},
      {68, "STVT", {&piSTVT}},
      {69, "REST", {&piREST}},
      {70, "SEAT", {&piSEAT}},
      {71, "FBRW", {&piFBRW}},
      {72, "FBPV", {&piFBPV}},
      {73, "FBMT", {&piFBMT}},
      {74, "FBIC", {&piFBIC}},
      {75, "CHG2", {&piCHG2}},
      {76, "PEDL", {&piPEDL}},
      {77, "BBGR", {&piBBGR}},
      {78, "STM1", {&piSTM1}},
      {79, "STM2", {&piSTM2}},
      {80, "BAR1", {&piBAR1}},
      {81, "GRIP", {&piGRIP}},
      {82, "RST2", {&piRST2}},
      {83, "HOF1", {&piHOF1}},
      {84, "HOF2", {&piHOF2}},
      {85, "SHK5", {}},
      {86, "SHK6", {}},
  };
  return rows;
}

}  // namespace

// The 98 names are one for each of the 87 indexes plus 11 aliases: two at 5, one at 8, three at
// 12, two at 13, two at 18 and one at 55. A new standard point needs a row and new counts here.
TEST_F(PointNamesTest, EveryStandardPointResolvesByEveryNameForm) {
  ASSERT_EQ(StandardRows().size(), 87u);
  EXPECT_EQ(PC::RegPointIndexCount(), 87);
  EXPECT_EQ(PC::RegPointNameCount(), 98);
  EXPECT_EQ(PC::MaxNameIndex(), 86);
  for (const StandardRow& row : StandardRows()) {
    const QStringList names = QString::fromLatin1(row.names).split(' ');
    SCOPED_TRACE(row.names);
    EXPECT_EQ(PC::PointIndexToShortName(row.index), names.first());
    EXPECT_EQ(PC::PointIndexToShortNameAll(row.index), names);
    for (const QString& name : names) {
      EXPECT_EQ(PC::TranslateShortStringName(name), row.index) << name.toStdString();
      EXPECT_EQ(PC::TranslateShortStringName(name.toLower()), row.index) << name.toStdString();
      // For L1FR this asks for frl1, so swapped halves and lower case must work together. The
      // expected index also shows that no swapped name is taken for another point.
      EXPECT_EQ(PC::TranslateShortStringName(SwapHalves(name).toLower()), row.index) << name.toStdString();
    }
    for (const TPointIndex* v : row.vars) EXPECT_EQ(*v, row.index);
  }
}

// Equality ignores case and accepts swapped halves of a four-character name. Texts of zero, one,
// three or five characters are unequal even to themselves. Two-character names are not swapped, so
// RW differs from WR, and the order within a half counts, so L1FR differs from L1RF.
TEST_F(PointNamesTest, NameComparison) {
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"L1FR", "l1fr", true}, {"L1FR", "FRL1", true},  {"l1fr", "frl1", true},    {"RW", "rw", true},
      {"RW", "WR", false},    {"L1FR", "L1RF", false}, {"L1FR", "1LFR", false},   {"IFC", "IFC", false},
      {"", "", false},        {"A", "A", false},       {"SHK1X", "SHK1X", false}, {"RW", "RWRW", false},
      {"RWRW", "RWRW", true},
  };
  for (const auto& c : cases) EXPECT_EQ(PC::EqualShortStringName(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

// A failed lookup by name answers -1 or false and does not raise, unlike the queries by index. IFC
// fails for its three characters, while the padded IFC_ and its alias ASIC both reach 55.
TEST_F(PointNamesTest, LookupsOfNamesThatAreNotRegistered) {
  EXPECT_EQ(PC::TranslateShortStringName("IFC"), -1);
  EXPECT_EQ(PC::TranslateShortStringName("IFC_"), piIFC);
  EXPECT_EQ(PC::TranslateShortStringName("ASIC"), 55);
  EXPECT_EQ(PC::TranslateShortStringName("ABCD"), -1);
  EXPECT_EQ(PC::TranslateShortStringName(""), -1);
  EXPECT_EQ(PC::TranslateShortStringName("SHK5"), 85);
  EXPECT_FALSE(PC::PointHidden(QStringLiteral("ABCD")));
  EXPECT_TRUE(PC::PointHidden(QStringLiteral("ap")));
  // This is MIN1 with its halves swapped and in lower case.
  EXPECT_TRUE(PC::PointHidden(QStringLiteral("n1mi")));
}

TEST_F(PointNamesTest, DerivedFlagsAndTranslationKeys) {
  using F = TQvPointFlags;
  const struct {
    TPointIndex index;
    F flags;
  } cases[] = {
      {piRW, {fMoveable}},
      {piAP, {fHidden, fNoEditAndExport, fNoSuspension, fNoPointPath, fNoExtents}},
      {piHTBT,
       {fMoveable, fNoEditAndExport, fNoSuspension, fHeadset, fFork, fNoPointPath, fNoExtents, fGeometry}},
      {piIC, {fNoEditAndExport, fAllowExport, fNoSuspension, fNoExtents, fGeometry}},
      {piFBIC, {fNoEditAndExport, fAllowExport, fNoSuspension}},
      {piFW, {fMoveable, fNoSuspension, fFork, fNoPointPath}},
      {piCRLO, {fHidden, fNoEditAndExport, fNoSuspension, fFork, fNoPointPath, fNoExtents}},
      {piCHGU, {fNoSuspension, fDrivetrain}},
      {piFBRW, {fNoSuspension, fDrivetrain, fFloaterBrake}},
      {piCG, {fNoSuspension, fNoPointPath}},
      {piGRIP, {fNoEditAndExport, fNoSuspension, fSteering, fNoPointPath, fNoExtents, fCockpit}},
  };
  // Whole sets are compared, so a surplus flag fails as surely as a missing one.
  for (const auto& c : cases)
    EXPECT_EQ(PC::PointFlags(c.index).Bits(), c.flags.Bits())
        << PC::PointIndexToShortName(c.index).toStdString();

  EXPECT_TRUE(PC::PointHidden(22));
  EXPECT_FALSE(PC::PointHidden(0));
  EXPECT_EQ(PC::PointLngID(70), "Saddle");
  EXPECT_EQ(PC::PointLngID(82), "Effective_Reach_/_Bar_Stack_intersection");
  EXPECT_EQ(PC::PointLngID(0), "");
  // A new point counts as present from the start, so X at -1000 does not mean an empty slot.
  EXPECT_EQ(PC::DefaultNewPoint().X, -1000);
  EXPECT_TRUE(PC::DefaultNewPoint().NotNIL);
}

// The 87 standard points use 0 to 86, which makes 87 the first index to raise. The message carries
// the name of the query and the index asked for.
TEST_F(PointNamesTest, QueriesByIndexOutsideTheRegistryRaise) {
  const struct {
    const char* message;
    std::function<void()> call;
  } cases[] = {
      {"PointIndexToShortName 87", [] { PC::PointIndexToShortName(87); }},
      {"PointIndexToShortNameAll -1", [] { PC::PointIndexToShortNameAll(-1); }},
      {"PointLngID 200", [] { PC::PointLngID(200); }},
      {"PointFlags 87", [] { PC::PointFlags(87); }},
      {"PointHidden -1", [] { PC::PointHidden(-1); }},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.call), c.message);
}

TEST_F(PointNamesTest, RegisteringANameTwiceRaisesAfterTakingTheIndex) {
  TPointIndex var = 5;
  // The second name is L1FR with swapped halves, already held by index 5. The failure uses up
  // index 87 all the same, sets the variable to -1 and leaves the name count at 98, so XY12 is not
  // kept either.
  EXPECT_EQ(MessageOf([&] { PC::RegisterShortStringName("XY12 frl1", {&var}, {}); }),
            "Point FRL1 already registered with another index!");
  EXPECT_EQ(var, -1);
  EXPECT_EQ(PC::RegPointIndexCount(), 88);
  EXPECT_EQ(PC::RegPointNameCount(), 98);
  // The taken index has no name; asking for it neither crashes nor finds another point's name.
  EXPECT_EQ(PC::PointIndexToShortName(87), "");
  EXPECT_TRUE(PC::PointIndexToShortNameAll(87).isEmpty());

  // Numbering goes on after the index lost above, hence 88. Surplus blanks are dropped and the
  // names are stored in upper case.
  const int next = PC::RegisterShortStringName("  ab12   CD34 ", {&var}, {fHidden}, "Key");
  EXPECT_EQ(next, 88);
  EXPECT_EQ(var, 88);
  EXPECT_EQ(PC::PointIndexToShortNameAll(88), QStringList({"AB12", "CD34"}));
  EXPECT_EQ(PC::TranslateShortStringName("34cd"), 88);
  EXPECT_EQ(PC::PointLngID(88), "Key");
}

// Runs outside the fixture because it starts from an empty registry. Indexes 0 to 198 can be
// taken, and the 200th registration raises.
TEST(PointNameRegistryTest, LimitsOfTheRegistry) {
  InitPointNameRegistry();
  for (int i = 0; i < 199; ++i)
    ASSERT_EQ(PC::RegisterShortStringName(QStringLiteral("X%1").arg(i, 3, 10, QLatin1Char('0')), {}, {}), i);
  EXPECT_EQ(MessageOf([] { PC::RegisterShortStringName("ZZZZ", {}, {}); }),
            "Too many RegisterShortStringName...");
  EXPECT_EQ(PC::MaxNameIndex(), 198);

  // More than 1000 names in all.
  InitPointNameRegistry();
  QStringList names;
  // Three digits in base 36 keep each name at four characters and distinct up to 1000, which is
  // written 0rs.
  for (int i = 0; i < 1001; ++i) names << QStringLiteral("Q%1").arg(i, 3, 36, QLatin1Char('0'));
  EXPECT_EQ(MessageOf([&] { PC::RegisterShortStringName(names.join(' '), {}, {}); }),
            "length _RegPointData overflow!");
  EXPECT_EQ(PC::RegPointNameCount(), 1000);

  ReleasePointNameRegistry();
  // After release the lookups answer with -1 and an empty text, while registering raises the same
  // message as a registry full of names.
  EXPECT_EQ(PC::TranslateShortStringName("RW"), -1);
  EXPECT_EQ(MessageOf([] { PC::RegisterShortStringName("RW", {}, {}); }), "length _RegPointData overflow!");
  EXPECT_EQ(PC::PointIndexToShortName(0), "");
  // No tear-down does this here, and later tests may rely on the standard names.
  UseStandardPointNames();
}
