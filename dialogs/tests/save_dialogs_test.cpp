// Every save dialog of the program, driven as a user fills it: whatever name is typed, the file
// written has the chosen type's extension and content, the replace question names that file, and
// the program opens it again.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/picture_text_filter.h"
#include "dialogs/movie_maker.h"
#include "dialogs/shock_curve_file.h"
#include "dialogs/shock_curve_form.h"
#include "foundation/globals.h"
#include "projectwindow/bike_screenshot.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/sample_window_test.h"
#include "projectwindow/tests/shown_window.h"
#include "testsupport/modal_driver.h"
#include "testsupport/save_dialog_steps.h"

namespace {

using testsupport::TModalDriver;

struct TDialogKind {
  const char* Name;
  QString Type;      // as the dialog lists it
  QString Ext;       // the extension every file written takes
  QString Other;     // an extension of another type
  bool OtherListed;  // whether the dialog lists that other type too
  // Opens the dialog and saves as the driver fills it.
  std::function<void()> Save;
  // Whether File holds what this kind writes, and opens in the program.
  std::function<void(const QString& File)> CheckWritten;
  // A window that may come and go by itself while the file is made (the movie's progress).
  bool ShowsProgress = false;
};

class SaveDialogsTest : public projectwindowtests::SampleWindowTest {
 protected:
  void SetUp() override {
    SampleWindowTest::SetUp();
    keptExportDir = GlobalSettings().ExportDir;
    keptOpenDir = GlobalSettings().OpenDir;
    w->AskFileName = nullptr;
  }
  void TearDown() override {
    GlobalSettings().ExportDir = keptExportDir;
    GlobalSettings().OpenDir = keptOpenDir;
    SampleWindowTest::TearDown();
  }
  // Every way of typing the name, for each kind: what is written, what is asked, and that it opens.
  void SaveEachWay(const std::vector<TDialogKind>& kinds);
  QString keptExportDir, keptOpenDir;
};

void SaveDialogsTest::SaveEachWay(const std::vector<TDialogKind>& kinds) {
  using testsupport::TTypeChosen;
  for (const TDialogKind& k : kinds) {
    const struct {
      const char* what;
      QString typed;
      QString written;  // the name of the file written
      bool exists;      // a file of that name is there before
      TTypeChosen when = TTypeChosen::BeforeName;
    } cases[] = {
        {"a name without extension", "User Horst 160", "User Horst 160" + k.Ext, false},
        {"a name with a dot", "Größe 1.5", "Größe 1.5" + k.Ext, false},
        {"another type's extension", "front" + k.Other, "front" + k.Other + k.Ext, false},
        {"the right extension", "mine" + k.Ext, "mine" + k.Ext, false},
        {"the name of an existing file", "old", "old" + k.Ext, true},
        {"an existing file with a dot", "v1.2", "v1.2" + k.Ext, true},
        // The type picked after the name was typed: what was typed stays, but for the extension
        // of another type the dialog lists.
        {"a name with a dot, then the type", "Größe 1.5", "Größe 1.5" + k.Ext, false, TTypeChosen::AfterName},
        {"an existing file with a dot, then the type", "v1.2", "v1.2" + k.Ext, true, TTypeChosen::AfterName},
        {"another type's extension, then the type", "front" + k.Other,
         k.OtherListed ? "front" + k.Ext : "front" + k.Other + k.Ext, false, TTypeChosen::AfterName},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(k.Name) + ": " + c.what);
      QTemporaryDir dir;
      ASSERT_TRUE(dir.isValid());
      const QString written = dir.filePath(c.written);
      if (c.exists) {
        QFile old(written);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
      }
      GlobalSettings().ExportDir = dir.path() + u'/';
      GlobalSettings().OpenDir = dir.path() + u'/';
      QString asked;
      std::deque<TModalDriver::TStep> steps{
          testsupport::SaveDialogStep(dir.path(), k.Type, c.typed, nullptr, nullptr, c.when)};
      if (c.exists) steps.push_back(testsupport::ReplaceQuestionStep(true, &asked));
      {
        TModalDriver driver(std::move(steps), 60000,
                            k.ShowsProgress ? TModalDriver::kLetOthersShow : TModalDriver::kFailOthers);
        k.Save();
        EXPECT_TRUE(driver.Done());
      }
      EXPECT_EQ(asked.section(u'\n', 0, 0), c.exists ? c.written + " already exists." : QString());
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({c.written}));
      EXPECT_GT(QFileInfo(written).size(), 3);
      k.CheckWritten(written);
    }
  }
}

const auto PictureOf = [](const QByteArray& format) {
  return [format](const QString& file) {
    TPictureFileReader reader(file);
    EXPECT_EQ(reader.Reader().format(), format);
    EXPECT_FALSE(reader.Reader().read().isNull());
  };
};

TEST_F(SaveDialogsTest, TheBikeAndTheShockCurveAreWrittenWithTheirExtensionAndOpenAgain) {
  TRealCollection curve(100);
  for (int i = 0; i <= 40; ++i) curve.Add(i, 50.0 * i);
  curve.CalcBounds(true);
  TShockCurveForm shockForm;
  shockForm.Values = &curve;
  const QString bikeName = w->Bike()->GetName();
  SaveEachWay({
      {"the bike's Save As", "Quivert (*.qvk)", ".qvk", ".bke", false, [&] { EXPECT_TRUE(w->SaveAs()); },
       [&](const QString& file) {
         EXPECT_EQ(w->Bike()->FileName, file);
         std::unique_ptr<TProjectWindow> again(TProjectWindow::OpenFile(file));
         ASSERT_NE(again, nullptr);
         EXPECT_EQ(again->Bike()->GetName(), bikeName);
       }},
      {"the shock curve's Save", "CSV/Text Files (*.csv *.txt)", ".csv", ".png", false,
       [&] { shockForm.Save(); },
       [&](const QString& file) {
         QStringList lines;
         QString error;
         ASSERT_TRUE(ReadShockCurveLines(file, lines, error)) << error.toStdString();
         EXPECT_EQ(lines.value(40), "40.000;2000.000");
       }},
  });
  shockForm.Values = nullptr;
}

TEST_F(SaveDialogsTest, TheBikeScreenshotIsAPictureOfTheChosenType) {
  SaveEachWay({
      {"the bike screenshot as BMP", "BMP (*.bmp)", ".bmp", ".jpg", true, [&] { mnScreenshotClick(*w); },
       PictureOf("bmp")},
      {"the bike screenshot as JPEG", "JPEG (*.jpg)", ".jpg", ".png", true, [&] { mnScreenshotClick(*w); },
       PictureOf("jpeg")},
      {"the bike screenshot as PNG", "PNG (*.png)", ".png", ".jpg", true, [&] { mnScreenshotClick(*w); },
       PictureOf("png")},
  });
}

TEST_F(SaveDialogsTest, TheMovieIsWrittenWithItsExtension) {
  if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
    GTEST_SKIP() << "ffmpeg is not installed";
  // The movie as the export makes it, in the movie type the settings hold (AVI at first).
  const auto movie = [&] {
    QTemporaryDir frames;
    TMovieMaker mm(w, QString(), QStringLiteral("Software\\QuivertTest\\SaveDialogs"),
                   frames.filePath(QStringLiteral("frame")));
    ASSERT_FALSE(mm.ChooseFileName(GlobalSettings().ExportDir).isEmpty());
    QImage frame(64, 48, QImage::Format_RGB32);
    mm.VideoStartFrames(10, 64, 48, 3);
    for (int i = 0; i < 3; ++i) {
      frame.fill(QColor::fromHsv(i * 100, 200, 200));
      EXPECT_FALSE(mm.VideoAddFrame(frame).isEmpty());
    }
    mm.VideoEndFrames(true);
    EXPECT_EQ(mm.ErrorCode(), erNone) << mm.ConverterLog().toStdString();
  };
  SaveEachWay({
      {"the movie", "AVI files (*.avi)", ".avi", ".mp4", false, movie,
       [](const QString& file) {
         QFile f(file);
         ASSERT_TRUE(f.open(QIODevice::ReadOnly));
         const QByteArray head = f.read(12);
         EXPECT_TRUE(head.startsWith("RIFF") && head.mid(8) == "AVI ") << head.toHex().toStdString();
       },
       true},
  });
}

}  // namespace
