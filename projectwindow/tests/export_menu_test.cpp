/*
 * Opens the export menu of a sample project window, picks entries by key press and checks what
 * follows: a request for a format, or a message box that refuses. A recorder handed to
 * SetExportDialogs takes the place of the real dialogs, so a request shows up as an entry in its
 * list. The menu holds control while it is open, so the pick is queued before the click that opens
 * it. Likewise, the driver that answers a message box is built before the pick.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "bikemodel/frame_calculator.h"
#include "foundation/settings_store.h"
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
  // The recorder is a local of the test body and is already destroyed here, so its pointer is
  // cleared before the base class takes the window down.
  void TearDown() override {
    SetExportDialogs(nullptr);
    SampleWindowTest::TearDown();
  }
  // Opens the export menu, notes its entries and picks the one named Pick.
  QStringList OpenMenuAndPick(const QString& Pick) {
    QStringList names;
    // The lambda captures locals by reference, so it has to run before sbExportImportClick
    // returns, from the event loop of the open menu.
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      QAction* chosen = nullptr;
      for (QAction* a : menu->actions()) {
        names << a->objectName();
        if (a->objectName() == Pick) chosen = a;
      }
      // With no entry of that name the menu is closed, or the click below would stay waiting in
      // it.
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
  // Order counts as well as names. mnScreenshot is listed but not picked, so six entries lead to
  // five recorded formats.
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

TEST_F(ExportMenuTest, HiddenValuesAreRefusedBeforeTheDialogExceptToTheirAuthor) {
  TRecordingExports exports;
  SetExportDialogs(&exports);
  TFrameCalculator& b = *w->Bike();
  b.Protection = plHideValues;
  b.Author = QStringLiteral("Ann");
  b.AuthorEMail = QStringLiteral("ann@example.org");
  // Both users get the author's e-mail, so only the name differs: Bob is refused although his
  // address matches.
  const auto user = [](const char* Name) {
    SettingsIni().WriteString(QStringLiteral("Authorize"), QStringLiteral("name"), QString::fromLatin1(Name));
    SettingsIni().WriteString(QStringLiteral("Authorize"), QStringLiteral("email"),
                              QStringLiteral("ann@example.org"));
  };
  const struct {
    const char* User;
    const char* Item;
    bool Refused;
  } cases[] = {{"Bob", "mnText", true},      {"Bob", "mnDXF", true},     {"Bob", "mnExportSVG", true},
               {"Bob", "mnJPEG", false},     {"Bob", "mnAVIGIF", false}, {"Ann", "mnText", false},
               {"Ann", "mnExportSVG", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.User) + " " + c.Item);
    user(c.User);
    // Cleared for each case, or the sfImage left by Bob's mnJPEG would still be there when a later
    // case is checked.
    exports.Asked.clear();
    QString message;
    {
      // An allowed export gets a driver with no steps, as no box is expected.
      TModalDriver driver(c.Refused ? std::deque<TModalDriver::TStep>{[&](QWidget* box) {
        message = LabelTexts(box);
        qobject_cast<QDialog*>(box)->done(0);
      }}
                                    : std::deque<TModalDriver::TStep>{});
      OpenMenuAndPick(QString::fromLatin1(c.Item));
      if (c.Refused) {
        EXPECT_TRUE(projectwindowtests::WaitUntil([&] { return driver.Done(); }, 5000));
      }
    }
    EXPECT_EQ(exports.Asked.empty(), c.Refused);
    if (c.Refused) {
      EXPECT_TRUE(message.contains(QStringLiteral("protected"))) << message.toStdString();
    }
  }
  // The settings are not part of the fixture's own state, so the test user is removed for the
  // tests that follow.
  SettingsIni().EraseSection(QStringLiteral("Authorize"));
  b.Protection = plNone;
}

TEST_F(ExportMenuTest, ABikeWithACalculationErrorIsRefusedBeforeTheDialog) {
  TRecordingExports exports;
  SetExportDialogs(&exports);
  // Unlike hidden values, which let Bob's mnJPEG through, a calculation error stops the image
  // export too.
  w->Bike()->SetError(true);
  for (const char* item : {"mnJPEG", "mnText"}) {
    QString message;
    {
      TModalDriver driver({[&](QWidget* box) {
        message = LabelTexts(box);
        qobject_cast<QDialog*>(box)->done(0);
      }});
      OpenMenuAndPick(QString::fromLatin1(item));
      EXPECT_TRUE(projectwindowtests::WaitUntil([&] { return driver.Done(); }, 5000));
    }
    EXPECT_TRUE(message.contains(QStringLiteral("error"))) << message.toStdString();
  }
  // Nothing clears the list between the two items, so one check covers both.
  EXPECT_TRUE(exports.Asked.empty());
}

}  // namespace
