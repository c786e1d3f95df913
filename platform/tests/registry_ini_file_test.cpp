/*
 * Checks that a section-and-name interface, given a root key and a file, stores its data as
 * registry keys below that root. The tests write through the section calls on a file in a fresh
 * temporary folder, then read back through the same object or through the registry it exposes.
 * Only the last test uses two objects, and there the order of the Sync calls is the point: the
 * reader syncs, the writer writes and syncs, the reader syncs again.
 */
#include "platform/registry_ini_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

class RegistryIniFileTest : public ::testing::Test {
 protected:
  QString FilePath() const { return fDir.path() + "/registry.ini"; }
  QTemporaryDir fDir;
};

TEST_F(RegistryIniFileTest, TheRootKeyIsCreatedAtOnce) {
  TRegistryIniFile ini("Software\\Quivert2013", FilePath());
  EXPECT_TRUE(ini.Registry().KeyExists("Software\\Quivert2013"));
  EXPECT_FALSE(ini.SectionExists("Settings"));
}

TEST_F(RegistryIniFileTest, SectionsAreSubKeysOfTheRoot) {
  TRegistryIniFile ini("Software\\Quivert2013", FilePath());
  ini.WriteString("Settings", "Lang", "deu");
  ini.WriteInteger("Settings", "RenderQuality", 1);
  ini.WriteBool("Settings", "SyncCogs", false);
  ini.WriteFloat("Settings", "PerpStep", 12.5);
  // 257 bytes of the control character 1 must come back with the same length and content, though
  // they are no readable text.
  ini.WriteBinaryStream("Settings", "DrawingFont", QByteArray(257, '\1'));
  ini.WriteString("Export\\Ombrel\\DataExportForm", "CheckBox1.Checked", "True");

  const TRegistry& reg = ini.Registry();
  EXPECT_EQ(reg.ReadString("Software\\Quivert2013\\Settings", "Lang", "-"), "deu");
  EXPECT_EQ(reg.ReadString("Software\\Quivert2013\\Export\\Ombrel\\DataExportForm", "CheckBox1.Checked", "-"),
            "True");
  // Written as Settings and Lang; section and value names are found in any case.
  EXPECT_EQ(ini.ReadString("settings", "LANG", "-"), "deu");
  // The defaults here and below differ from what was stored (2 against 1, true against false, 20
  // against 12.5), so a reader that fell back would show.
  EXPECT_EQ(ini.ReadInteger("Settings", "RenderQuality", 2), 1);
  EXPECT_FALSE(ini.ReadBool("Settings", "SyncCogs", true));
  EXPECT_EQ(ini.ReadFloat("Settings", "PerpStep", 20), 12.5);
  EXPECT_EQ(ini.ReadBinaryStream("Settings", "DrawingFont"), QByteArray(257, '\1'));
  // Only Export\Ombrel\DataExportForm was written to, yet its parent counts as a section too.
  EXPECT_TRUE(ini.SectionExists("Export\\Ombrel"));
  EXPECT_TRUE(ini.ValueExists("Settings", "lang"));
  EXPECT_FALSE(ini.ValueExists("Settings", "Unit"));
}

TEST_F(RegistryIniFileTest, ReadSectionListsTheValueNamesOnly) {
  TRegistryIniFile ini("Software\\Quivert2013", FilePath());
  ini.WriteString("OpenFiles", "0", "[1 2 3 4]a.qvk");
  ini.WriteString("OpenFiles", "ws_0", "line");
  ini.WriteString("OpenFiles", "1", "[1 2 3 4]b.qvk");
  ini.WriteString("OpenFiles\\Sub", "x", "y");
  // The names come back sorted, not in the order written (0, ws_0, 1), and the sub-key Sub is left
  // out.
  EXPECT_EQ(ini.ReadSection("OpenFiles"), (QStringList{"0", "1", "ws_0"}));
  EXPECT_TRUE(ini.ReadSection("Missing").isEmpty());
}

TEST_F(RegistryIniFileTest, EraseSectionTakesValuesAndSubKeys) {
  TRegistryIniFile ini("Software\\Quivert2013", FilePath());
  ini.WriteString("Files", "1", "a.qvk");
  ini.WriteString("Files\\Sub", "x", "y");
  ini.WriteString("Settings", "Lang", "deu");
  ini.EraseSection("FILES");
  EXPECT_FALSE(ini.SectionExists("Files"));
  EXPECT_EQ(ini.ReadString("Files", "1", "-"), "-");
  EXPECT_EQ(ini.ReadString("Settings", "Lang", "-"), "deu");
  // The empty section name is the root itself, which erasing must never take.
  ini.EraseSection("");
  EXPECT_EQ(ini.ReadString("Settings", "Lang", "-"), "deu");
}

TEST_F(RegistryIniFileTest, DeleteValueLeavesTheSection) {
  TRegistryIniFile ini("Software\\Quivert2013", FilePath());
  ini.WriteString("Run", "LoadNow", "a.qvk");
  ini.DeleteValue("Run", "loadnow");
  EXPECT_EQ(ini.ReadString("Run", "LoadNow", "-"), "-");
  EXPECT_TRUE(ini.SectionExists("Run"));
}

TEST_F(RegistryIniFileTest, AHandOverFromASecondInstanceArrivesAfterSync) {
  TRegistryIniFile running("Software\\Quivert2013", FilePath());
  EXPECT_EQ(running.ReadString("Run", "LoadNow", "-"), "-");
  // The first object has taken in the file before the second one writes, so the value can't come
  // from its first read.
  ASSERT_TRUE(running.Sync());
  {
    TRegistryIniFile second("Software\\Quivert2013", FilePath());
    second.WriteString("Run", "LoadNow", "/home/u/b.qvk");
    ASSERT_TRUE(second.Sync());
  }
  ASSERT_TRUE(running.Sync());
  EXPECT_EQ(running.ReadString("Run", "LoadNow", "-"), "/home/u/b.qvk");
}

}  // namespace
