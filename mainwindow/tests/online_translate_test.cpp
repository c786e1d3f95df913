/*
 * Checks translating texts over HTTP: decoding the service's reply, the cache in memory and on
 * disk, and the request itself. A loopback server with scripted replies stands for the service,
 * and the "Translate" settings point the code at it, so no test needs the network. The cache and
 * the settings are shared by the whole program. Tests that count cache entries clear the cache
 * first, and those that redirect the service erase the "Translate" section at the end.
 */
#include "mainwindow/online_translate.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/logger.h"
#include "foundation/settings_store.h"
#include "foundation/unit_init.h"
#include "mainwindow/http_get.h"
#include "testsupport/file_size_limit.h"
#include "testsupport/loopback_http_server.h"
#include "testsupport/odd_files.h"

using namespace std::chrono_literals;
using testsupport::TLoopbackHttpServer;
using testsupport::TScriptedReply;

namespace {

TEST(OnlineTranslate, RepliesAreReadWithTheirCharacterReferencesDecoded) {
  struct Case {
    const char* reply;
    bool ok;
    const char* text;
  };
  // A reply with a translation and one with an error object both count as readable; JSON without
  // either, or no JSON at all, gives false and an empty text.
  const Case cases[] = {
      {R"({"data":{"translations":[{"translatedText":"Vorderrad &amp; Hinterrad &#39;x&#x27;"}]}})", true,
       "Vorderrad & Hinterrad 'x'"},
      {R"({"error":{"code":403,"message":"Daily Limit &lt;Exceeded&gt;"}})", true,
       "Error Code 403 message Daily Limit <Exceeded>"},
      {R"({"data":{}})", false, ""},
      {"<html>not json</html>", false, ""},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so a call that never sets it fails.
    bool ok = !c.ok;
    EXPECT_EQ(TranslationFromReply(c.reply, ok), QString::fromUtf8(c.text)) << c.reply;
    EXPECT_EQ(ok, c.ok) << c.reply;
  }
  // Only the known reference is replaced: an unknown name, the character code 0 and a lone
  // ampersand stay as they were written.
  EXPECT_EQ(HtmlDecodeText("a &unknown; &#0; & b &lt;"), "a &unknown; &#0; & b <");
}

TEST(OnlineTranslate, TheCacheKeepsLineBreaksAndReadsOlderFiles) {
  TTranslationCache c;
  c.SetValue(TranslationCacheKey("Two\nlines", "en", "de"), "Zwei\r\nZeilen");
  c.SetValue(TranslationCacheKey("Wheel", "en", "de"), "Rad");
  c.SetValue(TranslationCacheKey("Wheel", "en", "fr"), "Roue");
  // A value that itself begins like an escaped one must come back unchanged, so the saved form has
  // to tell the two apart.
  c.SetValue("en-de-odd", "\\esc:looks escaped");
  EXPECT_NE(TranslationCacheKey("Wheel", "en", "de"), TranslationCacheKey("Wheel", "en", "fr"));
  QTemporaryDir dir;
  const QString file = dir.filePath("translated.dat");
  ASSERT_TRUE(SaveTranslationCache(c, file));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  f.close();
  // The byte order mark of little-endian UTF-16.
  EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
  TTranslationCache back;
  LoadTranslationCache(back, file);
  EXPECT_EQ(back.Count(), 4);
  EXPECT_EQ(back.Value(TranslationCacheKey("Two\nlines", "en", "de")), "Zwei\r\nZeilen");
  EXPECT_EQ(back.Value(TranslationCacheKey("Wheel", "en", "fr")), "Roue");
  EXPECT_EQ(back.Value("en-de-odd"), "\\esc:looks escaped");

  // An older file: UTF-16 with BOM, plain key=value lines, values trimmed, keys in any case.
  QFile old(dir.filePath("old.dat"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  const QString text = "EN-DE-ABC= Rahmen \r\nen-de-def=a\\nb\r\n";
  // The mark's length is given explicitly, and a UTF-16 unit takes two bytes, hence size times 2.
  // The units are written in the machine's own byte order, which matches the mark on a
  // little-endian machine.
  old.write(QByteArray("\xFF\xFE", 2) +
            QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
  old.close();
  TTranslationCache o;
  LoadTranslationCache(o, old.fileName());
  // Written in upper case with spaces around the value, found in lower case and trimmed.
  EXPECT_EQ(o.Value("en-de-abc"), "Rahmen");
  // The file holds a backslash and the letter n here, not a line break; a plain line is not
  // unescaped.
  EXPECT_EQ(o.Value("en-de-def"), "a\\nb");
}

TEST(OnlineTranslate, ACacheThatCannotBeWrittenWholeKeepsTheOldFile) {
  QTemporaryDir dir;
  const QString file = dir.filePath("translated.dat");
  TTranslationCache old;
  old.SetValue(TranslationCacheKey("Wheel", "en", "de"), "Rad");
  ASSERT_TRUE(SaveTranslationCache(old, file));
  QFile before(file);
  ASSERT_TRUE(before.open(QIODevice::ReadOnly));
  const QByteArray kept = before.readAll();
  before.close();
  TTranslationCache big;
  // In UTF-16 the three letters of a value take 6 bytes, so 200 entries need over 1200 bytes
  // without their keys, more than the limit of 1000 set below.
  for (int i = 0; i < 200; ++i) big.SetValue(TranslationCacheKey(QString::number(i), "en", "de"), "Rad");
  {
    testsupport::TFileSizeLimit full(1000);
    EXPECT_FALSE(SaveTranslationCache(big, file));
  }
  QFile after(file);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), kept);
  // The failed save leaves no partly written file listed beside the old one.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"translated.dat"}));

  // A link at the name is not written through.
  const QString link = dir.filePath("linked.dat");
  ASSERT_TRUE(testsupport::MakeFileWith(dir.filePath("other.txt"), "other"));
  ASSERT_TRUE(QFile::link(dir.filePath("other.txt"), link));
  // The save is refused outright, and the file the link points to keeps its content.
  EXPECT_FALSE(SaveTranslationCache(old, link));
  QFile other(dir.filePath("other.txt"));
  ASSERT_TRUE(other.open(QIODevice::ReadOnly));
  EXPECT_EQ(other.readAll(), QByteArray("other"));
}

// The start-up step "GTranslate" reads "translated.dat" of the app-data folder; its release step
// writes what was added since and frees the cache.
TEST(OnlineTranslate, TheStartUpStepReadsTheCacheFileAndItsReleaseWritesIt) {
  const QString file = TranslationCacheFileName();
  ASSERT_TRUE(file.endsWith("/translated.dat")) << file.toStdString();
  TTranslationCache before;
  before.SetValue(TranslationCacheKey("Wheel", "en", "de"), "Rad");
  ASSERT_TRUE(SaveTranslationCache(before, file));
  // Emptied after saving, so the value found after the start-up can only come from the file.
  TranslationCache().Clear();
  // With the other steps gone, start-up and shutdown run just the one registered next.
  ClearUnitInits();
  RegisterTranslateUnit();
  ASSERT_TRUE(UnitInitStartup());
  EXPECT_EQ(TranslationCache().Value(TranslationCacheKey("Wheel", "en", "de")), "Rad");
  TranslationCache().SetValue(TranslationCacheKey("Fork", "en", "de"), "Gabel");

  ASSERT_TRUE(UnitInitShutdown());
  ClearUnitInits();
  EXPECT_EQ(TranslationCache().Count(), 0) << "the release frees the cache";
  // Read into a separate cache, which shows what reached the disk: the old entry and the one added
  // while running.
  TTranslationCache after;
  LoadTranslationCache(after, file);
  EXPECT_EQ(after.Count(), 2);
  EXPECT_EQ(after.Value(TranslationCacheKey("Wheel", "en", "de")), "Rad");
  EXPECT_EQ(after.Value(TranslationCacheKey("Fork", "en", "de")), "Gabel");
  // This is the real file name in the app-data folder, not one in a temporary folder, so it has to
  // be removed by hand.
  QFile::remove(file);
}

TEST(OnlineTranslate, ATextIsAskedForOnceCachedAndTheKeyNeverLogged) {
  TLoopbackHttpServer server(4, 20s);
  server.Script("/language/translate/v2",
                {200, R"({"data":{"translations":[{"translatedText":"Hinterbau &amp; D\u00e4mpfer"}]}})",
                 "application/json"});
  SettingsIni().WriteString("Translate", "BaseAddress", server.BaseAddress());
  SettingsIni().WriteString("Translate", "APIKey", "SeCrEtKeY123");
  QTemporaryDir dir;
  const QString log = dir.filePath("translate.log");
  GetLogger()->AttachToFile(log, true);
  TranslationCache().Clear();

  QString r;
  EXPECT_TRUE(CachedTranslate("  Rear end & shock ", "en", "de", r, true));
  // Two layers are undone here: the JSON escape for the umlaut and the character reference for the
  // ampersand.
  EXPECT_EQ(r, QString::fromUtf8("Hinterbau & Dämpfer"));
  EXPECT_TRUE(CachedTranslate("  Rear end & shock ", "en", "de", r, true));
  EXPECT_EQ(r, QString::fromUtf8("Hinterbau & Dämpfer"));
  ASSERT_EQ(server.Requests().size(), 1u) << "the second answer comes from the cache";
  const auto req = server.Requests()[0];
  EXPECT_EQ(req.Params.value("key"), "SeCrEtKeY123");
  // The request carries the trimmed text, though the caller passed blanks at both ends.
  EXPECT_EQ(req.Params.value("q"), "Rear end & shock");
  EXPECT_EQ(req.Params.value("source"), "en");
  EXPECT_EQ(req.Params.value("target"), "de");
  EXPECT_EQ(TranslationCache().Count(), 1);

  // A blank text needs no request; a failure gives nothing, is told and is not cached.
  EXPECT_EQ(TranslateText("   ", "en", "de"), "   ");
  // The longer address leads to a path without a scripted reply, so the request fails.
  SettingsIni().WriteString("Translate", "BaseAddress", server.BaseAddress() + "missing");
  EXPECT_FALSE(CachedTranslate("Fork", "en", "de", r, true));
  EXPECT_TRUE(LastTranslateFailed());
  EXPECT_FALSE(LastTranslateError().isEmpty());
  // It still held the German text of the call before, so empty means the failure cleared it.
  EXPECT_TRUE(r.isEmpty());

  // The log is let go before it is read back.
  GetLogger()->DetachFile();
  QFile f(log);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  // Proves that the request was logged at all; without it the missing key below would mean
  // nothing.
  EXPECT_TRUE(text.contains("127.0.0.1"));
  EXPECT_FALSE(text.contains("SeCrEtKeY123")) << "the API key reached the log";
  SettingsIni().EraseSection("Translate");
  TranslationCache().Clear();
}

// With "Autodetect" as the source language the service finds it: no source goes with the request.
TEST(OnlineTranslate, AutodetectLeavesTheSourceOut) {
  TLoopbackHttpServer server(2, 20s);
  server.Script("/language/translate/v2",
                {200, R"({"data":{"translations":[{"translatedText":"Gabel"}]}})", "application/json"});
  SettingsIni().WriteString("Translate", "BaseAddress", server.BaseAddress());
  SettingsIni().WriteString("Translate", "APIKey", "K1");
  EXPECT_EQ(TranslateText(" Fork ", "Autodetect", "de"), "Gabel");
  EXPECT_EQ(TranslateText("Fork", "en", "de"), "Gabel");
  const auto reqs = server.Requests();
  ASSERT_EQ(reqs.size(), 2u);
  // The full list of parameter names is compared, so an empty "source" sent along would fail as
  // well.
  EXPECT_EQ(reqs[0].Params.keys(), QStringList({"key", "q", "target"}));
  EXPECT_EQ(reqs[0].Params.value("key"), "K1");
  EXPECT_EQ(reqs[0].Params.value("q"), "Fork");
  EXPECT_EQ(reqs[0].Params.value("target"), "de");
  EXPECT_EQ(reqs[1].Params.keys(), QStringList({"key", "q", "source", "target"}));
  EXPECT_EQ(reqs[1].Params.value("source"), "en");
  SettingsIni().EraseSection("Translate");
}

// The service's error reply is shown as the answer, but the text is asked for again next time: a
// used-up quota must not stand for the translation for good.
TEST(OnlineTranslate, AnErrorReplyIsShownButNotCached) {
  TLoopbackHttpServer server(2, 20s);
  server.Script("/language/translate/v2",
                {200, R"({"error":{"code":403,"message":"Daily Limit Exceeded"}})", "application/json"});
  SettingsIni().WriteString("Translate", "BaseAddress", server.BaseAddress());
  TranslationCache().Clear();
  QString r;
  // True although the service refused: the error text is the answer to show, and
  // LastTranslateFailed stays false. Only the empty cache tells it from a translation.
  EXPECT_TRUE(CachedTranslate("Fork", "en", "de", r, true));
  EXPECT_EQ(r, "Error Code 403 message Daily Limit Exceeded");
  EXPECT_FALSE(LastTranslateFailed());
  EXPECT_EQ(TranslationCache().Count(), 0);
  // The same path now answers with a translation. The second request counted below shows that the
  // error text was not reused.
  server.Script("/language/translate/v2",
                {200, R"({"data":{"translations":[{"translatedText":"Gabel"}]}})", "application/json"});
  EXPECT_TRUE(CachedTranslate("Fork", "en", "de", r, true));
  EXPECT_EQ(r, "Gabel");
  EXPECT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(TranslationCache().Count(), 1);
  SettingsIni().EraseSection("Translate");
  TranslationCache().Clear();
}

TEST(OnlineTranslate, NoHTTPStopsIt) {
  TLoopbackHttpServer server(1, 10s);
  SettingsIni().WriteString("Translate", "BaseAddress", server.BaseAddress());
  CheckNoHTTPSwitch({"/NOHTTP"});
  QString r;
  EXPECT_FALSE(CachedTranslate("Wheel", "en", "de", r, false));
  EXPECT_TRUE(server.Requests().empty());
  // The switch outlives the call that set it, so it is undone for the tests that follow.
  ResetHTTPDisabled();
  SettingsIni().EraseSection("Translate");
}

}  // namespace
