#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "bikepicture/tests/sample_bikes.h"
#include "drawing/bitmap_lib.h"
#include "projectwindow/bike_screenshot.h"
#include "projectwindow/export_dialogs.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/shown_window.h"
#include "testsupport/modal_driver.h"

namespace {

using testsupport::LabelTexts;
using testsupport::TModalDriver;

// Records which export the menu asked for.
struct TRecordingExports : TExportDialogs {
  std::vector<TDataExportFormat> Asked;
  void ShowExport(TProjectWindow&, TDataExportFormat Format) override { Asked.push_back(Format); }
};

class ExportMenuTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    projectwindowtests::InitBikeModel();
    OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), kDefaultBitmapLibPassword);
  }
  static void TearDownTestSuite() { CloseBitmapLib(); }
  void SetUp() override {
    w = projectwindowtests::OpenShownWindow(projectwindowtests::SampleBikeFiles().value(0));
    ASSERT_NE(w, nullptr);
  }
  void TearDown() override {
    SetExportDialogs(nullptr);
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
  }
  // Opens the export menu, notes its entries and picks the one named Pick.
  QStringList OpenMenuAndPick(const QString& Pick) {
    QStringList names;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      QAction* chosen = nullptr;
      for (QAction* a : menu->actions()) {
        names << a->objectName();
        if (a->objectName() == Pick) chosen = a;
      }
      if (!chosen) {
        menu->close();
        return;
      }
      menu->setActiveAction(chosen);
      QTest::keyClick(menu, Qt::Key_Return);
    });
    sbExportImportClick(*w);
    return names;
  }
  TProjectWindow* w = nullptr;
};

TEST_F(ExportMenuTest, EveryEntryReachesItsExport) {
  TRecordingExports exports;
  SetExportDialogs(&exports);
  const QStringList names = OpenMenuAndPick(QStringLiteral("mnJPEG"));
  EXPECT_EQ(names, (QStringList{"mnJPEG", "mnAVIGIF", "mnText", "mnDXF", "mnExportSVG", "mnScreenshot"}));
  const std::vector<std::pair<const char*, TDataExportFormat>> cases{
      {"mnAVIGIF", sfMovie}, {"mnText", sfText}, {"mnDXF", sfDXF}, {"mnExportSVG", sfSVG}};
  for (const auto& [name, format] : cases) OpenMenuAndPick(QString::fromLatin1(name));
  EXPECT_EQ(exports.Asked, (std::vector<TDataExportFormat>{sfImage, sfMovie, sfText, sfDXF, sfSVG}));
}

TEST_F(ExportMenuTest, WithoutTheDialogAnExportSaysSo) {
  QString message;
  TModalDriver driver({[&](QWidget* box) {
    message = LabelTexts(box);
    qobject_cast<QDialog*>(box)->done(0);
  }});
  OpenMenuAndPick(QStringLiteral("mnDXF"));
  EXPECT_TRUE(projectwindowtests::WaitUntil([&] { return driver.Done(); }, 5000));
  EXPECT_TRUE(message.contains(QStringLiteral("not available"))) << message.toStdString();
}

}  // namespace
