/*
 * Exercises a registry of keys and typed values that is kept in an ini file, from plain round
 * trips to damaged, oversized, unwritable and irregular files. A typical test writes through one
 * object, lets it go out of scope or calls Sync so that the change reaches the file, and then
 * checks a new object or the raw bytes. Other tests plant bytes first and look at what is read,
 * what is set aside under a .damaged name and what is written back. Block scopes matter
 * throughout, because an object's end makes a last attempt to write what is pending.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <QFileInfo>
#include <QMap>
#include <climits>
#include <functional>
#include <limits>
#include <optional>
#include <random>

#include "platform/registry_file_clean.h"
#include "testsupport/file_size_limit.h"
#include "testsupport/odd_files.h"
#include "testsupport/qt_printers.h"
#include "testsupport/test_environment.h"

namespace {

class RegistryTest : public ::testing::Test {
 protected:
  QString FilePath() const { return fDir.path() + "/registry.ini"; }

  // A file that can't be opened gives an empty array, so a missing file and an empty one look the
  // same to the caller.
  QByteArray FileBytes() const {
    QFile f(FilePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Replaces the whole content in place, behind the back of any registry on the file. A failed
  // ASSERT leaves only this helper; the calling test runs on with the failure recorded.
  void WriteFileBytes(const QByteArray& bytes) const {
    QFile f(FilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }

  // Each test gets a new folder without a registry.ini. The registries are locals of the test body
  // and so are gone before the folder is removed, which lets their last write still find it.
  QTemporaryDir fDir;
};

// The first part, Software, is the section header in the file, and the rest stands in front of the
// value name on each line: Quivert2013\Settings\Lang=deu below [Software]. Tests that plant or
// search raw bytes depend on this layout.
const QString kKey = QStringLiteral("Software\\Quivert2013\\Settings");

// The field what serves both as the value's name in the registry and as the text shown on a
// failure, so it must differ from case to case.
struct TextCase {
  const char* what;
  QString value;
};

// Reads each text twice, from the object that wrote it and from one made after that object has
// gone. The cases aim at what an ini file treats specially: commas, quotes, semicolons, brackets,
// line breaks, and a leading @, with which QSettings marks its own typed values.
TEST_F(RegistryTest, TextsSurviveTheFileUnchanged) {
  const TextCase cases[] = {
      {"empty", QString()},
      {"plain", "eng"},
      {"commas and blanks", " a, b ,c "},
      {"quotes and equals", "say \"x=1\"; [section]"},
      {"leading at", "@ByteArray(not binary)"},
      {"backslashes and slashes", "C:\\Bikes\\a/b"},
      {"line breaks", "one\rtwo\r\nthree\n"},
      {"non-ASCII", QStringLiteral("Größe ÿ \u20ac \u4e2d")},
      {"number-like", "007"},
      {"file entry", "/home/u/bike.qvk \"My bike\""},
  };
  {
    TRegistry reg(FilePath());
    for (const auto& c : cases) reg.WriteString(kKey, c.what, c.value);
    for (const auto& c : cases) EXPECT_EQ(reg.ReadString(kKey, c.what, "-"), c.value) << c.what;
  }
  TRegistry again(FilePath());
  for (const auto& c : cases) EXPECT_EQ(again.ReadString(kKey, c.what, "-"), c.value) << c.what;
}

TEST_F(RegistryTest, NumbersBooleansAndBinaryDataSurviveTheFile) {
  const int ints[] = {0, -1, 1, 2, INT_MAX, INT_MIN};
  // The values are compared exactly after reading, so the stored text needs enough digits: 1.0 /
  // 3.0 cut to 15 digits would read back as another double.
  const double floats[] = {0.0, 0.1, -20.0, 1e-300, 1.0 / 3.0, 6.02214076e23, -0.0};
  QByteArray font(257, '\0');
  // Five bytes are replaced by five, so the array stays 257 long. Zeros run from index 6 to 255,
  // and the 3 at index 256 shows whether the data behind the first zero survived.
  font[0] = 5;
  font.replace(1, 5, "Arial");
  font[256] = 3;
  // The explicit length 3 is needed because the first byte is zero, where a plain C string would
  // end. The last blob looks like marked text but must come back as bytes.
  const QByteArray blobs[] = {QByteArray("\x00\x01\xff", 3), font, QByteArray("@String(x)")};
  {
    TRegistry reg(FilePath());
    for (int i : ints) reg.WriteInteger(kKey, QString("i%1").arg(i), i);
    for (size_t n = 0; n < std::size(floats); ++n) reg.WriteFloat(kKey, QString("f%1").arg(n), floats[n]);
    for (size_t n = 0; n < std::size(blobs); ++n) reg.WriteBinaryData(kKey, QString("b%1").arg(n), blobs[n]);
    reg.WriteBool(kKey, "yes", true);
    reg.WriteBool(kKey, "no", false);
  }
  TRegistry reg(FilePath());
  // 42 is not among the stored numbers, so a reader that gave the default would be noticed. The
  // floats below use it in the same way.
  for (int i : ints) EXPECT_EQ(reg.ReadInteger(kKey, QString("i%1").arg(i), 42), i);
  for (size_t n = 0; n < std::size(floats); ++n)
    EXPECT_EQ(reg.ReadFloat(kKey, QString("f%1").arg(n), 42.0), floats[n]) << n;
  for (size_t n = 0; n < std::size(blobs); ++n)
    EXPECT_EQ(reg.ReadBinaryData(kKey, QString("b%1").arg(n)), blobs[n]);
  EXPECT_TRUE(reg.ReadBool(kKey, "yes", false));
  EXPECT_FALSE(reg.ReadBool(kKey, "no", true));
  // Booleans are stored as the integers the registry would hold.
  EXPECT_EQ(reg.ReadInteger(kKey, "yes", 42), 1);
  // Read as text, false is the number's digit and not the word.
  EXPECT_EQ(reg.ReadString(kKey, "no", "-"), "0");
}

// The registry is made, written to and destroyed while the comma locale holds, so both the
// number's conversion and the write at the object's end run under it. The C locale comes back
// before the file is checked. Without a comma locale on the machine the test is skipped.
TEST_F(RegistryTest, NumbersAreWrittenWithPointUnderACommaLocale) {
  if (!testsupport::UseCommaLocale()) GTEST_SKIP() << "no comma locale installed";
  {
    TRegistry reg(FilePath());
    reg.WriteFloat(kKey, "PerpStep", 20.5);
  }
  testsupport::RestoreCLocale();
  EXPECT_TRUE(FileBytes().contains("PerpStep=20.5")) << FileBytes().constData();
}

struct ReadCase {
  const char* stored;  // written as a text value
  int asInt;           // default 42
  double asFloat;      // default 42
  bool asBool;         // default true
};

// All rows go through the same value v, one after another. Blanks around a number are accepted,
// letters behind it are not. 2,5 counts as 2.5 for the float reader but is no integer, so
// ReadInteger gives 42. 99999999999 is above the largest int, 2147483647, and also gives 42, while
// a double holds it. The default for ReadBool is true, so 0 is the row that shows a text turning
// into false.
TEST_F(RegistryTest, ReadersConvertTextsOrFallBackToTheDefault) {
  const ReadCase cases[] = {
      {"17", 17, 17.0, true},    {" 17 ", 17, 17.0, true},
      {"0", 0, 0.0, false},      {"-3", -3, -3.0, true},
      {"2.5", 42, 2.5, true},    {"2,5", 42, 2.5, true},
      {"abc", 42, 42.0, true},   {"", 42, 42.0, true},
      {"12abc", 42, 42.0, true}, {"99999999999", 42, 99999999999.0, true},
  };
  TRegistry reg(FilePath());
  for (const auto& c : cases) {
    reg.WriteString(kKey, "v", c.stored);
    EXPECT_EQ(reg.ReadInteger(kKey, "v", 42), c.asInt) << c.stored;
    EXPECT_DOUBLE_EQ(reg.ReadFloat(kKey, "v", 42.0), c.asFloat) << c.stored;
    EXPECT_EQ(reg.ReadBool(kKey, "v", true), c.asBool) << c.stored;
  }
}

// A stored value of the wrong kind is treated like a missing one: binary data read as text or as a
// number gives the caller's default. ReadBinaryData takes no default and gives an empty array
// instead.
TEST_F(RegistryTest, MissingAndMismatchedValuesGiveTheDefault) {
  TRegistry reg(FilePath());
  EXPECT_EQ(reg.ReadString(kKey, "none", "-"), "-");
  EXPECT_EQ(reg.ReadInteger("Software\\Nothing", "none", 7), 7);
  EXPECT_TRUE(reg.ReadBool(kKey, "none", true));
  EXPECT_EQ(reg.ReadFloat(kKey, "none", 1.5), 1.5);
  EXPECT_TRUE(reg.ReadBinaryData(kKey, "none").isEmpty());

  reg.WriteBinaryData(kKey, "bin", "abc");
  EXPECT_EQ(reg.ReadString(kKey, "bin", "-"), "-");
  EXPECT_EQ(reg.ReadInteger(kKey, "bin", 7), 7);
  reg.WriteString(kKey, "text", "abc");
  EXPECT_TRUE(reg.ReadBinaryData(kKey, "text").isEmpty());
}

TEST_F(RegistryTest, NamesCompareWithoutCaseAndKeepTheirFirstSpelling) {
  TRegistry reg(FilePath());
  reg.WriteString("Software\\Quivert2013\\OpenDialog", "SortColumn", "2");
  EXPECT_EQ(reg.ReadInteger("SOFTWARE\\quivert2013\\opendialog", "sortcolumn", 0), 2);
  EXPECT_TRUE(reg.ValueExists("software\\QUIVERT2013\\OpenDialog", "SORTCOLUMN"));
  EXPECT_TRUE(reg.KeyExists("software\\quivert2013"));

  // The second write, in another spelling, changes the value from 2 to 3 but neither adds an entry
  // nor renames the first one.
  reg.WriteString("software\\quivert2013\\opendialog", "sortcolumn", "3");
  EXPECT_EQ(reg.GetValueNames("Software\\Quivert2013\\OpenDialog"), QStringList{"SortColumn"});
  EXPECT_EQ(reg.GetKeyNames("Software\\Quivert2013"), QStringList{"OpenDialog"});
  EXPECT_EQ(reg.ReadInteger("Software\\Quivert2013\\OpenDialog", "SortColumn", 0), 3);

  EXPECT_TRUE(reg.DeleteValue("SOFTWARE\\QUIVERT2013\\OPENDIALOG", "SORTCOLUMN"));
  EXPECT_FALSE(reg.ValueExists("Software\\Quivert2013\\OpenDialog", "SortColumn"));
}

// In a key path the backslash separates keys, but in a value name it is an ordinary character.
// QSettings separates groups with a slash and escapes characters in names with a percent sign, so
// these names must not be split or decoded: %25 and % are two different values here and must stay
// apart.
TEST_F(RegistryTest, NamesMayHoldSeparatorsAndPercentSigns) {
  const QString names[] = {"a/b", "a\\b", "100%", "%25", "%", "x y", "Größe"};
  {
    TRegistry reg(FilePath());
    for (const auto& n : names) reg.WriteString(kKey, n, "value of " + n);
    reg.WriteString("Software\\with/slash\\100%", "v", "deep");
  }
  TRegistry reg(FilePath());
  for (const auto& n : names) EXPECT_EQ(reg.ReadString(kKey, n, "-"), "value of " + n) << n.toStdString();
  // Both lists are sorted before they are compared, so this test asks only for the same set of
  // names, not for an order.
  QStringList stored = reg.GetValueNames(kKey);
  stored.sort();
  QStringList expected(std::begin(names), std::end(names));
  expected.sort();
  EXPECT_EQ(stored, expected);
  EXPECT_EQ(reg.ReadString("Software\\with/slash\\100%", "v", "-"), "deep");
  // The slash stays part of the key's name: with/slash is one key whose only sub-key is 100%, not
  // a key with below which slash lies.
  EXPECT_EQ(reg.GetKeyNames("Software\\with/slash"), QStringList{"100%"});
}

TEST_F(RegistryTest, EmptyKeysExistUntilDeleted) {
  {
    TRegistry reg(FilePath());
    // Nothing has been written yet; creating Tour below brings its parents into being as well,
    // which is why Quivert2013 still exists after Tour is deleted.
    EXPECT_FALSE(reg.KeyExists("Software\\Quivert2013"));
    EXPECT_TRUE(reg.CreateKey("Software\\Quivert2013\\Tour"));
    // The empty name is the root, which can't be created.
    EXPECT_FALSE(reg.CreateKey(""));
    EXPECT_TRUE(reg.GetValueNames("Software\\Quivert2013\\Tour").isEmpty());
  }
  TRegistry reg(FilePath());
  EXPECT_TRUE(reg.KeyExists("Software\\Quivert2013\\Tour"));
  // A parent outlives its last sub-key, as in the registry.
  EXPECT_TRUE(reg.DeleteKey("Software\\Quivert2013\\Tour"));
  EXPECT_FALSE(reg.KeyExists("Software\\Quivert2013\\Tour"));
  EXPECT_TRUE(reg.KeyExists("Software\\Quivert2013"));
  // Deleting reports whether there was something to delete, so a second call gives false.
  // DeleteValue below does the same.
  EXPECT_FALSE(reg.DeleteKey("Software\\Quivert2013\\Tour"));
  // So does a key that lost its last value.
  reg.WriteString("Software\\Quivert2013\\Run", "LoadNow", "x.qvk");
  EXPECT_TRUE(reg.DeleteValue("Software\\Quivert2013\\Run", "LoadNow"));
  EXPECT_FALSE(reg.DeleteValue("Software\\Quivert2013\\Run", "LoadNow"));
  EXPECT_TRUE(reg.KeyExists("Software\\Quivert2013\\Run"));
}

// A key and a value may share a parent and a name, here MsgBoxes. Deleting the value must leave
// the key with its sub-keys, and deleting the key must take everything below it, down to Deeper,
// but not the value beside it.
TEST_F(RegistryTest, KeysAndValuesOfTheSameNameAreDeletedApart) {
  TRegistry reg(FilePath());
  const QString root = "Software\\Quivert2013";
  reg.WriteInteger(root, "MsgBoxes", 5);
  reg.WriteInteger(root + "\\MsgBoxes", "fixlinkmode", 6);
  reg.WriteInteger(root + "\\MsgBoxes\\Deeper", "x", 7);

  EXPECT_TRUE(reg.DeleteValue(root, "MsgBoxes"));
  EXPECT_FALSE(reg.ValueExists(root, "MsgBoxes"));
  EXPECT_EQ(reg.ReadInteger(root + "\\MsgBoxes", "fixlinkmode", 0), 6);
  EXPECT_EQ(reg.ReadInteger(root + "\\MsgBoxes\\Deeper", "x", 0), 7);

  // Puts the value back, so that the second half starts with both again and can delete the key
  // instead.
  reg.WriteInteger(root, "MsgBoxes", 5);
  EXPECT_TRUE(reg.DeleteKey(root + "\\MsgBoxes"));
  EXPECT_FALSE(reg.KeyExists(root + "\\MsgBoxes"));
  EXPECT_FALSE(reg.KeyExists(root + "\\MsgBoxes\\Deeper"));
  EXPECT_EQ(reg.ReadInteger(root, "MsgBoxes", 0), 5);
}

// The empty key name stands for the root. It can hold values and it exists, but DeleteKey refuses
// it, so no call with an empty name can wipe the whole registry.
TEST_F(RegistryTest, ValuesMayLieDirectlyBelowTheRoot) {
  TRegistry reg(FilePath());
  reg.WriteBool("", "TopLevel", true);
  EXPECT_TRUE(reg.ReadBool("", "TopLevel", false));
  EXPECT_TRUE(reg.KeyExists(""));
  EXPECT_FALSE(reg.DeleteKey(""));
  EXPECT_EQ(reg.GetValueNames(""), QStringList{"TopLevel"});
}

// A write without a name is dropped before it has any effect: not even the key it was meant for
// comes into being.
TEST_F(RegistryTest, ValuesWithoutNameAreNotWritten) {
  TRegistry reg(FilePath());
  reg.WriteString(kKey, "", "x");
  EXPECT_FALSE(reg.ValueExists(kKey, ""));
  EXPECT_FALSE(reg.KeyExists(kKey));
}

TEST_F(RegistryTest, CopyKeyCopiesTheWholeTreeAndKeepsTheSource) {
  TRegistry reg(FilePath());
  reg.WriteString("Software\\Old\\Settings", "Lang", "deu");
  reg.WriteBinaryData("Software\\Old\\Settings", "DrawingFont", QByteArray(257, 'x'));
  reg.WriteInteger("Software\\Old\\MsgBoxes\\Sub", "a", 1);
  // A key with no values must be copied too, so a copy that only walked over values would miss it.
  reg.CreateKey("Software\\Old\\Empty");

  EXPECT_TRUE(reg.CopyKey("Software\\Old", "Software\\New"));
  EXPECT_EQ(reg.ReadString("Software\\New\\Settings", "Lang", "-"), "deu");
  EXPECT_EQ(reg.ReadBinaryData("Software\\New\\Settings", "DrawingFont"), QByteArray(257, 'x'));
  EXPECT_EQ(reg.ReadInteger("Software\\New\\MsgBoxes\\Sub", "a", 0), 1);
  EXPECT_TRUE(reg.KeyExists("Software\\New\\Empty"));
  EXPECT_EQ(reg.ReadString("Software\\Old\\Settings", "Lang", "-"), "deu");

  // A missing source makes the call fail and leaves no empty target key behind.
  EXPECT_FALSE(reg.CopyKey("Software\\Missing", "Software\\Other"));
  EXPECT_FALSE(reg.KeyExists("Software\\Other"));
  // The target lies inside the source once case is ignored, so the copy would have to contain
  // itself. It is refused, and no part of it is created.
  EXPECT_FALSE(reg.CopyKey("Software\\Old", "software\\old\\Inside"));
  EXPECT_FALSE(reg.KeyExists("Software\\Old\\Inside"));
}

TEST_F(RegistryTest, SyncTakesInWhatAnotherProcessWrote) {
  TRegistry reg(FilePath());
  reg.WriteString("Software\\Quivert2013\\Run", "LoadNow", "-");
  reg.WriteString("Software\\Quivert2013\\Settings", "Lang", "eng");
  // Puts both values into the file first, so that the text edited below is the registry's own and
  // contains LoadNow=-.
  ASSERT_TRUE(reg.Sync());

  // Another process rewrites the file behind this object's back.
  QByteArray text = FileBytes();
  text.replace("LoadNow=-", "LoadNow=/home/u/handed over.qvk");
  // The added line belongs to the last section of the file, here [Software], and so names the
  // value Extra in the key Software\Quivert2013\Run.
  text.append("Quivert2013\\Run\\Extra=1\n");
  WriteFileBytes(text);
  reg.WriteString("Software\\Quivert2013\\Settings", "Unit", "1");  // pending here

  // The file has changed and a write is pending at the same time, so Sync has to merge: LoadNow
  // and Extra come from the file, Unit from memory. Writing memory over the file would lose the
  // first two, and reading the file alone would lose the third.
  ASSERT_TRUE(reg.Sync());
  EXPECT_EQ(reg.ReadString("Software\\Quivert2013\\Run", "LoadNow", "-"), "/home/u/handed over.qvk");
  EXPECT_EQ(reg.ReadString("Software\\Quivert2013\\Settings", "Unit", "-"), "1");
  TRegistry fresh(FilePath());
  EXPECT_EQ(fresh.ReadInteger("Software\\Quivert2013\\Run", "Extra", 0), 1);
  EXPECT_EQ(fresh.ReadString("Software\\Quivert2013\\Settings", "Unit", "-"), "1");
}

// A sync with nothing to write leaves the file alone: a watcher of the file (the hand-over of a
// second start) sees no change, and a sync from its handler starts no endless round.
TEST_F(RegistryTest, ASyncWithNothingToWriteLeavesTheFileAlone) {
  TRegistry reg(FilePath());
  reg.WriteString("Software\\Quivert2013\\Run", "LoadNow", "-");
  ASSERT_TRUE(reg.Sync());
  struct stat before {};
  ASSERT_EQ(stat(QFile::encodeName(FilePath()).constData(), &before), 0);
  ASSERT_TRUE(reg.Sync());
  EXPECT_EQ(reg.ReadString("Software\\Quivert2013\\Run", "LoadNow", "?"), "-");
  struct stat after {};
  ASSERT_EQ(stat(QFile::encodeName(FilePath()).constData(), &after), 0);
  // Replacing the file by a new one would change the inode number, and writing or changing its
  // mode in place would change the status time, even with the same content. The listing below
  // shows that no helper file stays beside it either.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
  EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec) << "the file was touched";
  EXPECT_EQ(QDir(fDir.path()).entryList(QDir::Files).size(), 1);
}

// The header [broken has no closing bracket, which makes the file damaged. The copy has to exist
// as soon as the object does, before the first write: the registry goes on with Lang=deu and
// overwrites it with fra, while the copy still holds the planted bytes.
TEST_F(RegistryTest, ADamagedFileIsKeptBeforeAnythingIsWrittenOverIt) {
  const QByteArray damaged =
      "[Software]\nQuivert2013\\Settings\\Lang=deu\n[broken\nQuivert2013\\Settings\\Unit=2\n";
  WriteFileBytes(damaged);
  {
    TRegistry reg(FilePath());
    ASSERT_FALSE(reg.DamagedFileCopy().isEmpty());
    EXPECT_EQ(reg.ReadString("Software\\Quivert2013\\Settings", "Lang", "-"), "deu");
    reg.WriteString("Software\\Quivert2013\\Settings", "Lang", "fra");
    reg.Sync();
    QFile copy(reg.DamagedFileCopy());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), damaged);
  }
  // A second damage does not replace the first copy.
  WriteFileBytes(damaged);
  TRegistry second(FilePath());
  EXPECT_TRUE(QFile::exists(FilePath() + ".damaged"));
  // The name .damaged is taken by the first copy, so the second one gets a number.
  EXPECT_EQ(second.DamagedFileCopy(), FilePath() + ".damaged1");
}

// Random bytes as a settings file: one copy is kept, equal to the original, and the store starts
// from nothing rather than from keys read out of the junk; the file written back holds none.
TEST_F(RegistryTest, AFileOfRandomBytesIsKeptOnceAndNoneOfItIsWrittenBack) {
  QByteArray junk;
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(20261216);
  while (junk.size() < 1800 * 1000) junk += char(random() & 0xFF);
  WriteFileBytes(junk);
  {
    TRegistry reg(FilePath());
    EXPECT_EQ(reg.DamagedFileCopy(), FilePath() + ".damaged");
    // At 1.8 MB the file is still read and judged by its content. A reason here would mean that it
    // had been set aside for its size, which another test covers.
    EXPECT_TRUE(reg.SetAsideReason().isEmpty());
    EXPECT_EQ(reg.FileName(), FilePath());
    EXPECT_EQ(reg.GetKeyNames("").size(), 0);
    EXPECT_EQ(reg.GetValueNames("").size(), 0);
    // More objects on the file, as the start makes them, keep no further copy.
    TRegistry second(FilePath());
    EXPECT_EQ(second.GetKeyNames("").size(), 0);
    second.WriteString(kKey, "Lang", "deu");
    ASSERT_TRUE(second.Sync());
  }
  TRegistry third(FilePath());
  EXPECT_EQ(third.ReadString(kKey, "Lang", "-"), "deu");
  // Hidden and system entries are listed as well, so a forgotten temporary file, pipe or broken
  // link would show. Three objects have opened the file by now, and there is still one copy.
  EXPECT_EQ(QDir(fDir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
            QStringList({"registry.ini", "registry.ini.damaged"}));
  QFile copy(FilePath() + ".damaged");
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), junk);
  // One short value is all that should be left, so a file of 200 bytes or more would mean that
  // some of the junk was written back.
  EXPECT_LT(FileBytes().size(), 200) << FileBytes().left(400).toStdString();
  EXPECT_EQ(third.GetKeyNames(""), QStringList({"Software"}));
}

// Good lines among junk keep their keys; a junk section header takes the lines below it along,
// since their section is unknown, up to the next good header.
TEST_F(RegistryTest, TheCleanLinesOfADamagedFileKeepTheirKeys) {
  const QByteArray damaged =
      "[Software]\n"
      "Quivert2013\\Settings\\Lang=deu\n"
      "\x01\x9f\xfe=\x02junk\n"
      "Quivert2013\\Settings\\Unit=2\r\n"
      "garbage without a value\n"
      "Quivert2013\\Settings\\Odd=\xff\xfe\n"  // odd bytes, but no control character: text
      "[Soft\x07ware]\n"
      "Quivert2013\\Settings\\Lost=1\n"
      "[Software]\n"
      "Quivert2013\\Settings\\Name=J\xc3\xbcrgen\n";
  WriteFileBytes(damaged);
  {
    TRegistry reg(FilePath());
    EXPECT_EQ(reg.DamagedFileCopy(), FilePath() + ".damaged");
    // Lang, Unit, Odd and Name stand below good headers and are kept, listed in sorted order. Lost
    // stands below the junk header and goes with it; the later [Software] makes the lines after it
    // count again.
    EXPECT_EQ(reg.GetValueNames(kKey), QStringList({"Lang", "Name", "Odd", "Unit"}));
    EXPECT_EQ(reg.ReadString(kKey, "Lang", "-"), "deu");
    EXPECT_EQ(reg.ReadInteger(kKey, "Unit", 0), 2);
    EXPECT_EQ(reg.ReadString(kKey, "Name", "-"), QString::fromUtf8("J\xc3\xbcrgen"));
    EXPECT_EQ(reg.GetKeyNames("Software"), QStringList({"Quivert2013"}));
  }
  // A new object finds the same values, and no .damaged1 appears: the file was rewritten without
  // its bad lines, so opening it again finds no damage.
  EXPECT_EQ(TRegistry(FilePath()).GetValueNames(kKey), QStringList({"Lang", "Name", "Odd", "Unit"}));
  EXPECT_FALSE(FileBytes().contains("junk"));
  EXPECT_FALSE(FileBytes().contains("Lost"));
  EXPECT_FALSE(QFile::exists(FilePath() + ".damaged1"));
}

// What the store writes itself always reads cleanly: no copy, no line left out.
TEST_F(RegistryTest, WhatTheStoreWritesIsNeverTakenForDamage) {
  QByteArray allBytes;
  for (int i = 0; i < 256; ++i) allBytes += char(i);
  {
    TRegistry reg(FilePath());
    // The last character takes four bytes in UTF-8 and two units in a QString, so a writer that
    // handled single units would break it.
    reg.WriteString(kKey, "Unicode", QString::fromUtf8("J\xc3\xbcrgen \xe2\x82\xac \xf0\x9f\x9a\xb2"));
    reg.WriteString(kKey, "Lines", "one\ntwo\r\nthree\tfour\\");
    reg.WriteString(kKey, "Controls", QString::fromLatin1("\x01\x7f\x1f"));
    reg.WriteString(kKey, "Quotes", "\"a\", b; c = d [e]");
    reg.WriteBinaryData(kKey, "Bytes", allBytes);
    // Brackets, equals signs and semicolons all have a meaning in an ini file, so a key and a name
    // made of them must not look like a header, a comment or a broken line when read.
    reg.WriteString("Software\\[odd] = key;", "=name[", "value");
    reg.WriteFloat(kKey, "Float", 1.5);
    ASSERT_TRUE(reg.Sync());
  }
  // Starts as true, so the check below also fails if the cleaner doesn't set it.
  bool dropped = true;
  CleanRegistryLines(FileBytes(), &dropped);
  EXPECT_FALSE(dropped) << FileBytes().toStdString();
  TRegistry reg(FilePath());
  EXPECT_TRUE(reg.DamagedFileCopy().isEmpty());
  EXPECT_EQ(reg.ReadBinaryData(kKey, "Bytes"), allBytes);
  EXPECT_EQ(reg.ReadString("Software\\[odd] = key;", "=name[", "-"), "value");
}

// Every value the registry holds, as "key|name" and the value read as text.
QMap<QString, QString> AllValues(const TRegistry& reg, const QString& key = QString()) {
  // A value at the root gets an entry such as |TopLevel. One that can't be read as text, for
  // example binary data, appears with the value ?.
  QMap<QString, QString> all;
  for (const QString& name : reg.GetValueNames(key))
    all.insert(key + u'|' + name, reg.ReadString(key, name, "?"));
  // The walk goes down key by key. The root's name is empty, so its sub-keys are passed on without
  // a leading backslash: first Software, then Software\Quivert2013.
  for (const QString& sub : reg.GetKeyNames(key))
    all.insert(AllValues(reg, key.isEmpty() ? sub : key + u'\\' + sub));
  return all;
}

// One planted file and the complete set of values expected from it; a value too many fails the
// comparison just like one too few.
struct HandEditedCase {
  const char* what;
  QByteArray content;
  // What the reader took from the file before there was a cleaner, "key|name" and value.
  QMap<QString, QString> read;
};

// Files as people edit them: every value the reader took before is read, the file stays as it is
// and no copy is set aside; a write keeps them all.
TEST_F(RegistryTest, AHandEditedFileIsReadAsBeforeAndNotSetAside) {
  const QString settings = "Software\\Quivert2013\\Settings|";
  // Some expected results look odd but are what the reader gives. A line starting with # is no
  // comment to it: with an equals sign it becomes a value in a key whose name starts with #. A
  // line without an equals sign yields no value, and one without a name is listed as Software| but
  // reads as the default ?. Bytes that aren't valid UTF-8 are taken as Latin-1 line by line, so
  // both encodings may stand in one file.
  const HandEditedCase cases[] = {
      {"a comment after the header",
       "[Software] ; my settings\nQuivert2013\\Settings\\Tour=0\nQuivert2013\\Custom\\Mine=kept\n",
       {{settings + "Tour", "0"}, {"Software\\Quivert2013\\Custom|Mine", "kept"}}},
      {"words after the header",
       "[Software] old\tcopy\nQuivert2013\\Settings\\Lang=deu\n",
       {{settings + "Lang", "deu"}}},
      {"# and ; lines, blank lines",
       "# by hand\n\n[Software]\n; before\n   \n# Quivert2013\\Settings\\Lang=eng\n"
       "Quivert2013\\Settings\\Lang=deu\n\t\n",
       {{settings + "Lang", "deu"}, {"Software\\# Quivert2013\\Settings|Lang", "eng"}}},
      {"a key without =",
       "[Software]\nQuivert2013\\Settings\\Lang=deu\nforgotten\nQuivert2013\\Settings\\Unit=2\n",
       {{settings + "Lang", "deu"}, {settings + "Unit", "2"}}},
      {"CRLF and a byte-order mark",
       "\xEF\xBB\xBF[Software]\r\nQuivert2013\\Settings\\Lang=deu\r\n\r\nQuivert2013\\Settings\\Unit=2\r\n",
       {{settings + "Lang", "deu"}, {settings + "Unit", "2"}}},
      {"Latin-1 and UTF-8 values",
       "[Software]\nQuivert2013\\Settings\\k7=M\xfcller\nQuivert2013\\Settings\\k8=J\xc3\xbcrgen\n"
       "Quivert2013\\Settings\\k9=Gr\xf6\xdf"
       "e\n",
       {{settings + "k7", QStringLiteral("M\u00fcller")},
        {settings + "k8", QStringLiteral("J\u00fcrgen")},
        {settings + "k9", QStringLiteral("Gr\u00f6\u00dfe")}}},
      {"CRLF without a byte-order mark",
       "[Software]\r\nQuivert2013\\Settings\\Lang=deu\r\n\r\nQuivert2013\\Settings\\Unit=2\r\n",
       {{settings + "Lang", "deu"}, {settings + "Unit", "2"}}},
      // Latin-1 bytes beside digits, signs, blanks and one another, on short lines: read as
      // written.
      {"Latin-1 beside digits, signs and Latin-1",
       "[Software]\nQuivert2013\\Settings\\temp=5\xb0\nQuivert2013\\Settings\\copy=\xa9 2024\n"
       "Quivert2013\\Settings\\name=\xc5\xe4\nQuivert2013\\Settings\\price=\xa3\xa5$\n[S]\nx=Gr\xf6\xdf"
       "e\n",
       {{settings + "temp", QStringLiteral("5\u00b0")},
        {settings + "copy", QStringLiteral("\u00a9 2024")},
        {settings + "name", QStringLiteral("\u00c5\u00e4")},
        {settings + "price", QStringLiteral("\u00a3\u00a5$")},
        {"S|x", QStringLiteral("Gr\u00f6\u00dfe")}}},
      {"UTF-8 beside digits and signs",
       "[Software]\nQuivert2013\\Settings\\temp=5\xc2\xb0\nQuivert2013\\Settings\\copy=\xc2\xa9 2024\n",
       {{settings + "temp", QStringLiteral("5\u00b0")}, {settings + "copy", QStringLiteral("\u00a9 2024")}}},
      {"a value without a name",
       "[Software]\n =y\nQuivert2013\\Settings\\Lang=deu\n",
       {{settings + "Lang", "deu"}, {"Software|", "?"}}},
      {"Latin-1 comments",
       "; Einstellungen f\xfcr Anna\n[Software] ; f\xfcr mich\nQuivert2013\\Settings\\Lang=deu\n",
       {{settings + "Lang", "deu"}}},
      {"keys with spaces, = in values",
       "[Software]\nQuivert2013\\Settings\\My Key = a=b \nQuivert2013\\Settings\\Url=http://x/?a=1&b=2\n",
       {{settings + "My Key", "a=b"}, {settings + "Url", "http://x/?a=1&b=2"}}},
      {"a section twice",
       "[Software]\nQuivert2013\\Settings\\Lang=deu\n[Other]\nx=1\n"
       "[Software]\nQuivert2013\\Settings\\Unit=2\n",
       {{settings + "Lang", "deu"}, {settings + "Unit", "2"}, {"Other|x", "1"}}},
  };
  for (const HandEditedCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has a folder of its own, so the listing at the end shows just what this case left
    // behind.
    QTemporaryDir dir;
    const QString file = dir.filePath("registry.ini");
    {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      ASSERT_EQ(f.write(c.content), c.content.size());
    }
    {
      TRegistry reg(file);
      EXPECT_EQ(reg.DamagedFileCopy(), "");
      EXPECT_EQ(AllValues(reg), c.read);
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QByteArray bytes = f.readAll();
      // Decoding and encoding again gives the same bytes only when none of them is invalid UTF-8.
      // The byte \xfc alone, for example, would come back as the three bytes of the replacement
      // character. Where the bytes do match, the file must not have been touched by reading.
      if (QString::fromUtf8(c.content).toUtf8() == c.content) {
        EXPECT_EQ(bytes, c.content);
      } else {
        // Latin-1 lines come back in UTF-8, line for line, every letter kept.
        EXPECT_EQ(bytes.count('\n'), c.content.count('\n'));
        EXPECT_FALSE(QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter));
      }
      reg.WriteString(kKey, "Added", "1");
      ASSERT_TRUE(reg.Sync());
    }
    // The write may add its own value and nothing else, so the expected set is the one read before
    // plus Added.
    QMap<QString, QString> written = c.read;
    written.insert(settings + "Added", "1");
    EXPECT_EQ(AllValues(TRegistry(file)), written);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({"registry.ini"}));
  }
}

// Among lines of text, lines that are no text at all are left out and named by their numbers; a
// header that is none takes the lines below it along, up to the next header.
TEST_F(RegistryTest, LinesThatAreNoTextAreLeftOutAndNamed) {
  WriteFileBytes(
      "[Software] ; mine\n"
      "Quivert2013\\Settings\\Lang=deu\n"
      "\x01\x9f\xfe=\x02junk\n"
      "Quivert2013\\Settings\\Name=M\xfcller\n"
      "[So\x07\x80]\n"
      "Quivert2013\\Settings\\Lost=1\n"
      "[Software]\n"
      "Quivert2013\\Settings\\Odd=\xff\xfe\n");
  TRegistry reg(FilePath());
  EXPECT_EQ(reg.DamagedFileCopy(), FilePath() + ".damaged");
  EXPECT_EQ(reg.DamagedLines(), "3, 5-6");
  EXPECT_EQ(AllValues(reg), (QMap<QString, QString>{{kKey + "|Lang", "deu"},
                                                    {kKey + "|Name", QStringLiteral("M\u00fcller")},
                                                    {kKey + "|Odd", QStringLiteral("\u00ff\u00fe")}}));
  // The test has written nothing through the registry, so opening the file was enough to put the
  // cleaned text in place, with the Latin-1 byte \xfc turned into the two bytes \xc3\xbc.
  EXPECT_TRUE(FileBytes().contains("Name=M\xc3\xbcller\n"));
}

// The copy holds the user's name, e-mail and keys: nobody may read it whom the original kept out.
TEST_F(RegistryTest, TheKeptCopyKeepsTheOriginalsModeAndNeverMoreThanTheOwners) {
  struct ModeCase {
    mode_t original;
    mode_t copy;
  };
  // The copy's mode is the original's cut down to the owner's read and write bits: 0644 and 0640
  // become 0600, while 0400 stays 0400 and gains no write bit.
  const ModeCase cases[] = {{0600, 0600}, {0644, 0600}, {0400, 0400}, {0666, 0600}, {0640, 0600}};
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.original);
    const QString copyName = FilePath() + ".damaged";
    // Without this the second case would find the name taken, and its copy would be called
    // .damaged1.
    QFile::remove(copyName);
    // A text of its own length each time: the registry reads a file again only when it changed.
    WriteFileBytes("[Software]\nQuivert2013\\Settings\\Lang=" + QByteArray(int(&c - cases) + 1, 'd') +
                   "\n[broken\n");
    ASSERT_EQ(::chmod(QFile::encodeName(FilePath()).constData(), c.original), 0);
    const mode_t oldMask = ::umask(0);  // the copy's mode must not hang on the process's mask
    const QString copy = TRegistry(FilePath()).DamagedFileCopy();
    ::umask(oldMask);
    // Gives the owner write access again; after the case with 0400, WriteFileBytes could not open
    // the file in the next turn unless run as root.
    ASSERT_EQ(::chmod(QFile::encodeName(FilePath()).constData(), 0600), 0);
    ASSERT_EQ(copy, copyName);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(copy).constData(), &st), 0);
    // st_mode also carries the file type, so only the permission bits are compared.
    EXPECT_EQ(st.st_mode & 07777, c.copy);
  }
}

// The copy is the planted text without its HTTPProxy entries, whatever the case of their name. The
// second entry ends its line with a backslash and so runs on into the next line; both lines have
// to go, or the rest of the value would stay behind. All other lines, the broken header among
// them, are copied byte for byte.
TEST_F(RegistryTest, TheKeptCopyHoldsNoProxyPassword) {
  const QByteArray damaged =
      "[Software]\nQuivert2013\\Settings\\Lang=deu\n"
      "Quivert2013\\Settings\\HTTPProxy=P:1;PS:proxy;PP:8080;PU:ann;PPSW:736563726574\n"
      "Quivert2013\\Settings\\httpproxy=\"P:1;PPSW:\\\n"
      "736563726574\"\n"
      "[broken\nQuivert2013\\Settings\\Unit=2\n";
  WriteFileBytes(damaged);
  TRegistry reg(FilePath());
  ASSERT_FALSE(reg.DamagedFileCopy().isEmpty());
  QFile copy(reg.DamagedFileCopy());
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), QByteArray("[Software]\nQuivert2013\\Settings\\Lang=deu\n"
                                       "[broken\nQuivert2013\\Settings\\Unit=2\n"));
}

// A settings file no program run makes (34 MB) would take minutes and gigabytes to read.
TEST_F(RegistryTest, AFileTooLargeForSettingsIsSetAsideUnread) {
  {
    QFile f(FilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Software]\nQuivert2013\\Settings\\HTTPProxy=P:1;PS:proxy;PP:8080;PU:ann;PPSW:736563726574\n");
    // A line has 120 bytes, so a block of 1000 lines has 120,000, and the loop needs a few hundred
    // writes to pass 34 MB.
    const QByteArray line = "Quivert2013\\Junk\\k=" + QByteArray(100, 'x') + "\n";
    QByteArray block;
    for (int i = 0; i < 1000; ++i) block += line;
    while (f.size() < 34 * 1000 * 1000) ASSERT_EQ(f.write(block), block.size());
  }
  const qint64 size = QFileInfo(FilePath()).size();
  {
    TRegistry reg(FilePath());
    // The reason given to the user names the file's size in bytes.
    EXPECT_TRUE(reg.SetAsideReason().contains(QString::number(size))) << reg.SetAsideReason().toStdString();
    EXPECT_EQ(reg.FileName(), FilePath());
    EXPECT_FALSE(reg.KeyExists("Software\\Quivert2013\\Junk"));
    ASSERT_EQ(reg.DamagedFileCopy(), FilePath() + ".damaged");
    QFile copy(reg.DamagedFileCopy());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The copy may be shorter only by the proxy line, which has fewer than 200 bytes.
    EXPECT_GT(copy.size(), size - 200);
    // Eleven bytes are the header with its line end. The next line must then be the first Junk
    // line, although the proxy line stood between the two in the original.
    EXPECT_EQ(copy.read(11), QByteArray("[Software]\n"));
    EXPECT_TRUE(copy.readLine().startsWith("Quivert2013\\Junk\\k=")) << "the proxy line is left out";
    reg.WriteString(kKey, "Lang", "eng");
  }
  // The large content is gone from the settings file itself: after the block it holds the one
  // value just written.
  EXPECT_LT(QFileInfo(FilePath()).size(), 1000);
  EXPECT_EQ(TRegistry(FilePath()).ReadString(kKey, "Lang", "-"), "eng");
}

// A full disk (here a file-size limit) must not cut the settings file short.
TEST_F(RegistryTest, AWriteThatDoesNotFitKeepsTheOldFile) {
  {
    TRegistry reg(FilePath());
    for (int i = 0; i < 20; ++i) reg.WriteString(kKey, QString("old%1").arg(i), "value");
    ASSERT_TRUE(reg.Sync());
  }
  const QByteArray old = FileBytes();
  const auto writeMore = [](TRegistry& reg) {
    for (int i = 0; i < 100; ++i) reg.WriteString(kKey, QString("new%1").arg(i), QString(20, 'n'));
  };
  {
    // Declared before the registry, so it is destroyed after it, and the write tried at the
    // registry's end still meets the limit. The room is 100 bytes more than the old file, far too
    // little for 100 values of 20 letters.
    testsupport::TFileSizeLimit full(rlim_t(old.size()) + 100);
    TRegistry reg(FilePath());
    writeMore(reg);
    EXPECT_FALSE(reg.Sync());
    EXPECT_TRUE(reg.WriteError().contains(FilePath())) << reg.WriteError().toStdString();
    EXPECT_EQ(FileBytes(), old);
    // A failed write loses nothing in memory: the object still answers with the new value.
    EXPECT_EQ(reg.ReadString(kKey, "new99", "-"), QString(20, 'n'));
  }  // the end tries once more: still no room
  EXPECT_EQ(FileBytes(), old);
  // Neither a half-written temporary file nor a copy may remain in the folder.
  EXPECT_EQ(QDir(fDir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
            QStringList({"registry.ini"}));

  // With room again the next sync writes what the failed one could not.
  TRegistry reg(FilePath());
  {
    testsupport::TFileSizeLimit full(rlim_t(old.size()) + 100);
    writeMore(reg);
    // This time the limit ends while the registry lives on, so its unsaved values are still there
    // for the next Sync.
    EXPECT_FALSE(reg.Sync());
  }
  EXPECT_TRUE(reg.Sync());
  EXPECT_TRUE(reg.WriteError().isEmpty());
  TRegistry fresh(FilePath());
  EXPECT_EQ(fresh.ReadString(kKey, "old19", "-"), "value");
  EXPECT_EQ(fresh.ReadString(kKey, "new99", "-"), QString(20, 'n'));
}

// A failed write is told once, by the notice, until a write goes well again: the user hears of it
// in words instead of closing in the belief that the settings were kept.
TEST_F(RegistryTest, AFailedWriteIsToldOnceUntilAWriteGoesWell) {
  QStringList told;
  // The notice belongs to the class, not to one object, and this one refers to the local list
  // told. It therefore has to be taken away again before told is gone.
  TRegistry::SetWriteFailureNotice([&told](const QString& File, const QString& Error) {
    told << File;
    EXPECT_TRUE(Error.contains(File)) << Error.toStdString();
  });
  // Runs on every way out of the test, a failed ASSERT included. It is declared after told and
  // before reg, so it runs after the registry's last write and while the list still exists.
  const auto noNotice = qScopeGuard([] { TRegistry::SetWriteFailureNotice(nullptr); });
  TRegistry reg(FilePath());
  reg.WriteString(kKey, "old", "value");
  ASSERT_TRUE(reg.Sync());
  const rlim_t room = rlim_t(FileBytes().size()) + 100;
  const auto writeMore = [&reg](const QString& prefix) {
    for (int i = 0; i < 100; ++i) reg.WriteString(kKey, prefix + QString::number(i), QString(20, 'n'));
  };
  {
    testsupport::TFileSizeLimit full(room);
    writeMore("a");
    EXPECT_FALSE(reg.Sync());
    // The second failure in a row adds no entry to the list; only the first one is told.
    EXPECT_FALSE(reg.Sync());
  }
  EXPECT_EQ(told, QStringList{FilePath()});
  // With room again the pending values are written, which also makes the next failure count as a
  // new one.
  EXPECT_TRUE(reg.Sync());
  {
    // The limit is worked out anew, because the file has grown by the values with prefix a. With
    // the old room the test would no longer start from what fits.
    testsupport::TFileSizeLimit full(rlim_t(FileBytes().size()) + 100);
    writeMore("b");
    EXPECT_FALSE(reg.Sync());
  }
  EXPECT_EQ(told, (QStringList{FilePath(), FilePath()}));
  EXPECT_TRUE(reg.Sync());
}

// Another process in the middle of its write, or stopped there, holds the turn: a write waits for
// nothing, follows a moment after the turn is free, and nothing is lost. At the end a turn that is
// never given back is not waited for long: the change is written regardless.
TEST_F(RegistryTest, AWriteNeverWaitsForAnotherProcessInItsTurn) {
  const QString turnFile = TRegistry::WriteTurnFile(FilePath());
  ASSERT_FALSE(turnFile.isEmpty());
  // A flock lock belongs to the opened file, not to the process, so a second open in this same
  // process is shut out just as another process would be. LOCK_NB makes the call fail at once
  // instead of waiting if the turn is already taken.
  const auto holdTurn = [&turnFile] {
    const int fd = open(QFile::encodeName(turnFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    return fd;
  };
  {
    TRegistry reg(FilePath());
    reg.WriteString(kKey, "before", "1");
    ASSERT_TRUE(reg.Sync());
  }
  int other = holdTurn();
  TRegistry reg(FilePath());
  reg.WriteString(kKey, "during", "2");
  // Sync reports success although nothing has reached the file: a turn held by someone else is a
  // delay, not an error. WritePending is what tells the two apart, and WriteError stays empty.
  EXPECT_TRUE(reg.Sync());
  EXPECT_TRUE(reg.WritePending());
  EXPECT_TRUE(reg.WriteError().isEmpty());
  EXPECT_FALSE(FileBytes().contains("during"));
  EXPECT_EQ(reg.ReadString(kKey, "during", "-"), "2");
  close(other);  // the other process's write is over
  QElapsedTimer clock;
  clock.start();
  // The delayed write is made from the event loop, so the test has to keep it running; without
  // processEvents the value would stay pending. Ten seconds is the upper limit for a slow machine.
  while (reg.WritePending() && clock.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_FALSE(reg.WritePending());
  EXPECT_TRUE(FileBytes().contains("during=2")) << FileBytes().toStdString();

  // The turn is given back only after the block, so the registry ends while the turn is still
  // taken, and its destructor has to write without it.
  other = holdTurn();
  {
    TRegistry last(FilePath());
    last.WriteString(kKey, "atEnd", "3");
    EXPECT_TRUE(last.Sync());
    EXPECT_TRUE(last.WritePending());
  }
  close(other);
  EXPECT_TRUE(FileBytes().contains("atEnd=3")) << FileBytes().toStdString();
}

// Serves as both user and group id for a child process started by root, and as the owner of the
// folder and file it works on.
constexpr uid_t kNobody = 65534;

// ReadOnlyFile relies on the file's mode, which the test sets beforehand; FullDisk on a size
// limit, which the child sets for itself.
enum class TWriteFault { ReadOnlyFile, FullDisk };

// One run of the program on the settings file, in a process of its own (its pid names the second
// name a write gives the old file), that changes a value and syncs while the fault holds. The exit
// code is 0 when the write failed and said so, 1 when it went through, 2 when it failed unsaid.
int RunThatCannotWrite(const QString& file, TWriteFault fault, rlim_t room) {
  const pid_t child = fork();
  // A child started by root changes its group before its user, since it may no longer change the
  // group once it has given up root. Exit code 3 means that this change failed.
  if (child == 0) {
    // Lives outside the registry's block, so the limit also holds for the second attempt at the
    // registry's end.
    std::optional<testsupport::TFileSizeLimit> full;
    if (fault == TWriteFault::FullDisk) full.emplace(room);
    // A root user may write any file: the run is the user's who owns folder and file.
    if (fault == TWriteFault::ReadOnlyFile && geteuid() == 0 &&
        (setresgid(kNobody, kNobody, kNobody) != 0 || setresuid(kNobody, kNobody, kNobody) != 0))
      _exit(3);
    // Stays 2 unless Sync succeeds or the error text names the file, so a silent failure is the
    // result by default.
    int code = 2;
    {
      TRegistry reg(file);
      // 4000 letters are more than the room allows; the caller passes the size of the old file as
      // the limit.
      reg.WriteString(kKey, "Lang", QString(4000, 'x'));
      if (reg.Sync())
        code = 1;
      else if (reg.WriteError().contains(file))
        code = 0;
    }  // the end tries once more
    // Leaves without the exit handlers and stream flushing of the test program, which the child
    // inherited and which only the parent should run.
    _exit(code);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal has no exit code and gives -1, which differs from all the codes
  // above.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A write that fails leaves the file whole and nothing beside it, run after run: no second name
// of the old file, whether QSettings left the old file in place or not.
TEST_F(RegistryTest, AFailedWriteLeavesNothingBesideTheFile) {
  {
    TRegistry reg(FilePath());
    for (int i = 0; i < 20; ++i) reg.WriteString(kKey, QString("old%1").arg(i), "value");
    ASSERT_TRUE(reg.Sync());
  }
  const QByteArray old = FileBytes();
  const QByteArray dir = QFile::encodeName(fDir.path());
  const QByteArray file = QFile::encodeName(FilePath());
  for (const TWriteFault fault : {TWriteFault::ReadOnlyFile, TWriteFault::FullDisk}) {
    SCOPED_TRACE(fault == TWriteFault::ReadOnlyFile ? "read-only file" : "full disk");
    if (fault == TWriteFault::ReadOnlyFile) {
      ASSERT_EQ(::chmod(file.constData(), 0400), 0);
      // File modes don't stop root, so the child runs as another user. That user must own the
      // folder as well, to be able to get into it and create files there, so that the file's mode
      // is the obstacle that counts.
      if (geteuid() == 0) {
        ASSERT_EQ(::chown(dir.constData(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(file.constData(), kNobody, kNobody), 0);
      }
    }
    // Each run is a new process with a new pid, so names left over from failed writes would pile
    // up instead of replacing one another.
    for (int run = 0; run < 3; ++run) {
      EXPECT_EQ(RunThatCannotWrite(FilePath(), fault, rlim_t(old.size())), 0);
      EXPECT_EQ(FileBytes(), old);
      EXPECT_EQ(QDir(fDir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                QStringList({"registry.ini"}));
    }
    // Undoes mode and ownership before the next fault, so that the full-disk runs meet the size
    // limit and not a file they may not write. For a user other than root the chown calls set the
    // owner that is already there.
    ASSERT_EQ(::chmod(file.constData(), 0600), 0);
    ASSERT_EQ(::chown(dir.constData(), geteuid(), getegid()), 0);
    ASSERT_EQ(::chown(file.constData(), geteuid(), getegid()), 0);
  }
}

// The temporary registry ends with its statement and has written by then, so the second object
// opens a file made by the registry itself.
TEST_F(RegistryTest, ASoundFileKeepsNoCopy) {
  { TRegistry(FilePath()).WriteString(kKey, "Lang", "eng"); }
  TRegistry reg(FilePath());
  EXPECT_TRUE(reg.DamagedFileCopy().isEmpty());
  EXPECT_FALSE(QFile::exists(FilePath() + ".damaged"));
}

// No Sync stands between a change in one object and the read in the other: objects on one file in
// one process share their state without the caller's help. It works in both directions, for a
// write as well as for a deleted key.
TEST_F(RegistryTest, ObjectsOnOneFileSeeEachOthersChangesAtOnce) {
  TRegistry a(FilePath());
  TRegistry b(FilePath());
  a.WriteString(kKey, "Lang", "deu");
  EXPECT_EQ(b.ReadString(kKey, "Lang", "-"), "deu");
  b.DeleteKey(kKey);
  EXPECT_FALSE(a.KeyExists(kKey));
}

// What lies at the settings file's name instead of a regular file. A link to a device is shown by a
// link to a pipe: a test must never risk replacing a real device node.
TEST_F(RegistryTest, AFileThatIsNoRegularFileIsNeitherReadNorWrittenThrough) {
  for (const testsupport::TOddFile& c : testsupport::NonRegularFiles()) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString path = dir.filePath("registry.ini");
    ASSERT_TRUE(c.make(path));
    const QFileInfo before(path);
    {
      TRegistry reg(path);  // a pipe would block here
      EXPECT_FALSE(reg.RefusedReason().isEmpty());
      // The registry works on another file instead, so values can still be written and read during
      // the run while the given path is left alone.
      EXPECT_NE(reg.FileName(), path);
      reg.WriteString(kKey, "Lang", "deu");
      EXPECT_EQ(reg.ReadString(kKey, "Lang", "-"), "deu");
      EXPECT_TRUE(reg.Sync());
      // The second object is opened on the same path while the first is alive and must see its
      // value, so both are led to the same place.
      TRegistry other(path);
      EXPECT_EQ(other.ReadString(kKey, "Lang", "-"), "deu");
    }
    const QFileInfo after(path);
    EXPECT_EQ(after.isSymLink(), before.isSymLink());
    EXPECT_EQ(after.isDir(), before.isDir());
    // The name ending in .nowhere must not come into being through a write. The one ending in
    // .target, where the case has made it, must still be a pipe and not a regular file put in its
    // place.
    EXPECT_FALSE(QFileInfo::exists(path + ".nowhere"));
    struct stat st {};
    if (stat(QFile::encodeName(path + ".target").constData(), &st) == 0) {
      EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }
  }
}

// The registry is opened by the link's name, but what it writes has to arrive in the file the link
// points to. Reading Unit back under the target's own name would fail if the write had put a new
// file where the link stood.
TEST_F(RegistryTest, ALinkToARegularFileIsUsed) {
  const QString target = fDir.filePath("kept/registry.ini");
  ASSERT_TRUE(QDir().mkpath(fDir.filePath("kept")));
  { TRegistry(target).WriteString(kKey, "Lang", "eng"); }
  ASSERT_TRUE(QFile::link(target, FilePath()));
  {
    TRegistry reg(FilePath());
    EXPECT_TRUE(reg.RefusedReason().isEmpty());
    EXPECT_EQ(reg.ReadString(kKey, "Lang", "-"), "eng");
    reg.WriteString(kKey, "Unit", "2");
  }
  EXPECT_EQ(TRegistry(target).ReadString(kKey, "Unit", "-"), "2");
}

// Uses no fixture: the path comes from the test environment's own home folder, so the registry
// made without a file name works there. The object's end comes before the file is looked for,
// since the write may wait until then.
TEST(RegistryDefaultFileTest, TheUsersRegistryLiesInTheConfigFolder) {
  const QString expected = QDir(testsupport::TestHome()).filePath("xdg_config_home/Quivert/registry.ini");
  EXPECT_EQ(TRegistry::DefaultFileName(), expected);
  {
    TRegistry reg;
    EXPECT_EQ(reg.FileName(), expected);
    reg.WriteString(kKey, "Lang", "eng");
  }
  EXPECT_TRUE(QFile::exists(expected));
}

}  // namespace
