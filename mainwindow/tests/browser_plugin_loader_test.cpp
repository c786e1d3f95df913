/*
 * Points the plugin loader at an empty folder and checks both ways of failing: the loader itself
 * returns null with an error text, and the command that uses it tells the user in a dialog.
 */
#include "mainwindow/browser_plugin_loader.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTemporaryDir>

#include "testsupport/modal_driver.h"

namespace {

using testsupport::TModalDriver;

// Without the plugin beside the program, "Web library" says so in words instead of doing nothing.
TEST(BrowserPluginLoaderTest, AMissingPluginIsToldInWords) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  QString error;
  EXPECT_EQ(LoadBrowserPlugin(empty.path(), error), nullptr);
  EXPECT_FALSE(error.isEmpty());

  QString shown;
  {
    // Set up before the call, because the modal dialog blocks until the driver closes it.
    TModalDriver driver({[&](QWidget* m) {
      shown = testsupport::LabelTexts(m);
      if (auto* d = qobject_cast<QDialog*>(m)) d->done(0);
    }});
    ShowWebLibraryFromPlugin(nullptr, empty.path());
  }
  EXPECT_TRUE(shown.contains(QStringLiteral("The web browser could not be loaded"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("quivert_browser"))) << shown.toStdString();
}

}  // namespace
