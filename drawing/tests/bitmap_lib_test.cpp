// The icon library over the shipped archive data/icons.dat: every picture and text the windows
// load by name is there, missing entries give what the callers expect, and a missing or damaged
// archive stops the start-up. A contact sheet of the pictures is written into the test's working
// folder (icon_archive_pictures/) for a person to look at.

#include "drawing/bitmap_lib.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QTemporaryDir>

#include "bikemodel/lib_text.h"
#include "drawing/torvex_logos.h"
#include "foundation/elem_poly.h"
#include "foundation/exceptions.h"
#include "foundation/folders.h"
#include "foundation/settings_store.h"
#include "foundation/unit_init.h"
#include "foundation/zipper.h"
#include "testsupport/log_capture.h"

namespace {

// The QUIVERT_SOURCE_DIR macro must expand to a string literal, because it is joined to the rest
// of the path at compile time. The tests therefore read the archive from the source tree and not
// from the user's data folder.
const QString kShippedArchive = QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat");

// Every picture name that the windows, dialogs and drawings load from the icon library.
const char* const kPictureNames[] = {
    // Main window tool buttons and menus.
    "newbike", "open", "download", "menu", "downblack", "cancel", "options", "closeall", "cascade",
    "maximize", "help", "internet", "balloon", "about", "doc", "arrowsns",
    // Project window buttons.
    "save", "upload", "duplicate", "play1", "export", "calc", "ok", "frame", "editpanel", "undo", "redo",
    "grid", "zoomin", "zoomout", "zoomext", "zoomrear", "fillmode", "pan", "move_1", "ruler", "travelmode",
    "polygons", "elements", "colors", "bgimage", "sprocket", "crank", "pin", "movegreen", "rotate",
    "selectpoly", "delete", "copy", "paste", "newpoly", "newpoint", "deletepoint", "smoothpoly", "uptopblack",
    "downbtmblack", "pointblack", "downblack2", "upblack", "leftblack", "rightblack", "calculator2",
    // Edit with buttons, coordinate editor and field grid.
    "dropdown", "apply", "set", "change", "up", "down", "collapse", "expand", "emptyrow",
    // Dialogs: wizard, sag, settings, tour, animation, about, open dialog.
    "bike", "Save", "graph", "bikesmall", "back", "forward", "pause", "stop1", "quiverticon120",
    "LOGO-TORVEX96", "search24.png", "back.png", "forward.png", "search.png", "myfiles.png", "delete.png",
    "stop.png", "open.png", "cancel.png", "search24del.png", "search24delhistory.png", "pencil", "search",
    // Splash picture, brand logos (graph watermarks) and the wizard's side picture.
    "splash2013.png", "LOGO-TORVEX", "LOGO-TORVEX120", "bikepic.jpg"};

// Unlike most picture names, these carry their full extension, because GetLibText is asked for the
// entry exactly as written here.
const char* const kTextNames[] = {"style.html",      "weblib.html",     "error.html",
                                  "simple3d_f.glsl", "simple3d_v.glsl", "saddle.poly"};

// Opens the shipped archive directly, without the start-up steps. The open archive is state shared
// by the whole process, so every test has to leave it closed for the next one.
class BitmapLib : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes the test framework skip the test body, so a missing archive
    // is reported once here and not as a string of failed lookups.
    ASSERT_TRUE(QFile::exists(kShippedArchive));
    OpenBitmapLib(kShippedArchive, kDefaultBitmapLibPassword);
  }
  void TearDown() override { CloseBitmapLib(); }
};

TEST_F(BitmapLib, EveryPictureTheWindowsUseIsInTheArchive) {
  for (const char* name : kPictureNames) {
    SCOPED_TRACE(name);
    // Zero for both width and height asks for the picture in its stored size, so the limits below
    // apply to the archive's own pictures and not to scaled ones.
    const auto icon = LoadLibIcon(QString::fromLatin1(name), 0, 0, -1, false);
    // The assertion leaves the test at the first missing picture, because the next lines
    // dereference the pointer. Names later in the list are then not checked in that run.
    ASSERT_NE(icon, nullptr);
    EXPECT_GE(icon->Width(), 16);
    EXPECT_GE(icon->Height(), 16);
  }
}

TEST_F(BitmapLib, EveryTextTheProgramReadsIsInTheArchive) {
  for (const char* name : kTextNames) {
    SCOPED_TRACE(name);
    // An empty text is how GetLibText reports a missing entry. The check is not fatal, so one run
    // lists all the missing names.
    EXPECT_FALSE(GetLibText(QString::fromLatin1(name)).isEmpty());
  }
  // The shader is checked for the names as plain text, without compiling it. %MAXPOINTS% is in the
  // list too, although its percent signs mark it as text to be replaced and not as a GLSL name.
  const QString fragment = GetLibText("simple3d_f.glsl");
  for (const char* uniform :
       {"EdgePts", "nEdgePts", "maxEdgeDst", "minIntensity", "lightIntensity", "lightAng", "%MAXPOINTS%"})
    EXPECT_TRUE(fragment.contains(QLatin1String(uniform))) << uniform;
  // Only the presence of each placeholder is checked, not its place or how often it occurs.
  // Renaming one in the page without changing this list makes the test fail.
  const QString page = GetLibText("weblib.html");
  for (const char* placeholder :
       {"%weblibrary%", "%itemcount%", "%myfiles%", "%allfiles%", "%filename%", "%travel%", "%author%",
        "%date%", "%precision%", "%type%", "%all%", "%prec0%", "%prec5%", "%linkmodeoptions%",
        "%tablecontent%", "<head>", "overlay"})
    EXPECT_TRUE(page.contains(QLatin1String(placeholder))) << placeholder;
  EXPECT_TRUE(GetLibText("style.html").contains("delbutton"));
  EXPECT_TRUE(GetLibText("error.html").contains("%url%"));
  EXPECT_TRUE(GetLibText("error.html").contains("%action%"));
  // The white space around the text is trimmed before parsing. A null result means the outline
  // could not be built, and the assertion stops the test before it is dereferenced.
  const auto saddle = TElemPoly::CreateFromString(GetLibText("saddle.poly").trimmed(), 0);
  ASSERT_NE(saddle, nullptr);
  EXPECT_GE(saddle->Count(), 6);
  // Both limits start far outside the outline, on the wrong side, so the first point replaces both
  // of them.
  float minX = 1e9f, maxX = -1e9f;
  for (const TDrawCoordPoint& pt : saddle->Points()) {
    minX = std::min(minX, pt.x);
    maxX = std::max(maxX, pt.x);
  }
  // With the tolerance of 1, a length from 269 to 271 passes.
  EXPECT_NEAR(maxX - minX, 270, 1);  // a saddle's length in millimetres
  const auto lines = GetLibStrings("simple3d_v.glsl");
  ASSERT_NE(lines, nullptr);
  // GLSL allows only white space and comments before the #version line, so it has to stay at the
  // top of the entry.
  EXPECT_EQ(lines->first(), "#version 120");
}

TEST_F(BitmapLib, PicturesAreScaledToTheAskedSize) {
  const auto back = LoadLibIcon("back", 0, 0, -1, false);
  EXPECT_EQ(back->Width(), 48);
  // A zero width with a height given keeps the proportions: this logo is four times as wide as it
  // is high, so a height of 32 gives a width of 128.
  const auto logo = LoadLibIcon("LOGO-TORVEX120", 0, 32, -1, false);
  EXPECT_EQ(logo->Height(), 32);
  EXPECT_EQ(logo->Width(), 128);  // the aspect ratio follows
  const auto menuIcon = GetLibIcon("options", 16, 16, -1, true);
  EXPECT_EQ(menuIcon->Width(), 16);
  EXPECT_EQ(menuIcon->PixelFormat(), pf24bit);
  // GetLibIcon32 gives a QImage with an alpha channel, where the call above ends in a 24-bit
  // bitmap that has none. The corner pixel shows that the transparency survives loading.
  const auto watermark = GetLibIcon32("LOGO-TORVEX");
  EXPECT_GT(watermark->width(), 200);
  EXPECT_EQ(watermark->pixelColor(0, 0).alpha(), 0);  // keeps its transparent background
  const auto splash = LoadLibIcon("splash2013.png", 0, 0, -1, false);
  EXPECT_GE(splash->Width(), 400);
}

// Each loader has its own answer for a missing entry: a null pointer, a small placeholder picture
// or an empty text. Callers depend on these differences, so changing one of them needs a look at
// its callers.
TEST_F(BitmapLib, MissingEntriesGiveWhatCallersExpect) {
  EXPECT_EQ(LoadLibIcon("no-such-icon", 0, 0, -1, false), nullptr);
  // The pointer is used without a null check here, since this loader gives a 16 x 16 picture even
  // when the entry does not exist.
  const auto placeholder = GetLibIcon32("no-such-icon");
  EXPECT_EQ(placeholder->size(), QSize(16, 16));
  EXPECT_TRUE(GetLibText("no-such.html").isEmpty());
  EXPECT_EQ(GetLibStrings("no-such.glsl"), nullptr);
  // From here on the library is closed, and lookups of names that do exist must answer as for
  // missing entries without throwing. TearDown closes it a second time, so closing twice has to be
  // harmless.
  CloseBitmapLib();
  EXPECT_TRUE(GetLibText("style.html").isEmpty());
  EXPECT_EQ(LoadLibIcon("back", 0, 0, -1, false), nullptr);
}

// Does without the BitmapLib fixture, whose SetUp would open the archive before the log capture
// exists, and the opening lines would be lost.
TEST(BitmapLibLog, OpeningAndExtractingAreLogged) {
  testsupport::TLogCapture log;
  OpenBitmapLib(kShippedArchive, kDefaultBitmapLibPassword);
  const auto back = LoadLibIcon("back.png", 0, 24, -1, false);
  ASSERT_NE(back, nullptr);
  CloseBitmapLib();
  const QString text = log.Text();
  for (const QString& line :
       {QStringLiteral("Open BitmapLib ") + kShippedArchive, QStringLiteral("BitmapLib OK"),
        QStringLiteral("extract icon \"back\""), QStringLiteral("extract icon end ")})
    EXPECT_TRUE(text.contains(line)) << line.toStdString();
  // indexOf gives -1 for a text that is not found, which would pass this comparison for the first
  // message. The loop above is what proves that both messages are there.
  EXPECT_LT(text.indexOf(QStringLiteral("Open BitmapLib")), text.indexOf(QStringLiteral("BitmapLib OK")));
}

// A name without a dot gets .PNG, and so does one that ends in a dot: "name." becomes "name..PNG".
// One character after the dot is enough to leave the name alone, as "v1.2" shows.
TEST(BitmapLibNames, ShortExtensionsGetPng) {
  struct TCase {
    const char* name;
    const char* entry;
  };
  for (const TCase& t : {TCase{"back", "back.PNG"},
                         {"back.png", "back.png"},
                         {"move_1", "move_1.PNG"},
                         {"name.", "name..PNG"},
                         {"v1.2", "v1.2"},
                         {"bikepic.jpg", "bikepic.jpg"}})
    EXPECT_EQ(LibIconEntryName(t.name), t.entry) << t.name;
}

// Each test begins with no registered start-up steps, a closed library and no archive in the
// user's folder, then puts there the file it needs before calling Start.
class BitmapLibStartup : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registered steps are shared by the process. Without this, steps left by another test
    // would run as well when Start is called.
    ClearUnitInits();
    CloseBitmapLib();
    // No separator is added between the two parts, so the folder's path has to end with one.
    userCopy = GetAppDataFolder() + QString::fromLatin1(kBitmapLibName);
    // QFile::copy does not create folders, so the data folder must exist before a test copies the
    // archive into it.
    QDir().mkpath(GetAppDataFolder());
    // QFile::copy also refuses to overwrite, so a file left by an earlier run would make the
    // tests' copy fail.
    QFile::remove(userCopy);
  }
  void TearDown() override {
    QFile::remove(userCopy);
    ClearUnitInits();
    CloseBitmapLib();
    // The start-up installs a text reader that draws on the archive. It is taken out again so that
    // later tests do not find it in place.
    SetLibTextReader({});
  }
  // Registers the step that opens the archive before the one that loads the logos from it, then
  // runs them. The result is false when a step fails.
  bool Start() {
    RegisterDrawingUnits();
    RegisterTorvexUnit();
    return UnitInitStartup();
  }

  QString userCopy;
};

TEST_F(BitmapLibStartup, OpensTheUsersCopy) {
  ASSERT_TRUE(QFile::copy(kShippedArchive, userCopy));
  EXPECT_TRUE(Start());
  EXPECT_TRUE(BitmapLibOpen());
  EXPECT_FALSE(GetLibText("style.html").isEmpty());
}

// The bike model reads the saddle outline (and its other texts) from the archive the start-up opened.
TEST_F(BitmapLibStartup, TheStartUpLetsTheBikeModelReadTheSaddleOutline) {
  // With no reader set, the text has to be empty. This proves that the text read after Start comes
  // through the reader the start-up installed.
  SetLibTextReader({});
  ASSERT_TRUE(ReadLibText("saddle.poly").isEmpty());
  ASSERT_TRUE(QFile::copy(kShippedArchive, userCopy));
  ASSERT_TRUE(Start());
  const QString saddle = ReadLibText("saddle.poly");
  EXPECT_EQ(saddle, GetLibText("saddle.poly"));
  const auto outline = TElemPoly::CreateFromString(saddle.trimmed(), 0);
  ASSERT_NE(outline, nullptr);
  EXPECT_GE(outline->Count(), 6);
}

// The brand's logos are loaded by their own start-up step, after the archive is open.
TEST_F(BitmapLibStartup, TheBrandLogosAreLoadedOnceTheArchiveIsOpen) {
  ASSERT_TRUE(QFile::copy(kShippedArchive, userCopy));
  ASSERT_TRUE(Start());
  for (TTorvexLogo which : {TTorvexLogo::Large, TTorvexLogo::Graph, TTorvexLogo::About}) {
    const QImage logo = TorvexLogo(which);
    // The library's placeholder picture is 16 pixels wide, so a wider logo cannot be that
    // placeholder.
    EXPECT_GT(logo.width(), 16) << int(which);
  }
  EXPECT_EQ(TorvexLogo(TTorvexLogo::Graph).width(), 120);
  EXPECT_EQ(TorvexLogo(TTorvexLogo::About).width(), 96);
  // Closing the archive before asking again shows that the logos are held in memory and are not
  // read from the archive on each call.
  CloseBitmapLib();
  EXPECT_EQ(TorvexLogo(TTorvexLogo::Graph).width(), 120);  // kept
}

TEST_F(BitmapLibStartup, MissingArchiveStopsTheStartup) {
  // SetUp has removed the user's copy and this test puts nothing in its place, so the opening step
  // has no file to read.
  EXPECT_FALSE(Start());
  EXPECT_FALSE(BitmapLibOpen());
}

TEST_F(BitmapLibStartup, DamagedArchiveStopsTheStartup) {
  QFile damaged(userCopy);
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  QFile shipped(kShippedArchive);
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  // A zip file keeps its directory at the end, so the first 2000 bytes start like an archive but
  // cannot be opened as one.
  damaged.write(shipped.read(2000));  // cut off: no central directory
  damaged.close();
  EXPECT_FALSE(Start());
  // The same file gives two kinds of failure: the start-up catches the error and returns false,
  // while a direct call lets EZipError through to the caller.
  EXPECT_THROW(OpenBitmapLib(userCopy, kDefaultBitmapLibPassword), EZipError);
}

TEST_F(BitmapLibStartup, ADamagedUserCopyFallsBackToTheProgramsCopyAndIsRefreshed) {
  QTemporaryDir programFolder;
  const QString programCopy = programFolder.filePath(kBitmapLibName);
  ASSERT_TRUE(QFile::copy(kShippedArchive, programCopy));
  QFile damaged(userCopy);
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  // The user's copy is written after the program's copy, so its newer date must not protect it
  // from being replaced.
  damaged.write("not an archive, and newer than the program's copy");
  damaged.close();
  OpenBitmapLibCopies(userCopy, programCopy, kDefaultBitmapLibPassword);
  EXPECT_FALSE(GetLibText("style.html").isEmpty());
  QFile user(userCopy);
  QFile shipped(kShippedArchive);
  ASSERT_TRUE(user.open(QIODevice::ReadOnly));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  // Comparing all bytes shows that the fallback did more than read the program's copy: it also
  // wrote it over the damaged user copy.
  EXPECT_EQ(user.readAll(), shipped.readAll());
  // Neither readable: the error names the archive.
  QFile::remove(programCopy);
  // Opening for writing cuts the file to zero bytes, which spoils the copy that the call above had
  // just repaired.
  damaged.open(QIODevice::WriteOnly);
  damaged.close();
  try {
    OpenBitmapLibCopies(userCopy, programCopy, kDefaultBitmapLibPassword);
    // Reached only when nothing is thrown. ADD_FAILURE is needed because a try block without an
    // exception would otherwise pass silently.
    ADD_FAILURE() << "no error";
  } catch (const EZipError& e) {
    EXPECT_TRUE(ExceptionMessage(e).contains(userCopy)) << ExceptionMessage(e).toStdString();
  }
}

TEST_F(BitmapLibStartup, AnArchiveInTheCurrentFolderIsNeverRead) {
  QTemporaryDir elsewhere;
  ASSERT_TRUE(QFile::copy(kShippedArchive, elsewhere.filePath(kBitmapLibName)));
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
  // The result is kept and checked only after the old folder is set again. The current folder
  // belongs to the whole process, and the temporary one is deleted when the test ends.
  const bool started = Start();
  QDir::setCurrent(before);
  EXPECT_FALSE(started);
  EXPECT_FALSE(BitmapLibOpen());
}

TEST_F(BitmapLibStartup, AnOversizedEntryIsRefusedBeforeItIsUnpacked) {
  // One byte above the limit, the smallest size that must be refused.
  const QByteArray big(int(kMaxBitmapLibEntryBytes) + 1, 'x');
  const auto archive = TZipper(kDefaultBitmapLibPassword)
                           .CompressEntries({{"big.html", big}, {"small.html", QByteArray("<p>ok</p>")}});
  QFile file(userCopy);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(archive->data());
  file.close();
  // Opening succeeds although one entry is too big. The limit is applied when an entry is read, so
  // the small entry in the same archive stays usable.
  OpenBitmapLib(userCopy, kDefaultBitmapLibPassword);
  EXPECT_THROW(GetLibText("big.html"), EZipError);
  EXPECT_EQ(GetLibText("small.html"), "<p>ok</p>");
}

// A picture entry that is there but does not decode (not a picture, empty, cut short): the icon
// loader raises the decoder's error to its caller, the Graphics32 loader gives its empty 16 x 16
// picture, and the next good picture still loads.
TEST_F(BitmapLibStartup, APictureEntryThatDoesNotDecode) {
  QImage picture(12, 6, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
  ASSERT_TRUE(picture.save(&buffer, "PNG"));
  struct TCase {
    const char* name;
    QByteArray data;
  };
  const TCase cases[] = {
      {"noise.PNG", QByteArray("this is no picture at all")},
      {"empty.PNG", QByteArray()},
      {"cut.PNG", png.left(png.size() / 2)},
      {"wrongkind.png", QByteArray("GIF89a\x01\x00\x01\x00")},
  };
  // The entry is stored as good.PNG because the test asks for "good", and a name without an
  // extension is looked up with .PNG added.
  QList<std::pair<QString, QByteArray>> entries{{QStringLiteral("good.PNG"), png}};
  for (const TCase& c : cases) entries.push_back({QString::fromLatin1(c.name), c.data});
  const auto archive = TZipper(kDefaultBitmapLibPassword).CompressEntries(entries);
  QFile file(userCopy);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(archive->data());
  file.close();
  OpenBitmapLib(userCopy, kDefaultBitmapLibPassword);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(LoadLibIcon(QString::fromLatin1(c.name), 0, 0, -1, false), EReadError);
    const auto placeholder = GetLibIcon32(QString::fromLatin1(c.name));
    EXPECT_EQ(placeholder->size(), QSize(16, 16));
    // The good picture is loaded again after every failure, so an error that left the library in a
    // bad state would show at the case that caused it. Its width of 12 is the stored one.
    const auto good = LoadLibIcon(QStringLiteral("good"), 0, 0, -1, false);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->Width(), 12);
  }
}

TEST_F(BitmapLibStartup, PasswordIsASettingWithTheShippedDefault) {
  EXPECT_EQ(BitmapLibPassword(), kDefaultBitmapLibPassword);
  SettingsIni().WriteString("Settings", kBitmapLibPasswordSetting, "other");
  EXPECT_EQ(BitmapLibPassword(), "other");
  ASSERT_TRUE(QFile::copy(kShippedArchive, userCopy));
  // A wrong password shows only when an entry is unpacked, so the start-up succeeds and the first
  // read throws.
  EXPECT_TRUE(Start());  // opening does not check the password
  EXPECT_THROW(GetLibText("style.html"), EZipError);
  // The fixture does not reset the settings, so the default is written back here for the tests
  // that follow.
  SettingsIni().WriteString("Settings", kBitmapLibPasswordSetting, kDefaultBitmapLibPassword);
}

// Gives a transparent 20 x 20 picture with a filled square covering pixels 5 to 14 both ways, so
// (0, 0) is background and (10, 10) is the drawing.
QImage TwoTone(QColor inner) {
  QImage image(20, 20, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.fillRect(QRect(5, 5, 10, 10), inner);
  return image;
}

TEST(IconTransparency, BackgroundBecomesTheFaceColour) {
  TBitmapEx icon(TwoTone(Qt::red));
  // Zero sizes leave the picture unscaled. The colour has red in its high byte here, so 0x00FF00
  // is green and the square reads back as 0xFF0000.
  MakeIconTransparent(icon, 0, 0, 0x00FF00);  // green face
  EXPECT_EQ(icon.PixelFormat(), pf24bit);
  EXPECT_EQ(icon.GetPixelOnlyRGB(0, 0), 0x00FF00u);
  EXPECT_EQ(icon.GetPixelOnlyRGB(10, 10), 0xFF0000u);

  TBitmapEx onFace(TwoTone(Qt::blue));
  // A colour of -1 stands for the palette's button colour. Halving the height puts the square at
  // about 2.5 to 7.5, so (9, 5) lies just outside it, where smooth scaling could leave a tint.
  MakeIconTransparent(onFace, 0, 10, -1);
  const QColor face = QGuiApplication::palette().color(QPalette::Button);
  EXPECT_EQ(onFace.Height(), 10);
  EXPECT_EQ(onFace.Image().pixelColor(0, 0), face);
  EXPECT_EQ(onFace.Image().pixelColor(9, 5), face);  // the edge clean-up snaps blurred background
}

TEST(ButtonGlyphs, SizeFollowsTheButtonAndItsCaption) {
  struct TCase {
    TButtonGlyphLayout layout;
    int size;
    int expected;
  };
  // An asked size of 0 lets the layout decide: the first row gives 20, and the last row has the
  // same layout but asks for 24 and gets 24.
  const TCase cases[] = {
      {{30, true, false, false, 0}, 0, 20},  {{30, true, true, false, 12}, 0, 16},
      {{30, true, true, true, 12}, 0, 10},   {{12, true, false, false, 0}, 0, 10},
      {{30, false, true, false, 12}, 0, 16}, {{30, false, true, true, 12}, 0, 8},
      {{30, true, false, false, 0}, 24, 24},
  };
  for (const TCase& t : cases) EXPECT_EQ(ButtonGlyphSize(t.layout, t.size), t.expected);
}

TEST(ButtonGlyphs, DisabledGlyphIsTheGreyNormalOneOnATransparentBackground) {
  TBitmapEx picture(TwoTone(Qt::red));
  const TButtonGlyph glyph = MakeButtonGlyph(picture, 16, true, 0xFFFFFF, true);
  ASSERT_EQ(glyph.Normal.height(), 16);
  ASSERT_EQ(glyph.Disabled.size(), glyph.Normal.size());
  EXPECT_EQ(glyph.Normal.pixelColor(0, 0).alpha(), 0);
  // Scaled from 20 to 16 pixels, the square covers about 4 to 12, so (8, 8) is well inside it and
  // keeps its pure colour.
  EXPECT_EQ(glyph.Normal.pixelColor(8, 8), QColor(Qt::red));
  const QColor grey = glyph.Disabled.pixelColor(8, 8);
  EXPECT_EQ(grey.red(), grey.green());
  EXPECT_EQ(grey.green(), grey.blue());
  EXPECT_EQ(glyph.Disabled.pixelColor(0, 0).alpha(), 0);
  TBitmapEx single(TwoTone(Qt::red));
  EXPECT_TRUE(MakeButtonGlyph(single, 16, false, 0xFFFFFF, false).Disabled.isNull());
}

TEST_F(BitmapLib, ContactSheetForAPerson) {
  QDir().mkpath("icon_archive_pictures");
  constexpr int kCell = 56;
  const int count = int(std::size(kPictureNames));
  // Six pictures go in a row, each in a strip of three cells, 168 pixels wide. Adding 5 before
  // dividing rounds the rows up, so 7 pictures take 2 rows.
  QImage sheet(3 * kCell * 6, kCell * ((count + 5) / 6), QImage::Format_RGB32);
  sheet.fill(QGuiApplication::palette().color(QPalette::Button));
  QPainter p(&sheet);
  for (int i = 0; i < count; ++i) {
    const QString name = QString::fromLatin1(kPictureNames[i]);
    const int x0 = (i % 6) * 3 * kCell;
    const int y0 = (i / 6) * kCell;
    int x = x0 + 4;
    // The three sizes start 4, 26 and 56 pixels into the strip. A wide picture is cut at the
    // strip's end, which leaves the 48-pixel size at most 112 pixels of width.
    for (int size : {16, 24, 48}) {
      const auto icon = GetLibIcon(name, 0, size, -1, true);
      if (icon)
        p.drawImage(x, y0 + 4, icon->Image().copy(0, 0, std::min(icon->Width(), 3 * kCell - (x - x0)), size));
      x += size + 6;
    }
  }
  // The painter has to finish before the sheet is saved, since it is still active on the image
  // until then.
  p.end();
  EXPECT_TRUE(sheet.save("icon_archive_pictures/sheet.png"));
  for (const char* name : {"splash2013.png", "LOGO-TORVEX", "quiverticon120", "bikepic.jpg"})
    GetLibIcon32(QString::fromLatin1(name))->save(QStringLiteral("icon_archive_pictures/%1.png").arg(name));
}

}  // namespace
