/*
 * Checks how a bike project names and classifies its parts: brand and model, points, elements,
 * link modes, and the precision and protection levels. Most tests run a table of inputs through
 * one query on a calculator that the fixture builds anew, setting its fields or link mode directly
 * before asking. Two tests cover fallbacks and handover instead, from stored results to the design
 * points and from current to design polygons. The translated tests write a language file, load it
 * and remove it again. Those names are cached in globals that outlive the calculator, so the
 * globals must be reset between such tests.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "bikemodel/frame_calc_globals.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/bike_test_support.h"
#include "foundation/language_handler.h"

namespace {

using Access = TFrameCalculatorTestAccess;

// The tables below count on the standard model: its first design points are RW and BB, and its
// default attachments decide which points sit on the frame.
class ProjectNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseStandardBikeModel();
    fc = std::make_unique<TFrameCalculator>();
  }
  std::unique_ptr<TFrameCalculator> fc;
};

// Double quotes and outer spaces are removed from both parts before they are joined, and the
// separating space appears only when both parts are left. A lone quote mark therefore counts as an
// empty part.
TEST_F(ProjectNamesTest, NameJoinsBrandAndModel) {
  const struct {
    const char* Brand;
    const char* Model;
    const char* Name;
  } cases[] = {
      {"Acme", "Trail 29", "Acme Trail 29"},
      {"", "", ""},
      {"  Acme ", " \"Pro\" 2 ", "Acme Pro 2"},
      {"", "Trail", "Trail"},
      {"Acme", "", "Acme"},
      {"\"", "\"", ""},
  };
  for (const auto& c : cases) {
    fc->BrandName = c.Brand;
    fc->ModelName = c.Model;
    EXPECT_EQ(fc->GetName(), c.Name) << c.Brand << "|" << c.Model;
  }
}

// With two or more words the first becomes the brand, even over an existing one. A single word
// becomes the model if a brand is already set, otherwise the brand, as "Trail" shows in both ways.
TEST_F(ProjectNamesTest, SetNameSplitsOffTheBrand) {
  const struct {
    const char* Brand;
    const char* Text;
    const char* NewBrand;
    const char* NewModel;
  } cases[] = {
      {"", "Acme Trail 29", "Acme", "Trail 29"},
      {"Acme", "Trail", "Acme", "Trail"},
      {"", "Trail", "Trail", ""},
      {"", "", "", ""},
      {"Acme", "Other Trail", "Other", "Trail"},
      {"", "Acme   Trail", "Acme", "Trail"},
  };
  for (const auto& c : cases) {
    fc->BrandName = c.Brand;
    // The old model must be replaced in every case, also by an empty one.
    fc->ModelName = "old";
    fc->SetName(c.Text);
    EXPECT_EQ(fc->BrandName, c.NewBrand) << c.Text;
    EXPECT_EQ(fc->ModelName, c.NewModel) << c.Text;
  }
}

// A blank part is enough to need auto names, but the template words only count when both are
// there. The match is case sensitive and allows a number after the word, so "SuperCool 7" matches
// while "MegaBikes" does not.
TEST_F(ProjectNamesTest, AutoNamesAreNeededForMissingOrTemplateNames) {
  const struct {
    const char* Brand;
    const char* Model;
    bool Needed;
  } cases[] = {
      {"Acme", "Trail", false},
      {"", "Trail", true},
      {"Acme", "  ", true},
      {"MegaBike", "SuperCool", true},
      {"MegaBike 2", "SuperCool 7", true},
      {"megabike", "SuperCool", false},
      {"MegaBike", "supercool", false},
      {"MegaBikes", "SuperCool", false},
  };
  for (const auto& c : cases) {
    fc->BrandName = c.Brand;
    fc->ModelName = c.Model;
    EXPECT_EQ(fc->GetNeedsAutoNames(), c.Needed) << c.Brand << "|" << c.Model;
  }
}

TEST_F(ProjectNamesTest, PointShortNamesByPositionFallBackToTheCurrentSetThenToANumber) {
  const int designCount = fc->OPoints()->CountPoints();
  ASSERT_GE(designCount, 3);
  EXPECT_EQ(fc->GetPointShortNameAt(0), "RW");
  EXPECT_EQ(fc->GetPointShortNameAt(1), "BB");
  EXPECT_EQ(fc->GetPointShortNameAt(designCount), QString("P_%1").arg(designCount));

  // Past the design points the current set answers.
  auto current = TFrameCalculator::_NewPoints(fc->OPoints());
  // The copy fills the same positions as the design, so these two land at designCount and
  // designCount + 1. With 8 design points GRIP is at position 9, and 10 already falls back to a
  // number.
  current->Add(piCGAR, 1, 1);
  current->Add(piGRIP, 2, 2);
  // The guard has to stay alive while the names are asked for, because the added points are found
  // only in the pushed set.
  TPointsStackGuard shown = fc->PushPointsScoped(std::move(current));
  EXPECT_EQ(fc->GetPointShortNameAt(designCount + 1), "GRIP");
  EXPECT_EQ(fc->GetPointShortNameAt(designCount + 2), QString("P_%1").arg(designCount + 2));
  EXPECT_EQ(fc->GetPointShortNameAt(57), "P_57");
  EXPECT_EQ(fc->GetPointShortNameAt(-1), "P_-1");
}

// Unlike the query by position, an index without a point gives an empty string, not a number. The
// short name can also differ from the constant, as with piHOFR and "L1FR".
TEST_F(ProjectNamesTest, PointShortNameByIndex) {
  const struct {
    int Index;
    const char* Name;
  } cases[] = {{piBB, "BB"}, {piHOFR, "L1FR"}, {piIFC, "IFC_"}, {-1, ""}, {500, ""}};
  for (const auto& c : cases) EXPECT_EQ(TFrameCalculator::GetPointShortName(c.Index), c.Name) << c.Index;
}

TEST_F(ProjectNamesTest, PointFlagQueries) {
  // The ByName entries pick the overload that takes a string where a query also exists for an
  // index.
  enum TQuery { NoEdit, NoEditByName, NoExport, NoPath, NoExtents, NoSusp, NoSuspByName };
  const struct {
    TQuery Query;
    const char* Point;
    bool Answer;
  } cases[] = {
      {NoEdit, "IC", true},         {NoEdit, "HTBT", false},  // editable though not exported
      {NoEdit, "BB", false},        {NoEdit, "AP", true},     // hidden
      {NoEditByName, "CHN1", true}, {NoEditByName, "STBT", false}, {NoEditByName, "ZZZZ", false},
      {NoExport, "IC", false},  // allowed for export
      {NoExport, "CR", true},       {NoExport, "HTBT", true},      {NoExport, "BB", false},
      {NoPath, "BB", true},         {NoPath, "RW", false},         {NoPath, "ap", true},
      {NoPath, "ZZZZ", false},      {NoExtents, "IC", true},       {NoExtents, "MIN1", true},
      {NoExtents, "RW", false},     {NoSusp, "FW", true},          {NoSusp, "HTBT", true},  // headset points
      {NoSusp, "RW", false},        {NoSuspByName, "cg", true},    {NoSuspByName, "FRL1", false},
      {NoSuspByName, "", false},
  };
  for (const auto& c : cases) {
    const QString name = c.Point;
    // Only the NoEdit and NoSusp cases use this index. Unknown names such as "ZZZZ" stand in
    // string queries alone, which answer false for them. The lower case "ap" and "cg" show that
    // string queries ignore case.
    const TPointIndex index = TPointsCollection::TranslateShortStringName(name);
    bool answer = false;
    switch (c.Query) {
      case NoEdit:
        answer = TFrameCalculator::IsNoEditPoint(index);
        break;
      case NoEditByName:
        answer = TFrameCalculator::IsNoEditPoint(name);
        break;
      case NoExport:
        answer = TFrameCalculator::IsNoExportPoint(name);
        break;
      case NoPath:
        answer = TFrameCalculator::IsNoPointPathPoint(name);
        break;
      case NoExtents:
        answer = TFrameCalculator::IsNoExtentsPoints(name);
        break;
      case NoSusp:
        answer = TFrameCalculator::IsNoSuspensionPoints(index);
        break;
      case NoSuspByName:
        answer = TFrameCalculator::IsNoSuspensionPoints(name);
        break;
    }
    EXPECT_EQ(answer, c.Answer) << c.Query << " " << c.Point;
  }
  // Indexes outside the registry answer False rather than raise.
  EXPECT_FALSE(TFrameCalculator::IsNoEditPoint(TPointIndex(-1)));
  EXPECT_FALSE(TFrameCalculator::IsNoSuspensionPoints(TPointIndex(199)));
}

TEST_F(ProjectNamesTest, SuspensionPointsArePresentDesignPointsInIndexOrder) {
  // HTBT, CG and IC are present but must be left out of the answer. L1FR is added before SHK1 yet
  // is expected after it, so the result follows the index and not the order of adding.
  for (TPointIndex p : {piHTBT, piCG, piL1FR, piSHK1, piIC, piSLP1}) fc->OPoints()->Add(p, 10, 10);
  // Deleting BB shows that a point missing from the design is not listed.
  fc->OPoints()->Delete(piBB);
  TPointIndexArray expected;
  for (TPointIndex p : {piRW, piSHK1, piL1FR, piSLP1}) expected.push_back(p);
  EXPECT_EQ(fc->GetSuspensionPointIndexes(), expected);
}

TEST_F(ProjectNamesTest, FramePoints) {
  struct TCase {
    int Mode;
    TPointIndex Point;
    bool OnFrame;
  };
  // Default attachments: BB, SHK1, SLP3 and FBMT on the frame; SHK2 and SLP1 on element 1.
  const TCase cases[] = {
      {0, piBB, true},    {0, piSHK1, true},   {0, piSHK2, false}, {0, piSLP1, false}, {0, piSLP3, true},
      {0, piFBMT, true},  {0, piSWFR, true},   {0, piFRL2, false}, {0, piRW, false},   {0, -1, false},
      {4, piFRL2, true},  {4, piL1FR, true},   {4, piL1RT, false}, {10, piL3FR, true}, {1, piDBFR, true},
      {1, piEC, false},   {14, piMPFR, false},  // a frame pivot that no element of the mode holds
      {12, piL1FR, true},
  };
  // The same point can change sides with the mode: FRL2 is off the frame in mode 0 and on it in
  // mode 4.
  for (const TCase& c : cases) {
    Access::LinkMode(*fc) = c.Mode;
    EXPECT_EQ(fc->IsFramePoint(c.Point), c.OnFrame) << c.Mode << " " << c.Point;
  }

  Access::LinkMode(*fc) = 0;
  // Attachment 0 is the frame and other values name a moving element. Swapping the two shock ends
  // therefore swaps the answers for SHK1 and SHK2 against the table above.
  fc->BBAttach = 2;
  fc->ShockAttach1 = 1;
  fc->ShockAttach2 = 0;
  EXPECT_FALSE(fc->IsFramePoint(piBB));
  EXPECT_FALSE(fc->IsFramePoint(piSHK1));
  EXPECT_TRUE(fc->IsFramePoint(piSHK2));
}

// The wheel is not counted as a pivot. One pivot besides it is too few and three are too many, so
// exactly two are needed; the shock qualifies through its two eyes.
TEST_F(ProjectNamesTest, ModifiableLengthElementsHaveTwoPivotsBesidesTheWheel) {
  const struct {
    int Mode;
    int Element;
    bool Modifiable;
  } cases[] = {
      {0, 1, false},                                   // SWFR and the wheel
      {2, 1, true},                                    // SWFR, SWL1 and the wheel
      {2, 2, true},    {2, 3, true},   {2, 5, false},  // no such element
      {8, 1, false},                                   // three pivots
      {0, 108, true},                                  // the shock eyes
      {0, 102, false}, {0, -1, false}, {0, 114, false},
  };
  for (const auto& c : cases) {
    Access::LinkMode(*fc) = c.Mode;
    EXPECT_EQ(fc->IsModifiableLengthElement(c.Element), c.Modifiable) << c.Mode << "/" << c.Element;
  }
}

TEST_F(ProjectNamesTest, ResultPointsOfAPositionFallBackToTheDesign) {
  // Before any results have been stored, even position 0 gives the design points.
  EXPECT_EQ(fc->GetResultPoints(0), fc->OPoints());

  auto& results = Access::ResultPoints(*fc);
  results = std::make_unique<TPointsCollectionCollection>(10, 5, true);
  for (int q : {0, 1, 2, -1, -2, -3}) results->AtPut(q, TFrameCalculator::_NewPoints(nullptr), q >= 0);
  // The hole at 3 lies between stored positions, so the fallback is tested for a gap as well as
  // for positions past either end.
  results->AtPut(4, TFrameCalculator::_NewPoints(nullptr), true);  // position 3 left empty

  const struct {
    int Position;
    bool Stored;
  } cases[] = {{0, true}, {2, true}, {-3, true}, {-4, false}, {3, false}, {4, true}, {5, false}};
  for (const auto& c : cases) {
    TPointsCollection* got = fc->GetResultPoints(c.Position);
    if (c.Stored) {
      // Pointers are compared, so the stored collection itself must come back and not a copy.
      EXPECT_EQ(got, results->At(c.Position).get()) << c.Position;
    } else {
      EXPECT_EQ(got, fc->OPoints()) << c.Position;
    }
  }
}

TEST_F(ProjectNamesTest, CurrentPolygonsBecomeTheDesignOnesWhenThereAreAny) {
  TElemPolyCollection* design = fc->ElemPolys.get();
  // With no current polygons the call must keep the design collection; otherwise the design shapes
  // would be replaced by nothing.
  fc->SaveCurrentPolysAsZeroPos();
  EXPECT_EQ(fc->ElemPolys.get(), design);

  // This plain pointer is taken first because the next save hands the collection over to
  // ElemPolys. It stays valid, as the same object lives on there, while CurrentPolys gets a new
  // empty one.
  TElemPolyCollection* current = fc->CurrentPolys.get();
  current->Add(std::make_shared<TElemPoly>(1, 0));
  fc->SaveCurrentPolysAsZeroPos();
  EXPECT_EQ(fc->ElemPolys.get(), current);
  ASSERT_NE(fc->CurrentPolys, nullptr);
  EXPECT_EQ(fc->CurrentPolys->Count(), 0);
}

TEST_F(ProjectNamesTest, LinkModeQueriesFollowTheProjectsMode) {
  // Both tables are indexed by link mode and hold 18 entries, for modes 0 to 17. A new mode needs
  // an entry in each, or the loop reads past their end.
  const int rwElement[] = {1, 1, 1, 2, 2, 2, 2, 1, 2, 4, 4, 4, 2, 2, 2, 2, 2, 1};
  const int elemCount[] = {2, 4, 4, 4, 4, 6, 6, 6, 6, 6, 6, 6, 3, 6, 3, 5, 3, 2};
  for (int mode = 0; mode < LinkModeCount; ++mode) {
    Access::LinkMode(*fc) = mode;
    EXPECT_EQ(fc->GetRWAttach(), rwElement[mode]) << mode;
    EXPECT_EQ(fc->ElemCount(), elemCount[mode]) << mode;
    // Modes 0, 1, 2 and 7 are the ones without it.
    EXPECT_EQ(fc->HasIC(), mode == 3 || mode == 4 || mode == 5 || mode == 6 || mode >= 8) << mode;
    EXPECT_EQ(fc->GetLinkModeID(), TFrameCalculator::GetLinkModeID(mode)) << mode;
    EXPECT_EQ(fc->GetLinkModeName(), TFrameCalculator::GetLinkModeName(mode)) << mode;
  }
  Access::LinkMode(*fc) = 3;
  EXPECT_EQ(fc->GetLinkModeID(), "FourBar");
  EXPECT_EQ(fc->GetElementName(1, false), "Chainstay");
  EXPECT_EQ(fc->GetElementName(108, false), "Shock");
  // Mode 3 has no element 7, so the answer is built from the number.
  EXPECT_EQ(fc->GetElementName(7, false), "Element#7");
  // These are the values just below and just above the valid modes.
  for (int n : {-1, 18}) {
    EXPECT_TRUE(TFrameCalculator::GetLinkModeID(n).isEmpty()) << n;
    EXPECT_TRUE(TFrameCalculator::GetLinkModeName(n).isEmpty()) << n;
  }
}

// A user language with precision, protection and point names.
class TranslatedProjectNames : public ProjectNamesTest {
 protected:
  // TearDown deletes this folder with everything in it, so nothing that has to last may be put
  // there.
  static QString LngFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Quivert/lng/";
  }
  static void UseLanguage(const QString& text) {
    QDir().mkpath(LngFolder());
    QFile f(LngFolder() + "lang.tst");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QString all = "; translation file\r\n" + text;
    // These two bytes are the byte order mark of little-endian UTF-16. The length is passed
    // explicitly because this is raw data, not text.
    f.write("\xff\xfe", 2);
    // size() counts 16-bit units, hence two bytes for each.
    f.write(reinterpret_cast<const char*>(all.utf16()), all.size() * 2);
    f.close();
    ASSERT_TRUE(InitLanguage("tst"));
  }
  void TearDown() override {
    QDir(LngFolder()).removeRecursively();
    // Switching to "---" drops the loaded translation, so later tests get the bare keys again.
    InitLanguage("---");
    ResetFrameCalcGlobals();  // the test language's names are not kept
  }
};

TEST_F(TranslatedProjectNames, PrecisionNamesSplitAtTheFirstDash) {
  // The precision names are cached, so both the language and the cache are put back first;
  // otherwise the result would depend on which test ran before.
  InitLanguage("---");
  // As before the first use, whatever ran before.
  ResetFrameCalcGlobals();
  // Without a translation the key itself is the short name and there is no long name.
  EXPECT_EQ(TFrameCalculator::GetPrecisionString(ppUnknown, true), "PREC 0");
  EXPECT_EQ(TFrameCalculator::GetPrecisionString(ppUnknown, false), "");

  // The short name is trimmed, but the long one keeps its leading space: " - not known" gives "
  // not known". In "--rough guess" the second dash is dropped too. Without a dash, or with nothing
  // after it, the long name is empty.
  UseLanguage(
      "[Precision]\r\nPREC_0=Unknown - not known\r\nPREC_1= Rough --rough guess\r\nPREC_2=Good picture\r\n"
      "PREC_6=Manufacturer-\r\n");
  const struct {
    TProjectPrecision P;
    const char* Short;
    const char* Long;
  } cases[] = {
      {ppUnknown, "Unknown", " not known"},
      {ppRough, "Rough", "rough guess"},
      {ppGoodPic, "Good picture", ""},
      {ppManufacturer, "Manufacturer", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TFrameCalculator::GetPrecisionString(c.P, true), c.Short) << c.P;
    EXPECT_EQ(TFrameCalculator::GetPrecisionString(c.P, false), c.Long) << c.P;
  }
  // Kept once filled, whatever the language later.
  InitLanguage("---");
  // Only names from a translation are kept like this. The untranslated "PREC 0" asked for at the
  // start did not stop the file's names from being used.
  EXPECT_EQ(TFrameCalculator::GetPrecisionString(ppRough, true), "Rough");
}

TEST_F(TranslatedProjectNames, ProtectionAndPointNamesAreTranslated) {
  UseLanguage("[Protection]\r\nPROT_1=Read only\r\n[Points]\r\nP_BB=Bottom bracket\r\n");
  EXPECT_EQ(TFrameCalculator::GetProtectionString(plReadOnly), "Read only");
  // The file has no entry for this level, so the key itself is shown with a space in place of the
  // underscore.
  EXPECT_EQ(TFrameCalculator::GetProtectionString(plHideValues), "PROT 2");
  EXPECT_EQ(fc->GetPointLongName(piBB), "Bottom bracket");
  // Position 1 of the design is BB, so both ways of asking must reach the same translation.
  EXPECT_EQ(fc->GetPointLongNameAt(1), "Bottom bracket");
}

}  // namespace
