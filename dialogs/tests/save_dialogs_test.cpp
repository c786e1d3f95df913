// Every save dialog of the program, driven as a user fills it: whatever name is typed, the file
// written has the chosen type's extension and content, the replace question names that file, and
// the program opens it again.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <functional>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/picture_text_filter.h"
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
  QString Type;   // as the dialog lists it
  QString Ext;    // the extension every file written takes
  QString Other;  // an extension of another type
  // Opens the dialog and saves as the driver fills it.
  std::function<void()> Save;
  // Whether File holds what this kind writes, and opens in the program.
  std::function<void(const QString& File)> CheckWritten;
};

class SaveDialogsTest : public projectwindowtests::SampleWindowTest {
 protected:
  void SetUp() override {
    SampleWindowTest::SetUp();
    keptExportDir = GlobalSettings().ExportDir;
    keptOpenDir = GlobalSettings().OpenDir;
  }
  void TearDown() override {
    GlobalSettings().ExportDir = keptExportDir;
    GlobalSettings().OpenDir = keptOpenDir;
    SampleWindowTest::TearDown();
  }
  QString keptExportDir, keptOpenDir;
};

TEST_F(SaveDialogsTest, TheFileWrittenHasTheChosenTypesExtensionAndOpensAgain) {
  w->AskFileName = nullptr;
  TRealCollection curve(100);
  for (int i = 0; i <= 40; ++i) curve.Add(i, 50.0 * i);
  curve.CalcBounds(true);
  TShockCurveForm shockForm;
  shockForm.Values = &curve;
  const auto picture = [](const QByteArray& format) {
    return [format](const QString& file) {
      TPictureFileReader reader(file);
      EXPECT_EQ(reader.Reader().format(), format);
      EXPECT_FALSE(reader.Reader().read().isNull());
    };
  };
  const QString bikeName = w->Bike()->GetName();
  const TDialogKind kinds[] = {
      {"the bike's Save As", "Quivert (*.qvk)", ".qvk", ".bke", [&] { EXPECT_TRUE(w->SaveAs()); },
       [&](const QString& file) {
         EXPECT_EQ(w->Bike()->FileName, file);
         std::unique_ptr<TProjectWindow> again(TProjectWindow::OpenFile(file));
         ASSERT_NE(again, nullptr);
         EXPECT_EQ(again->Bike()->GetName(), bikeName);
       }},
      {"the shock curve's Save", "CSV/Text Files (*.csv *.txt)", ".csv", ".png", [&] { shockForm.Save(); },
       [&](const QString& file) {
         QStringList lines;
         QString error;
         ASSERT_TRUE(ReadShockCurveLines(file, lines, error)) << error.toStdString();
         EXPECT_EQ(lines.value(40), "40.000;2000.000");
       }},
      {"the bike screenshot as BMP", "BMP (*.bmp)", ".bmp", ".jpg", [&] { mnScreenshotClick(*w); },
       picture("bmp")},
      {"the bike screenshot as JPEG", "JPEG (*.jpg)", ".jpg", ".png", [&] { mnScreenshotClick(*w); },
       picture("jpeg")},
      {"the bike screenshot as PNG", "PNG (*.png)", ".png", ".jpg", [&] { mnScreenshotClick(*w); },
       picture("png")},
  };
  for (const TDialogKind& k : kinds) {
    const struct {
      const char* what;
      QString typed;
      QString written;  // the name of the file written
      bool exists;      // a file of that name is there before
    } cases[] = {
        {"a name without extension", "User Horst 160", "User Horst 160" + k.Ext, false},
        {"a name with a dot", "Größe 1.5", "Größe 1.5" + k.Ext, false},
        {"another type's extension", "front" + k.Other, "front" + k.Other + k.Ext, false},
        {"the right extension", "mine" + k.Ext, "mine" + k.Ext, false},
        {"the name of an existing file", "old", "old" + k.Ext, true},
        {"an existing file with a dot", "v1.2", "v1.2" + k.Ext, true},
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
      std::deque<TModalDriver::TStep> steps{testsupport::SaveDialogStep(dir.path(), k.Type, c.typed)};
      if (c.exists) steps.push_back(testsupport::ReplaceQuestionStep(true, &asked));
      {
        TModalDriver driver(std::move(steps));
        k.Save();
        EXPECT_TRUE(driver.Done());
      }
      EXPECT_EQ(asked.section(u'\n', 0, 0), c.exists ? c.written + " already exists." : QString());
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({c.written}));
      EXPECT_GT(QFileInfo(written).size(), 3);
      k.CheckWritten(written);
    }
  }
  shockForm.Values = nullptr;
}

}  // namespace
