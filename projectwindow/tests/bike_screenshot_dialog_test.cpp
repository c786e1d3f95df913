// The bike screenshot as a user takes it: the export button's menu, a save dialog that opens in the
// folder of the last screenshot, offers JPEG and proposes the bike's name, and a picture of the
// format the name asks for; a cancelled dialog writes nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "bikemodel/frame_calculator.h"
#include "foundation/globals.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/sample_window_test.h"
#include "testsupport/modal_driver.h"

namespace {

using testsupport::TModalDriver;

// Runs the real button, menu and dialog of a sample window. The export folder is a global setting
// that outlives the test, so it is kept in SetUp and put back in TearDown.
class BikeScreenshotDialogTest : public projectwindowtests::SampleWindowTest {
 protected:
  void SetUp() override {
    SampleWindowTest::SetUp();
    ASSERT_TRUE(last.isValid() && other.isValid());
    keptExportDir = GlobalSettings().ExportDir;
  }
  void TearDown() override {
    GlobalSettings().ExportDir = keptExportDir;
    SampleWindowTest::TearDown();
  }
  // Clicks the export button and picks the screenshot from its menu.
  void TakeScreenshot() {
    // Queued before the click, because the menu runs its own event loop inside click(): code
    // placed after it would wait for a menu nobody closes.
    QTimer::singleShot(0, [] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      // The entry is found by its object name, so its text and place in the menu may change.
      for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("mnScreenshot")) menu->setActiveAction(a);
      QTest::keyClick(menu, Qt::Key_Return);
    });
    auto* button = w->findChild<QToolButton*>(QStringLiteral("sbExportImport"));
    ASSERT_NE(button, nullptr);
    button->click();
  }
  // The first four bytes, or nothing when the file can't be opened, so a missing file fails the
  // comparison of its kind.
  static QByteArray Head(const QString& File) {
    QFile f(File);
    return f.open(QIODevice::ReadOnly) ? f.read(4) : QByteArray();
  }

  QTemporaryDir last, other;
  QString keptExportDir;
};

TEST_F(BikeScreenshotDialogTest, TheDialogStartsFromTheLastFolderAndTheSavedFolderBecomesIt) {
  const QByteArray jpeg("\xFF\xD8\xFF", 3);
  // Just the last extension is cut off; other dots in the name stay.
  const QString own = QFileInfo(w->Bike()->FileName).completeBaseName();
  ASSERT_FALSE(own.isEmpty());
  // The cases run in order on one window and each starts in the folder the case before left. The
  // names written to a folder must differ, or the file count would not grow.
  struct TCase {
    const char* What;
    std::function<void(TFrameCalculator&)> Set;
    QString Proposed;
    QString Folder;  // where the user goes; empty: cancels
    QString Typed;   // empty: keeps the proposed name
    QString Saved;   // the file name that is written
    QByteArray Kind;
  };
  const TCase cases[] = {
      {"the proposed name", [](TFrameCalculator&) {}, own, last.path(), {}, own + ".jpg", jpeg},
      {"a name without extension in another folder", [](TFrameCalculator&) {}, own, other.path(),
       "front view", "front view.jpg", jpeg},
      {"a name with another type's extension takes the chosen type's", [](TFrameCalculator&) {}, own,
       last.path(), "front view.png", "front view.png.jpg", jpeg},
      {"cancelled", [](TFrameCalculator&) {}, own, {}, {}, {}, {}},
      {"a bike without a file is proposed by its name",
       [](TFrameCalculator& b) {
         // This changes the window's bike for good, so the case stands last: the others expect the
         // name of its file.
         b.FileName.clear();
         b.BrandName = QStringLiteral("Trail");
         b.ModelName = QStringLiteral("2.0");
       },
       "Trail 2",
       other.path(),
       {},
       "Trail 2.jpg",
       jpeg},
  };
  // The setting ends with a slash, which the check after saving expects too.
  GlobalSettings().ExportDir = last.path() + QLatin1Char('/');
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    c.Set(*w->Bike());
    const QString startDir = GlobalSettings().ExportDir;
    // Lists the folder the picture will go to, or the start folder when the dialog is cancelled,
    // to compare with afterwards.
    const QStringList before = QDir(c.Folder.isEmpty() ? startDir : c.Folder).entryList(QDir::Files);
    QString shownDir, shownFilter, proposed;
    {
      // Must exist before the screenshot is taken, since the dialog holds up TakeScreenshot()
      // until the driver has answered it.
      TModalDriver driver({[&](QWidget* modal) {
        auto* d = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(d, nullptr) << testsupport::DescribeWindow(modal);
        shownDir = d->directory().absolutePath();
        shownFilter = d->selectedNameFilter();
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        proposed = edit->text();
        if (c.Folder.isEmpty()) {
          // Queued, so the dialog closes after this step has returned and not from within it.
          QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
          return;
        }
        d->setDirectory(c.Folder);
        // The name is written after the folder is changed, even when it is the proposed one.
        edit->setText(c.Typed.isEmpty() ? proposed : c.Typed);
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
      }});
      TakeScreenshot();
      EXPECT_TRUE(driver.Done());
    }
    // Compared as QDir, because the setting has a trailing slash and absolutePath() has none.
    EXPECT_EQ(QDir(shownDir), QDir(startDir));
    EXPECT_EQ(shownFilter, QStringLiteral("JPEG (*.jpg)"));
    EXPECT_EQ(proposed, c.Proposed);
    if (c.Folder.isEmpty()) {
      // Cancelling leaves both the remembered folder and its files alone.
      EXPECT_EQ(GlobalSettings().ExportDir, startDir);
      EXPECT_EQ(QDir(startDir).entryList(QDir::Files), before);
      continue;
    }
    const QString saved = QDir(c.Folder).filePath(c.Saved);
    EXPECT_TRUE(Head(saved).startsWith(c.Kind)) << saved.toStdString();
    // Exactly one more file: nothing was overwritten and no temporary file stayed behind.
    EXPECT_EQ(QDir(c.Folder).entryList(QDir::Files).size(), before.size() + 1);
    EXPECT_EQ(GlobalSettings().ExportDir, QFileInfo(saved).absolutePath() + QLatin1Char('/'));
  }
}

}  // namespace
