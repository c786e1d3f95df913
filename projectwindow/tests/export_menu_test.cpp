#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "projectwindow/bike_screenshot.h"
#include "projectwindow/export_dialogs.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/sample_window_test.h"
#include "testsupport/modal_driver.h"

namespace {

using testsupport::LabelTexts;
using testsupport::TModalDriver;

// Records which export the menu asked for.
struct TRecordingExports : TExportDialogs {
  std::vector<TDataExportFormat> Asked;
  void ShowExport(TProjectWindow&, TDataExportFormat Format) override { Asked.push_back(Format); }
};

class ExportMenuTest : public projectwindowtests::SampleWindowTest {
 protected:
  void TearDown() override {
    SetExportDialogs(nullptr);
    SampleWindowTest::TearDown();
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
