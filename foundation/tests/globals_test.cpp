/*
 * Checks the start-up defaults of the shared settings object and the bracketed text form of its
 * graph options. The start-up tests work on the one object from GlobalSettings and on the real
 * backup folder below the temporary folder, while the option tests use TGlobals objects of their
 * own.
 */
#include "foundation/globals.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/exceptions.h"
#include "foundation/folders.h"

namespace {

using TPairs = QMap<QString, QString>;

TEST(GlobalsTest, TheStartUpStepSetsTheDefaults) {
  TGlobals& g = GlobalSettings();
  // These fields are moved off their defaults first, so the values checked below must come from
  // InitGlobals.
  g.PerpStep = 1;
  g.LangExt = "deu";
  g.RenderMode = rmSKIA;
  g.GraphOptions.insert("a", "b");
  g.DrawingFont.setBold(true);
  InitGlobals();

  EXPECT_EQ(&g, &GlobalSettings());
  EXPECT_EQ(g.PerpStep, 20.0);
  EXPECT_EQ(g.PerpLen, 500.0);
  EXPECT_EQ(g.CrossSize, 100.0);
  EXPECT_EQ(g.MouseRotateBy, 0.1);
  EXPECT_EQ(g.LangExt, "eng");
  EXPECT_EQ(g.TubeSizes, (std::array<float, 3>{35, 50, 32}));
  EXPECT_TRUE(g.DistortPolysOnMove && g.ReloadOpenedFiles && g.CheckForNewVersion && g.MultiLineTabs);
  EXPECT_TRUE(g.SyncCogs && g.GraphShowGradients && g.ScrollBarExactJump);
  EXPECT_FALSE(g.SyncFrontTravel || g.SyncRearTravel || g.GLFailedLastTime || g.LiveDiagrams);
  EXPECT_EQ(g.RenderMode, rmOGL);
  EXPECT_EQ(g.RenderModeSetting, g.RenderMode);
  EXPECT_EQ(g.RenderQuality, 2);
  EXPECT_EQ(g.NumBackupPerFile, 20);
  EXPECT_EQ(g.WheelFormat, wfInch);
  EXPECT_TRUE(g.GraphOptions.isEmpty());
  EXPECT_FALSE(g.DrawingFont.bold() || g.DrawingFont.italic() || g.DrawingFont.underline() ||
               g.DrawingFont.strikeOut());
  EXPECT_FALSE(g.DrawingFont.family().isEmpty());
  EXPECT_EQ(g.BackupDir, GetTempFolder() + "Backup/");
  EXPECT_TRUE(QFileInfo(g.BackupDir).isDir());
}

TEST(GlobalsTest, ABackupFolderThatCannotBeMadeStopsTheStep) {
  const QString blocker = GetTempFolder() + "Backup";
  // A folder left by an earlier InitGlobals would keep the plain file of the same name from being
  // opened.
  QDir(blocker).removeRecursively();
  {
    // The inner block closes the file before InitGlobals runs; as a plain file it occupies the
    // name the folder needs.
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  try {
    InitGlobals();
    ADD_FAILURE() << "no exception";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "Unable to create directory " + blocker + "/");
  }
  // With the blocker gone, a later InitGlobals can create the folder again.
  QFile::remove(blocker);
}

struct OptionsCase {
  const char* text;
  TPairs pairs;
};

TEST(GlobalsTest, GraphOptionsAreReadFromTheirTextForm) {
  // A pair splits at its first colon, so "[k:x:y]" gives k and "x:y", and blanks around both
  // halves are dropped. Text before a bracket is ignored, but text after the last one adds a pair
  // with an empty key. A missing final bracket is accepted.
  const OptionsCase cases[] = {
      {"[a:1][b:2]", {{"a", "1"}, {"b", "2"}}},
      {"[a]", {{"a", ""}}},
      {"[ a : 1 ]", {{"a", "1"}}},
      {"[k:x:y]", {{"k", "x:y"}}},
      {"", {}},
      {"noise[a:1] [b:YCMP|XHLR=10]", {{"a", "1"}, {"b", "YCMP|XHLR=10"}}},
      {"[a:1]tail", {{"a", "1"}, {"", ""}}},
      {"[a:1", {{"a", "1"}}},
  };
  TGlobals g;
  for (const auto& c : cases) {
    // This entry must vanish, which shows that loading replaces the options instead of adding to
    // them.
    g.GraphOptions.insert("old", "x");
    g.LoadGraphOptions(c.text);
    EXPECT_EQ(g.GraphOptions, c.pairs) << c.text;
  }
}

// Loading is all or nothing: b and c were read before the second b raised, yet the earlier options
// remain.
TEST(GlobalsTest, ADuplicateGraphOptionRaisesAndKeepsTheOptions) {
  TGlobals g;
  g.LoadGraphOptions("[a:1]");
  EXPECT_THROW(g.LoadGraphOptions("[b:1][c:2][b:3]"), ECollectionError);
  EXPECT_EQ(g.GraphOptions, (TPairs{{"a", "1"}}));
}

TEST(GlobalsTest, GraphOptionsSurviveTheirTextForm) {
  TGlobals g;
  EXPECT_EQ(g.SaveGraphOptions(), "");
  // Covers an empty value and a value with a colon, which survives because only the first colon
  // separates.
  const TPairs pairs = {{"LevRatio", "YCMP|YCMPPCT"}, {"AxlePath", ""}, {"Chain", "XHLR=1:2"}};
  g.GraphOptions = pairs;
  const QString text = g.SaveGraphOptions();
  EXPECT_TRUE(text.contains("[LevRatio:YCMP|YCMPPCT]")) << text.toStdString();
  TGlobals h;
  h.LoadGraphOptions(text);
  EXPECT_EQ(h.GraphOptions, pairs);
}

}  // namespace
