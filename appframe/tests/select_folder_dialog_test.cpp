/*
 * Checks the folder picker from the caller's side, with its dialog installed and with no handler
 * at all. The fixture installs the dialog around its test, so SelectFolderDialog opens a modal
 * QFileDialog; the step given to TModalDriver inspects that dialog, fills in the name and queues
 * the answer before the call returns. The last test clears the handler and expects false with the
 * folder unchanged.
 */
#include "appframe/select_folder_dialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include "foundation/select_folder.h"
#include "testsupport/modal_driver.h"

namespace {

using testsupport::TModalDriver;

class SelectFolderDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Creates both levels at once: start is the folder offered, inner a name that can be typed
    // relative to it.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("start/inner")));
    start = dir.filePath(QStringLiteral("start"));
    InstallSelectFolderDialog();
  }
  void TearDown() override { UninstallSelectFolderDialog(); }

  QTemporaryDir dir;
  QString start;
};

TEST_F(SelectFolderDialogTest, TheUserPicksAnExistingFolderOrCancels) {
  struct Case {
    const char* what;
    QString typed;  // typed into the name box; empty: the folder the dialog shows
    bool cancel;
    QString title;  // empty: the default title
    bool chosen;
    QString result;
  };
  const Case cases[] = {
      {"the offered folder", QString(), false, QString(), true, start},
      {"a folder inside", QStringLiteral("inner"), false, QStringLiteral("Backup folder"), true,
       start + QStringLiteral("/inner")},
      {"cancelled", QStringLiteral("inner"), true, QString(), false, start},
  };
  for (const Case& c : cases) {
    // Goes in as the folder to show and comes back as the choice, so each case needs a fresh copy.
    QString folder = start;
    bool result = false;
    {
      TModalDriver driver({[&c, this](QWidget* modal) {
        auto* d = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(d, nullptr) << c.what;
        EXPECT_EQ(d->windowTitle(), c.title.isEmpty() ? QStringLiteral("Select Directory") : c.title);
        EXPECT_EQ(d->labelText(QFileDialog::Accept), "Select");
        EXPECT_EQ(d->fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(d->testOption(QFileDialog::ShowDirsOnly));
        EXPECT_EQ(QDir(d->directory()), QDir(start)) << c.what;
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(c.typed);
        // Queued, so the dialog closes after this step has returned and not while it is still
        // running.
        if (c.cancel) return void(QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection));
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
      }});
      result = c.title.isEmpty() ? SelectFolderDialog(folder) : SelectFolderDialog(folder, c.title);
    }
    EXPECT_EQ(result, c.chosen) << c.what;
    // QDir compares the directories rather than their spelling. A cancelled case expects start
    // again, although "inner" was typed.
    EXPECT_EQ(QDir(folder), QDir(c.result)) << c.what;
  }
}

TEST(SelectFolderTest, WithoutADialogNothingIsChosen) {
  SetSelectFolderHandler(nullptr);
  QString folder = QStringLiteral("/some/folder");
  EXPECT_FALSE(SelectFolderDialog(folder));
  EXPECT_EQ(folder, "/some/folder");
}

}  // namespace
