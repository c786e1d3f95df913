// The font value and the proxy settings in the settings store.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/code_text.h"
#include "foundation/globals.h"
#include "foundation/logger.h"
#include "mainwindow/font_value.h"
#include "mainwindow/http_get.h"
#include "mainwindow/program_settings.h"
#include "mainwindow/proxy_settings.h"
#include "platform/registry_ini_file.h"
#include "platform/tests/fake_secret_backend.h"
#include "testsupport/log_capture.h"

namespace {

// Checks how the font value and the proxy settings go to and from an ini file in a temporary
// directory. The font tests build the packed font bytes, read them back and feed in damaged ones.
// The proxy tests put a settings text into the global settings, run LoadProxySettings, and then
// compare the file, the HTTP client, the fake keyring and the log. The global settings and the
// client's proxy outlive a test, so the fixture copies both before the test body and puts them
// back afterwards.
class SettingsValuesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    THTTPGet::SetProxySettings(proxy0);
    GlobalSettings() = globals0;
  }
  // Syncs first, so that values just written to the store are in the file before it is read. A
  // file that can't be opened reads as empty.
  QByteArray FileContent() {
    ini.Sync();
    QFile f(dir.filePath("r.ini"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  TGlobals globals0 = GlobalSettings();
  THTTPProxy proxy0 = THTTPGet::ProxySettings();
  // Stays declared before ini, whose initializer asks it for the path; being destroyed in reverse
  // order, ini also goes before the directory is removed.
  QTemporaryDir dir;
  TRegistryIniFile ini{"Software\\Quivert2013", dir.filePath("r.ini")};
  testsupport::TLogCapture log;
};

TEST_F(SettingsValuesTest, FontValueKeepsItsLayoutAndCutsAtACharacterBoundary) {
  struct TCase {
    QString Name;
    int WantBytes;
  };
  // WantBytes counts UTF-8 bytes, not characters. 128 two-byte letters need 256, one too many, so
  // 127 stay, which is 254. 62 letters and 65 euro signs need 257, so 64 signs stay: 62 + 192 =
  // 254.
  const TCase cases[] = {
      {"DejaVu Sans", 11},
      {QString(300, u'x'), 255},                                      // cut to 255 characters
      {QString(128, QChar(0x00E9)), 254},                             // two-byte letters: never half a letter
      {QString(60, QChar(0x4E2D)) + "ab", 180 + 2},                   // three-byte letters fit
      {QString(62, u'a') + QString(65, QChar(0x20AC)), 62 + 64 * 3},  // 255 would split a euro sign
  };
  for (const TCase& c : cases) {
    QFont f;
    f.setFamily(c.Name);
    f.setItalic(true);
    f.setStrikeOut(true);
    const QByteArray v = FontValueBytes(f);
    // The size is fixed whatever the name's length: one length byte, 255 bytes for the name and
    // one style byte at index 256.
    ASSERT_EQ(v.size(), 257);
    // Lengths above 127 would turn negative where char is signed, hence the cast.
    EXPECT_EQ(static_cast<unsigned char>(v[0]), c.WantBytes);
    EXPECT_EQ(v[256], 2 | 8);
    QFont back;
    ASSERT_TRUE(FontFromValueBytes(v, back));
    EXPECT_TRUE(c.Name.startsWith(back.family())) << "a whole-letter start of the name";
    // A letter cut in half would decode to the replacement character.
    EXPECT_FALSE(back.family().contains(QChar::ReplacementCharacter));
    EXPECT_TRUE(back.italic() && back.strikeOut() && !back.bold() && !back.underline());
  }
}

TEST_F(SettingsValuesTest, AnAbsentOrDamagedFontValueLeavesTheFont) {
  QFont f("Kept Face");
  f.setBold(true);
  ReadFontValue(ini, "Settings", "DrawingFont", f);
  EXPECT_EQ(f.family(), "Kept Face");
  // The sizes 0, 100 and 300 all miss the required 257.
  for (const QByteArray& bad : {QByteArray(), QByteArray(100, '\3'), QByteArray(300, '\3')}) {
    ini.WriteBinaryStream("Settings", "DrawingFont", bad);
    ReadFontValue(ini, "Settings", "DrawingFont", f);
    EXPECT_EQ(f.family(), "Kept Face");
    EXPECT_TRUE(f.bold());
  }
  WriteFontValue(ini, "Settings", "DrawingFont", QFont("Written Face"));
  ReadFontValue(ini, "Settings", "DrawingFont", f);
  EXPECT_EQ(f.family(), "Written Face");
  // The stored style replaces the old one whole, so the bold set above is gone.
  EXPECT_FALSE(f.bold());
  // An older build wrote Qt's font text; its name is still taken.
  ini.WriteString("Settings", "DrawingFont", QFont("Older Face", 11).toString());
  ReadProgramSettings(ini);
  EXPECT_EQ(GlobalSettings().DrawingFont.family(), "Older Face");
}

TEST_F(SettingsValuesTest, AnOlderProxyPasswordMovesToTheKeyringAndLeavesTheFile) {
  const QString password = QStringLiteral("old-Secret-42");
  const QString old = "P:1;PS:" + StrToHexW(u"proxy.lan") + ";PP:8080;PU:" + StrToHexW(u"rider") +
                      ";PPSW:" + StrToHexW(password);
  for (bool available : {true, false}) {
    TFakeKeyring keyring(available);
    // Written anew each round, because the round before has taken the password out.
    ini.WriteString("Settings", "HTTPProxy", old);
    ini.Sync();
    // Shows that the password really was in the file, so that its absence further down means
    // something.
    ASSERT_TRUE(FileContent().contains(StrToHexW(password).toUtf8()));
    // LoadProxySettings takes the proxy text from the global settings, so the stored text is
    // copied there first.
    GlobalSettings().HTTPProxySettings = ini.ReadString("Settings", "HTTPProxy", QString());
    LoadProxySettings(ini, GetSecretStore());
    const QByteArray content = FileContent();
    EXPECT_FALSE(content.contains(StrToHexW(password).toUtf8())) << content.constData();
    EXPECT_FALSE(content.contains(password.toUtf8()));
    const QString stored = ini.ReadString("Settings", "HTTPProxy", QString());
    EXPECT_TRUE(stored.endsWith("PPSW:")) << stored.toStdString();
    EXPECT_TRUE(stored.contains(StrToHexW(u"rider"))) << "the rest stays";
    EXPECT_EQ(GlobalSettings().HTTPProxySettings, stored);
    EXPECT_EQ(THTTPGet::ProxySettings().Password, password) << "the client still has it for this run";
    EXPECT_EQ(keyring.State->Secrets.value(kProxyPasswordKey), available ? password : QString());
    // Without a keyring the store still hands the password out, though the keyring itself holds
    // nothing.
    EXPECT_EQ(GetSecretStore().Get(kProxyPasswordKey), password);
    EXPECT_TRUE(log.Text().contains("Proxy password")) << "the move is logged, without the password";
    EXPECT_FALSE(log.Text().contains(password)) << log.Text().toStdString();
  }
}

TEST_F(SettingsValuesTest, TheKeyringIsAskedForThePasswordOnlyWhileTheProxyIsOn) {
  TFakeKeyring keyring;
  keyring.State->Secrets[kProxyPasswordKey] = "from-keyring";
  GlobalSettings().HTTPProxySettings = "P:0;PS:;PP:0;PU:;PPSW:";
  LoadProxySettings(ini, GetSecretStore());
  // With P:0 the keyring isn't touched at all, even though it holds a password.
  EXPECT_EQ(keyring.State->Calls, 0);
  EXPECT_EQ(THTTPGet::ProxySettings().Password, "");
  GlobalSettings().HTTPProxySettings = "P:1;PS:" + StrToHexW(u"p") + ";PP:1;PU:;PPSW:";
  LoadProxySettings(ini, GetSecretStore());
  EXPECT_EQ(THTTPGet::ProxySettings().Password, "from-keyring");
  EXPECT_FALSE(ini.ValueExists("Settings", "HTTPProxy")) << "nothing to move, nothing written";
}

}  // namespace
