// Background pictures of a project window: add, select, order, delete and properties, each change
// one undo step; and the shock-curve button without the program's dialogs.

#include "projectwindow/project_images.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "appframe/value_grid_form.h"
#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "projectwindow/project_dialogs.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/shown_window.h"
#include "testsupport/log_capture.h"
#include "testsupport/modal_driver.h"
#include "testsupport/odd_pictures.h"
#include "testsupport/queued_calls.h"

namespace {

using testsupport::ClickLater;
using testsupport::LabelTexts;
using testsupport::TModalDriver;

// The grid reports a committed change from the event loop; this waits until the dialog has reacted.
void AwaitReaction() {
  ASSERT_TRUE(testsupport::AwaitQueuedCalls());
}

// Types into the editor of an option and commits it with Enter, as a user would (the dialog moves
// on to the next option); waits for the dialog's reaction, which the grid reports from the event
// loop once the edit has ended.
void Type(TValueGridForm& f, const QString& key, const QString& text) {
  f.EditGrid().EditIDNow(key);
  auto* e = qobject_cast<QLineEdit*>(f.EditGrid().Grid()->Editor());
  ASSERT_NE(e, nullptr) << key.toStdString();
  e->selectAll();
  QTest::keyClicks(e, text);
  QTest::keyClick(e, Qt::Key_Return);
  ASSERT_NE(f.EditGrid().KeyOfID(f.EditGrid().Grid()->CurrentID()), key) << "Enter did not end the edit";
  AwaitReaction();
}

double Value(TValueGridForm& f, const QString& key) {
  f.StoreValues();
  return f.Values().GetOptionFloat(key);
}

class ProjectImagesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void SetUp() override {
    SetMetricType(mtMM);
    SetProjectDialogs(nullptr);
    QImage picture(400, 200, QImage::Format_ARGB32);
    picture.fill(Qt::darkGreen);
    fPicture = fDir.filePath("photo_1.png");
    ASSERT_TRUE(picture.save(fPicture));
    fWnd = projectwindowtests::OpenShownWindow(projectwindowtests::SampleBikeFiles().value(0));
    ASSERT_NE(fWnd, nullptr);
    projectwindowtests::WaitUntil([this] { return !fWnd->UpdatingBike(); });
  }
  void TearDown() override {
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
  }
  TFrameCalculator& Bike() { return *fWnd->Bike(); }
  TProjectImages& Images() { return TProjectImages::Of(*fWnd); }
  int Count() { return static_cast<int>(Bike().Images.size()); }

  // Adds the picture; its properties dialog comes up and is cancelled.
  void Add() {
    TModalDriver driver({[](QWidget* props) { ClickLater(props, "bCancel"); }});
    Images().AddImageToProject(fPicture);
    ASSERT_TRUE(projectwindowtests::WaitUntil([&] { return driver.Done(); }));
    projectwindowtests::Settle(fWnd);
  }

  QTemporaryDir fDir;
  QString fPicture;
  TProjectWindow* fWnd = nullptr;
};

TEST_F(ProjectImagesTest, AddSelectOrderAndDeleteEachUndoInOneStep) {
  const int levels = fWnd->UndoLevelCount();
  Add();
  Add();
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(fWnd->UndoLevelCount(), levels + 2);  // the cancelled properties made none
  EXPECT_FALSE(Bike().Images[0].Selected);
  EXPECT_TRUE(Bike().Images[1].Selected);
  EXPECT_TRUE(fWnd->View().Settings().ImagesDisplay);
  EXPECT_DOUBLE_EQ(Bike().Images[1].Size[0], 400);

  // Both selected; a new one leaves only itself selected.
  for (TFrameCalcImage& i : Bike().Images) i.Selected = true;
  Add();
  EXPECT_FALSE(Bike().Images[0].Selected);
  EXPECT_FALSE(Bike().Images[1].Selected);
  EXPECT_TRUE(Bike().Images[2].Selected);

  // The menu offers what the selection allows.
  Images().pmImagesPopup();
  QMenu* menu = Images().Menu();
  EXPECT_TRUE(menu->findChild<QAction*>("mnImageDelete")->isEnabled());
  EXPECT_EQ(menu->findChild<QMenu*>("mnImageSelect")->actions().size(), 3);
  Images().mnImageSelectClick(0);
  EXPECT_TRUE(Bike().Images[0].Selected);
  EXPECT_FALSE(Bike().Images[2].Selected);

  const int before = fWnd->UndoLevelCount();
  Images().mnImageBringtoFrontClick();
  EXPECT_EQ(Bike().Images[0].DrawOrder, 2);
  EXPECT_EQ(fWnd->UndoLevelCount(), before + 1);
  Images().mnImageSendtoBackClick();
  EXPECT_EQ(Bike().Images[0].DrawOrder, 0);
  Images().mnImageDeleteClick();
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(fWnd->UndoLevelCount(), before + 3);
  fWnd->Undo();
  EXPECT_EQ(Count(), 3);

  // Nothing selected: the commands do nothing and make no step.
  for (TFrameCalcImage& i : Bike().Images) i.Selected = false;
  const int idle = fWnd->UndoLevelCount();
  Images().mnImageDeleteClick();
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(fWnd->UndoLevelCount(), idle);
  Images().mnImagesDisplayClick();
  EXPECT_FALSE(fWnd->View().Settings().ImagesDisplay);
}

TEST_F(ProjectImagesTest, TheMenuButtonAndTheRightClickPressTheImagesToolAndOpenItsMenu) {
  Add();
  QMenu* menu = Images().Menu();
  const auto menuUp = [menu] { return QApplication::activePopupWidget() == menu; };
  const auto closeMenu = [menu] {
    menu->close();
    projectwindowtests::WaitUntil([menu] { return !menu->isVisible(); });
  };
  auto* tool = fWnd->findChild<QToolButton*>("sbImages");
  auto* menuButton = fWnd->findChild<QToolButton*>("sbImagesMenu");
  ASSERT_NE(tool, nullptr);
  ASSERT_NE(menuButton, nullptr);
  const struct {
    const char* Way;
    std::function<void()> Do;
  } ways[] = {{"menu button", [&] { menuButton->click(); }},
              {"right click", [&] { emit tool->customContextMenuRequested(QPoint(2, 2)); }}};
  for (const auto& w : ways) {
    SCOPED_TRACE(w.Way);
    fWnd->SetModeButton(bPan);
    w.Do();
    EXPECT_EQ(fWnd->ModeButton(), bImages);
    EXPECT_TRUE(projectwindowtests::WaitUntil(menuUp));
    closeMenu();
  }
  // A left press on the tool that is down opens the menu too; the tool stays down.
  QTest::mousePress(tool, Qt::LeftButton);
  EXPECT_TRUE(projectwindowtests::WaitUntil(menuUp));
  EXPECT_EQ(fWnd->ModeButton(), bImages);
  closeMenu();
  QTest::mouseRelease(tool, Qt::LeftButton);  // no button stays down for the tests that follow
  fWnd->SetModeButton(bPan);
}

// A picture refused is told as a picture, with the reason, on screen and in the log.
TEST_F(ProjectImagesTest, APictureThatDoesNotLoadChangesNothing) {
  const int levels = fWnd->UndoLevelCount();
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"broken.png", "not a picture", "not a picture"},
      {"big30000.png", testsupport::PngDeclaringOnly(30000, 30000), "picture too large: 30000 x 30000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = fDir.filePath(QString::fromLatin1(c.name));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    f.close();
    QString message;
    TModalDriver driver({[&](QWidget* box) {
      message = LabelTexts(box);
      qobject_cast<QDialog*>(box)->done(0);
    }});
    testsupport::TLogCapture log;
    Images().AddImageToProject(file);
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(message.contains(QStringLiteral("The picture \"%1\" could not be loaded: %2")
                                     .arg(QString::fromLatin1(c.name), QString::fromLatin1(c.reason))))
        << message.toStdString();
    EXPECT_FALSE(message.contains("bike", Qt::CaseInsensitive)) << message.toStdString();
    EXPECT_TRUE(log.Text().contains(file) && log.Text().contains(QString::fromLatin1(c.reason)))
        << log.Text().toStdString();
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(fWnd->UndoLevelCount(), levels);
  }
}

// A camera's picture becomes a background picture, shrunk to the pixel limit.
TEST_F(ProjectImagesTest, ACamerasPictureIsTaken) {
  QImage photo(6000, 4000, QImage::Format_RGB32);
  photo.fill(QColor(90, 120, 150));
  fPicture = fDir.filePath("camera.jpg");
  ASSERT_TRUE(photo.save(fPicture, "jpg", 90));
  Add();
  ASSERT_EQ(Count(), 1);
  ASSERT_NE(Bike().Images[0].Image, nullptr);
  EXPECT_EQ(Bike().Images[0].Image->size(), QSize(2309, 1540));
}

// A picture whose comments weigh megabytes: the project keeps the picture's pixels and its file
// name, none of its texts.
TEST_F(ProjectImagesTest, APicturesCommentsAreNotKeptInTheProject) {
  QImage photo(400, 300, QImage::Format_RGB32);
  photo.fill(QColor(90, 120, 150));
  QByteArray comments;
  for (int i = 0; i < 30; ++i)
    comments +=
        testsupport::JpegSegment(0xFE, "Note" + QByteArray::number(i) + ": " + QByteArray(65000, 'c'));
  const QByteArray jpeg =
      testsupport::InsertedBefore(testsupport::PictureBytes(photo, "jpeg"), "\xFF\xDB", 0, {comments});
  fPicture = fDir.filePath("commented.jpg");
  QFile file(fPicture);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size());
  file.close();
  Add();
  ASSERT_EQ(Count(), 1);
  ASSERT_NE(Bike().Images[0].Image, nullptr);
  EXPECT_EQ(Bike().Images[0].Image->size(), QSize(400, 300));
  EXPECT_EQ(Bike().Images[0].Image->textKeys(), QStringList{TFrameCalculator::kImageFileNameKey});
}

// A picture placed with the images tool: the tool stays down to move and scale it, with the values
// panel out of its way; choosing another tool brings the panel back.
TEST_F(ProjectImagesTest, TheValuesPanelComesBackWhenTheImagesToolIsLeft) {
  QImage photo(6000, 4000, QImage::Format_RGB32);
  photo.fill(QColor(90, 120, 150));
  fPicture = fDir.filePath("camera.jpg");
  ASSERT_TRUE(photo.save(fPicture, "jpg", 90));
  fWnd->CurrValuesPanel.Expanded = true;
  Images().AskImageFileName = [this] { return fPicture; };
  TModalDriver driver({[](QWidget* w) { ClickLater(w, "bOk"); }});
  fWnd->Command(pcImages)->trigger();
  ASSERT_TRUE(projectwindowtests::WaitUntil([&] { return driver.Done(); }));
  ASSERT_TRUE(projectwindowtests::Settle(fWnd));
  ASSERT_EQ(Count(), 1);
  ASSERT_EQ(fWnd->ModeButton(), bImages);
  fWnd->DrawQuivertNow(false);
  EXPECT_TRUE(fWnd->CurrValuesRect().isEmpty()) << "the panel covers the picture being placed";

  fWnd->Command(pcPan)->trigger();
  ASSERT_EQ(fWnd->ModeButton(), bPan);
  ASSERT_TRUE(projectwindowtests::Settle(fWnd));
  fWnd->DrawQuivertNow(false);
  EXPECT_FALSE(fWnd->CurrValuesRect().isEmpty()) << "the panel did not come back with the pan tool";
}

TEST_F(ProjectImagesTest, PropertiesKeepTheAspectResetThePositionAndInvertTheRotation) {
  Add();
  TFrameCalcImage& img = Bike().Images[0];
  img.Pos = {10, 20, 0};
  img.Rot = -30;
  img.FileName = "my_photo [1].png";  // as an older project may hold it
  const int levels = fWnd->UndoLevelCount();
  Images().ImagesKeepAspect = true;
  QString shownRotation;
  TModalDriver driver({[&](QWidget* w) {
    auto& f = *qobject_cast<TValueGridForm*>(w);
    shownRotation = f.Values().GetOption("rotation");
    EXPECT_EQ(f.Values().GetOption("name"), "my_photo [1].png");  // the real name, "_" and all
    Type(f, "size_x", "300");
    EXPECT_NEAR(Value(f, "size_y"), 150, 1e-9);
    Type(f, "size_y", "50");
    EXPECT_NEAR(Value(f, "size_x"), 100, 1e-9);
    // Another element: the position is relative to it.
    f.EditGrid().EditIDNow("element");
    auto* combo = qobject_cast<QComboBox*>(f.EditGrid().Grid()->Editor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->itemText(0), "wallpaper");
    combo->setCurrentIndex(combo->count() - 1);  // the front wheel
    emit combo->activated(combo->count() - 1);
    AwaitReaction();
    EXPECT_DOUBLE_EQ(Value(f, "position_x"), 0);
    EXPECT_DOUBLE_EQ(Value(f, "position_y"), 0);
    ClickLater(w, "bOk");
  }});
  Images().mnImagePropertiesClick(true);
  EXPECT_TRUE(driver.Done());
  EXPECT_DOUBLE_EQ(QString(shownRotation).toDouble(), 30);
  EXPECT_EQ(fWnd->UndoLevelCount(), levels + 1);
  const TFrameCalcImage& done = Bike().Images[0];
  EXPECT_NEAR(done.Size[0], 100, 1e-9);
  EXPECT_NEAR(done.Size[1], 50, 1e-9);
  EXPECT_EQ(done.Attach, 101);
  EXPECT_DOUBLE_EQ(done.Pos[0], 0);
  EXPECT_DOUBLE_EQ(done.Rot, -30);  // shown 30, stored -30 again
  fWnd->Undo();
  EXPECT_NEAR(Bike().Images[0].Size[0], 400, 1e-9);
}

// A picture can ride on the floating brake's caliper or rod when the bike has that brake; the
// element list of the properties offers them then, after the bike's elements, and not otherwise.
TEST_F(ProjectImagesTest, TheElementListOffersTheFloatingBrakePartsWhenTheBikeHasThem) {
  for (const bool floater : {true, false}) {
    SCOPED_TRACE(floater);
    Bike().FloaterBrake = floater;
    const QString list = Images().ElementListText();
    const QString last = QStringLiteral("%1:%2")
                             .arg(Bike().GetElementName(Bike().ElemCount() - 1, false))
                             .arg(Bike().ElemCount() - 1);
    const QString brake = QStringLiteral("_%1:106_%2:107_")
                              .arg(GetLanguageHandler()->GetString(QStringLiteral("FBCaliper")),
                                   GetLanguageHandler()->GetString(QStringLiteral("FBRod")));
    EXPECT_EQ(list.contains(last + brake), floater) << list.toStdString();
    EXPECT_EQ(list.contains(QStringLiteral(":106")), floater);
    EXPECT_TRUE(list.endsWith(QStringLiteral("_Front~Wheel:101"))) << list.toStdString();
  }
}

TEST_F(ProjectImagesTest, TurningKeepProportionsOnTakesTheSizesShown) {
  Add();
  Images().ImagesKeepAspect = false;
  TModalDriver driver({[&](QWidget* w) {
    auto& f = *qobject_cast<TValueGridForm*>(w);
    Type(f, "size_x", "300");
    EXPECT_NEAR(Value(f, "size_y"), 200, 1e-9);  // no link yet
    f.EditGrid().EditIDNow("keepproportions");
    auto* check = qobject_cast<QCheckBox*>(f.EditGrid().Grid()->Editor());
    ASSERT_NE(check, nullptr);
    check->click();
    AwaitReaction();
    Type(f, "size_x", "600");
    EXPECT_NEAR(Value(f, "size_y"), 400, 1e-9);  // aspect 300 : 200
    ClickLater(w, "bOk");
  }});
  Images().mnImagePropertiesClick(true);
  EXPECT_TRUE(driver.Done());
  EXPECT_TRUE(Images().ImagesKeepAspect);
}

TEST_F(ProjectImagesTest, TwoSelectedPicturesOpenTwoDialogs) {
  Add();
  Add();
  for (TFrameCalcImage& i : Bike().Images) i.Selected = true;
  const int levels = fWnd->UndoLevelCount();
  int dialogs = 0;
  TModalDriver driver({[&](QWidget* w) {
                         ++dialogs;
                         ClickLater(w, "bCancel");
                       },
                       [&](QWidget* w) {
                         ++dialogs;
                         Type(*qobject_cast<TValueGridForm*>(w), "rotation", "45");
                         ClickLater(w, "bOk");
                       }});
  Images().mnImagePropertiesClick(true);
  EXPECT_EQ(dialogs, 2);
  EXPECT_EQ(fWnd->UndoLevelCount(), levels + 1);
  EXPECT_DOUBLE_EQ(Bike().Images[0].Rot, 0);
  EXPECT_DOUBLE_EQ(Bike().Images[1].Rot, -45);
}

TEST_F(ProjectImagesTest, TheShockCurveButtonWithoutDialogsSaysSoAndChangesNothing) {
  fWnd->UpdateWithUndo(
      0, [this] { Bike().Shock.ShockType = stCustom; }, false);
  projectwindowtests::Settle(fWnd);
  const int levels = fWnd->UndoLevelCount();
  QString message;
  TModalDriver driver({[&](QWidget* box) {
    message = LabelTexts(box);
    qobject_cast<QDialog*>(box)->done(0);
  }});
  fWnd->Command(pcShockEdit)->trigger();
  EXPECT_TRUE(driver.Done());
  EXPECT_TRUE(message.contains("not available")) << message.toStdString();
  EXPECT_EQ(fWnd->UndoLevelCount(), levels);
}

}  // namespace
