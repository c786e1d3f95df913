/*
 * Checks how the settings store opens, carries over settings of older program generations, copes
 * with a damaged file, and serves the user's name and e-mail. Most tests write raw keys or file
 * bytes first, then open the store and read through SettingsIni. The order matters because
 * carrying over happens while the store opens, so older keys have to be in place before
 * InitSettingsStore runs. The fixture frees the store and deletes the keys around each test, since
 * both outlive a single test.
 */
#include "foundation/settings_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "foundation/folders.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"

namespace {

// Every test starts from a registry without any of the program's keys.
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearRegistry(); }
  void TearDown() override { ClearRegistry(); }

  static void ClearRegistry() {
    // The store is freed before its keys are deleted, so that the next use opens it afresh and
    // decides again whether to carry anything over.
    FreeSettingsStore();
    TRegistry reg;
    reg.DeleteKey("Software");
    reg.Sync();
  }

  // Gives the log written so far, or an empty text when the file cannot be opened; in that case
  // the checks for a message fail rather than crash.
  static QString LogText() {
    QFile f(GetLogger()->AttachedFileName());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
};

// Fills the three generations' keys with recognisable values.
void FillKeys(TRegistry& reg, bool current, bool v2012, bool v25) {
  // Lang holds a different value in each generation, so reading it back tells which key the store
  // was filled from.
  if (current) reg.WriteString("Software\\Quivert2013\\Settings", "Lang", "cur");
  if (v2012) {
    reg.WriteString("Software\\Quivert2012\\Settings", "Lang", "2012");
    reg.WriteString("Software\\Quivert2012\\Settings", "Only2012", "x");
    reg.WriteInteger("Software\\Quivert2012\\MsgBoxes", "fixlinkmode", 6);
    reg.WriteBool("Software\\Quivert2012\\Tour", "Done", true);
    reg.WriteFloat("Software\\Quivert2012\\Physics", "g", 9.81);
    // A key nested below a section, used to see that carrying over leaves even deeper levels of
    // the old tree in place.
    reg.WriteString("Software\\Quivert2012\\Physics\\Deeper", "a", "b");
  }
  if (v25) {
    reg.WriteString("Software\\Quivert\\Settings", "Lang", "2.5");
    reg.WriteBool("Software\\Quivert\\Tour", "Done", true);
  }
  reg.Sync();
}

struct MigrationCase {
  const char* what;
  bool current, v2012, v25;
  QString lang;  // "Settings"/"Lang" of the store afterwards, "-" when missing
  bool hasTour, hasPhysics, hasMsgBoxes;
};

// Exactly one source is used, the newest one present; nothing is merged. The 2012 copy arrives
// without Tour and Physics, while the 2.5 copy does bring Tour. In the second case both old keys
// have a Tour, and the store still ends up without one.
TEST_F(SettingsStoreTest, OlderSettingsAreCarriedOverOnlyIntoAMissingKey) {
  const MigrationCase cases[] = {
      {"current key present", true, true, true, "cur", false, false, false},
      {"2012 wins over 2.5", false, true, true, "2012", false, false, true},
      {"only 2012", false, true, false, "2012", false, false, true},
      {"only 2.5", false, false, true, "2.5", true, false, false},
      {"nothing", false, false, false, "-", false, false, false},
  };
  for (const auto& c : cases) {
    // The cases share one registry, so each has to start by removing what the one before it left.
    ClearRegistry();
    {
      TRegistry reg;
      FillKeys(reg, c.current, c.v2012, c.v25);
    }
    InitSettingsStore();
    TRegistryIniFile& ini = SettingsIni();
    EXPECT_EQ(ini.ReadString("Settings", "Lang", "-"), c.lang) << c.what;
    EXPECT_EQ(ini.SectionExists("Tour"), c.hasTour) << c.what;
    EXPECT_EQ(ini.SectionExists("Physics"), c.hasPhysics) << c.what;
    EXPECT_EQ(ini.SectionExists("MsgBoxes"), c.hasMsgBoxes) << c.what;
    // Holds even in the case with nothing to carry over: opening the store creates the current
    // key.
    EXPECT_TRUE(ini.Registry().KeyExists(kSettingsKey)) << c.what;

    // The older keys stay as they were.
    const TRegistry& reg = ini.Registry();
    EXPECT_EQ(reg.ReadString("Software\\Quivert2012\\Settings", "Lang", "-"), c.v2012 ? "2012" : "-")
        << c.what;
    EXPECT_EQ(reg.KeyExists("Software\\Quivert2012\\Physics\\Deeper"), c.v2012) << c.what;
    EXPECT_EQ(reg.ReadBool("Software\\Quivert2012\\Tour", "Done", false), c.v2012) << c.what;
    EXPECT_EQ(reg.ReadString("Software\\Quivert\\Settings", "Lang", "-"), c.v25 ? "2.5" : "-") << c.what;
  }
}

TEST_F(SettingsStoreTest, TheCopyTakesTheWholeTreeAndHappensOnce) {
  {
    TRegistry reg;
    FillKeys(reg, false, true, false);
  }
  InitSettingsStore();
  EXPECT_EQ(SettingsIni().ReadString("Settings", "Only2012", "-"), "x");
  EXPECT_EQ(SettingsIni().ReadInteger("MsgBoxes", "fixlinkmode", 0), 6);

  // Now the store and the old key are made to disagree, so the second opening shows whether the
  // copy is repeated. A repeated copy would replace "mine" with "changed".
  SettingsIni().WriteString("Settings", "Lang", "mine");
  FreeSettingsStore();
  {
    TRegistry reg;
    reg.WriteString("Software\\Quivert2012\\Settings", "Lang", "changed");
  }
  InitSettingsStore();
  EXPECT_EQ(SettingsIni().ReadString("Settings", "Lang", "-"), "mine");
}

// What counts is that the key exists, not that it has values. A user who starts without old
// settings and gets them later keeps the empty store.
TEST_F(SettingsStoreTest, AnEmptyCurrentKeyStillCountsAsPresent) {
  InitSettingsStore();  // creates the empty key
  FreeSettingsStore();
  {
    TRegistry reg;
    FillKeys(reg, false, true, false);
  }
  InitSettingsStore();
  EXPECT_EQ(SettingsIni().ReadString("Settings", "Lang", "-"), "-");
}

TEST_F(SettingsStoreTest, OlderKeysAreFoundWhateverTheirLetterCase) {
  {
    TRegistry reg;
    // Both the path here and the section and value names read below differ in case from the usual
    // spelling.
    reg.WriteString("SOFTWARE\\quivert2012\\Settings", "Lang", "2012");
  }
  InitSettingsStore();
  EXPECT_EQ(SettingsIni().ReadString("settings", "lang", "-"), "2012");
}

TEST_F(SettingsStoreTest, TheStoreOpensOnFirstUseAndAgainAfterBeingFreed) {
  // No InitSettingsStore call comes first: SettingsIni opens the store by itself, and the value
  // written has to survive the freeing that follows.
  SettingsIni().WriteString("Run", "LoadNow", "a.qvk");
  FreeSettingsStore();
  EXPECT_EQ(SettingsIni().ReadString("Run", "LoadNow", "-"), "a.qvk");
  EXPECT_EQ(SettingsIni().RootKey(), "Software\\Quivert2013");
}

TEST_F(SettingsStoreTest, ADamagedStoreIsLoggedAndKept) {
  FreeSettingsStore();
  const QString file = TRegistry::DefaultFileName();
  // The folder may not exist yet, and QFile does not create missing folders.
  QDir().mkpath(QFileInfo(file).absolutePath());
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The last line is a section header without its closing bracket. The value before it must
    // still be read.
    f.write("[Software]\nQuivert2013\\Settings\\Lang=deu\n[broken\n");
  }
  InitSettingsStore();
  EXPECT_EQ(SettingsIni().ReadString("Settings", "Lang", "-"), "deu");
  EXPECT_TRUE(LogText().contains("Settings file could not be read cleanly, copy kept"));
  // The name pattern also catches copies with something added after "damaged", so none is left for
  // a later test.
  for (const QString& name : QDir(QFileInfo(file).absolutePath()).entryList({"registry.ini.damaged*"}))
    QFile::remove(QFileInfo(file).absolutePath() + "/" + name);
}

// Lines that are no settings at all (random bytes) are left out and the log names them; the lines
// around them keep their values.
TEST_F(SettingsStoreTest, LinesLeftOutOfTheStoreAreNamedInTheLog) {
  FreeSettingsStore();
  const QString file = TRegistry::DefaultFileName();
  QDir().mkpath(QFileInfo(file).absolutePath());
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[Software] ; by hand\n\x01\x9f\xfe=\x02\nQuivert2013\\Settings\\Lang=deu\n\x04=\x05\n");
  }
  InitSettingsStore();
  EXPECT_EQ(SettingsIni().ReadString("Settings", "Lang", "-"), "deu");
  const QString log = LogText();
  EXPECT_TRUE(log.contains("lines 2, 4")) << log.right(600).toStdString();
  EXPECT_TRUE(log.contains(file + ".damaged")) << log.right(600).toStdString();
  for (const QString& name : QDir(QFileInfo(file).absolutePath()).entryList({"registry.ini.damaged*"}))
    QFile::remove(QFileInfo(file).absolutePath() + "/" + name);
}

// The second argument asks for the remembered name. After Bob is stored, passing true still gives
// Ann; passing false reads the store and also refreshes the remembered name, so the last call
// gives Bob.
TEST_F(SettingsStoreTest, TheUserNameIsCachedUntilReadAgain) {
  SettingsIni().WriteString("Authorize", "name", "Ann");
  EXPECT_EQ(GetUserNameStr(false, false), "Ann");
  SettingsIni().WriteString("Authorize", "name", "Bob");
  EXPECT_EQ(GetUserNameStr(false, true), "Ann");
  EXPECT_EQ(GetUserNameStr(true, true), "Ann");
  EXPECT_EQ(GetUserNameStr(false, false), "Bob");
  EXPECT_EQ(GetUserNameStr(false, true), "Bob");
}

// The first argument picks the answer for a missing name: false gives the translated word for
// unknown, true gives an empty text.
TEST_F(SettingsStoreTest, AnUnsetUserNameIsUnknownOrEmpty) {
  const QString folder = GetAppDataFolder() + "lng/";
  QDir().mkpath(folder);
  {
    QFile f(folder + "lang.deu");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QString text = "; translation file\r\n[x]\r\nUnknown=Unbekannt\r\n";
    // The file is UTF-16: first the two bytes of the little-endian byte order mark, then the
    // text's own 16-bit units, two bytes for each.
    f.write("\xff\xfe", 2);
    f.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  }
  ASSERT_TRUE(InitLanguage("deu"));
  EXPECT_EQ(GetUserNameStr(false, false), "Unbekannt");
  EXPECT_EQ(GetUserNameStr(true, false), "");
  // The default is never cached as if it were a name.
  EXPECT_EQ(GetUserNameStr(false, false), "Unbekannt");
  EXPECT_EQ(GetUserNameStr(true, true), "");
  // A name stored as empty is not a missing one, so the word for unknown no longer appears.
  SettingsIni().WriteString("Authorize", "name", "");
  EXPECT_EQ(GetUserNameStr(false, false), "");
  InitLanguage("---");
  QDir(folder).removeRecursively();
}

TEST_F(SettingsStoreTest, EachIdentityValueIsLoggedOnceAtItsFirstRead) {
  SettingsIni().WriteString("Authorize", "email", "ann@example.org");
  EXPECT_EQ(GetUserEMailStr(), "ann@example.org");
  SettingsIni().WriteString("Authorize", "email", "bob@example.org");
  EXPECT_EQ(GetUserEMailStr(), "bob@example.org");
  GetUserNameStr(true, false);
  GetUserNameStr(true, false);
  const QString log = LogText();
  // Both values were read twice. The second e-mail read did return the changed address, so only
  // the logging is limited to the first time, not the reading.
  EXPECT_EQ(log.count("UserEmail \""), 1) << log.toStdString();
  EXPECT_EQ(log.count("Username \""), 1) << log.toStdString();
  SettingsIni().EraseSection("Authorize");
  EXPECT_EQ(GetUserEMailStr(), "");
}

}  // namespace
