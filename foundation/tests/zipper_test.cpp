/*
 * Exercises the zipper from packing through reading to unpacking into folders. Small helpers pack
 * bytes in memory, open an archive from bytes and list what a folder holds afterwards; archives
 * with damaged, hostile or otherwise chosen entries come from BuildTestZip. The first tests cover
 * single entries and how a wrong password is told from damage. The later ones cover unpacking to a
 * folder, where a refused or failed archive must leave the disk as it was, so they check the
 * folders after the exception as well as its type.
 */
#include "foundation/zipper.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "foundation/tests/zip_test_archive.h"
#include "testsupport/qt_printers.h"

namespace {

QByteArray Compressed(const QByteArray& password, const QByteArray& content, const QString& name) {
  QBuffer in;
  in.setData(content);
  in.open(QIODevice::ReadOnly);
  in.seek(in.size());  // the whole stream is packed, wherever it stands
  // The zipper is a temporary that is gone after this statement, so the returned stream has to
  // stand on its own, rewound to the start.
  auto archive = TZipper(password).Compress(in, name);
  EXPECT_NE(archive, nullptr);
  EXPECT_EQ(archive->pos(), 0);
  return archive->readAll();
}

// The buffer goes out of scope on return, so the zipper must not depend on it for later reads. An
// archive that cannot be read raises here, before any extraction.
TZipper Open(const QByteArray& archive, const QByteArray& password) {
  QBuffer in;
  in.setData(archive);
  in.open(QIODevice::ReadOnly);
  return TZipper::CreateFromStream(in, password);
}

// The fixed seed makes calls with the same size return the same bytes, so a test can build the
// expected content again. The top byte is used because the low bits of such a generator repeat
// after short cycles.
QByteArray PatternBytes(int size) {
  QByteArray bytes;
  quint32 x = 12345;
  for (int i = 0; i < size; ++i) {
    x = x * 1103515245u + 12345u;
    bytes.append(char(x >> 24));
  }
  return bytes;
}

// Paths are relative and sorted with regard to case, so README comes before a.txt. Folders are not
// listed: an empty one left behind shows only in the entryList checks of the tests below.
QStringList FilesBelow(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  return files;
}

QByteArray FileContent(const QString& path) {
  QFile f(path);
  // The marker tells a missing file from an empty one.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Empty content must come back as a stream without bytes; nullptr would mean that the entry is
// missing.
TEST(ZipperTest, RoundTripWithAndWithoutPassword) {
  const struct {
    QByteArray password;
    QByteArray content;
  } cases[] = {
      {"s3cret", "Quivert template\r\nline 2\r\n"},
      {"s3cret", QByteArray()},
      {"s3cret", PatternBytes(300000)},  // several read chunks, barely compressible
      {QByteArray(), "plain"},
  };
  for (const auto& c : cases) {
    const QByteArray archive = Compressed(c.password, c.content, QStringLiteral("sub/Data.TXT"));
    TZipper zipper = Open(archive, c.password);
    // Names compare without regard to case and with either separator, as archives made on Windows do.
    auto stream = zipper.Extract(QStringLiteral("SUB\\data.txt"));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->pos(), 0);
    EXPECT_EQ(stream->readAll(), c.content);
  }
}

TEST(ZipperTest, ArchiveWithPasswordCanBeReadFromAFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("t.zip"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Compressed("pw", "file content", QStringLiteral("a.txt")));
  // Closing flushes the bytes to disk before the zipper opens the path.
  f.close();
  TZipper zipper = TZipper::CreateFromFile(path, "pw");
  auto stream = zipper.Extract(QStringLiteral("a.txt"));
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->readAll(), "file content");
  EXPECT_EQ(zipper.Extract(QStringLiteral("b.txt")), nullptr);
}

TEST(ZipperTest, WrongOrMissingPasswordIsReportedAsWrongPassword) {
  const QByteArray archive = Compressed("right", PatternBytes(5000), QStringLiteral("a.bin"));
  // Passwords, unlike entry names, are compared with regard to case, so Right must fail. The empty
  // one stands for no password at all.
  for (const QByteArray& tried : {QByteArray("wrong"), QByteArray("Right"), QByteArray()}) {
    TZipper zipper = Open(archive, tried);
    EXPECT_THROW(zipper.Extract(QStringLiteral("a.bin")), EZipWrongPassword) << tried.constData();
  }
  // The password can be set after opening.
  TZipper zipper = Open(archive, "wrong");
  zipper.SetPassword("right");
  auto stream = zipper.Extract(QStringLiteral("a.bin"));
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->readAll(), PatternBytes(5000));
}

TEST(ZipperTest, CrcErrorOfAnEncryptedEntryIsAWrongPassword) {
  const TestZipEntry entry{"a.txt", "content of an encrypted stored entry", "right", 0, false};
  const QByteArray archive = BuildTestZip({entry});
  {
    // Reading with the right password first shows that the hand-made archive is readable, so the
    // failures below come from the password or the CRC.
    TZipper zipper = Open(archive, "right");
    auto stream = zipper.Extract(QStringLiteral("a.txt"));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->readAll(), entry.content);
  }
  // This password passes the header's check byte; only the CRC of the garbage it yields shows it is wrong.
  const QByteArray passing = WrongPasswordPassingHeaderCheck(entry);
  EXPECT_THROW(Open(archive, passing).Extract(QStringLiteral("a.txt")), EZipWrongPassword);

  TestZipEntry damaged = entry;
  // Even the right password is reported as wrong here: for an encrypted entry a CRC mismatch is
  // put down to the password.
  damaged.damagedCrc = true;
  EXPECT_THROW(Open(BuildTestZip({damaged}), "right").Extract(QStringLiteral("a.txt")), EZipWrongPassword);
}

TEST(ZipperTest, CrcErrorOfAPlainEntryIsADamagedArchive) {
  const QByteArray archive = BuildTestZip({{"a.txt", "plain content", {}, 0, true}});
  // EXPECT_THROW names just one type, but here an EZipError is wanted that is not an
  // EZipWrongPassword. The latter is caught first, so that the broader handler cannot take it.
  try {
    Open(archive, {}).Extract(QStringLiteral("a.txt"));
    FAIL() << "damaged entry was read";
  } catch (const EZipWrongPassword&) {
    FAIL() << "damaged plain entry reported as wrong password";
  } catch (const EZipError&) {
  }
}

TEST(ZipperTest, NothingOpenMeansNothingToExtract) {
  QTemporaryDir dir;
  // Only a password is given and no archive; both calls must do nothing and not throw.
  TZipper zipper("pw");
  EXPECT_EQ(zipper.Extract(QStringLiteral("a.txt")), nullptr);
  zipper.ExtractToFolder(QStringLiteral("*.*"), dir.path());
  EXPECT_TRUE(FilesBelow(dir.path()).isEmpty());
}

TEST(ZipperTest, UnreadableArchivesRaise) {
  QTemporaryDir dir;
  EXPECT_THROW(TZipper::CreateFromFile(dir.filePath(QStringLiteral("missing.zip")), {}), EZipError);
  const QString notZip = dir.filePath(QStringLiteral("not.zip"));
  QFile f(notZip);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("this is no zip archive at all");
  f.close();
  EXPECT_THROW(TZipper::CreateFromFile(notZip, {}), EZipError);
  const QByteArray good = Compressed({}, "x", QStringLiteral("a.txt"));
  // Half of a good archive has lost the end record, where reading a zip begins. The error has to
  // come while opening, without any Extract.
  for (const QByteArray& bytes :
       {QByteArray(), QByteArray("PK\x03\x04 truncated"), good.left(good.size() / 2)}) {
    EXPECT_THROW(Open(bytes, {}), EZipError);
  }
}

// The filter is matched against the last part of the name without regard to case: *.txt takes
// sub/b.TXT, and c.* takes sub/deeper/c.dat. The filter *.* also takes README, which has no dot.
// The entry sub/../inside.txt is allowed since it resolves to a place within the target.
TEST(ZipperTest, ExtractToFolderUnpacksMatchingEntriesWithTheirFolders) {
  const QByteArray archive = BuildTestZip({{"a.txt", "A", {}, 0, false},
                                           {"sub/b.TXT", "B", {}, 0, false},
                                           {"sub/deeper/c.dat", "C", {}, 0, false},
                                           {"empty/", {}, {}, 0, false},
                                           {"README", "R", {}, 0, false},
                                           {"sub/../inside.txt", "I", {}, 0, false}});
  const struct {
    QString filter;
    QStringList files;
  } cases[] = {
      {QStringLiteral("*.txt"), {"a.txt", "inside.txt", "sub/b.TXT"}},
      {QStringLiteral("*.*"), {"README", "a.txt", "inside.txt", "sub/b.TXT", "sub/deeper/c.dat"}},
      {QStringLiteral("c.*"), {"sub/deeper/c.dat"}},
      {QStringLiteral("*.none"), {}},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    const QString dest = dir.filePath(QStringLiteral("new/target"));  // made as needed
    Open(archive, {}).ExtractToFolder(c.filter, dest);
    EXPECT_EQ(FilesBelow(dest), c.files) << c.filter.toStdString();
  }
  QTemporaryDir dir;
  Open(archive, {}).ExtractToFolder(QStringLiteral("*.*"), dir.path());
  EXPECT_EQ(FileContent(dir.filePath(QStringLiteral("sub/deeper/c.dat"))), "C");
  EXPECT_EQ(FileContent(dir.filePath(QStringLiteral("inside.txt"))), "I");
}

TEST(ZipperTest, ExtractToFolderRefusesHostileEntriesAndWritesNothing) {
  QTemporaryDir dir;
  const QString dest = dir.filePath(QStringLiteral("dest"));
  // An absolute path, but below the temporary folder, so that a file written there would show in
  // the listing.
  const QByteArray outside = dir.filePath(QStringLiteral("outside/abs.txt")).toUtf8();
  // The modes are octal: 0120777 marks a link, whose content is the path it leads to, and 0100644
  // a regular file.
  const TestZipEntry hostile[] = {
      {"../evil.txt", "x", {}, 0, false},
      {"sub/../../evil.txt", "x", {}, 0, false},
      {"..\\evil.txt", "x", {}, 0, false},
      {outside, "x", {}, 0, false},
      {"C:/evil.txt", "x", {}, 0, false},
      {"link", "../outside", {}, 0120777, false},
      {"sub/link.txt", "/etc/passwd", {}, 0120777, false},
  };
  for (const TestZipEntry& entry : hostile) {
    // ok.txt comes first: a zipper that wrote as it went would leave it behind on meeting the
    // hostile entry. The listing starts one level above dest, where ../evil.txt would land.
    const QByteArray archive = BuildTestZip({{"ok.txt", "fine", {}, 0100644, false}, entry});
    EXPECT_THROW(Open(archive, {}).ExtractToFolder(QStringLiteral("*.*"), dest), EZipUnsafeEntry)
        << entry.name.constData();
    EXPECT_EQ(FilesBelow(dir.path()), QStringList()) << entry.name.constData();
  }
}

TEST(ZipperTest, AnEntryHoldingMoreThanItDeclaresIsRefused) {
  // A megabyte that packs into a few hundred bytes, declared as 100 bytes.
  const QByteArray content(1024 * 1024, 'z');
  for (const bool packed : {true, false}) {
    QByteArray archive = packed ? Compressed({}, content, QStringLiteral("big.txt"))
                                : BuildTestZip({{"big.txt", content, {}, 0, false}});
    // Both headers now agree on 100 bytes, so comparing them with each other reveals nothing; the
    // content still has 1048576.
    SetDeclaredSize(archive, "big.txt", 100);
    SCOPED_TRACE(packed);
    EXPECT_THROW(Open(archive, {}).Extract(QStringLiteral("big.txt")), EZipError);
    QTemporaryDir dir;
    EXPECT_THROW(Open(archive, {}).ExtractToFolder(QStringLiteral("*.*"), dir.path()), EZipError);
    EXPECT_EQ(FilesBelow(dir.path()), QStringList());
  }
}

TEST(ZipperTest, ExtractToFolderIsAllOrNothing) {
  QTemporaryDir dir;
  const QString dest = dir.filePath(QStringLiteral("dest"));
  ASSERT_TRUE(QDir().mkpath(dest));
  {
    // This file must keep its content through each failed run, even if the archive's own a.txt had
    // already taken its place. The block closes it before the first extraction.
    QFile mine(dest + QStringLiteral("/a.txt"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
  }
  const TestZipEntry a{"a.txt", PatternBytes(1000), {}, 0, false};
  const TestZipEntry b{"sub/b.txt", PatternBytes(1000), {}, 0, false};
  const TestZipEntry damaged{"sub/c.txt", "damaged", {}, 0, true};
  // Names longer than a file system takes fail only as they go into place, after a.txt and sub/b.txt.
  const QByteArray tooLong(300, 'x');
  // 300 bytes go beyond the 255 that common file systems allow for a name. One entry fails on
  // making its folder, the other on placing its file.
  const TestZipEntry longFolder{"sub/" + tooLong + "/c.txt", "C", {}, 0, false};
  const TestZipEntry longName{"sub/" + tooLong + ".txt", "C", {}, 0, false};
  const struct {
    const char* name;
    std::vector<TestZipEntry> entries;
    qint64 cap;
  } failing[] = {
      {"a later entry is damaged", {a, b, damaged}, TZipper::kMaxExtractBytes},
      {"more than the cap in all", {a, b}, 1999},
      {"a later entry's folder cannot be made", {a, b, longFolder}, TZipper::kMaxExtractBytes},
      {"a later entry cannot be put in place", {a, b, longName}, TZipper::kMaxExtractBytes},
  };
  for (const auto& c : failing) {
    EXPECT_THROW(Open(BuildTestZip(c.entries), {}).ExtractToFolder(QStringLiteral("*.*"), dest, c.cap),
                 EZipError)
        << c.name;
    EXPECT_EQ(FilesBelow(dest), QStringList({"a.txt"})) << c.name;
    // FilesBelow would miss an empty sub folder or a left-over work folder; this list shows them.
    EXPECT_EQ(QDir(dest).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"a.txt"}))
        << c.name;
    EXPECT_EQ(FileContent(dest + QStringLiteral("/a.txt")), "mine") << c.name;
  }
  // The two entries hold 1000 bytes each, so a cap of 2000 is just enough where 1999 failed above.
  // This time the old a.txt is replaced.
  Open(BuildTestZip({a, b}), {}).ExtractToFolder(QStringLiteral("*.*"), dest, 2000);
  EXPECT_EQ(FilesBelow(dest), QStringList({"a.txt", "sub/b.txt"}));
  EXPECT_EQ(FileContent(dest + QStringLiteral("/a.txt")), a.content);
  EXPECT_EQ(FileContent(dest + QStringLiteral("/sub/b.txt")), b.content);
}

TEST(ZipperTest, ExtractToFolderRefusesPathsThroughAFileBeforeWritingAny) {
  const TestZipEntry a{"a", "A", {}, 0, false};
  const TestZipEntry aFile{"a/b.txt", "B", {}, 0, false};
  const TestZipEntry aDeeper{"a/deeper/c.txt", "C", {}, 0, false};
  const TestZipEntry subFile{"sub/x", "X", {}, 0, false};
  // Stands first in each archive, so it would be left behind by a zipper that met the clash only
  // after it had begun to write.
  const TestZipEntry first{"first.txt", "1", {}, 0, false};
  const struct {
    const char* name;
    std::vector<TestZipEntry> entries;
    bool subIsAFile;  // the target already holds a file "sub"
  } cases[] = {
      {"an entry is the folder of a later one", {first, a, aFile}, false},
      {"an entry is the folder of an earlier one", {first, aFile, a}, false},
      {"an entry is a folder further up", {first, a, aDeeper}, false},
      {"the target holds a file where a folder goes", {first, subFile}, true},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    const QString dest = dir.filePath(QStringLiteral("dest"));
    ASSERT_TRUE(QDir().mkpath(dest));
    QStringList before;
    if (c.subIsAFile) {
      QFile sub(dest + QStringLiteral("/sub"));
      ASSERT_TRUE(sub.open(QIODevice::WriteOnly));
      sub.write("mine");
      before << QStringLiteral("sub");
    }
    EXPECT_THROW(Open(BuildTestZip(c.entries), {}).ExtractToFolder(QStringLiteral("*.*"), dest), EZipError)
        << c.name;
    EXPECT_EQ(FilesBelow(dest), before) << c.name;
    EXPECT_EQ(QDir(dest).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before) << c.name;
    if (c.subIsAFile) {
      EXPECT_EQ(FileContent(dest + QStringLiteral("/sub")), "mine") << c.name;
    }
  }
  // Names that only share a beginning are no collision.
  QTemporaryDir dir;
  Open(BuildTestZip({a, {"ab/c.txt", "C", {}, 0, false}}), {})
      .ExtractToFolder(QStringLiteral("*.*"), dir.path());
  EXPECT_EQ(FilesBelow(dir.path()), QStringList({"a", "ab/c.txt"}));
}

// A link already in the target folder leads anywhere: an entry's path through it is refused like
// one through a file, and nothing is written on either side of it.
TEST(ZipperTest, ExtractToFolderRefusesPathsThroughALinkInTheTarget) {
  const struct {
    const char* link;    // made in the target folder
    const char* target;  // where it leads, below the test folder
    const char* entry;
  } cases[] = {
      {"sub", "outside", "sub/evil.qvk"},
      {"sub", "outside", "sub/deeper/evil.qvk"},
      {"real/sub", "outside", "real/sub/evil.qvk"},
      {"sub", "dest/real", "sub/evil.qvk"},  // even one that stays inside
      {"sub", "nowhere", "sub/evil.qvk"},    // dangling
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    SCOPED_TRACE(c.link);
    QTemporaryDir dir;
    const QString dest = dir.filePath(QStringLiteral("dest"));
    // The folder real is made in each case, as the third puts its link there and the fourth leads
    // its link to it; mkpath makes dest on the way.
    ASSERT_TRUE(QDir().mkpath(dest + QStringLiteral("/real")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("outside"))));
    // The first argument is where the link leads, the second is the link itself. The folder
    // nowhere is not created, which leaves the last link dangling.
    ASSERT_TRUE(
        QFile::link(dir.filePath(QString::fromLatin1(c.target)), dest + u'/' + QString::fromLatin1(c.link)));
    const QByteArray archive =
        BuildTestZip({{"first.qvk", "1", {}, 0, false}, {c.entry, "evil", {}, 0, false}});
    EXPECT_THROW(Open(archive, {}).ExtractToFolder(QStringLiteral("*.*"), dest), EZipUnsafeEntry);
    EXPECT_EQ(FilesBelow(dir.filePath(QStringLiteral("outside"))), QStringList());
    EXPECT_EQ(FilesBelow(dest + QStringLiteral("/real")), QStringList());
    EXPECT_FALSE(QFileInfo::exists(dest + QStringLiteral("/first.qvk")));
  }
}

// A target folder that the call made, with the folders above it, goes again when it fails; one
// that was there stays.
TEST(ZipperTest, AFailedExtractionRemovesTheTargetFolderItMade) {
  const TestZipEntry a{"a.txt", "A", {}, 0, false};
  const TestZipEntry damaged{"sub/c.txt", "damaged", {}, 0, true};
  const TestZipEntry longName{"sub/" + QByteArray(300, 'x') + ".txt", "C", {}, 0, false};
  // One case fails on an entry's content, the other on a name too long to create, so the removal
  // is checked for both kinds of failure.
  const struct {
    const char* name;
    std::vector<TestZipEntry> entries;
  } failing[] = {
      {"an entry is damaged", {a, damaged}},
      {"an entry cannot be put in place", {a, longName}},
  };
  for (const auto& c : failing) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("kept"))));
    // new/target does not exist, so both of its folders must be gone again after the failure; kept
    // is there from the start and must stay, empty.
    for (const char* dest : {"new/target", "kept"}) {
      EXPECT_THROW(Open(BuildTestZip(c.entries), {})
                       .ExtractToFolder(QStringLiteral("*.*"), dir.filePath(QString::fromLatin1(dest))),
                   EZipError)
          << dest;
    }
    // The folder new would be listed here if only target had been removed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"kept"}));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("kept")))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
  }
}

}  // namespace
