/*
 * Checks the saved bike screenshot below the dialog: the scale and the proposed name as plain
 * functions, then real files written from a shown window. Saving may change the view's zoom while
 * it draws, so the tests compare the zoom before and after, on success and on failure. Files go to
 * a temporary folder, and windows left open are deleted after each test.
 */
#include "projectwindow/bike_screenshot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <optional>
#include <vector>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "drawing/bitmap_lib.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/sample_window_test.h"
#include "projectwindow/tests/shown_window.h"
#include "testsupport/file_size_limit.h"

namespace {

using projectwindowtests::DrawnBox;

class BikeScreenshotTest : public ::testing::Test {
 protected:
  // Once for the whole suite: the model and the icon library are needed before a window is opened.
  static void SetUpTestSuite() {
    projectwindowtests::InitBikeModel();
    OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), kDefaultBitmapLibPassword);
  }
  static void TearDownTestSuite() { CloseBitmapLib(); }
  void TearDown() override {
    // Backwards, so deleting a window does not shift the indexes still to come.
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
  }
  QTemporaryDir dir;
};

// The double scale is for rmOGL at 1200 but no longer at 3000; the other modes stay at 1. In names
// the slash, colon, tab and leading dots are dropped with nothing put in their place, and "Trail
// 2.0" becomes "Trail 2".
TEST(BikeScreenshotNames, ScaleAndProposedName) {
  EXPECT_EQ(ScreenshotScale(rmOGL, 1200), 2);
  EXPECT_EQ(ScreenshotScale(rmOGL, 3000), 1);
  EXPECT_EQ(ScreenshotScale(rmGR32, 1200), 1);
  EXPECT_EQ(ScreenshotScale(rmSKIA, 800), 1);
  struct Case {
    const char* Brand;
    const char* Model;
    const char* Want;
  };
  for (const Case& c : std::vector<Case>{{"Trail", "2.0", "Trail 2"},
                                         {"A/B:", "C", "AB C"},
                                         {"..hidden", "x", "hidden x"},
                                         {"New\tline", "bike", "Newline bike"}}) {
    TFrameCalculator b;
    b.BrandName = QString::fromUtf8(c.Brand);
    b.ModelName = QString::fromUtf8(c.Model);
    EXPECT_EQ(ScreenshotFileName(b), QString::fromUtf8(c.Want)) << c.Brand;
  }
  TFrameCalculator b;
  b.BrandName = QStringLiteral("X");
  // A bike with a file goes by the file's name, without folder and extension, even though it has a
  // brand.
  b.FileName = QStringLiteral("/somewhere/My bike.qvk");
  EXPECT_EQ(ScreenshotFileName(b), QStringLiteral("My bike"));
}

TEST_F(BikeScreenshotTest, ShotHasTheViewsSizeAndTheZoomComesBack) {
  TProjectWindow* w = projectwindowtests::OpenShownWindow(projectwindowtests::SampleBikeFiles().value(0));
  ASSERT_NE(w, nullptr);
  // A copy, so it still holds the zoom from before the saves.
  const TViewport2D vp = w->View().Viewport();
  QRect boxes[2];
  for (int q : {1, 2}) {
    const QString file = dir.filePath(QStringLiteral("shot%1.png").arg(q));
    QString error;
    ASSERT_TRUE(SaveBikeScreenshot(*w, file, q, error)) << error.toStdString();
    EXPECT_EQ(w->View().Viewport().Zoom, vp.Zoom);
    const QImage shot(file);
    // The picture has the view's size at scale 2 as well; the scale changes how it is drawn, not
    // how large it is.
    EXPECT_EQ(shot.size(), QSize(vp.DrawWidth, vp.DrawHeight));
    boxes[q - 1] = DrawnBox(shot);
    // The drawing spans over a quarter of the width, so an empty picture can't pass.
    EXPECT_GT(boxes[q - 1].width(), vp.DrawWidth / 4);
    // Compressed: a bike on white takes a fraction of the raw pixels' bytes.
    EXPECT_LT(QFileInfo(file).size(), qint64(vp.DrawWidth) * vp.DrawHeight * 4 / 8) << QFileInfo(file).size();
  }
  // The doubled drawing lands where the plain one does.
  EXPECT_NEAR(boxes[1].center().x(), boxes[0].center().x(), 6);
  // A few pixels of play, as lines and texts need not fall on the same pixels at both scales.
  EXPECT_NEAR(boxes[1].center().y(), boxes[0].center().y(), 6);
  EXPECT_NEAR(boxes[1].width(), boxes[0].width(), 12);

  // A folder that does not exist: an error, and the zoom as it was.
  QString error;
  EXPECT_FALSE(SaveBikeScreenshot(*w, dir.filePath(QStringLiteral("none/shot.jpg")), 2, error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(w->View().Viewport().Zoom, vp.Zoom);
}

// Both cases must fail with an error that names the file. With the disk full, the old content has
// to survive a write that breaks off; with a link, neither the link nor the file behind it may
// change.
TEST_F(BikeScreenshotTest, AFailedSaveKeepsTheOldFileAndNeverFollowsALink) {
  TProjectWindow* w = projectwindowtests::OpenShownWindow(projectwindowtests::SampleBikeFiles().value(0));
  ASSERT_NE(w, nullptr);
  const QByteArray old = "an older screenshot";
  const QString shot = dir.filePath(QStringLiteral("shot.png"));
  const QString target = dir.filePath(QStringLiteral("elsewhere.png"));
  struct Case {
    const char* What;
    bool Link;  // else the disk fills up part-way
  };
  for (const Case& c : {Case{"full disk", false}, Case{"link to a file", true}}) {
    SCOPED_TRACE(c.What);
    // Removes the link itself, not what it points to, so the target needs its own call.
    QFile::remove(shot);
    QFile::remove(target);
    {
      QFile f(c.Link ? target : shot);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(old);
    }
    if (c.Link) {
      ASSERT_TRUE(QFile::link(target, shot));
    }
    QString error;
    {
      // The limit ends with this block, before the file is read back. 1000 bytes hold the old text
      // easily but not the picture.
      std::optional<testsupport::TFileSizeLimit> full;
      if (!c.Link) full.emplace(1000);
      EXPECT_FALSE(SaveBikeScreenshot(*w, shot, 1, error));
    }
    EXPECT_TRUE(error.contains(QStringLiteral("shot.png"))) << error.toStdString();
    QFile f(c.Link ? target : shot);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
    // The link must still be a link, not replaced by a picture of the same name.
    EXPECT_EQ(QFileInfo(shot).isSymLink(), c.Link);
  }
}

}  // namespace
