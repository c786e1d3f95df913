// The template archive and new bikes made from its templates.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "bikemodel/bike_templates.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_mode_tables.h"
#include "bikemodel/link_modes.h"
#include "bikemodel/tests/bike_test_support.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "bikemodel/tests/fixture_project.h"
#include "foundation/pt_index.h"
#include "foundation/settings_store.h"
#include "foundation/zipper.h"

namespace {

// The archives are packed with this value and opened with it again; ArchiveErrorsAreRaised passes
// a different one to provoke the password error.
const QByteArray kPassword = "test-secret";

// Every template of the groups as the project text of the fixture bike of its mode, named by its
// id in the comment; a preview for the first template of each group. SkipId leaves one text out.
QByteArray MakeArchive(const QString& SkipId = {}) {
  // Member name and bytes of each archive entry, in the order they are packed.
  QList<std::pair<QString, QByteArray>> entries;
  for (int mode = 0; mode < LinkModeCount; ++mode) {
    const QStringList group = TemplateGroupEntries(mode);
    for (int i = 0; i < group.size(); ++i) {
      const QString id = TemplateIdOf(group[i]);
      // The skip comes before both append calls, so a left-out id loses its preview as well if it
      // heads its group.
      if (id == SkipId) continue;
      TFrameCalculator fc;
      // The fixture list is indexed by link mode, so its order has to follow the modes. Templates
      // of one group hold the same bike and differ only in their comment.
      LoadFixtureProject(fc, FixtureBikes()[static_cast<size_t>(mode)], 100);
      // The id travels in the bike's comment through saving and loading, which lets the tests tell
      // from a new bike which template it was made from.
      fc.Comment = id;
      entries.append({TemplateTextMember(id), fc.SaveToStringList(smWebLibrary)->join("\r\n").toLatin1()});
      if (i > 0) continue;
      // The odd size of 32 by 16 is read back after loading, to show that the picture itself came
      // through the JPEG data and the archive.
      QImage preview(32, 16, QImage::Format_RGB32);
      preview.fill(Qt::red);
      QBuffer jpeg;
      jpeg.open(QIODevice::WriteOnly);
      preview.save(&jpeg, "JPG");
      entries.append({TemplatePreviewMember(id), jpeg.data()});
    }
  }
  return TZipper(kPassword).CompressEntries(entries)->data();
}

class BikeTemplatesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseFixturePointNames(); }
  // Loaded templates outlive the test object. WithoutTemplatesANewBikeStartsFromTheDefaults loads
  // nothing itself and relies on the earlier tests having cleared theirs.
  void TearDown() override { ClearTemplates(); }

  // Returns the path of the file it wrote. Each call in one test overwrites the same file, and the
  // local QFile closes on return, so the bytes are on disk before the caller opens the archive.
  QString Write(const QByteArray& bytes) {
    const QString path = dir.filePath("template.dat");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }

  // A record as the new-bike wizard fills it.
  static TTemplateParams WizardParams() {
    // Several of these figures are read back from the finished bike, such as the head angle of 65,
    // the drop of 22 and the wheel base of 1225; change them here and there together.
    TTemplateParams p;
    p.FTravel = 160;
    p.RTravel = 150;
    p.HeadAngle = 65;
    p.SeatTubeAngle = 76;
    p.SeatTubeLength = 440;
    p.HeadTubeLength = 115;
    p.ChainstayLength = 436;
    p.WheelBase = 1225;
    p.BBDrop = 22;
    p.RWSize1 = 29;
    p.RWSize2 = 2.4;
    p.FWSize1 = 29;
    p.FWSize2 = 2.4;
    return p;
  }

  QTemporaryDir dir;
};

TEST_F(BikeTemplatesTest, EveryGroupIsLoadedWithItsTextsAndPreviews) {
  ASSERT_TRUE(InitTemplatesFrom(Write(MakeArchive()), kPassword));
  int total = 0;
  for (int mode = 0; mode < LinkModeCount; ++mode) {
    SCOPED_TRACE(mode);
    const QStringList group = TemplateGroupEntries(mode);
    // Must stop the test on a mismatch, because the loop below uses the group's size to index the
    // loaded templates.
    ASSERT_EQ(TemplateCount(mode), group.size());
    for (int i = 0; i < group.size(); ++i) {
      EXPECT_EQ(TemplateEntry(mode, i), group[i]);
      ASSERT_NE(TemplateText(mode, i), nullptr);
      EXPECT_TRUE(TemplateText(mode, i)->first().startsWith("<?xml"));
      // MakeArchive adds a picture for index 0 only, so the later templates of a group must load
      // without one and still count as complete.
      EXPECT_EQ(TemplatePreview(mode, i).isNull(), i > 0);
      ++total;
    }
  }
  EXPECT_EQ(total, 33);
  EXPECT_EQ(TemplateCount(3), 6);
  EXPECT_EQ(TemplateEntry(2, 1), "swmoto-Swingarm 4-bar \"Moto Link\"");
  EXPECT_EQ(TemplateIdOf(TemplateEntry(3, 4)), "4bsplit");
  // Text that is already a bare id comes back unchanged, unlike an entry, where the id is followed
  // by a dash and a label.
  EXPECT_EQ(TemplateIdOf("4barslink"), "4barslink");
  EXPECT_EQ(TemplatePreview(0, 0).size(), QSize(32, 16));
  // Requests outside the groups are answered, not raised: a mode without a group counts 0, and
  // index 6 is one past the six entries of group 3, so its text is null.
  EXPECT_EQ(TemplateCount(18), 0);
  EXPECT_EQ(TemplateText(3, 6), nullptr);
}

TEST_F(BikeTemplatesTest, AMissingProjectTextFailsTheWholeArchive) {
  // A good load comes first so that the failed one has something to drop: the zero counts below
  // show that neither old nor partly loaded templates remain.
  ASSERT_TRUE(InitTemplatesFrom(Write(MakeArchive()), kPassword));
  EXPECT_FALSE(InitTemplatesFrom(Write(MakeArchive("swmoto3")), kPassword));
  for (int mode = 0; mode < LinkModeCount; ++mode) EXPECT_EQ(TemplateCount(mode), 0);
}

TEST_F(BikeTemplatesTest, ArchiveErrorsAreRaised) {
  const QString path = Write(MakeArchive());
  ASSERT_TRUE(InitTemplatesFrom(path, kPassword));
  // The wrong password raises, yet the templates of the successful load before it are gone
  // afterwards. A caller that catches the error is therefore left with empty groups.
  EXPECT_THROW(InitTemplatesFrom(path, "wrong"), EZipWrongPassword);
  EXPECT_EQ(TemplateCount(0), 0);
  EXPECT_THROW(InitTemplatesFrom(dir.filePath("none.dat"), kPassword), EZipError);
}

TEST_F(BikeTemplatesTest, ThePasswordIsASettingWithTheShippedDefault) {
  const QString section = "Settings", name = kTemplatePasswordSetting;
  // A value left in the shared settings would hide the default, so it is deleted before the first
  // check and again at the end for whoever reads the setting next.
  SettingsIni().DeleteValue(section, name);
  EXPECT_EQ(TemplateArchivePassword(), QByteArray(kDefaultTemplatePassword));
  EXPECT_EQ(QByteArray(kDefaultTemplatePassword).size(), 11);
  SettingsIni().WriteString(section, name, "other-one");
  EXPECT_EQ(TemplateArchivePassword(), "other-one");
  SettingsIni().DeleteValue(section, name);
}

TEST_F(BikeTemplatesTest, TheRequestedTemplateOrTheNearestLowerOne) {
  ASSERT_TRUE(InitTemplatesFrom(Write(MakeArchive()), kPassword));
  // Mode and Index are what is asked for; LinkMode and Id are what the new bike must report.
  struct Case {
    int Mode, Index, LinkMode;
    const char* Id;
  };
  // Requests out of range are pulled back: index 9 in the six entries of group 3 gives the last
  // one, index 5; mode 20 gives mode 17; mode -2 gives mode 0.
  const Case cases[] = {{3, 1, 3, "4brocker"}, {3, 9, 3, "4barhighp"}, {20, 0, 17, "4barslider2"},
                        {12, 1, 12, "macp4"},  {5, 3, 5, "4barslink"}, {-2, 0, 0, "monop"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Id);
    const auto fc = CreateBikeFromTemplate(c.Mode, c.Index, WizardParams());
    EXPECT_EQ(fc->LinkMode(), c.LinkMode);
    EXPECT_EQ(fc->Comment, c.Id);
  }
}

TEST_F(BikeTemplatesTest, ANewBikeGetsItsNameAndTheWizardFigures) {
  ASSERT_TRUE(InitTemplatesFrom(Write(MakeArchive()), kPassword));
  // Accepts whole hundreds from 100 to 9900. Ten bikes are made because the number may differ from
  // one to the next.
  const QRegularExpression model("^SuperCool [1-9][0-9]?00$");
  for (int round = 0; round < 10; ++round) {
    const auto fc = CreateBikeFromTemplate(4, 2, WizardParams());
    EXPECT_EQ(fc->BrandName, "MegaBike");
    EXPECT_TRUE(model.match(fc->ModelName).hasMatch()) << fc->ModelName.toStdString();
  }
  const auto fc = CreateBikeFromTemplate(4, 2, WizardParams());
  EXPECT_EQ(fc->Year, QDate::currentDate().year());
  EXPECT_EQ(fc->Precision, ppDesigned);
  EXPECT_EQ(fc->CountryCode, ccUnknown);
  EXPECT_EQ(fc->MaxFTravel, 160);
  EXPECT_EQ(fc->MaxRTravel, 150);
  EXPECT_EQ(fc->RWSize1, 29);
  EXPECT_EQ(fc->FWSize2, 2.4);
  EXPECT_EQ(fc->HSStackHeightUp, 2);
  EXPECT_EQ(fc->ForkAxleToCrown, 540);  // for 160 mm of travel
  // The figures are brought onto the design itself.
  EXPECT_NEAR(fc->HeadAngleOriginal(false), 65, 0.001);
  EXPECT_NEAR(fc->GetBBDropO(), 22, 0.001);
  EXPECT_NEAR(fc->CalcWB(true), 1225, 0.001);
  // Making the bike must leave no temporary point set on the stack, since later calculations work
  // on the set at its top.
  EXPECT_EQ(fc->PointsStackDepth(), 0);
  fc->CalcAll(0);
  EXPECT_FALSE(fc->Error()) << "at " << fc->ErrorPos;
}

TEST_F(BikeTemplatesTest, WithoutTemplatesANewBikeStartsFromTheDefaults) {
  const auto fc = CreateBikeFromTemplate(0, 0, WizardParams());
  EXPECT_EQ(fc->LinkMode(), 0);
  EXPECT_EQ(fc->BrandName, "MegaBike");
  EXPECT_NEAR(fc->HeadAngleOriginal(false), 65, 0.001);
}

TEST_F(BikeTemplatesTest, TheShippedArchiveMakesBikesThatCalculate) {
  // The build passes the source directory as a string literal, which the compiler joins with the
  // rest of the path.
  const QString path = QStringLiteral(QUIVERT_SOURCE_DIR "/data/template.dat");
  ASSERT_TRUE(QFile::exists(path));
  ASSERT_TRUE(InitTemplatesFrom(path, kDefaultTemplatePassword));
  for (int mode = 0; mode < LinkModeCount; ++mode)
    for (int i = 0; i < TemplateCount(mode); ++i) {
      SCOPED_TRACE(TemplateEntry(mode, i).toStdString());
      // Every shipped template needs a picture of its own, stricter than in the archive made
      // above, where only the first of a group has one.
      EXPECT_FALSE(TemplatePreview(mode, i).isNull());
      const auto fc = CreateBikeFromTemplate(mode, i, WizardParams());
      EXPECT_EQ(fc->LinkMode(), mode);
      EXPECT_NEAR(fc->HeadAngleOriginal(false), 65, 0.001);
      // The template's frame outline comes along into the design.
      EXPECT_TRUE(fc->HasPoly(0));
      // The generator calculates every template; here a few stand for the rest.
      if (i > 0 || (mode != 3 && mode != 8 && mode != 15)) continue;
      fc->CalcAll(0);
      EXPECT_FALSE(fc->Error()) << "at " << fc->ErrorPos;
    }
}

// A template made with its own figures, as the wizard offers them before the designer changes one,
// is the template again: its front end, rear axle and pivots where they were around the crank.
TEST_F(BikeTemplatesTest, ATemplateWithItsOwnFiguresIsItselfAgain) {
  ASSERT_TRUE(
      InitTemplatesFrom(QStringLiteral(QUIVERT_SOURCE_DIR "/data/template.dat"), kDefaultTemplatePassword));
  // Lists the stored design points relative to the bottom bracket. Making a bike may shift the
  // whole design, and taking the bracket as origin keeps such a shift out of the comparison.
  const auto fromBB = [](TFrameCalculator& fc) {
    const TPointsCollection& o = *fc.OPoints();
    const TQvPoint bb = o.Get3(piBB);
    std::vector<std::pair<TPointIndex, TQvPoint>> res;
    for (int p = 0; p < o.Limit(); ++p)
      if (o.HasPoint(p) && LinkModeTables().IsStoredDesignPoint(p))
        res.push_back({p, TQvPoint::Create(o.Get3(p).X - bb.X, o.Get3(p).Y - bb.Y)});
    return res;
  };
  for (int mode = 0; mode < LinkModeCount; ++mode)
    for (int i = 0; i < TemplateCount(mode); ++i) {
      SCOPED_TRACE(TemplateEntry(mode, i).toStdString());
      TFrameCalculator templ;
      ASSERT_TRUE(templ.LoadFromStringList(*TemplateText(mode, i), false, true, true));
      // The figures are measured on the loaded template and handed back unchanged, so any movement
      // of a point comes from CreateBikeFromTemplate.
      TTemplateParams own;
      templ.GetParams(own, true, false);
      const auto bike = CreateBikeFromTemplate(mode, i, own);
      EXPECT_EQ(bike->ForkAxleToCrown, templ.ForkAxleToCrown);
      const auto before = fromBB(templ), after = fromBB(*bike);
      for (const auto& [p, at] : before) {
        // The point index is copied into the lambda under a new name because a structured binding
        // cannot be captured directly before C++20.
        const auto it =
            std::find_if(after.begin(), after.end(), [q = p](const auto& a) { return a.first == q; });
        // Has to be fatal: the next check dereferences the iterator.
        ASSERT_NE(it, after.end()) << TPointsCollection::PointIndexToShortName(p).toStdString();
        EXPECT_LT(it->second.Distance(at), 0.5)
            << TPointsCollection::PointIndexToShortName(p).toStdString() << " at " << it->second.X << "; "
            << it->second.Y << " instead of " << at.X << "; " << at.Y;
      }
    }
}

}  // namespace
