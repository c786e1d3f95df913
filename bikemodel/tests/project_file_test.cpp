// The project file: container layout, the three forms, pictures, hostile files
// and clones.

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_mode_tables.h"
#include "bikemodel/picture_stream.h"
#include "bikemodel/project_encoding.h"
#include "bikemodel/project_xml.h"
#include "bikemodel/tests/bike_test_support.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "bikemodel/tests/fixture_project.h"
#include "foundation/base64.h"
#include "foundation/build_date.h"
#include "foundation/elem_poly.h"
#include "foundation/exceptions.h"
#include "foundation/message_box.h"
#include "foundation/str_util.h"
#include "foundation/univ_time.h"

namespace {

// Builds a project in memory from a fixture bike, at that bike's own travel and with its name as
// the model. No reader has run over it, so the points a load derives may still be missing. Tests
// that compare a project's save with the save of its reload therefore start from Loaded instead.
std::unique_ptr<TFrameCalculator> FixtureProject(const TFixtureBike& b) {
  auto fc = std::make_unique<TFrameCalculator>();
  LoadFixtureProject(*fc, b, b.Travel);
  fc->BrandName = QStringLiteral("Fixture");
  fc->ModelName = b.Name;
  return fc;
}

// A fixture bike as a project that was read from a file: the reader completes the design (fork,
// seat tube and the other derived points), so a second save of it gives the same file.
std::unique_ptr<TFrameCalculator> Loaded(const TFixtureBike& b) {
  auto raw = FixtureProject(b);
  auto fc = std::make_unique<TFrameCalculator>();
  // The second argument allows message boxes and the third turns on the post-processing that
  // limits travels and drops points. Both are off, so the design changes only through the reader
  // itself. EXPECT is used because ASSERT does not compile in a function that returns a value.
  EXPECT_TRUE(fc->LoadFromStringList(*raw->SaveToStringList(smLocalFile), false, false, true));
  return fc;
}

// Red grows from left to right and green from top to bottom, so a swapped or mirrored picture
// shows up in single pixels. The division is by the full width: at w = 8 the last column has red 7
// * 255 / 8 = 223, not 255. The left half takes the given alpha and the right half stays opaque,
// which gives one picture both kinds of pixel.
QImage Gradient(int w, int h, int alpha) {
  QImage img(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y, qRgba(x * 255 / w, y * 255 / h, 90, x < w / 2 ? alpha : 255));
  return img;
}

// Position, size and rotation are the fixed values that
// PicturesRoundTripWithTheirPlacementAndAlpha expects back, so change both together. DrawOrder is
// taken before the entry is appended and thus equals its index: 0 for the first picture, 1 for the
// second. The entry owns its image through a unique_ptr and has to be moved into the list.
void AddPicture(TFrameCalculator& fc, const QImage& img, const QString& name, int attach) {
  TFrameCalcImage e;
  e.FileName = name;
  e.Image = std::make_unique<QImage>(img);
  e.Pos = {12.5, -40.25, 0};
  e.Size = {300, 200.125, 0};
  e.Rot = 12.75;
  e.DrawOrder = static_cast<int>(fc.Images.size());
  e.Attach = attach;
  fc.Images.push_back(std::move(e));
}

// The lines of a container without the save time, which differs between two
// saves.
QStringList WithoutSaveTime(QStringList l) {
  for (QString& s : l) {
    const qsizetype p = s.indexOf(QLatin1String("FileDateTime=\""));
    // The searched text is 14 characters long, so p + 14 is the first character of the value and
    // the next quote closes it. With p = 10 and a value of 7 characters the quote is at 31, and 31
    // - 10 + 1 = 22 characters go: name, value and both quotes.
    if (p >= 0) s.remove(p, s.indexOf(QLatin1Char('"'), p + 14) - p + 1);
  }
  return l;
}

// Lines equal but for numbers within 1e-5: the line text's reader rebuilds the fork from the head
// tube, which may move the front axle in its last printed digit.
bool SameLine(const QString& a, const QString& b) {
  if (a == b) return true;
  // Words are compared by position, so a number may differ slightly only when it stands alone
  // between spaces. One inside an attribute, such as Rot="12.75", does not convert as a whole word
  // and has to match exactly.
  const QStringList ta = a.split(QLatin1Char(' '));
  const QStringList tb = b.split(QLatin1Char(' '));
  if (ta.size() != tb.size()) return false;
  for (qsizetype i = 0; i < ta.size(); ++i) {
    bool oka = false;
    bool okb = false;
    const double x = ta[i].toDouble(&oka);
    const double y = tb[i].toDouble(&okb);
    // Words with different text pass only if both are numbers at most 1e-5 apart: 612.345678
    // matches 612.345679, while 612.34 and 612.35 differ.
    if (ta[i] != tb[i] && !(oka && okb && std::abs(x - y) <= 1e-5)) return false;
  }
  return true;
}

// Empty when both lists are equal, else the first pair of lines that differ.
std::string FirstDifference(const QStringList& a, const QStringList& b) {
  // The loop runs to the end of the longer list, where value(i) gives an empty string for the
  // shorter one. A missing line is thus reported as a difference, unless the extra line is itself
  // empty.
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
    if (!SameLine(a.value(i), b.value(i)))
      return QStringLiteral("line %1: %2 | %3")
          .arg(i)
          .arg(a.value(i).left(200), b.value(i).left(200))
          .toStdString();
  return {};
}

// The default mode leaves pictures out, so projects can be compared even after a lossy store has
// changed their picture bytes. Pass smLocalFile when the pictures belong to the comparison.
QStringList Saved(TFrameCalculator& fc, TSaveMode mode = smWebLibrary) {
  return WithoutSaveTime(*fc.SaveToStringList(mode));
}

// The nodes taken from the result point into the document, so a caller that keeps nodes has to
// keep the returned object as well. Chained calls on the temporary are fine only within one
// expression that copies the text out.
TXMLDoc Parse(const QStringList& l) {
  TXMLDoc doc;
  ParseXMLText(l.join(QLatin1Char('\n')), false, false, doc);
  return doc;
}

// A container text edited as one text.
QStringList Edited(const QStringList& l, const QString& from, const QString& to) {
  QString s = l.join(QLatin1Char('\n'));
  // A pattern that does not occur would leave the text unedited, and the test would then run on
  // the valid file without noticing.
  EXPECT_TRUE(s.contains(from)) << from.toStdString();
  // This replaces each occurrence, not just the first one, so the pattern has to be specific
  // enough to hit nothing else in the container.
  s.replace(from, to);
  return s.split(QLatin1Char('\n'));
}

// Installs itself as the message box handler for its lifetime and collects what would have been
// shown. Texts and Kinds grow together, so the same index in both belongs to one box. The
// destructor resets the handler to null rather than to an earlier one, so two of these must not be
// nested.
class RecordingBoxes : public TMessageBoxHandler {
 public:
  RecordingBoxes() { SetMessageBoxHandler(this); }
  ~RecordingBoxes() override { SetMessageBoxHandler(nullptr); }
  void ShowMessageBox(const QString&, const QString& text, TMsgBoxKind kind) override {
    Texts << text;
    Kinds.push_back(kind);
  }
  int ShowMessageHideAgain(const QString& caption, const QString& text, TMsgBoxKind kind,
                           const QString&) override {
    // Boxes with a hide-again option go into the same lists, so a count of the recorded boxes
    // covers both sorts.
    ShowMessageBox(caption, text, kind);
    return 1;
  }
  QStringList Texts;
  std::vector<TMsgBoxKind> Kinds;
};

// Each test gets its own object and with it an empty temporary folder that is deleted afterwards,
// so file names can repeat between tests. The fixture point names are set before the test body
// builds a project.
class ProjectFile : public ::testing::Test {
 protected:
  void SetUp() override { UseFixturePointNames(); }
  QString TempFile(const QString& name) { return dir.filePath(name); }
  QTemporaryDir dir;
};

}  // namespace

TEST_F(ProjectFile, ContainerHoldsPartsFourteenThirteenTwelveAndPicturesOnlyForLocalFiles) {
  auto fc = FixtureProject(FixtureBikes()[3]);
  AddPicture(*fc, Gradient(8, 8, 255), QStringLiteral("a.png"), 1);
  const std::unique_ptr<QStringList> l = fc->SaveToStringList(smLocalFile);
  EXPECT_EQ(l->first(), kXMLDeclaration);
  const TXMLDoc doc = Parse(*l);
  const pugi::xml_node root = doc->document_element();
  EXPECT_STREQ(root.name(), "Container");
  EXPECT_STREQ(root.attribute("Version").value(), "14");
  const QDate built = BuildDate();
  // The date is written without leading zeros: a build of 7 March 2024 gives 2024-3-7. The tests
  // that replace this attribute build their search text in the same way.
  EXPECT_EQ(QString::fromUtf8(root.attribute("ProgramDate").value()),
            QStringLiteral("%1-%2-%3").arg(built.year()).arg(built.month()).arg(built.day()));
  // Times are counted in days, so 10.0 / 86400 allows ten seconds between the save and this check.
  EXPECT_NEAR(ParseFloat(QString::fromUtf8(root.attribute("FileDateTime").value())), NowUTC(), 10.0 / 86400);

  std::vector<pugi::xml_node> parts;
  for (pugi::xml_node p : root.children("Part")) parts.push_back(p);
  ASSERT_EQ(parts.size(), 3u);
  // The first part carries its number in VersionX and the other two in Version. A search for
  // Version therefore finds only the parts 13 and 12, which hold the same line text, while part 14
  // has no text of its own and holds the pictures.
  EXPECT_STREQ(parts[0].attribute("VersionX").value(), "14");
  EXPECT_STREQ(parts[1].attribute("Version").value(), "13");
  EXPECT_STREQ(parts[2].attribute("Version").value(), "12");
  EXPECT_TRUE(GetNodeText(parts[0]).isEmpty());
  EXPECT_FALSE(GetNodeText(parts[1]).isEmpty());
  EXPECT_EQ(GetNodeText(parts[1]), GetNodeText(parts[2]));
  const pugi::xml_node images = parts[0].child("Images");
  ASSERT_TRUE(images);
  EXPECT_STREQ(images.attribute("Count").value(), "1");
  EXPECT_STREQ(images.child("Image").attribute("t").value(), "PNG");

  // The same project saved for the web library has no Images node, although its picture is still
  // in memory.
  const TXMLDoc web = Parse(*fc->SaveToStringList(smWebLibrary));
  EXPECT_FALSE(web->document_element().child("Part").child("Images"));
}

TEST_F(ProjectFile, SaveLoadSaveGivesTheSameTextForEveryLinkMode) {
  for (const TFixtureBike& b : FixtureBikes()) {
    // The project has been through the reader once, so its derived points are complete and the
    // first save is already in the form that a second one must repeat.
    auto fc = Loaded(b);
    const QStringList first = Saved(*fc, smLocalFile);
    TFrameCalculator back;
    ASSERT_TRUE(back.LoadFromStringList(*fc->SaveToStringList(smLocalFile), false, false, true))
        << b.Name.toStdString();
    // A plain container reports 12 although its root says 14. In the encoded form LoadedVersion is
    // the number from the header line instead.
    EXPECT_EQ(back.LoadedVersion, 12);
    EXPECT_EQ(back.LinkMode(), b.LinkMode);
    EXPECT_EQ(FirstDifference(Saved(back, smLocalFile), first), "") << b.Name.toStdString();
  }
}

TEST_F(ProjectFile, EncodedFileRoundTripsAndHoldsTheContainer) {
  auto fc = Loaded(FixtureBikes()[5]);
  AddPicture(*fc, Gradient(8, 8, 255), QStringLiteral("a.png"), 1);
  const QString fn = TempFile(QStringLiteral("bike.qvk"));
  // With true the encoded form is written, with false the plain container. A save that succeeds
  // also makes the path the project's FileName.
  fc->SaveToFile(fn, true);
  EXPECT_EQ(fc->FileName, fn);

  QFile f(fn);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Latin-1 maps each byte to one character, so nothing is lost in reading the file as text.
  // Skipping empty parts drops the empty string behind the last line end.
  const QStringList lines =
      QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("QUIVERT DATA FILE"));
  EXPECT_EQ(lines[1], QStringLiteral("Version 14"));
  // The separator has to be the one the list was encoded with. The tests that encode a list
  // themselves pass the same "\r".
  const std::optional<QStringList> decoded = DecodeListToList(lines, 0, QStringLiteral("\r"));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->first(), kXMLDeclaration);

  TFrameCalculator back;
  ASSERT_TRUE(back.LoadFromFile(fn, false, false));
  EXPECT_EQ(back.LoadedVersion, 14);
  EXPECT_EQ(back.FileName, fn);
  // Pictures are stored as JPEG: each save may change their bytes.
  EXPECT_EQ(FirstDifference(Saved(back), Saved(*fc)), "");
  EXPECT_EQ(back.Images.size(), 1u);
}

TEST_F(ProjectFile, AFileReadsInEveryTextEncodingAndLineEndItMayHave) {
  // Files pass through editors and other systems: a byte-order mark chooses UTF-8 or UTF-16, and
  // a bare LF ends a line as CR LF does.
  auto fc = Loaded(FixtureBikes()[4]);
  fc->BrandName = QStringLiteral("Alpen");
  const auto lfOnly = [](QString t) { return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); };
  // Writes the byte-order mark and then two bytes for each UTF-16 unit. The letter A (U+0041)
  // becomes 41 00 in little-endian order and 00 41 in big-endian order.
  const auto utf16 = [](const QString& t, bool little) {
    QByteArray b(little ? "\xFF\xFE" : "\xFE\xFF");
    for (QChar c : t) {
      const char hi = static_cast<char>(c.unicode() >> 8), lo = static_cast<char>(c.unicode() & 0xFF);
      b.append(little ? lo : hi);
      b.append(little ? hi : lo);
    }
    return b;
  };
  // Encoded selects the form that SaveToFile writes, and Bytes turns the saved text into the bytes
  // that replace the file before it is read again.
  struct Case {
    const char* Name;
    bool Encoded;
    std::function<QByteArray(const QString&)> Bytes;
  };
  const Case cases[] = {
      {"as saved", true, [](const QString& t) { return t.toLatin1(); }},
      {"LF only", true, [&](const QString& t) { return lfOnly(t).toLatin1(); }},
      {"UTF-8 mark, LF", true, [&](const QString& t) { return "\xEF\xBB\xBF" + lfOnly(t).toUtf8(); }},
      {"UTF-16 LE mark", true, [&](const QString& t) { return utf16(t, true); }},
      {"UTF-16 BE mark, LF", true, [&](const QString& t) { return utf16(lfOnly(t), false); }},
      {"plain container, LF", false, [&](const QString& t) { return lfOnly(t).toLatin1(); }},
      {"plain container, UTF-16 LE mark", false, [&](const QString& t) { return utf16(t, true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString fn = TempFile(QStringLiteral("encoded.qvk"));
    fc->SaveToFile(fn, c.Encoded);
    QFile f(fn);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString saved = QString::fromLatin1(f.readAll());
    f.close();
    // Without CR LF in the saved file the LF cases would change nothing and would only repeat the
    // first case.
    ASSERT_TRUE(saved.contains(QStringLiteral("\r\n")));
    // The file was closed after reading because a QFile that is still open cannot be opened again.
    // Truncate matters since the new bytes may be fewer than the old ones, for example after CR LF
    // became LF.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.Bytes(saved));
    f.close();
    TFrameCalculator back;
    ASSERT_TRUE(back.LoadFromFile(fn, false, false));
    // Text encoding and line ends must not influence the version: encoded files give 14 and plain
    // containers 12 in all the variants.
    EXPECT_EQ(back.LoadedVersion, c.Encoded ? 14 : 12);
    EXPECT_EQ(FirstDifference(Saved(back), Saved(*fc)), "");
  }
}

TEST_F(ProjectFile, PicturesRoundTripWithTheirPlacementAndAlpha) {
  auto fc = FixtureProject(FixtureBikes()[0]);
  AddPicture(*fc, Gradient(40, 30, 255), QStringLiteral("side & front.png"), 1);
  AddPicture(*fc, Gradient(16, 16, 100), QStringLiteral("logo.png"), 0);
  fc->Images.push_back(TFrameCalcImage());  // an entry without picture
  TFrameCalculator back;
  ASSERT_TRUE(back.LoadFromStringList(*fc->SaveToStringList(smLocalFile), false, false, true));
  // The entry without a picture is counted too. If the reader dropped it, the indices of later
  // pictures would shift.
  ASSERT_EQ(back.Images.size(), 3u);
  for (size_t i = 0; i < 2; ++i) {
    const TFrameCalcImage& a = fc->Images[i];
    const TFrameCalcImage& b = back.Images[i];
    EXPECT_EQ(b.FileName, a.FileName);
    EXPECT_EQ(b.Pos, (Vect3{12.5, -40.25, 0}));
    // The size gets a small tolerance, whereas the position above has to come back exactly.
    EXPECT_NEAR(b.Size[1], 200.125, 0.001);
    EXPECT_DOUBLE_EQ(b.Rot, 12.75);
    EXPECT_EQ(b.DrawOrder, a.DrawOrder);
    EXPECT_EQ(b.Attach, a.Attach);
    ASSERT_TRUE(b.Image);
    ASSERT_EQ(b.Image->size(), a.Image->size());
    // One pixel lies in each half of the gradient, so both the given alpha and the opaque side are
    // checked. For the 40 x 30 picture these are (1, 1) and (38, 28).
    for (const QPoint p : {QPoint(1, 1), QPoint(a.Image->width() - 2, a.Image->height() - 2)}) {
      const QRgb x = a.Image->pixel(p);
      const QRgb y = b.Image->pixel(p);
      // Colours and alpha may differ a little because the pictures are stored with loss.
      EXPECT_NEAR(qRed(y), qRed(x), 12);
      EXPECT_NEAR(qGreen(y), qGreen(x), 12);
      EXPECT_NEAR(qAlpha(y), qAlpha(x), 8);
    }
  }
  // An entry without picture comes back with the placeholder for a missing one.
  EXPECT_EQ(back.Images[2].FileName, QStringLiteral("Img2"));
  ASSERT_TRUE(back.Images[2].Image);
  EXPECT_EQ(back.Images[2].Image->size(), QSize(32, 32));
}

TEST_F(ProjectFile, PicturesWithUnreadableDataOrOtherTypes) {
  auto fc = FixtureProject(FixtureBikes()[0]);
  AddPicture(*fc, Gradient(8, 8, 255), QStringLiteral("a.png"), 1);
  const QStringList saved = *fc->SaveToStringList(smLocalFile);
  // The picture's text is taken from the saved container itself, so that Edited can find and
  // replace exactly this text. GetNodeText returns a string of its own, which outlives the
  // temporary document.
  const QString data =
      GetNodeText(Parse(saved)->document_element().child("Part").child("Images").child("Image"));

  TFrameCalculator bad64;
  // Text that is not Base64 does not fail the load. The entry gets the 32 x 32 placeholder, whose
  // colour 0x80808080 is a half-transparent grey. Valid Base64 that holds no picture is treated
  // differently and fails the whole load, as HostileTextsFailAndKeepTheProject checks.
  ASSERT_TRUE(
      bad64.LoadFromStringList(Edited(saved, data, QStringLiteral("%%%notbase64")), false, false, true));
  ASSERT_TRUE(bad64.Images[0].Image);
  EXPECT_EQ(bad64.Images[0].Image->size(), QSize(32, 32));
  EXPECT_EQ(bad64.Images[0].Image->pixel(0, 0), 0x80808080u);

  TFrameCalculator bmp;
  ASSERT_TRUE(bmp.LoadFromStringList(Edited(saved, QStringLiteral("t=\"PNG\""), QStringLiteral("t=\"BMP\"")),
                                     false, false, true));
  ASSERT_EQ(bmp.Images.size(), 1u);
  // An entry of a type the reader does not take stays in the list, but without an image and
  // without the placeholder.
  EXPECT_FALSE(bmp.Images[0].Image);
}

TEST_F(ProjectFile, FormIsChosenByTheFirstLine) {
  auto fc = FixtureProject(FixtureBikes()[2]);
  const QStringList container = *fc->SaveToStringList(smLocalFile);
  // Encoded here rather than through SaveToFile, so that the header and data lines can be altered
  // one by one as a list.
  const QStringList encoded = EncodeListToList(container, 14, kProjectFileHeader, 0, QStringLiteral("\r"));
  QStringList lineText = *fc->SavePartToStringListText(smLocalFile);
  ASSERT_GE(lineText.size(), 3);
  ASSERT_TRUE(lineText[1].startsWith(QLatin1String("Version ")));
  QStringList lineText9 = lineText;
  lineText9[1] = QStringLiteral("Version 9");
  QStringList lineText15 = lineText;
  lineText15[1] = QStringLiteral("Version 15");
  QStringList declInLine = container;
  // The declaration only has to begin the line; text behind it must not turn the container into an
  // unknown form.
  declInLine[0] += QStringLiteral("<!-- after the declaration -->");
  QStringList capitalVersion = encoded;
  capitalVersion[1] = QStringLiteral("VERSION 14");
  QStringList damaged = encoded;
  // Puts a B where there was an A and an A everywhere else, so the character changes whatever the
  // encoder wrote there.
  damaged[3][10] = damaged[3][10] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');

  const struct {
    const char* name;
    QStringList text;
    int version;  // 0: the read fails
  } cases[] = {
      {"container", container, 12},
      {"declaration followed by text", declInLine, 12},
      {"encoded", encoded, 14},
      {"line text of this program", lineText, 14},
      {"old line text", lineText9, 9},
      {"line text of a newer program", lineText15, 0},
      {"Version in capitals is no encoded header", capitalVersion, 0},
      {"encoded with a damaged checksum", damaged, 0},
      {"one line", {QStringLiteral("just one line")}, 0},
      {"empty", {}, 0},
  };
  for (const auto& c : cases) {
    TFrameCalculator back;
    EXPECT_EQ(back.LoadFromStringList(c.text, false, false, true), c.version != 0) << c.name;
    // The project is new for each case, so a failed read has to leave LoadedVersion at 0, and
    // Loading must be reset on both outcomes.
    EXPECT_EQ(back.LoadedVersion, c.version) << c.name;
    EXPECT_FALSE(back.Loading);
    if (c.version != 0) {
      // All the forms were made from fixture bike 2, whose link mode is 2.
      EXPECT_EQ(back.LinkMode(), 2) << c.name;
    }
  }
}

TEST_F(ProjectFile, PartTwelveIsTheFallbackAndNewerPartsAreNotRead) {
  auto fc = FixtureProject(FixtureBikes()[4]);
  const QStringList container = *fc->SaveToStringList(smLocalFile);
  TXMLDoc doc = Parse(container);
  pugi::xml_node root = doc->document_element();
  pugi::xml_node p13 = root.find_child_by_attribute("Part", "Version", "13");
  // Part 14 is still in the container, so this also shows that its presence does not keep the
  // reader from falling back to part 12.
  root.remove_child(p13);
  QString text;
  XMLDocToText(*doc, true, QString(), text);
  TFrameCalculator from12;
  EXPECT_TRUE(from12.LoadFromStringList(text.split(QLatin1Char('\n')), false, false, true));
  EXPECT_EQ(from12.LinkMode(), 4);

  // Now the one part left is relabelled from 12 to 15. Its content is still readable, so the
  // refusal comes from the number alone.
  root.remove_child(root.find_child_by_attribute("Part", "VersionX", "14"));
  root.find_child_by_attribute("Part", "Version", "12").attribute("Version").set_value("15");
  XMLDocToText(*doc, true, QString(), text);
  TFrameCalculator newer;
  EXPECT_FALSE(newer.LoadFromStringList(text.split(QLatin1Char('\n')), false, false, true));
}

TEST_F(ProjectFile, FileFromTheFutureIsRefusedWithTheWaitingTime) {
  RecordingBoxes boxes;
  auto fc = FixtureProject(FixtureBikes()[0]);
  const QStringList saved = *fc->SaveToStringList(smLocalFile);
  const QString stamp = QString::fromUtf8(Parse(saved)->document_element().attribute("FileDateTime").value());
  // One minute in days is about 0.00069444. Eight decimals resolve roughly a millisecond, so
  // rounding the stamp does not disturb the expected 60 seconds.
  const QString ahead = QString::number(NowUTC() + 60.0 / 86400, 'f', 8);
  TFrameCalculator back;
  EXPECT_FALSE(back.LoadFromStringList(Edited(saved, stamp, ahead), true, false, true));
  ASSERT_EQ(boxes.Texts.size(), 1);
  EXPECT_EQ(boxes.Kinds[0], mbError);
  // Keeps the words of the message that are digits with exactly two decimals, such as 59.98. A
  // change of the number format or a full stop right behind a number would make this filter miss
  // it.
  const QStringList secs =
      boxes.Texts[0].split(QLatin1Char(' ')).filter(QRegularExpression(R"(^\d+\.\d\d$)"));
  ASSERT_EQ(secs.size(), 2);
  // The first number is the time still to wait. It has already shrunk by the time spent since the
  // stamp was made, hence the two seconds of tolerance.
  EXPECT_NEAR(secs[0].toDouble(), 60.0, 2.0);

  // A stamp beyond any date counts as the future too.
  TFrameCalculator far;
  EXPECT_FALSE(
      far.LoadFromStringList(Edited(saved, stamp, QStringLiteral("99999999999")), false, false, true));
}

TEST_F(ProjectFile, FileOfANewerProgramWarnsOnlyWhenAllowed) {
  RecordingBoxes boxes;
  auto fc = FixtureProject(FixtureBikes()[0]);
  const QStringList saved = *fc->SaveToStringList(smLocalFile);
  const QDate b = BuildDate();
  // The first of January of the following year is later than any build date of this year: 2024-3-7
  // becomes 2025-1-1. The file's save time stays as it was, so the check for files from the future
  // does not step in.
  const QStringList newer =
      Edited(saved, QStringLiteral("ProgramDate=\"%1-%2-%3\"").arg(b.year()).arg(b.month()).arg(b.day()),
             QStringLiteral("ProgramDate=\"%1-1-1\"").arg(b.year() + 1));
  // The flag decides only about the box. The same text loads in both cases.
  TFrameCalculator quiet;
  EXPECT_TRUE(quiet.LoadFromStringList(newer, false, false, true));
  EXPECT_TRUE(boxes.Texts.isEmpty());
  TFrameCalculator told;
  EXPECT_TRUE(told.LoadFromStringList(newer, true, false, true));
  ASSERT_EQ(boxes.Kinds.size(), 1u);
  EXPECT_EQ(boxes.Kinds[0], mbWarning);
}

// A newer program writes a newer header version and may put a part of its own first; the parts
// 13 and 12 it writes for older programs are read, and the user is warned of the newer program.
TEST_F(ProjectFile, EncodedFileOfANewerFormatIsReadFromItsOlderParts) {
  RecordingBoxes boxes;
  auto fc = FixtureProject(FixtureBikes()[5]);
  const QStringList saved = *fc->SaveToStringList(smLocalFile);
  const QDate b = BuildDate();
  // The inner edit moves the program date to the next year; the outer one puts a part 15 with
  // unreadable content in front of part 14. A reader that simply took the first part would fail
  // here.
  const QStringList newerContainer = Edited(
      Edited(saved, QStringLiteral("ProgramDate=\"%1-%2-%3\"").arg(b.year()).arg(b.month()).arg(b.day()),
             QStringLiteral("ProgramDate=\"%1-1-1\"").arg(b.year() + 1)),
      QStringLiteral("<Part VersionX=\"14\""),
      QStringLiteral("<Part VersionX=\"15\">future lines</Part><Part VersionX=\"14\""));
  // The reference is the unedited container after a load. Both sides of the comparison have then
  // been through the reader, which completes the design.
  TFrameCalculator current;
  ASSERT_TRUE(current.LoadFromStringList(saved, false, false, true));
  for (int version : {15, 99}) {
    SCOPED_TRACE(version);
    QStringList encoded = EncodeListToList(newerContainer, 14, kProjectFileHeader, 0, QStringLiteral("\r"));
    // Only the header line is changed after encoding. The data lines stay as they were and still
    // have to decode, and the number is reported as LoadedVersion even for 99.
    encoded[1] = QStringLiteral("Version %1").arg(version);
    for (bool msgAllowed : {false, true}) {
      // The recorder lives across all passes, so it is emptied before each load to make the count
      // belong to this one.
      boxes.Texts.clear();
      boxes.Kinds.clear();
      TFrameCalculator back;
      ASSERT_TRUE(back.LoadFromStringList(encoded, msgAllowed, false, true));
      EXPECT_EQ(back.LoadedVersion, version);
      EXPECT_EQ(back.LinkMode(), 5);
      EXPECT_EQ(FirstDifference(Saved(back), Saved(current)), "");
      ASSERT_EQ(boxes.Kinds.size(), msgAllowed ? 1u : 0u);
      if (msgAllowed) {
        EXPECT_EQ(boxes.Kinds[0], mbWarning);
        EXPECT_TRUE(boxes.Texts[0].contains(QStringLiteral("software dated")))
            << boxes.Texts[0].toStdString();
      }
    }
  }
}

TEST_F(ProjectFile, OldFileTitleGivesBrandModelAndYear) {
  const struct {
    QString title;
    QString brand;
    QString model;
    int year;
  } cases[] = {
      {QStringLiteral("Alpen Berg Trail Pro 2005"), QStringLiteral("Alpen Berg"), QStringLiteral("Trail Pro"),
       2005},
      {QStringLiteral("Foo Bar 07"), QStringLiteral("Foo"), QStringLiteral("Bar"), 2007},
      {QStringLiteral("Foo Bar 97"), QStringLiteral("Foo"), QStringLiteral("Bar"), 1997},
      {QStringLiteral("Foo %1").arg(QDate::currentDate().year() + 3), QStringLiteral("Foo"),
       QString::number(QDate::currentDate().year() + 3), 0},
  };
  // A two-digit year is completed to the fitting century: 07 gives 2007 and 97 gives 1997. A
  // number three years ahead of today is not taken as a year, so it stays in the model name and
  // Year remains 0.
  for (const auto& c : cases) {
    auto fc = FixtureProject(FixtureBikes()[0]);
    // Brand, model and year are emptied before the save, so that the title line is the only place
    // they can come from.
    fc->BrandName.clear();
    fc->ModelName.clear();
    fc->Year = 0;
    QStringList lines = *fc->SavePartToStringListText(smLocalFile);
    lines[0] = c.title;
    lines[1] = QStringLiteral("Version 9");
    TFrameCalculator back;
    ASSERT_TRUE(back.LoadFromStringList(lines, false, false, true)) << c.title.toStdString();
    EXPECT_EQ(back.BrandName, c.brand);
    EXPECT_EQ(back.ModelName, c.model);
    EXPECT_EQ(back.Year, c.year);
  }
}

TEST_F(ProjectFile, PostProcessLimitsTheTravelsAndDropsPointsNoProjectHolds) {
  // Looks up the first registered point that the link mode tables do not list as a stored design
  // point, instead of naming one, so the test keeps working when the tables change.
  int foreign = -1;
  for (int i = 0; i < TPointsCollection::RegPointIndexCount() && foreign < 0; ++i)
    if (!LinkModeTables().IsStoredDesignPoint(i)) foreign = i;
  ASSERT_GE(foreign, 0);
  auto fc = FixtureProject(FixtureBikes()[0]);
  fc->MaxFTravel = 5000;
  fc->MaxRTravel = 3;
  fc->OPoints()->Add(foreign, 10, 10);
  const QStringList saved = *fc->SaveToStringList(smLocalFile);

  // Without post-processing the foreign point survives, which proves that the file holds it. Its
  // absence in the second load is then the work of the post-processing.
  TFrameCalculator raw;
  ASSERT_TRUE(raw.LoadFromStringList(saved, false, false, true));
  EXPECT_TRUE(raw.OPoints()->HasPoint(foreign));
  TFrameCalculator back;
  ASSERT_TRUE(back.LoadFromStringList(saved, false, true, true));
  // Travels are moved to the nearest limit instead of being refused: 5000 becomes 1000 and 3
  // becomes 10.
  EXPECT_EQ(back.MaxFTravel, 1000);
  EXPECT_EQ(back.MaxRTravel, 10);
  EXPECT_FALSE(back.OPoints()->HasPoint(foreign));
  EXPECT_TRUE(back.OPoints()->HasPoint(TPointsCollection::TranslateShortStringName(QStringLiteral("CG"))));
}

// A damaged or hostile file gives False and leaves the project that was loaded
// before as it was.
TEST_F(ProjectFile, HostileTextsFailAndKeepTheProject) {
  auto src = Loaded(FixtureBikes()[7]);
  AddPicture(*src, Gradient(8, 8, 255), QStringLiteral("a.png"), 1);
  const QStringList saved = *src->SaveToStringList(smLocalFile);
  const QString data =
      GetNodeText(Parse(saved)->document_element().child("Part").child("Images").child("Image"));

  // This is encoded as valid Base64 later, so the failure comes from the picture reader and not
  // from the decoding.
  QByteArray garbage("this is neither a PNG nor a JPX2 picture");
  QByteArray huge;
  {
    QBuffer buf(&huge);
    buf.open(QIODevice::WriteOnly);
    WriteBitmap32Image(Gradient(8, 8, 255), buf, true);
    // FF C0 is the JPEG marker that starts a baseline frame. Two length bytes and one precision
    // byte follow it, so the height is at offset 5 and the width at offset 7, both big-endian. The
    // edited picture declares 60000 x 60000 pixels, 14.4 GB at four bytes each, in a tiny file.
    const qsizetype sof = huge.indexOf(QByteArray("\xFF\xC0", 2));
    qToBigEndian<quint16>(60000, huge.data() + sof + 5);
    qToBigEndian<quint16>(60000, huge.data() + sof + 7);
  }
  const QStringList truncated = saved.mid(0, saved.size() / 2);

  // The same bike as line text.
  const QStringList lines = *src->SavePartToStringListText(smLocalFile);
  const auto lineIndex = [&lines](const QString& end) {
    // Finds a line by the label at its end. A regular expression has to match the whole string in
    // this search, which is why the pattern begins with ".*".
    const qsizetype i = lines.indexOf(QRegularExpression(QStringLiteral(".*") + end + QStringLiteral("$")));
    EXPECT_GE(i, 0) << end.toStdString();
    return i;
  };
  const auto withLine = [&lines](qsizetype i, const QString& line) {
    QStringList l = lines;
    l[i] = line;
    return l;
  };
  // Gives the parts 13 and 12 the same new label. Part 14 is not touched, since its number is in
  // VersionX.
  const auto partVersions = [&saved](const QString& v) {
    return Edited(
        Edited(saved, QStringLiteral("Part Version=\"13\""), QStringLiteral("Part Version=\"%1\"").arg(v)),
        QStringLiteral("Part Version=\"12\""), QStringLiteral("Part Version=\"%1\"").arg(v));
  };
  // The points begin right below the line with their count. The case cut after its points uses
  // that count: with firstPoint = 20 and 15 points it keeps the first 35 lines.
  const qsizetype firstPoint = lineIndex(QStringLiteral(";number of points")) + 1;
  // A one with 160 zeros still fits a double, but its square, 1e320, does not. Such a point passes
  // the conversion to a number and overflows only in a length calculation.
  const QString farOut = QStringLiteral("1") + QString(160, QLatin1Char('0'));
  QStringList manyCogs;
  // Gives the numbers 10 to 89 and then 10 to 29 again, so each cog alone is plausible and only
  // their count is out of range.
  for (int t = 0; t < 100; ++t) manyCogs << QString::number(10 + t % 80);
  QStringList customCurve = lines;
  customCurve[lineIndex(QStringLiteral(";Shock type"))] = QStringLiteral("2 ;Shock type");
  // The index comes from the unedited lines. It fits customCurve because the step before replaced
  // a line and inserted none; an insertion further up would shift it.
  customCurve.insert(lineIndex(QStringLiteral(";Shock link attach 2")) + 1,
                     QStringLiteral("(0.000,0.000)(100000000.000,1000.000) ; Shock curve"));

  const struct {
    const char* name;
    QStringList text;
  } cases[] = {
      {"line text cut after its travel line", lines.mid(0, 4)},
      {"line text cut after its points",
       lines.mid(0, firstPoint + lines[firstPoint - 1].split(' ')[0].toInt())},
      {"part versions that are no number", partVersions(QStringLiteral("twelve"))},
      {"negative part versions", partVersions(QStringLiteral("-13"))},
      {"a character reference to NUL inside the parts",
       Edited(saved, QStringLiteral(";Max wheel travel"), QStringLiteral(";Max wheel&#0; travel"))},
      {"a point far out", withLine(firstPoint, lines[firstPoint].section(QLatin1Char(' '), 0, 0) +
                                                   QStringLiteral(" \"\" %1 200.000000").arg(farOut))},
      {"a shock curve reaching 1e8 mm", customCurve},
      {"a seat tube 1e308 long",
       withLine(lineIndex(QStringLiteral(";Seat Tube Length")), QStringLiteral("1e308 ;Seat Tube Length"))},
      {"a seat tube offset of -1e308",
       withLine(lineIndex(QStringLiteral(";Seat Tube Offset")), QStringLiteral("-1e308 ;Seat Tube Offset"))},
      {"100 chainrings", withLine(lineIndex(QStringLiteral(";Crank descr")),
                                  manyCogs.join(QLatin1Char(' ')) + QStringLiteral(" ;Crank descr"))},
      {"100 rear cogs", withLine(lineIndex(QStringLiteral(";Sprocket descr")),
                                 manyCogs.join(QLatin1Char(' ')) + QStringLiteral(" ;Sprocket descr"))},
      {"truncated container", truncated},
      {"huge picture count",
       Edited(saved, QStringLiteral("Count=\"1\""), QStringLiteral("Count=\"2000000000\""))},
      {"negative picture count",
       Edited(saved, QStringLiteral("Count=\"1\""), QStringLiteral("Count=\"-5\""))},
      {"picture data that is no picture", Edited(saved, data, QString::fromLatin1(Base64Encode(garbage)))},
      {"picture of a huge declared size", Edited(saved, data, QString::fromLatin1(Base64Encode(huge)))},
      {"root is no container", Edited(saved, QStringLiteral("<Container"), QStringLiteral("<Box"))},
      {"xml garbage", {kXMLDeclaration, QStringLiteral("<<<&&&")}},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh project with a picture, a file name and a design of its own. Damage
    // done by one case therefore cannot hide in or spread to the next.
    auto fc = Loaded(FixtureBikes()[3]);
    AddPicture(*fc, Gradient(6, 6, 255), QStringLiteral("mine.png"), 2);
    fc->FileName = QStringLiteral("mine.qvk");
    const QStringList before = Saved(*fc, smLocalFile);
    EXPECT_FALSE(fc->LoadFromStringList(c.text, false, true, true)) << c.name;
    // The project it holds is still the one it loaded.
    EXPECT_TRUE(fc->Loaded);
    EXPECT_EQ(fc->LoadedVersion, 12);
    EXPECT_EQ(fc->FileName, QStringLiteral("mine.qvk"));
    // Both saves are made from the project in memory and include its picture, so a replaced or
    // lost picture shows up here as well as a changed design.
    EXPECT_EQ(FirstDifference(Saved(*fc, smLocalFile), before), "") << c.name;
    ASSERT_EQ(fc->Images.size(), 1u) << c.name;
    EXPECT_EQ(fc->Images[0].FileName, QStringLiteral("mine.png"));
  }
}

TEST_F(ProjectFile, PicturesOfOneReadShareAPixelBudget) {
  // Pictures of the largest size each: four fit into the budget of one read, five do not.
  const int side = static_cast<int>(std::sqrt(static_cast<double>(kMaxPicturePixels)));
  ASSERT_EQ(static_cast<qint64>(side) * side, kMaxPicturePixels);
  auto fc = FixtureProject(FixtureBikes()[0]);
  QImage big(side, side, QImage::Format_ARGB32);
  big.fill(qRgba(90, 120, 150, 255));
  AddPicture(*fc, big, QStringLiteral("p.png"), 0);
  const QStringList one = *fc->SaveToStringList(smLocalFile);
  // The whole pattern has to match, and the blank after Image keeps it from finding the Images
  // line. The picture with all its data is on this one line, so copying the line copies the
  // picture.
  const qsizetype line = one.indexOf(QRegularExpression(QStringLiteral("<Image .*")));
  ASSERT_GE(line, 0);
  for (const int count : {4, 5}) {
    QStringList l = Edited(one, QStringLiteral("Count=\"1\""), QStringLiteral("Count=\"%1\"").arg(count));
    // Each copy gets its own number but is inserted directly behind the original, so for four
    // pictures the order is 0, 3, 2, 1.
    for (int n = 1; n < count; ++n)
      l.insert(line + 1,
               QString(l[line]).replace(QStringLiteral("n=\"0\""), QStringLiteral("n=\"%1\"").arg(n)));
    TFrameCalculator back;
    EXPECT_EQ(back.LoadFromStringList(l, false, false, true), count == 4) << count;
  }
}

TEST_F(ProjectFile, LoadFromFileRefusesWhatIsNoReadableProjectFile) {
  const QString big = TempFile(QStringLiteral("big.qvk"));
  {
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Resizing sets the length without writing the content, which makes a file one byte above the
    // limit cheap to create.
    ASSERT_TRUE(f.resize(TFrameCalculator::kMaxProjectFileSize + 1));
  }
  // A project followed by more line ends than any project file has: each line costs the reader
  // many times its byte.
  const QString lineEnds = TempFile(QStringLiteral("lines.qvk"));
  {
    QFile f(lineEnds);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Saved(*Loaded(FixtureBikes()[2])).join(QLatin1Char('\n')).toUtf8());
    f.write(QByteArray(TFrameCalculator::kMaxProjectLines, '\n'));
  }
  auto fc = Loaded(FixtureBikes()[1]);
  fc->FileName = QStringLiteral("mine.qvk");
  const QStringList before = Saved(*fc);
  // Besides the two files that are too large, a path that does not exist and a folder have to be
  // refused in the same way: false, with the project and its FileName unchanged.
  for (const QString& fn : {big, lineEnds, TempFile(QStringLiteral("missing.qvk")), dir.path()}) {
    EXPECT_FALSE(fc->LoadFromFile(fn, false, true)) << fn.toStdString();
    EXPECT_EQ(fc->FileName, QStringLiteral("mine.qvk"));
    EXPECT_EQ(FirstDifference(Saved(*fc), before), "");
  }
}

TEST_F(ProjectFile, ClearFreesContentAndKeepsScalars) {
  auto fc = FixtureProject(FixtureBikes()[3]);
  AddPicture(*fc, Gradient(4, 4, 255), QStringLiteral("a.png"), 1);
  // Puts in a result and a shock curve by hand, so that there is something for Clear to free
  // without running a calculation.
  fc->Res[LevRatio] = std::make_unique<TRealCollection>(10);
  fc->ShockCurve.Add(1, 2);
  fc->Clear();
  EXPECT_EQ(fc->OPoints()->CountPoints(), 0);
  EXPECT_TRUE(fc->Images.empty());
  EXPECT_FALSE(fc->Res[LevRatio]);
  EXPECT_EQ(fc->ShockCurve.Count(), 0);
  // Clear empties points, pictures, results and curve, but the link mode and the names keep their
  // values. Code that reuses a cleared project must set them itself if it needs others.
  EXPECT_EQ(fc->LinkMode(), 3);
  EXPECT_EQ(fc->BrandName, QStringLiteral("Fixture"));
}

TEST_F(ProjectFile, CloneIsIndependentAndCarriesPicturesOnRequest) {
  auto fc = Loaded(FixtureBikes()[6]);
  AddPicture(*fc, Gradient(8, 8, 255), QStringLiteral("a.png"), 1);
  const std::unique_ptr<TFrameCalculator> with = fc->Clone(true);
  const std::unique_ptr<TFrameCalculator> without = fc->Clone(false);
  EXPECT_EQ(with->Images.size(), 1u);
  EXPECT_TRUE(without->Images.empty());
  // Saved leaves pictures out here, so this compares the designs; the picture counts are checked
  // separately above.
  EXPECT_EQ(FirstDifference(Saved(*with), Saved(*fc)), "");
  const QStringList before = Saved(*fc);
  // The clone is changed in its points and in a plain field. If the two shared their points, the
  // later save of the original would show the move.
  with->OPoints()->Modify(TPointsCollection::TranslateShortStringName(QStringLiteral("BB")), 5, 5);
  with->BrandName = QStringLiteral("Other");
  EXPECT_EQ(FirstDifference(Saved(*fc), before), "");
}

TEST_F(ProjectFile, AFailedLoadLeavesTheProjectExactlyAsItWas) {
  auto fc = Loaded(FixtureBikes()[3]);
  AddPicture(*fc, Gradient(6, 6, 255), QStringLiteral("mine.png"), 2);
  auto outline = std::make_unique<TElemPoly>(0, 0);
  for (const auto& [x, y] : {std::pair{300.0, 0.0}, {600.0, 10.0}, {620.0, 400.0}}) outline->Add(x, y);
  fc->AddElemPoly(std::move(outline));
  // The calculation fills the results, so that the failed load below has results it could lose.
  fc->CalcAll(0);
  ASSERT_FALSE(fc->Error());
  const std::unique_ptr<TPointsCollection> design = fc->OPoints()->Clone();
  // This pointer belongs to the project and need not survive the load, so the values to compare
  // are copied into levBefore beforehand.
  const TRealCollection* lev = fc->Res[LevRatio].get();
  ASSERT_TRUE(lev);
  const TRealCollection levBefore = *lev;
  const int sets = fc->ResultPoints()->Count();
  const int outlines = fc->ElemPolys->Count();
  const QString firstOutline = fc->ElemPolys->At(0)->ToString();
  const TRealCollection shockCurve = fc->ShockCurve;

  // A text that is read far (its points and outlines replace the project's) before it fails.
  auto other = Loaded(FixtureBikes()[4]);
  // The ten entries in FCogDef are the only change to a bike that loads otherwise, so they are
  // what makes this text fail.
  other->FCogDef = QStringLiteral("20 22 24 26 28 30 32 34 36 38");
  EXPECT_FALSE(fc->LoadFromStringList(*other->SaveToStringList(smLocalFile), false, true, true));

  EXPECT_TRUE(fc->Loaded);
  EXPECT_EQ(fc->LoadedVersion, 12);
  EXPECT_FALSE(fc->Loading);
  EXPECT_TRUE(fc->Calculated);
  // Every design point as it was, to the last bit.
  ASSERT_EQ(fc->OPoints()->CountPoints(), design->CountPoints());
  for (int i = 0; i < design->CountPoints(); ++i) {
    const TPointIndex p = design->IndexAt(i);
    ASSERT_TRUE(fc->OPoints()->HasPoint(p)) << p;
    // Coordinates are compared exactly. FirstDifference would forgive 1e-5, and so could not tell
    // kept points from points written to text and read back.
    EXPECT_EQ(fc->OPoints()->Get3(p).X, design->Get3(p).X) << p;
    EXPECT_EQ(fc->OPoints()->Get3(p).Y, design->Get3(p).Y) << p;
  }
  // The results of the calculation are still there.
  ASSERT_TRUE(fc->Res[LevRatio]);
  EXPECT_EQ(fc->Res[LevRatio]->Count(), levBefore.Count());
  EXPECT_EQ(fc->Res[LevRatio]->At(40), levBefore.At(40));
  ASSERT_TRUE(fc->ResultPoints());
  EXPECT_EQ(fc->ResultPoints()->Count(), sets);
  EXPECT_EQ(fc->ShockCurve.Count(), shockCurve.Count());
  ASSERT_EQ(fc->ElemPolys->Count(), outlines);
  EXPECT_EQ(fc->ElemPolys->At(0)->ToString(), firstOutline);
  ASSERT_EQ(fc->Images.size(), 1u);
  EXPECT_EQ(fc->Images[0].FileName, QStringLiteral("mine.png"));
}

namespace {

// While it lives, no file this process writes may grow beyond Limit bytes: a write past it fails
// (EFBIG) as one onto a full disk does.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t limit) {
    // By default SIGXFSZ ends the process. Ignored, it lets the write return the error that the
    // code under test has to handle.
    fOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &fOld);
    rlimit l = fOld;
    // Only the soft limit is lowered, and never above the hard one. A process without privileges
    // may raise it again up to the hard limit, which the destructor relies on.
    l.rlim_cur = std::min(limit, fOld.rlim_max);
    setrlimit(RLIMIT_FSIZE, &l);
  }
  ~TFileSizeLimit() {
    // The limit is lifted before the old handler returns, so no write can meet the low limit while
    // the signal is active again.
    setrlimit(RLIMIT_FSIZE, &fOld);
    std::signal(SIGXFSZ, fOldHandler);
  }
  // A copy would restore the limit and the handler a second time, possibly while another limit is
  // in force.
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  rlimit fOld{};
  void (*fOldHandler)(int) = nullptr;
};

// A file that cannot be opened gives an empty array, the same as an empty file. Callers that
// compare contents first make sure that the expected bytes are not empty.
QByteArray FileBytes(const QString& fn) {
  QFile f(fn);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A picture that packs badly: the file of a project that holds it is large.
QImage Noise(int side) {
  QImage img(side, side, QImage::Format_ARGB32);
  // The fixed start value gives the same picture on each run. The unsigned arithmetic wraps at 32
  // bits as the generator needs.
  quint32 x = 12345;
  for (int y = 0; y < side; ++y)
    for (int c = 0; c < side; ++c) {
      x = x * 1103515245u + 12345u;
      // The low bits of such a generator repeat after few steps, so the upper 24 bits supply red,
      // green and blue. Alpha is set to opaque.
      img.setPixel(c, y, 0xFF000000u | (x >> 8));
    }
  return img;
}

// Saving Bigger over the project file Fn fails with EWriteError and leaves the old file as it was,
// byte for byte, with no other file beside it.
void ExpectFailedSaveKeepsTheFile(TFrameCalculator& Bigger, const QString& Fn) {
  const QByteArray before = FileBytes(Fn);
  // An assertion in a helper leaves only the helper; the calling test goes on with its next pass.
  ASSERT_FALSE(before.isEmpty());
  const QString name = Bigger.FileName;
  EXPECT_THROW(Bigger.SaveToFile(Fn, true), EWriteError);
  EXPECT_EQ(FileBytes(Fn), before);
  // FileName changes only when a save succeeds, so the project must not point to the file it
  // failed to write.
  EXPECT_EQ(Bigger.FileName, name);
  // The pattern and the Hidden flag also catch a temporary file named after the target, with a
  // leading dot or an added suffix. The folder may therefore hold no other project file when this
  // is called.
  EXPECT_EQ(QDir(QFileInfo(Fn).path()).entryList({QStringLiteral("*.qvk*")}, QDir::Files | QDir::Hidden),
            QStringList(QFileInfo(Fn).fileName()));
  TFrameCalculator back;
  EXPECT_TRUE(back.LoadFromFile(Fn, false, false));
}

}  // namespace

TEST_F(ProjectFile, ASaveThatCannotBeWrittenWhollyFailsAndKeepsTheOldFile) {
  const QString fn = TempFile(QStringLiteral("bike.qvk"));
  // The old file is written before any limit is set, so it is whole.
  Loaded(FixtureBikes()[2])->SaveToFile(fn, true);
  // One project fits the writer's buffer, so that the failure comes only with its flush; the
  // other is written straight through.
  for (const int side : {0, 300}) {
    SCOPED_TRACE(side);
    auto other = Loaded(FixtureBikes()[5]);
    if (side > 0) AddPicture(*other, Noise(side), QStringLiteral("noise.png"), 0);
    other->FileName = QStringLiteral("other.qvk");
    // Set only after the project is built and lifted at the end of each pass. The load at the end
    // of the helper only reads, so the limit does not affect it.
    const TFileSizeLimit limit(1000);
    ExpectFailedSaveKeepsTheFile(*other, fn);
  }
}

// A save that stops after part of the file went out names the system's reason, not "no reason".
// A link, a pipe or a folder in the file's place is left as it is, and nothing is written through
// it: the save fails with the reason.
TEST_F(ProjectFile, ASaveOntoALinkAPipeOrAFolderIsRefused) {
  const QString target = TempFile(QStringLiteral("target.qvk"));
  Loaded(FixtureBikes()[2])->SaveToFile(target, true);
  const QByteArray before = FileBytes(target);
  // Each case names the file, the function that puts the obstacle there, and the words that the
  // error message has to contain.
  const struct {
    const char* name;
    std::function<bool(const QString&)> make;
    const char* says;
  } cases[] = {
      {"link.qvk", [&](const QString& f) { return QFile::link(target, f); }, "symbolic link"},
      {"dangling.qvk",
       [&](const QString& f) { return QFile::link(TempFile(QStringLiteral("nowhere.qvk")), f); },
       "symbolic link"},
      {"pipe.qvk", [](const QString& f) { return ::mkfifo(QFile::encodeName(f).constData(), 0600) == 0; },
       "named pipe"},
      {"folder.qvk", [](const QString& f) { return QDir().mkdir(f); }, "folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString fn = TempFile(QString::fromLatin1(c.name));
    ASSERT_TRUE(c.make(fn));
    auto bike = Loaded(FixtureBikes()[5]);
    bike->FileName = QStringLiteral("other.qvk");
    QString message;
    try {
      bike->SaveToFile(fn, true);
    } catch (const EWriteError& e) {
      // If nothing is thrown the message stays empty and the check below fails, so a save that
      // succeeds is caught as well.
      message = e.Message();
    }
    EXPECT_TRUE(message.contains(fn) && message.contains(QString::fromLatin1(c.says)))
        << message.toStdString();
    EXPECT_EQ(bike->FileName, "other.qvk");
    EXPECT_EQ(FileBytes(target), before);
    // Opening a dangling link for writing would create the file it points to, so that file must
    // still be missing.
    EXPECT_FALSE(QFileInfo::exists(TempFile(QStringLiteral("nowhere.qvk"))));
    const QFileInfo left(fn);
    // QFileInfo follows links, so isFile is true for the link to the target and the link has to be
    // asked for first. For the pipe and the folder it is enough that no regular file has taken
    // their place.
    EXPECT_TRUE(left.isSymLink() || !left.isFile());
  }
}

TEST_F(ProjectFile, ASaveThatFailsPartWayNamesTheReason) {
  const QString fn = TempFile(QStringLiteral("part.qvk"));
  auto bike = Loaded(FixtureBikes()[5]);
  QString message;
  {
    const TFileSizeLimit limit(1000);
    try {
      bike->SaveToFile(fn, true);
    } catch (const EWriteError& e) {
      message = e.Message();
    }
  }
  // This is the system's text for EFBIG, the error that a write beyond the size limit returns.
  EXPECT_TRUE(message.contains(QStringLiteral("File too large"))) << message.toStdString();
  EXPECT_FALSE(message.contains(QStringLiteral("no reason"))) << message.toStdString();
  // There was no file before, so the part already written must not be left under the project's
  // name.
  EXPECT_FALSE(QFileInfo::exists(fn));
}

TEST_F(ProjectFile, ASaveOntoAFullDiskFailsAndKeepsTheOldFile) {
  const QString mount = TempFile(QStringLiteral("tiny"));
  ASSERT_TRUE(QDir().mkpath(mount));
  // Mounting needs privileges that many test environments do not give, so the test is skipped
  // there instead of failing.
  if (::mount("tmpfs", QFile::encodeName(mount).constData(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "no tmpfs can be mounted here";
  // Unmounts on each way out, including a failed assertion, and before the fixture deletes its
  // temporary folder. The detaching form works even if something on the mount is still open.
  struct TUnmount {
    QByteArray path;
    ~TUnmount() { ::umount2(path.constData(), MNT_DETACH); }
  } unmount{QFile::encodeName(mount)};

  const QString fn = mount + QStringLiteral("/bike.qvk");
  Loaded(FixtureBikes()[2])->SaveToFile(fn, true);
  {
    // The rest of the disk is taken.
    QFile filler(mount + QStringLiteral("/filler"));
    // Unbuffered, so each write reaches the disk at once and the loop sees the first one that no
    // longer fits. The file stays after the block and keeps the space taken for both passes.
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(512, 'x');
    while (filler.write(block) == block.size()) {
    }
  }
  // The noise picture has 200 * 200 * 3 = 120000 bytes of colour, more than the whole 64k disk,
  // while the project without a picture is small. The filler's name does not match the helper's
  // search for project files.
  for (const int side : {0, 200}) {
    SCOPED_TRACE(side);
    auto other = Loaded(FixtureBikes()[5]);
    if (side > 0) AddPicture(*other, Noise(side), QStringLiteral("noise.png"), 0);
    ExpectFailedSaveKeepsTheFile(*other, fn);
  }
}
