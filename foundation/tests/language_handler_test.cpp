/*
 * Checks translation lookups against small language files written to disk for each test.
 * InitLanguage loads a file and makes it current; lookups then go through the current handler,
 * from the chosen language to English and then to a default or the key itself. The current
 * handler, the missing-key list, the point names and the metric type outlive a single test, so
 * tests reset or restore what they change. Later tests cover files that are missing, unmarked or
 * too large.
 */
#include "foundation/language_handler.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "foundation/exceptions.h"
#include "foundation/forms_charset.h"
#include "foundation/tests/log_capture.h"
#include "foundation/tests/standard_point_names.h"

namespace {

// TearDown deletes this folder with all its contents, so each fixture test starts with just the
// files SetUp writes.
QString LngFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Quivert/lng/";
}

QString LngPath(const QString& ext) {
  return LngFolder() + "lang." + ext;
}

// Creates the folder if needed, since TearDown removes it. Truncating matters where a test writes
// the same name repeatedly: a shorter file must not keep the tail of a longer one. A failed
// assertion leaves only this function, not the calling test.
void WriteBytes(const QString& ext, const QByteArray& bytes) {
  QDir().mkpath(LngFolder());
  QFile f(LngPath(ext));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Puts the little-endian byte order mark before the text's 16-bit units, which are copied in host
// order. The size counts units, hence the doubling: "ab" becomes 2 + 4 = 6 bytes.
QByteArray Utf16(const QString& text) {
  QByteArray b("\xff\xfe", 2);
  b.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  return b;
}

void WriteLangFile(const QString& ext, const QString& text) {
  WriteBytes(ext, Utf16(text));
}

// The fallback texts. Some keys exist only here, to prove the fallback, and those with % codes
// serve as the pattern that a translation's codes are compared with.
const QString kEnglish = QStringLiteral(
    "; Quivert translation file - English\r\n"
    "[General]\r\n"
    "__Language=English\r\n"
    "Unknown=Unknown\r\n"
    "Chain=Chain\r\n"
    "Pivot=Pivot\r\n"
    "Inch=Inch\r\n"
    "Only_In_English=Only in English\r\n"
    "Blank_In_German=Blank in German\r\n"
    "P_RW=Rear axle\r\n"
    "P_SHK=Shock eye\r\n"
    "P_XXYY_S=English mode name\r\n"
    "AuthorComment=Author's comment:\\%s\r\n"
    "Saved=Saved %s of %d\r\n"
    "Swapped=%s of %d\r\n"
    "Share=Share [%]\r\n"
    "Sure=100%% sure\r\n"
    "Newer=Saved by %s, %.2f\r\n");

// Holds irregular input on purpose: a blank value, runs of blanks, blanks around the equals sign,
// a line without one, and a key repeated in other case and in another section. Lookups ignore the
// sections, so the first "Twice" wins over both later ones.
const QString kGerman = QStringLiteral(
    "; Translation File Deutsch\r\n"
    "[General]\r\n"
    "__Language=Deutsch\r\n"
    "Charset=238\r\n"
    "Yes_Label=Ja\r\n"
    "yes=ja\r\n"
    "Unknown=Unbekannt\r\n"
    "Untitled=Unbenannt\r\n"
    "Wheel=rad\r\n"
    "Chain=Kette\r\n"
    "Pivot=Drehpunkt\r\n"
    "Inch=Zoll\r\n"
    "Blank_In_German=   \r\n"
    "Two_Lines=first\\second\r\n"
    "Blanks=  a   b    c  \r\n"
    "Twice=first one\r\n"
    "TWICE=second one\r\n"
    "Point=punkt\r\n"
    "Spaced = spaced value \r\n"
    "no equals sign here\r\n"
    "[Points]\r\n"
    "P_RW_M=Hinterachse (M)\r\n"
    "P_L1FR_S=Hauptlager\r\n"
    "P_SHK=Daempferauge\r\n"
    "P_SLP=Schwingenlager\r\n"
    "E_L1=Schwinge\r\n"
    "E_FR=Rahmen\r\n"
    "P_L1HO_I=Schwingenlager vorne\r\n"
    "Twice=third one\r\n"
    "AuthorComment=Kommentar: %s%s%n%x%d\r\n"
    "Saved=%s gespeichert, %5d\r\n"
    "Swapped=%d von %s\r\n"
    "Share=Anteil [ % ]\r\n"
    "Sure=100%% sicher\r\n"
    "Newer=%s%s%n%s\r\n"
    "CodeDefault=%d Teile\r\n");

class LanguageHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both files have to exist before InitLanguage, because the German lookups fall back to the
    // English texts.
    WriteLangFile("eng", kEnglish);
    WriteLangFile("deu", kGerman);
    ASSERT_TRUE(InitLanguage("deu"));
  }
  void TearDown() override {
    QDir(LngFolder()).removeRecursively();
    // Switches translation off, so the deleted files' texts do not stay current for later tests.
    InitLanguage("---");
  }
  // Asks for the current handler on each call, so it stays right after a test has called
  // InitLanguage again.
  const TLanguageHandler& H() const { return *GetLanguageHandler(); }
};

struct GetStringCase {
  const char* id;
  const char* def;
  // When false, underscores in an answer made from the key or the default become blanks:
  // "Missing_Key" gives "Missing Key".
  bool allowUnderScore;
  QString expected;
};

TEST_F(LanguageHandlerTest, GetStringFallsBackToEnglishThenToTheDefault) {
  // Keys match in any letter case. A blank German text counts as absent and leads on to English.
  // In found texts a backslash becomes a carriage return, outer blanks go, and the runs of three
  // and four blanks in "Blanks" shrink to two. An empty key gives an empty text even with a
  // default.
  const GetStringCase cases[] = {
      {"Yes_Label", "", false, "Ja"},
      {"yes_label", "", false, "Ja"},
      {"YES_LABEL", "x", true, "Ja"},
      {"Missing_Key", "", false, "Missing Key"},
      {"Missing_Key", "", true, "Missing_Key"},
      {"Missing_Key", "Some_Default", false, "Some Default"},
      {"Only_In_English", "", false, "Only in English"},
      {"Blank_In_German", "", false, "Blank in German"},
      {"Two_Lines", "", false, "first\rsecond"},
      {"Blanks", "", false, "a  b  c"},
      {"Twice", "", false, "first one"},
      {"Spaced", "", false, "spaced value"},
      {"E_L1", "", true, "Schwinge"},
      {"", "default", false, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(H().GetString(c.id, c.def, c.allowUnderScore), c.expected) << c.id << " / " << c.def;
}

// A translation that takes other values than the English text would make Format fail or show the
// wrong values: the English text is shown instead, and that is logged once.
TEST_F(LanguageHandlerTest, TranslationsWhoseFormatCodesDifferFromTheEnglishTextFallBackToIt) {
  // What counts is the sequence of value types: "%s ... %5d" fits "%s ... %d", but "%d von %s"
  // does not fit "%s of %d". An escaped percent sign takes no value. Without an English entry the
  // caller's default is the pattern, and without either the translation is used as it stands.
  const GetStringCase cases[] = {
      {"AuthorComment", "", true, "Author's comment:\r%s"},
      {"Saved", "", true, "%s gespeichert, %5d"},  // width and precision may differ
      {"Swapped", "", true, "%s of %d"},           // the values in another order
      {"Share", "", true, "Anteil [ % ]"},         // no directive in either
      {"Sure", "", true, "100%% sicher"},
      {"Newer", "", true, "Saved by %s, %.2f"},
      {"CodeDefault", "%s parts", true, "%s parts"},  // the code's English text
      {"CodeDefault", "", true, "%d Teile"},          // nothing to compare with
  };
  for (const auto& c : cases)
    EXPECT_EQ(H().GetString(c.id, c.def, c.allowUnderScore), c.expected) << c.id << " / " << c.def;

  // The loop above has already looked up "Newer" and used up its single log entry; loading the
  // language again makes the next lookup log once more.
  ASSERT_TRUE(InitLanguage("deu"));
  const QStringList first = LoggedWhile([this] { H().GetString("Newer"); });
  ASSERT_EQ(first.size(), 1) << first.join('|').toStdString();
  EXPECT_TRUE(first[0].contains("\"Newer\"")) << first[0].toStdString();
  EXPECT_TRUE(first[0].contains("%s%s%n%s")) << first[0].toStdString();
  EXPECT_TRUE(LoggedWhile([this] { H().GetString("Newer"); }).isEmpty());
}

// The second argument says whether an English text counts as well. A blank German text is not
// enough alone, but passes once English may answer.
TEST_F(LanguageHandlerTest, HasStringCountsBlankTextsAsMissing) {
  EXPECT_TRUE(H().HasString("yes_label", false));
  EXPECT_FALSE(H().HasString("Blank_In_German", false));
  EXPECT_TRUE(H().HasString("Blank_In_German", true));
  EXPECT_FALSE(H().HasString("Only_In_English", false));
  EXPECT_TRUE(H().HasString("Only_In_English", true));
  EXPECT_FALSE(H().HasString("Nowhere", true));
}

// A key without a text of its own is split at the underscores, each word is looked up, and the
// results are joined with blanks, none of them just inside parentheses. In "Front_Wheel" the first
// word has no translation and stays, while "rad" becomes "Rad" after the capital of "Wheel".
TEST_F(LanguageHandlerTest, GetSentenceTranslatesWordByWordKeepingTheSourceCase) {
  const std::pair<const char*, QString> cases[] = {
      {"Front_Wheel", "Front Rad"},    // first word keeps the case of its lookup
      {"front_wheel", "front rad"},    // later words follow their source word
      {"Front_Point", "Front Punkt"},  // lower-case text, upper-case source
      {"Yes_Label", "Ja"},             // the whole key wins
      {"Wheel_x_Chain", "rad x Kette"},
      {"Size_(_Wheel_)", "Size (Rad)"},
      {"Wheel", "rad"},
  };
  for (const auto& [id, expected] : cases) EXPECT_EQ(H().GetSentence(id), expected) << id;
}

// Text between two separators is looked up, and the rest is copied. The empty pair after "Chain"
// adds nothing. "CHAIN" finds the key in any case, but its text is not put in capitals.
TEST_F(LanguageHandlerTest, GetSentence2TranslatesTheEnclosedWords) {
  EXPECT_EQ(H().GetSentence2("Select |Point| to move", u'|'), "Select Punkt to move");
  EXPECT_EQ(H().GetSentence2("a |wheel| and |Chain||| end", u'|'), "a rad and Kette end");
  EXPECT_EQ(H().GetSentence2("|CHAIN|", u'|'), "Kette");
  EXPECT_EQ(H().GetSentence2("no words", u'|'), "no words");
  EXPECT_EQ(H().GetSentence2("", u'|'), "");
}

struct PointNameCase {
  const char* id;
  int linkMode;
  const char* def;
  QString expected;
};

TEST_F(LanguageHandlerTest, GetPointNameTriesModeSwappedAndGenericKeys) {
  // "P_" plus the name plus a mode letter is tried, also with the halves of the name swapped; mode
  // 2 is S. "L1FR" in mode 6 has no such key, so its name is put together from Pivot, E_L1 and
  // E_FR. A trailing number is cut off for the lookup and added again, so "SLP3" uses P_SLP.
  // "SHK2" gets the English text although German has P_SHK too.
  const PointNameCase cases[] = {
      {"CHN3", 0, "", "Kette #3"},
      {"RW", 0, "", "Hinterachse (M)"},  // "P_RW_M": mode 0 is M
      {"FRL1", 2, "", "Hauptlager"},     // halves swapped: "P_L1FR_S"
      {"RW", 1, "", "Rear axle"},        // "P_RW" only in English
      {"L1FR", 6, "", "Drehpunkt Schwinge - Rahmen"},
      {"SLP3", 0, "", "Schwingenlager 3"},
      // English is asked before the numbered form of the name.
      {"SHK2", 0, "", "Shock eye 2"},
      {"XXYY", 2, "", "English mode name"},
      {"QQQQ", 0, "Fallback", "Fallback"},
  };
  for (const auto& c : cases) EXPECT_EQ(H().GetPointName(c.id, c.linkMode, c.def), c.expected) << c.id;
}

// What the recorder lists is what a user would read as a key: lookups answered by a table or by a
// default of their own, probes of the point names and values that are no key shape are left out.
TEST_F(LanguageHandlerTest, MissingKeysAreTheKeysShownAsThemselves) {
  // The list is shared by all handlers, so keys noted by earlier lookups must go first.
  TLanguageHandler::ClearMissingKeys();
  H().GetString("Chain");            // German
  H().GetString("Only_In_English");  // English
  H().GetString("NoSuchKey");        // shown as itself
  H().GetString("NoSuchKey");        // listed once
  H().GetString("HasOwnDefault", "A default");
  H().GetString("1.5\"");  // a value handed through
  H().GetString("[%]");
  H().GetPointName("RW", 0, "");            // found after probing
  H().GetPointName("QQQQ", 0, "Fallback");  // a default of its own
  H().GetPointName("ZZ", 0, "");            // no text at all: its key shows
  H().GetSentence("Alpha_Beta");            // the words are shown
  const QStringList missing = TLanguageHandler::MissingKeys();
  // The keys come back sorted, not in lookup order: "NoSuchKey" was asked for before "Alpha" and
  // "Beta".
  EXPECT_EQ(missing, QStringList({"Alpha", "Beta", "NoSuchKey", "P_ZZ"})) << missing.join(", ").toStdString();
  TLanguageHandler::ClearMissingKeys();
  EXPECT_TRUE(TLanguageHandler::MissingKeys().isEmpty());
}

// A name registered together with others can borrow their keys. "L1CH" has no key here, so
// P_L1HO_I of its registered companion answers, and "CHL1" gets there after swapping its halves.
// "CD34" uses the text key registered with it, translated word by word.
TEST_F(LanguageHandlerTest, GetPointNameTriesTheKeysOfRegisteredNames) {
  UseStandardPointNames();
  TPointsCollection::RegisterShortStringName("AB12 CD34", {}, {}, "Front_Wheel");
  // "L1CH" is registered with "SWL1", "L1HO" and "L1RT"; mode 1 is I.
  EXPECT_EQ(H().GetPointName("L1CH", 1), "Schwingenlager vorne");
  EXPECT_EQ(H().GetPointName("CHL1", 1), "Schwingenlager vorne");
  EXPECT_EQ(H().GetPointName("CD34", 0), "Front Rad");
  // The registered names are shared, so the added pair must not remain for later tests.
  UseStandardPointNames();
}

TEST_F(LanguageHandlerTest, SmallLookups) {
  EXPECT_EQ(H().GetElemName("Wheel"), "rad");
  // "ja" comes from the German "yes" entry. Neither file has an entry for "no", so the word itself
  // is returned.
  EXPECT_EQ(H().GetYesNoCap(true), "ja");
  EXPECT_EQ(H().GetYesNoCap(false), "no");
  // GetID works backwards from a displayed text to its key, which comes back in capitals. The text
  // is trimmed first; one without a key is returned trimmed, and a lone dash gives an empty
  // result.
  EXPECT_EQ(H().GetID("  Ja "), "YES_LABEL");
  EXPECT_EQ(H().GetID(" Not a text "), "Not a text");
  EXPECT_EQ(H().GetID(" - "), "");
  // Turns the translated word back into its English one; other words pass unchanged.
  EXPECT_EQ(H().DeTranslateCommonWord("Unbekannt"), "Unknown");
  EXPECT_EQ(H().DeTranslateCommonWord("Unbenannt"), "Untitled");
  EXPECT_EQ(H().DeTranslateCommonWord("Undefined"), "Undefined");
  EXPECT_EQ(H().DeTranslateCommonWord("other"), "other");
  EXPECT_TRUE(H().SameLangID(" DEU "));
  EXPECT_EQ(H().LangID(), "deu");
}

TEST_F(LanguageHandlerTest, MeasureUnitNames) {
  // The first argument switches the unit text on; without it the result is empty whatever the
  // unit.
  EXPECT_EQ(H().GetMeasureUnitStr(false, false, mtInch), "");
  EXPECT_EQ(H().GetMeasureUnitStr(true, false, mtInch), "Zoll");
  EXPECT_EQ(H().GetMeasureUnitStr(true, false, mtMM), "mm");
  EXPECT_EQ(H().GetMeasureUnitStr(true, false, mtCM), "cm");
  EXPECT_EQ(H().GetMeasureUnitStr(true, false, mtM), "m");
  const TMetricType old = GetMetricType();
  SetMetricType(mtCM);
  // With the second argument set, the current metric type replaces the one passed in, so mtMM
  // gives "cm" here. That type is global, so the old one is put back afterwards.
  EXPECT_EQ(H().GetMeasureUnitStr(true, true, mtMM), "cm");
  SetMetricType(old);
}

// The number is taken from the file's Charset entry, whatever its section. An entry that is not a
// number gives 0, a file without one gives 1.
TEST_F(LanguageHandlerTest, CharsetComesFromTheTranslation) {
  EXPECT_EQ(H().Charset(), 238);
  WriteLangFile("abc", "; translation file\r\n[x]\r\nCharset=greek\r\n");
  ASSERT_TRUE(InitLanguage("abc"));
  EXPECT_EQ(H().Charset(), 0);
  WriteLangFile("eng", "; translation file\r\n");
  ASSERT_TRUE(InitLanguage("eng"));
  EXPECT_EQ(H().Charset(), 1);
  EXPECT_TRUE(TLanguageHandler::GetObfuscate());
}

// Every form gets the character set of the language picked; switching translation off or a failed
// load leaves the forms as they are.
TEST_F(LanguageHandlerTest, TheFormsTakeTheCharsetOfTheLanguagePicked) {
  QList<int> given;
  // The handler below holds a reference to the local list. A failed assertion returns early, and
  // this object, destroyed before the list, still removes the handler in time.
  struct Uninstall {
    ~Uninstall() { SetFormsCharsetHandler(nullptr); }
  } uninstall;
  SetFormsCharsetHandler([&given](int charset) { given << charset; });
  ASSERT_TRUE(InitLanguage("deu"));
  WriteLangFile("abc", "; translation file\r\n[x]\r\nCharset=greek\r\n");
  ASSERT_TRUE(InitLanguage("abc"));
  EXPECT_FALSE(InitLanguage("---"));
  WriteLangFile("bad", "no marker line\r\n");
  EXPECT_THROW(InitLanguage("bad"), EParserError);
  SetFormsCharsetHandler(nullptr);
  ASSERT_TRUE(InitLanguage("deu"));
  // 238 comes from the German file and 0 from the unreadable number in "abc". The last
  // InitLanguage adds nothing because the handler was removed before it.
  EXPECT_EQ(given, QList<int>({238, 0}));
}

// With "---" not even English is consulted: "Only_In_English" gives the caller's default although
// the English file holds a text for it.
TEST_F(LanguageHandlerTest, SwitchingTranslationOffAnswersKeysAndDefaults) {
  EXPECT_FALSE(InitLanguage("---"));
  EXPECT_EQ(H().GetString("Yes_Label"), "Yes Label");
  EXPECT_EQ(H().GetString("Only_In_English", "Def"), "Def");
  // Picking a language again brings the English fallback back.
  ASSERT_TRUE(InitLanguage("deu"));
  EXPECT_EQ(H().GetString("Only_In_English"), "Only in English");
}

TEST_F(LanguageHandlerTest, AMissingLanguageFileLeavesEnglish) {
  // A missing file is no failure for InitLanguage, unlike an invalid one: it returns true, English
  // answers, and the language ID is empty. For the constructor, the second argument decides
  // whether a missing file raises.
  ASSERT_TRUE(InitLanguage("xyz"));
  EXPECT_EQ(H().GetString("Chain"), "Chain");
  EXPECT_EQ(H().LangID(), "");
  EXPECT_EQ(TLanguageHandler("xyz", false).GetString("Chain"), "Chain");
  try {
    TLanguageHandler("xyz", true);
    FAIL() << "no exception";
  } catch (const EParserError& e) {
    EXPECT_TRUE(e.Message().startsWith("Translation file (")) << e.what();
    EXPECT_TRUE(e.Message().endsWith("lang.xyz) not found.")) << e.what();
  }
}

struct FileCase {
  const char* what;
  QByteArray bytes;
  bool valid;
};

// The first line must start with a semicolon and contain "translation file" in any letter case.
// UTF-8 with a byte order mark is read as well as UTF-16.
TEST_F(LanguageHandlerTest, OnlyMarkedFilesWithinTheSizeLimitAreAccepted) {
  const QString body = "\r\n[x]\r\nKey=Text\r\n";
  QString exact = "; translation file ";
  // The limit of 0x40000 bytes less the 2-byte mark leaves 131071 units. The title takes 19 and
  // the body 17, so 131035 filler characters follow the title. The key comes last, so finding it
  // proves that the file was read to its end.
  exact += QString((0x40000 - 2) / 2 - exact.size() - body.size(), u'x') + body;
  const FileCase cases[] = {
      {"marked title", Utf16("; Quivert TRANSLATION file, Deutsch" + body), true},
      {"only the marker", Utf16(";translation file" + body), true},
      {"UTF-8 with mark", QByteArray("\xef\xbb\xbf; translation file\n[x]\nKey=Text\n"), true},
      {"no semicolon", Utf16("Translation file" + body), false},
      {"other title", Utf16("; Quivert texts" + body), false},
      {"empty first line", Utf16("\r\n; translation file" + body), false},
      {"empty file", QByteArray(), false},
      {"exactly the limit", Utf16(exact), true},
      {"one byte more", Utf16(exact) + QByteArray(1, ' '), false},
  };
  ASSERT_EQ(Utf16(exact).size(), 0x40000);
  for (const auto& c : cases) {
    WriteBytes("tst", c.bytes);
    if (c.valid) {
      EXPECT_EQ(TLanguageHandler("tst", true).GetString("Key"), "Text") << c.what;
    } else {
      try {
        // False only excuses a missing file; one that exists but is invalid raises all the same.
        TLanguageHandler("tst", false);
        ADD_FAILURE() << c.what << ": accepted";
      } catch (const EParserError& e) {
        EXPECT_EQ(e.Message(), "Translation file (" + LngPath("tst") + ") not valid.") << c.what;
      }
    }
  }
}

TEST_F(LanguageHandlerTest, AnUnusableLanguageFileFailsTheInitialisationAndLeavesEnglish) {
  const FileCase cases[] = {
      {"unmarked", Utf16("; Quivert texts\r\n[x]\r\nChain=Kette\r\n"), false},
      {"oversized", Utf16("; translation file\r\n" + QString(0x20000, u'x')), false},
  };
  for (const FileCase& c : cases) {
    WriteBytes("bad", c.bytes);
    bool thrown = false;
    const QStringList log = LoggedWhile([&thrown] {
      // The exception is caught inside the lambda so that LoggedWhile can finish and return the
      // lines, which must show the start and then the failure.
      try {
        InitLanguage("bad");
      } catch (const EParserError&) {
        thrown = true;
      }
    });
    EXPECT_TRUE(thrown) << c.what;
    EXPECT_EQ(log.filter("lang init"), QStringList({"lang init \"bad\"", "lang init failed"})) << c.what;
    // The failed language is not current; lookups answer in English.
    EXPECT_EQ(H().LangID(), "eng") << c.what;
    EXPECT_EQ(H().GetString("Chain"), "Chain") << c.what;
  }
}

// A longer text is cut to its first 255 characters instead of being refused, and the next call
// replaces it completely.
TEST(LanguageShortStrTest, KeepsAtMost255Characters) {
  SetLangShortStr(QString(300, u'a'));
  EXPECT_EQ(GetLangShortStr(), QString(255, u'a'));
  SetLangShortStr("x");
  EXPECT_EQ(GetLangShortStr(), "x");
}

}  // namespace
