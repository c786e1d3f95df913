#pragma once
// What the tests that walk the program's windows set up: the bike model, the icon archive, the
// templates and English texts, with the bike windows drawing on the raster back-end.

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "bikemodel/bike_templates.h"
#include "bikepicture/tests/sample_bikes.h"
#include "drawing/bitmap_lib.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/qv_const.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/shown_window.h"
#include "testsupport/modal_driver.h"

class ProgramFormsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    projectwindowtests::InitBikeModel();
    InitQvConst();
    OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), kDefaultBitmapLibPassword);
    InitTemplatesFrom(QStringLiteral(QUIVERT_SOURCE_DIR "/data/template.dat"),
                      QByteArray(kDefaultTemplatePassword));
  }
  static void TearDownTestSuite() { CloseBitmapLib(); }
  void SetUp() override {
    // Offscreen windows have no OpenGL: the bike windows draw on the raster back-end.
    fOldRender = GlobalSettings().RenderMode;
    fOldRenderSetting = GlobalSettings().RenderModeSetting;
    fOldGLFailed = GlobalSettings().GLFailedLastTime;
    // A failed OpenGL start left by another test would ask its question first.
    GlobalSettings().GLFailedLastTime = false;
    GlobalSettings().RenderMode = rmGR32;
    GlobalSettings().RenderModeSetting = rmGR32;
    ASSERT_TRUE(InitLanguage("eng"));
    ASSERT_TRUE(GetLanguageHandler()->HasString("TooManyOpenWindows", true))
        << "lng/lang.eng not beside the test";
  }
  // Runs Open, which brings up one modal window, lets Look at the window and closes it.
  static void LookAtModal(const QString& Name, const std::function<void()>& Open,
                          const std::function<void(QWidget*)>& Look) {
    testsupport::TModalDriver driver({[&](QWidget* modal) {
      Look(modal);
      if (auto* d = qobject_cast<QDialog*>(modal)) d->done(QDialog::Rejected);
    }});
    Open();
    EXPECT_TRUE(projectwindowtests::WaitUntil([&] { return driver.Done(); })) << Name.toStdString();
  }
  void TearDown() override {
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
    GlobalSettings().RenderMode = fOldRender;
    GlobalSettings().RenderModeSetting = fOldRenderSetting;
    GlobalSettings().GLFailedLastTime = fOldGLFailed;
  }

 private:
  decltype(GlobalSettings().RenderMode) fOldRender{};
  decltype(GlobalSettings().RenderModeSetting) fOldRenderSetting{};
  bool fOldGLFailed = false;
};

// The open dialog's folder, while it lasts, a folder of its own with the first two sample bikes;
// the folder set before comes back after.
class TSampleOpenFolder {
 public:
  TSampleOpenFolder() : fOldDir(GlobalSettings().OpenDir) {
    const QStringList samples = projectwindowtests::SampleBikeFiles();
    for (int i = 0; i < 2 && i < samples.size(); ++i)
      QFile::copy(samples[i], fDir.filePath(QFileInfo(samples[i]).fileName()));
    GlobalSettings().OpenDir = fDir.path() + "/";
  }
  ~TSampleOpenFolder() { GlobalSettings().OpenDir = fOldDir; }
  TSampleOpenFolder(const TSampleOpenFolder&) = delete;
  TSampleOpenFolder& operator=(const TSampleOpenFolder&) = delete;
  bool IsValid() const { return fDir.isValid(); }

 private:
  QTemporaryDir fDir;
  QString fOldDir;
};
