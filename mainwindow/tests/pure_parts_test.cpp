// The main window's parts without widgets: file references, tab captions, the command states and
// the program settings in the store.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "bikemodel/bike_templates.h"
#include "bikemodel/frame_calculator.h"
#include "foundation/folders.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "mainwindow/file_reference.h"
#include "mainwindow/language_start.h"
#include "mainwindow/main_commands.h"
#include "mainwindow/program_main.h"
#include "mainwindow/program_settings.h"
#include "mainwindow/project_file_check.h"
#include "mainwindow/window_bounds.h"
#include "platform/registry_ini_file.h"
#include "testsupport/modal_driver.h"

namespace {

// A reference may begin with a bracket of four numbers for the window's bounds, and anything from
// a "/" or "|" up to the closing bracket is ignored. A number that cannot be read counts as 0, so
// "[a 20 800 600|2]" gives QRect(0, 20, 800, 600). Blanks around the name go, and so does "
// /NOSPLASH" behind the extension.
TEST(FileReference, BoundsPrefixAndTextBehindTheExtension) {
  struct Case {
    const char* text;
    const char* file;
    bool bounds;
    QRect rect;
  };
  const Case cases[] = {
      {"[10 20 800 600]/b/x.qvk", "/b/x.qvk", true, QRect(10, 20, 800, 600)},
      {"[10 20 800 600/1]/b/x.qvk", "/b/x.qvk", true, QRect(10, 20, 800, 600)},
      {"[a 20 800 600|2] /b/x.qvk", "/b/x.qvk", true, QRect(0, 20, 800, 600)},
      {"/b/x.qvk /NOSPLASH", "/b/x.qvk", false, QRect()},
      {"/b/X.QVK.bak", "/b/X.QVK.bak", false, QRect()},
      {"/b/x.qvk.d/y.qvk", "/b/x.qvk.d/y.qvk", false, QRect()},
      {"  /b/y.bke ", "/b/y.bke", false, QRect()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TFileReference r = ParseFileReference(c.text);
    EXPECT_EQ(r.FileName, c.file);
    EXPECT_EQ(r.HasBounds, c.bounds);
    // Without a prefix only HasBounds is checked; what Bounds then holds is left open.
    if (c.bounds) {
      EXPECT_EQ(r.Bounds, c.rect);
    }
  }
}

// A bike inside a folder whose name begins like another bike's: the name is never cut to the other.
TEST(FileReference, TheExtensionIsCutOnlyWhereAFileNameEnds) {
  // Real files are needed because the parsing is checked against different states of the disk:
  // x.qvk and "a.qvk b.qvk" exist from the start, while y.qvk is first missing and then created.
  // Its name must come back whole both times, although "x.qvk" inside it is the name of an
  // existing file.
  QTemporaryDir dir;
  const QString other = dir.filePath("x.qvk");
  const QString inner = dir.filePath("x.qvk.d/y.qvk");
  const QString spaced = dir.filePath("a.qvk b.qvk");
  ASSERT_TRUE(QDir().mkpath(dir.filePath("x.qvk.d")));
  for (const QString& f : {other, spaced}) {
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  EXPECT_EQ(ParseFileReference(inner).FileName, inner);  // missing: "FileNotExists" names it whole
  QFile file(inner);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_EQ(ParseFileReference(inner).FileName, inner);
  // The blank behind the first ".qvk" does not end this name, although the blank before /NOSPLASH
  // ends the next one.
  EXPECT_EQ(ParseFileReference(spaced).FileName, spaced);
  EXPECT_EQ(ParseFileReference(other + " /NOSPLASH").FileName, other);
  // x.qvk is a plain file, so "/rest" cannot be a path below it and is dropped. In the next line
  // ".bak" carries the file name on, so nothing is cut.
  EXPECT_EQ(ParseFileReference(other + "/rest").FileName, other);
  EXPECT_EQ(ParseFileReference(other + ".bak").FileName, other + ".bak");
}

// The number counts the equal names up to the given index: in Alpha, Beta, Alpha index 0 becomes
// "(1)" and index 2 becomes "(2)", while Beta stands alone and gets none. The caption itself may
// carry a mark: "Alpha *" is counted by names[2], not by its own text, and the number goes behind
// the star.
TEST(TabCaptions, SameBikeNamesAreNumberedInWindowOrder) {
  const QStringList names = {"Alpha", "Beta", "Alpha"};
  EXPECT_EQ(GetBikeCaption("Alpha", names, 0), "Alpha (1)");
  EXPECT_EQ(GetBikeCaption("Beta", names, 1), "Beta");
  EXPECT_EQ(GetBikeCaption("Alpha *", names, 2), "Alpha * (2)");
  // The first closed: the other shows the plain name again.
  EXPECT_EQ(GetBikeCaption("Alpha", {"Beta", "Alpha"}, 1), "Alpha");
}

TEST(MainCommands, StatesFollowTheOpenProjects) {
  // One snapshot is changed step by step, and the states have to be computed again after each
  // change, because st is a result and not a view of s.
  TMainSnapshot s;
  TMainCommandStates st = MainCommandStates(s);
  EXPECT_TRUE(st.Enabled[mcOpen]);
  EXPECT_FALSE(st.Enabled[mcCloseAll]);
  EXPECT_FALSE(st.Enabled[mcNextTab]);
  EXPECT_FALSE(st.Enabled[mcOpenRecent]);
  // Being offered is separate from being enabled: these three must not even show.
  for (TMainCommandId id : {mcToolBarPos, mcArrangeWindows, mcMaximizeWindows})
    EXPECT_FALSE(st.Visible[id]) << MainCommands()[id].Name << " is offered";
  s.ProjectCount = 2;
  s.HasRecentFiles = true;
  st = MainCommandStates(s);
  EXPECT_TRUE(st.Enabled[mcOpen]);  // its warning explains the limit
  EXPECT_TRUE(st.Enabled[mcCloseAll]);
  EXPECT_TRUE(st.Enabled[mcNextTab]);
  EXPECT_TRUE(st.Enabled[mcOpenRecent]);
  // Closing outweighs the rest of the snapshot: two projects and the recent files are still set,
  // yet no command may stay enabled.
  s.Closing = true;
  st = MainCommandStates(s);
  for (bool e : st.Enabled) EXPECT_FALSE(e);
  // Every command has its own action name.
  QStringList names;
  // A name used twice would leave fewer entries than kMainCommandCount once the duplicates are
  // removed.
  for (const TMainCommand& c : MainCommands()) names << c.Name;
  names.removeDuplicates();
  EXPECT_EQ(names.size(), kMainCommandCount);
}

// Gives each test an empty store in a folder of its own. The folder is declared first because the
// store's path is built from it, and it is removed only after the store is gone. GlobalSettings()
// is not part of the fixture: what a test sets there outlasts it, which is why some tests put
// values back at their end.
class ProgramSettingsTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  TRegistryIniFile ini{"Software\\Quivert2013", dir.filePath("r.ini")};
};

TEST_F(ProgramSettingsTest, ValuesAreClampedOnReading) {
  struct Case {
    int decimals, wantDecimals, render, wantRender;
  };
  // Decimals are held to 0 or 1, so -3 is read as 0 and 7 as 1. A render mode of 9 comes down to
  // 3, while a value within the range, such as 1 for rmOGL, passes unchanged.
  for (const Case& c : {Case{-3, 0, 2, rmGR32}, Case{7, 1, 9, 3}, Case{1, 1, 1, rmOGL}}) {
    ini.WriteInteger("Settings", "CoordDecimalDigits", c.decimals);
    ini.WriteInteger("Settings", "RenderMode", c.render);
    ReadProgramSettings(ini);
    EXPECT_EQ(LengthDecimals(), c.wantDecimals);
    EXPECT_EQ(GlobalSettings().RenderMode, c.wantRender);
  }
  ini.WriteInteger("Settings", "ToolbarPos", 3);
  // The stored 3 is read as 2, and writing the result back replaces the 3 in the store.
  // OpenDirWasEmpty is set because this fresh store has no folder entry.
  const TMainSettings s = ReadProgramSettings(ini);
  EXPECT_EQ(s.ToolbarPos, 2);
  EXPECT_TRUE(s.OpenDirWasEmpty);
  WriteProgramSettings(ini, s);
  EXPECT_EQ(ini.ReadInteger("Settings", "ToolbarPos", 0), 2);
}

TEST_F(ProgramSettingsTest, GraphOptionsStartAfreshWithTheGradientsSetting) {
  TGlobals& g = GlobalSettings();
  // Each pass first loads options for two graphs and sets the sag origin, so that the read has
  // something to drop. Afterwards only the stored GraphGradients value may decide about gradients,
  // and both of its values are tried.
  for (bool gradients : {false, true}) {
    g.GraphsXOrigoAtSag = true;
    g.LoadGraphOptions("[LEVRAT:x0][SHKCMP:grad]");
    ini.WriteBool("Settings", "GraphGradients", gradients);
    ReadProgramSettings(ini);
    EXPECT_FALSE(g.GraphsXOrigoAtSag);
    EXPECT_TRUE(g.GraphOptions.isEmpty()) << g.SaveGraphOptions().toStdString();
    EXPECT_EQ(g.GraphShowGradients, gradients);
  }
  g.GraphShowGradients = true;
}

TEST_F(ProgramSettingsTest, SettingsSurviveAWriteAndRead) {
  GlobalSettings().PerpStep = 33.5;
  GlobalSettings().OpenDir = "/some/bikes/";
  GlobalSettings().ReloadOpenedFiles = false;
  TMainSettings s;
  s.LastValuePanelPos = 3;
  WriteProgramSettings(ini, s);
  // The globals get other values between writing and reading, so 33.5, the folder and the false
  // below can only have come from the store.
  GlobalSettings().PerpStep = 1;
  GlobalSettings().OpenDir.clear();
  GlobalSettings().ReloadOpenedFiles = true;
  const TMainSettings back = ReadProgramSettings(ini);
  EXPECT_DOUBLE_EQ(GlobalSettings().PerpStep, 33.5);
  EXPECT_EQ(GlobalSettings().OpenDir, "/some/bikes/");
  EXPECT_FALSE(GlobalSettings().ReloadOpenedFiles);
  // A folder was stored this time, so the flag is the opposite of the one read from the empty
  // store in the clamping test.
  EXPECT_FALSE(back.OpenDirWasEmpty);
  EXPECT_EQ(back.LastValuePanelPos, 3);
  // Later tests share this global, so it goes back to true.
  GlobalSettings().ReloadOpenedFiles = true;
}

TEST_F(ProgramSettingsTest, OpenFilesSkipWindowsWithoutFileAndKeepNoLayoutWhileLoading) {
  // The first window has no file and takes no number: x.qvk is stored under "0" with its layout
  // under "ws_0", and "1" must not exist. Its rectangle becomes the prefix "[10 20 800 600]", the
  // same form that ParseFileReference takes apart.
  WriteOpenFiles(ini, {{QRect(1, 2, 3, 4), "", "ws-a"}, {QRect(10, 20, 800, 600), "/b/x.qvk", "ws-b"}}, false,
                 "/b/x.qvk");
  EXPECT_EQ(ini.ReadString("OpenFiles", "0", ""), "[10 20 800 600]/b/x.qvk");
  EXPECT_EQ(ini.ReadString("OpenFiles", "ws_0", ""), "ws-b");
  EXPECT_FALSE(ini.ValueExists("OpenFiles", "1"));
  EXPECT_EQ(ini.ReadString("Settings", "ActiveWnd", ""), "/b/x.qvk");
  // The second argument limits how many files are returned; here the list ends before the limit
  // does.
  const auto items = ReadFilesToReload(ini, 2);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].Text, "[10 20 800 600]/b/x.qvk");
  EXPECT_EQ(items[0].WindowSettings, "ws-b");

  // With the flag set no layouts are kept. The first call left a "ws_0" in this store, so the
  // write must also remove old layouts, or x.qvk would be reopened with the layout of an earlier
  // session.
  WriteOpenFiles(ini, {{QRect(), "/b/x.qvk", "ws"}, {QRect(), "/b/y.qvk", "ws"}, {QRect(), "/b/z.qvk", "ws"}},
                 true, "");
  EXPECT_FALSE(ini.ValueExists("OpenFiles", "ws_0"));
  EXPECT_EQ(ReadFilesToReload(ini, 2).size(), 2u);  // the reopening stops at two
}

TEST_F(ProgramSettingsTest, RecentFilesStopAtTheFirstGap) {
  // Reading follows the numbered keys until one is missing. Two entries are written, so the one
  // added under "4" lies behind a gap and is not reached: the count stays 2.
  WriteRecentFiles(ini, {"/a.qvk \"A\"", "/b.qvk \"B\""});
  EXPECT_EQ(ReadRecentFiles(ini), QStringList({"/a.qvk \"A\"", "/b.qvk \"B\""}));
  ini.WriteString("Files", "4", "/d.qvk \"D\"");
  EXPECT_EQ(ReadRecentFiles(ini).size(), 2);
}

TEST_F(ProgramSettingsTest, DerailleurDefaultsCurveLimitAndDrawingFont) {
  // Nothing has been written yet, so this read shows the defaults.
  TMainSettings s = ReadProgramSettings(ini);
  EXPECT_EQ(s.RDAngle, 15.0);  // absent: the program's default
  EXPECT_EQ(s.RDXOffs0, 25.0);
  EXPECT_EQ(s.MaxCurves, 4);  // 6 by default, at most 4
  struct TCase {
    double angle, offset;
    int curves;
    double wantAngle, wantOffset;
    int wantCurves;
  };
  // The angle is held to -10 to 45, the offset to 0 to 100 and the curves to 2 to 4. The first
  // case therefore turns 60, -5 and 1 into 45, 0 and 2, the second meets the opposite ends of the
  // first two ranges, and the third lies inside all of them and must pass unchanged.
  for (const TCase& c :
       {TCase{60, -5, 1, 45, 0, 2}, TCase{-20, 150, 3, -10, 100, 3}, TCase{20, 30, 4, 20, 30, 4}}) {
    ini.WriteFloat("Settings", "RDAngle", c.angle);
    ini.WriteFloat("Settings", "RDXOffs0", c.offset);
    ini.WriteInteger("Settings", "MaxCurves", c.curves);
    s = ReadProgramSettings(ini);
    EXPECT_EQ(s.RDAngle, c.wantAngle);
    EXPECT_EQ(s.RDXOffs0, c.wantOffset);
    // Reading has a side effect besides its result: it also sets these two static defaults of the
    // calculator.
    EXPECT_EQ(TFrameCalculator::DefaultRDChainSlope, c.wantAngle);  // what new bikes take
    EXPECT_EQ(TFrameCalculator::DefaultRDCogsXOffs, c.wantOffset);
    EXPECT_EQ(s.MaxCurves, c.wantCurves);
  }
  // The last case left 20 and 30 in the calculator. With the entries gone, a read has to set the
  // defaults 15 and 25 again and not just skip what is absent. Its result is dropped, so s still
  // holds 20 and 30 for the writes below.
  ini.DeleteValue("Settings", "RDAngle");
  ini.DeleteValue("Settings", "RDXOffs0");
  ReadProgramSettings(ini);
  EXPECT_EQ(TFrameCalculator::DefaultRDChainSlope, 15.0);
  EXPECT_EQ(TFrameCalculator::DefaultRDCogsXOffs, 25.0);
  QFont font("Some Drawing Font", 13);
  font.setItalic(true);
  GlobalSettings().DrawingFont = font;
  // A store that never had the two entries is needed here: s carries values for them, and writing
  // must still not create the keys.
  TRegistryIniFile fresh("Software\\Quivert2013", dir.filePath("fresh.ini"));
  WriteProgramSettings(fresh, s);
  EXPECT_FALSE(fresh.ValueExists("Settings", "RDAngle"));  // never written
  EXPECT_FALSE(fresh.ValueExists("Settings", "RDXOffs0"));
  WriteProgramSettings(ini, s);
  // The global is set to a plain font first, so the family and the italic style below can only
  // come from the store.
  GlobalSettings().DrawingFont = QFont();
  ReadProgramSettings(ini);
  EXPECT_EQ(GlobalSettings().DrawingFont.family(), "Some Drawing Font");
  EXPECT_TRUE(GlobalSettings().DrawingFont.italic());  // name and style; the size is the program's
  EXPECT_EQ(ini.ReadBinaryStream("Settings", "DrawingFont").size(), 257);
}

// Two moves happen once each, and each leaves its own mark in the store. The first call takes the
// software renderer to OpenGL. The second finds the mode already rmOGL and changes nothing. The
// third starts from the software renderer again, but the OpenGL try is spent, so it goes to Skia.
// By the fourth both marks are set and rmGR32 stays.
TEST_F(ProgramSettingsTest, OpenGLIsTriedOnceAndTheTryIsMarkedAtOnce) {
  GlobalSettings().RenderMode = rmGR32;
  ApplyRenderStartupTry(ini);
  EXPECT_EQ(GlobalSettings().RenderMode, rmOGL);
  EXPECT_EQ(ini.ReadInteger("Settings", "GL_VERSION_FORCE_TRY", 0), 1);
  GlobalSettings().RenderMode = rmOGL;  // the user's choice afterwards stays
  ApplyRenderStartupTry(ini);
  EXPECT_EQ(GlobalSettings().RenderMode, rmOGL);
  EXPECT_FALSE(ini.ValueExists("Settings", "RenderSKIAVersion")) << "read only for the software renderer";
  // The software renderer moves to Skia once, marked at once; afterwards it stays.
  GlobalSettings().RenderMode = rmGR32;
  ApplyRenderStartupTry(ini);
  EXPECT_EQ(GlobalSettings().RenderMode, rmSKIA);
  // The chosen setting moves together with the mode in use, so the two do not differ after the
  // start.
  EXPECT_EQ(GlobalSettings().RenderModeSetting, rmSKIA);
  EXPECT_EQ(ini.ReadInteger("Settings", "RenderSKIAVersion", 0), 1);
  GlobalSettings().RenderMode = rmGR32;
  ApplyRenderStartupTry(ini);
  EXPECT_EQ(GlobalSettings().RenderMode, rmGR32);
}

// Taking the value also removes it, so a second take gives an empty text. A value of blanks counts
// as nothing to take and is not removed.
TEST_F(ProgramSettingsTest, HandOverValueIsTakenOnceAndBlanksAreLeft) {
  EXPECT_EQ(TakeLoadNow(ini), "");
  WriteLoadNow(ini, "   ");
  EXPECT_EQ(TakeLoadNow(ini), "");
  EXPECT_TRUE(ini.ValueExists("Run", "LoadNow"));  // blanks stay
  // Written by another process (another object on the same file).
  TRegistryIniFile other("Software\\Quivert2013", dir.filePath("r.ini"));
  // ini has already looked at this key, so it must notice what another object has written to the
  // file since, and not answer from what it read earlier.
  WriteLoadNow(other, "/b/x.qvk");
  EXPECT_EQ(TakeLoadNow(ini), "/b/x.qvk");
  EXPECT_EQ(TakeLoadNow(ini), "");
}

}  // namespace

namespace {

TEST(WindowBounds, OnlyAWindowOutOfReachIsBroughtBack) {
  // Two monitors stand side by side, the right one beginning at x = 1600. What counts is how much
  // of the title strip can be reached: 800 px from x = -700 leave 100 px on the desktop, which is
  // enough, while from x = -790 only 10 px are left.
  const QList<QRect> areas = {QRect(0, 0, 1600, 1000), QRect(1600, 0, 1280, 1024)};
  struct TCase {
    QRect bounds;
    bool kept;
  };
  const TCase cases[] = {
      {QRect(100, 100, 800, 600), true},    // on the first monitor
      {QRect(1700, 50, 800, 600), true},    // on the second
      {QRect(1550, 50, 800, 600), true},    // across both
      {QRect(-700, 50, 800, 600), true},    // mostly off, its title strip still 100 px on the desktop
      {QRect(5000, 100, 800, 600), false},  // a monitor that is gone
      {QRect(100, -590, 800, 600), false},  // title strip above the desktop
      {QRect(-790, 100, 800, 600), false},  // 10 px left to grab
  };
  for (const TCase& c : cases) {
    const QRect r = CorrectedWindowBounds(c.bounds, areas);
    if (c.kept) {
      EXPECT_EQ(r, c.bounds) << c.bounds.x() << ',' << c.bounds.y();
    } else {
      // A window brought back lands wholly inside the first area and keeps its size; only its
      // position changes.
      EXPECT_TRUE(areas[0].contains(r)) << c.bounds.x() << ',' << c.bounds.y();
      EXPECT_EQ(r.size(), c.bounds.size());
    }
  }
  // Larger than the monitor: limited to it.
  EXPECT_EQ(CorrectedWindowBounds(QRect(9000, 0, 4000, 3000), areas), areas[0]);
  // With no areas known there is nothing to measure against, so the bounds come back as they are.
  EXPECT_EQ(CorrectedWindowBounds(QRect(9000, 0, 400, 300), {}), QRect(9000, 0, 400, 300));
}

// A maximised window whose outer bounds do not cover its monitor's work area is given the work area.
TEST(WindowBounds, AMaximisedWindowShortOfTheWorkAreaIsGivenIt) {
  const QRect work(0, 30, 1600, 970);
  struct Case {
    QRect frame;
    bool corrected;
  };
  // A frame equal to the work area or reaching 4 px beyond it on each side covers it and needs
  // nothing. One that ends a single pixel short on the right is corrected, and so is one of the
  // right size that lies 1600 px further along.
  for (const Case& c :
       {Case{work, false}, Case{work.adjusted(-4, -4, 4, 4), false}, Case{QRect(100, 100, 1280, 860), true},
        Case{work.adjusted(0, 0, -1, 0), true}, Case{work.translated(1600, 0), true}}) {
    // No value means that the window is left alone; a value is the work area itself, not a mix of
    // both rectangles.
    const std::optional<QRect> r = MaximizedBoundsCorrection(c.frame, work);
    EXPECT_EQ(r.has_value(), c.corrected);
    if (r) {
      EXPECT_EQ(*r, work);
    }
  }
  EXPECT_FALSE(MaximizedBoundsCorrection(QRect(0, 0, 10, 10), QRect()).has_value()) << "no monitor known";
}

}  // namespace

namespace {

TEST(ProjectFileCheck, PlainFailuresAreToldAndPossibleBikesLeftToTheReader) {
  QTemporaryDir dir;
  // Writes a file into the temporary folder and returns its full path for the table below. The
  // file is closed when f goes out of scope, so the check later finds all its bytes.
  const auto write = [&](const char* name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return dir.filePath(name);
  };
  // A zero byte among 3000 letters must be enough for "not a bike file". The utf16 case below has
  // zero bytes as well, but it begins with the byte order mark FF FE and has to pass.
  QByteArray binary(3000, 'x');
  binary[100] = '\0';
  // A pipe would block a reader; a file bigger than any bike costs no disk while it is sparse.
  const QString fifo = dir.filePath("pipe.qvk");
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString huge = write("huge.qvk", "QUIVERT DATA FILE\r\n");
  // 65 << 20 bytes are 65 MB, one more than the limit. The proper first line stays in place, so
  // only the size can be the reason for the refusal.
  ASSERT_TRUE(QFile::resize(huge, qint64(65) << 20));
  struct TCase {
    QString file;
    const char* says;  // empty: no problem seen
  };
  // An empty text does not mean that the file can be read: a missing one and one cut short are
  // passed on as well. The utf16 bytes need their length of 8 given, because without it QByteArray
  // would stop at the first zero byte.
  const TCase cases[] = {
      {write("empty.qvk", ""), "empty"},
      {write("blank.qvk", "  \r\n \n"), "empty"},
      {write("random.qvk", binary), "not a bike file"},
      {write("newer.qvk", "QUIVERT DATA FILE\r\nVersion 99\r\nABCD\r\n"),
       ""},  // the reader reads its older parts
      {write("current.qvk", "QUIVERT DATA FILE\r\nVersion 14\r\nAB"), ""},  // cut short: the reader tells
      {write("old.qvk", "My bike\nVersion 3\nsome values\n"), ""},
      {write("utf16.qvk", QByteArray("\xFF\xFE<\0?\0x\0", 8)), ""},
      {dir.filePath("missing.qvk"), ""},
      {dir.path(), "not a bike file"},
      {fifo, "not a bike file"},
      {huge, "bike files are at most 64 MB"},
  };
  for (const TCase& c : cases) {
    const QString problem = ProjectFileProblem(c.file);
    if (*c.says == 0) {
      EXPECT_TRUE(problem.isEmpty()) << c.file.toStdString() << ": " << problem.toStdString();
    } else {
      EXPECT_TRUE(problem.contains(c.says)) << c.file.toStdString() << ": " << problem.toStdString();
      EXPECT_FALSE(problem.contains("too new?"));
    }
  }
  // The message names the file without its folder.
  EXPECT_EQ(ProjectFileProblemMessage("/a/b/empty.qvk", "The file is empty."),
            "empty.qvk\r\rThe file is empty.");
}

}  // namespace

namespace {

// The English file ships beside the program (and its tests).
TEST(LanguageList, TheShippedEnglishFileIsListedByItsOwnName) {
  const TLanguageList list = ReadLanguageList(GetProgramFolder());
  // Codes and Names run in parallel, so an index found in one is used in the other. The code has
  // to exist before it serves as an index, hence the assertion.
  const qsizetype eng = list.Codes.indexOf("ENG");
  ASSERT_GE(eng, 0) << list.Codes.join(',').toStdString();
  EXPECT_EQ(list.Names[eng], "English");
  EXPECT_EQ(list.Codes.size(), list.Names.size());
  EXPECT_TRUE(ReadLanguageList("/no/such/folder/").Codes.isEmpty());
}

// The list holds the translation files below the size limit that name their language, under the
// first three letters of their extension in upper case; a file that cannot be read is left out.
TEST(LanguageList, SizeNameAndExtensionDecideWhatIsListed) {
  // The same five files are put into the program's folder and the user's folder, yet each code is
  // expected once, so an entry found in both must not be listed twice. "tsbx" shortens to TSB.
  // "tsc" gives no language name, "tsd" lacks the first line of a translation file, and "tse" is
  // padded with 0x40000 = 262144 blanks to exceed the size limit.
  QTemporaryDir program;
  ASSERT_TRUE(QDir(program.path()).mkpath("lng"));
  const QString user = GetAppDataFolder() + "lng/";
  ASSERT_TRUE(QDir().mkpath(user));
  const QByteArray head = "\xEF\xBB\xBF; Quivert test translation file\n[Language]\n";
  struct Case {
    const char* ext;
    QByteArray text;
  };
  const std::vector<Case> files = {
      {"tsa", head + "__Language=Testish\n"},
      {"tsbx", head + "__Language=Long Extension\n"},
      {"tsc", head + "Other=no name\n"},
      {"tsd", "not a translation file\n"},
      {"tse", head + "__Language=Too Big\n" + QByteArray(0x40000, ' ')},
  };
  for (const Case& c : files)
    for (const QString& folder : {program.filePath("lng/"), user}) {
      QFile f(folder + "lang." + c.ext);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.text);
    }
  const TLanguageList list = ReadLanguageList(program.path() + "/");
  // The user's folder outlives the test, so its files go before the checks; left there they would
  // appear in the lists of later tests.
  for (const Case& c : files) QFile::remove(user + "lang." + c.ext);
  EXPECT_EQ(list.Codes, QStringList({"TSA", "TSB"}));
  EXPECT_EQ(list.Names, QStringList({"Testish", "Long Extension"}));
}

// The chosen language falls back to English; only an English file that cannot be read either ends
// the start with the fatal message.
TEST(LanguageStart, AnUnreadableLanguageFallsBackToEnglishAndOnlyEnglishIsFatal) {
  const QString user = GetAppDataFolder() + "lng/";
  ASSERT_TRUE(QDir().mkpath(user));
  const QByteArray broken = "not a translation file\n";
  struct Case {
    const char* lang;
    bool englishBroken;
    bool started;
  };
  // Both cases choose a language whose file is broken. In the first the shipped English file still
  // works, so the start succeeds with "eng". In the second a broken lang.eng in the user's folder
  // takes its place, so nothing is left to fall back to.
  for (const Case& c : {Case{"tsq", false, true}, Case{"tsr", true, false}}) {
    SCOPED_TRACE(c.lang);
    QFile::remove(user + "lang." + c.lang);
    {
      QFile f(user + "lang." + c.lang);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(broken);
    }
    QFile english(user + "lang.eng");
    if (c.englishBroken) {
      // Newer than the shipped file, so it is the one read.
      QFile::remove(english.fileName());
      ASSERT_TRUE(english.open(QIODevice::WriteOnly));
      english.write(broken);
      english.close();
    }
    QString shown;
    bool started = false;
    try {
      // A message is awaited only where the start should fail, and its text is kept in shown. The
      // quiet case must leave shown empty of the fatal text.
      testsupport::TModalDriver driver(testsupport::MessageStepIf(!c.started, &shown));
      started = StartLanguage(c.lang);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the start failed without its message: " << e.what();
    }
    // The English tables of the program come back for the tests after this one.
    QFile::remove(user + "lang." + c.lang);
    QFile::remove(english.fileName());
    EXPECT_EQ(started, c.started);
    if (c.started) {
      EXPECT_EQ(GetLanguageHandler()->LangID(), "eng");
    }
    EXPECT_EQ(shown.contains("Fatal Translation file error..."), !c.started) << shown.toStdString();
    // The broken English file has been removed by now, so the program's own is read again. The
    // test stops if that fails, since the next case and the later tests need these tables.
    ASSERT_TRUE(InitLanguage("eng"));
    EXPECT_EQ(GetLanguageHandler()->GetString("Open"), "Open");
  }
}

// Templates that cannot be read end the start with their message; the shipped ones start quietly.
TEST(TemplateStart, ADamagedArchiveIsToldAndTheShippedOneStarts) {
  const QString user = GetAppDataFolder() + kTemplateArchiveName;
  struct Case {
    const char* userFile;  // nullptr: none, the program's archive is used
    bool started;
  };
  // The damaged archive comes first, so the loop ends with the shipped one loaded and the count
  // after it has templates to find.
  for (const Case& c : {Case{"not an archive", false}, Case{nullptr, true}}) {
    SCOPED_TRACE(c.started);
    // An archive left in the user's folder would be read in the nullptr case too, so any old one
    // goes first.
    QFile::remove(user);
    if (c.userFile) {
      // Newer than the shipped archive, so it is the one read.
      QFile f(user);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.userFile);
    }
    QString shown;
    bool started = false;
    {
      testsupport::TModalDriver driver(testsupport::MessageStepIf(!c.started, &shown));
      started = StartTemplates();
    }
    // Removed before the checks, so that a failing case leaves no damaged archive behind for the
    // next start.
    QFile::remove(user);
    EXPECT_EQ(started, c.started);
    EXPECT_EQ(shown.contains("The bike templates could not be read."), !c.started) << shown.toStdString();
  }
  EXPECT_GT(TemplateCount(0), 0);
}

}  // namespace
