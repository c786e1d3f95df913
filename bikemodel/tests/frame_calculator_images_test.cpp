// Pictures of a bike project: adding, drawing order and deleting.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/bike_test_support.h"

namespace {

// Each test starts from a fresh calculator. Fill gives slot i the attach number i + 100, so a test
// can still tell which record it is looking at after records have moved.
class ProjectImages : public ::testing::Test {
 protected:
  void SetUp() override {
    UseStandardBikeModel();
    bike = std::make_unique<TFrameCalculator>();
  }
  // Images with the given draw orders and selection.
  void Fill(const std::vector<int>& orders, const std::vector<bool>& selected) {
    // The expected return value i only holds when Images is empty, so a test that calls Fill again
    // must clear the list first. A failing ASSERT here leaves Fill, not the calling test.
    for (size_t i = 0; i < orders.size(); ++i) {
      auto img = std::make_unique<QImage>(4, 2, QImage::Format_ARGB32);
      ASSERT_EQ(bike->ImageAdd(std::move(img), static_cast<int>(i) + 100), static_cast<int>(i));
      // ImageAdd has already given the record the next free order, so the wanted one is written
      // over it afterwards.
      bike->Images[i].DrawOrder = orders[i];
      bike->Images[i].Selected = selected[i];
    }
  }
  std::vector<int> Orders() const {
    std::vector<int> r;
    for (const auto& im : bike->Images) r.push_back(im.DrawOrder);
    return r;
  }
  std::unique_ptr<TFrameCalculator> bike;
};

TEST_F(ProjectImages, AddedPicturesGoInFrontWithTheirSizeInMillimetres) {
  auto a = std::make_unique<QImage>(300, 200, QImage::Format_RGB32);
  // The folder is cut off and underscores, brackets and the colon are dropped from the name:
  // "side_(view)[1]:a.png" is kept as "sideview1a.png".
  a->setText(TFrameCalculator::kImageFileNameKey, "/pics/side_(view)[1]:a.png");
  // At 4 pixels per millimetre, 300 x 200 pixels become 75 x 50 mm.
  a->setText(TFrameCalculator::kImagePixelsPerMMKey, "4");
  EXPECT_EQ(bike->ImageAdd(std::move(a), 3), 0);
  auto b = std::make_unique<QImage>(120, 80, QImage::Format_RGB32);
  b->setText(TFrameCalculator::kImagePixelsPerMMKey, "0");
  EXPECT_EQ(bike->ImageAdd(std::move(b), -2), 1);

  ASSERT_EQ(bike->Images.size(), 2u);
  const TFrameCalcImage& r0 = bike->Images[0];
  EXPECT_EQ(r0.FileName, "sideview1a.png");
  EXPECT_EQ(r0.DrawOrder, 0);
  EXPECT_EQ(r0.Attach, 3);
  EXPECT_DOUBLE_EQ(r0.Size[0], 75);
  EXPECT_DOUBLE_EQ(r0.Size[1], 50);
  EXPECT_EQ(r0.Size[2], 0);
  EXPECT_FALSE(r0.Selected);
  EXPECT_EQ(r0.Rot, 0);
  const TFrameCalcImage& r1 = bike->Images[1];
  EXPECT_EQ(r1.DrawOrder, 1);
  EXPECT_EQ(r1.Attach, -2);
  EXPECT_DOUBLE_EQ(r1.Size[0], 120);  // no resolution: pixels count as millimetres
  EXPECT_DOUBLE_EQ(r1.Size[1], 80);
  EXPECT_TRUE(r1.FileName.isEmpty());
}

TEST_F(ProjectImages, NothingToAddGivesMinusOne) {
  // The typed empty pointer selects the overload that takes an image; the calls after it use the
  // one that takes a file name.
  EXPECT_EQ(bike->ImageAdd(std::unique_ptr<QImage>(), 0), -1);
  EXPECT_EQ(bike->ImageAdd(QStringLiteral("/no/such/picture.png"), 0), -1);
  QTemporaryDir dir;
  const QString junk = dir.filePath("junk.png");
  QFile f(junk);
  // This file exists and opens, so unlike the missing path above it gets as far as decoding before
  // it is refused.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a picture");
  f.close();
  EXPECT_EQ(bike->ImageAdd(junk, 0), -1);
  // A refused picture must not leave an empty record behind, as callers address pictures by their
  // index.
  EXPECT_TRUE(bike->Images.empty());
}

TEST_F(ProjectImages, LoadsAPictureFile) {
  QTemporaryDir dir;
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(Qt::red);
  img.setDotsPerMeterX(10000);  // 10 pixels per mm
  img.setDotsPerMeterY(10000);
  const QString path = dir.filePath("logo_2.png");
  ASSERT_TRUE(img.save(path));
  EXPECT_EQ(bike->ImageAdd(path, 5), 0);
  const TFrameCalcImage& r = bike->Images[0];
  EXPECT_EQ(r.FileName, "logo2.png");
  // The resolution comes from the file itself here, not from a text key: 40 pixels at 10 per
  // millimetre make 4 mm.
  EXPECT_NEAR(r.Size[0], 4, 1e-9);
  EXPECT_NEAR(r.Size[1], 3, 1e-9);
  ASSERT_TRUE(r.Image);
  EXPECT_EQ(r.Image->pixelColor(3, 3), QColor(Qt::red));
}

// What the project keeps of a picture file is its pixels, its name and its resolution, whatever texts
// the file carries.
TEST_F(ProjectImages, APictureFilesTextsAreNotKept) {
  QTemporaryDir dir;
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(Qt::red);
  img.setDotsPerMeterX(10000);
  img.setDotsPerMeterY(10000);
  // This text is longer than one JPEG segment can hold, because the segment's length field has
  // only 16 bits.
  img.setText("Comment", QString(70000, 'c'));
  img.setText("Author", "someone");
  for (const char* format : {"jpg", "png"}) {
    SCOPED_TRACE(format);
    const QString path = dir.filePath(QStringLiteral("texts.") + QLatin1String(format));
    ASSERT_TRUE(img.save(path, format));
    ASSERT_FALSE(QImage(path).text("Author").isEmpty());  // the file carries them
    const int i = bike->ImageAdd(path, 0);
    ASSERT_GE(i, 0);
    // Both formats go into the same project, so the record is looked up by the returned index, not
    // by 0. The keys are sorted because only the set of them matters.
    QStringList keys = bike->Images[size_t(i)].Image->textKeys();
    keys.sort();
    EXPECT_EQ(keys,
              QStringList({TFrameCalculator::kImageFileNameKey, TFrameCalculator::kImagePixelsPerMMKey}));
    EXPECT_NEAR(bike->Images[size_t(i)].Size[0], 4, 1e-9);
  }
}

TEST_F(ProjectImages, LargePicturesAreReducedAndKeepTheirSize) {
  auto a = std::make_unique<QImage>(4000, 2000, QImage::Format_RGB32);
  a->setText(TFrameCalculator::kImagePixelsPerMMKey, "10");
  ASSERT_EQ(bike->ImageAdd(std::move(a), 0), 0);
  const TFrameCalcImage& r = bike->Images[0];
  // The source has 8,000,000 pixels, above the limit of 3,686,400. At the same 2:1 shape the
  // widest picture that fits is about 2715 pixels, so the next check, above 2000, rules out plain
  // halving.
  EXPECT_LE(static_cast<qint64>(r.Image->width()) * r.Image->height(), 3686400);
  EXPECT_GT(r.Image->width(), 2000);
  // 4000 pixels at 10 per millimetre are 400 mm, and reducing the picture must not change that.
  // The tolerance leaves room for rounding to whole pixels.
  EXPECT_NEAR(r.Size[0], 400, 0.5);
  EXPECT_NEAR(r.Size[1], 200, 0.5);
}

// Freeing drops the picture but keeps its record, so the indexes of the others stay valid. The
// indexes -1 and 2 lie just outside the two records and must change nothing.
TEST_F(ProjectImages, FreeImageOnlyFreesValidIndexes) {
  Fill({0, 1}, {false, false});
  bike->FreeImage(-1);
  bike->FreeImage(2);
  EXPECT_TRUE(bike->Images[0].Image && bike->Images[1].Image);
  bike->FreeImage(1);
  EXPECT_TRUE(bike->Images[0].Image);
  EXPECT_FALSE(bike->Images[1].Image);
  EXPECT_EQ(bike->Images.size(), 2u);
}

// Records keep their slots and only DrawOrder is renumbered, with the relative order kept inside
// the selected and the unselected group. In the second case slots 1 and 3 go to the back: they get
// 0 and 1, and slots 0 and 2 follow with 2 and 3.
TEST_F(ProjectImages, SelectedImagesMoveBehindOrInFront) {
  struct TCase {
    std::vector<int> Orders;
    std::vector<bool> Selected;
    bool ToBack;
    std::vector<int> Expected;
  };
  const TCase cases[] = {
      {{0, 1, 2, 3}, {false, false, true, false}, true, {1, 2, 0, 3}},
      {{0, 1, 2, 3}, {false, true, false, true}, true, {2, 0, 3, 1}},
      {{3, 0, 1, 2}, {true, false, false, false}, true, {0, 1, 2, 3}},
      {{0, 1, 2, 3}, {true, false, true, false}, false, {2, 0, 3, 1}},
      {{0, 1, 2, 3}, {false, false, false, true}, false, {0, 1, 2, 3}},
      {{2, 0, 1}, {false, true, false}, false, {1, 2, 0}},
      {{0}, {true}, true, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Orders) + (c.ToBack ? " back" : " front"));
    bike->Images.clear();
    Fill(c.Orders, c.Selected);
    if (c.ToBack)
      bike->ImageSendToBackSelected();
    else
      bike->ImageBringToFrontSelected();
    EXPECT_EQ(Orders(), c.Expected);
    // Moving must leave the selection as it was, so the same pictures can be moved again.
    for (size_t i = 0; i < c.Selected.size(); ++i) EXPECT_EQ(bike->Images[i].Selected, c.Selected[i]);
  }
}

TEST_F(ProjectImages, DeletingSelectedLeavesNoGapInTheOrder) {
  Fill({3, 0, 1, 2}, {true, false, true, false});
  // This marks the last record, so that it can be recognised once the deletion has moved it.
  bike->Images[3].Attach = 42;
  bike->ImageDeleteSelected();
  ASSERT_EQ(bike->Images.size(), 2u);
  // The last record moved into the first slot; the second stays.
  EXPECT_EQ(bike->Images[0].Attach, 42);
  EXPECT_EQ(bike->Images[1].Attach, 101);
  // The survivors had the orders 2 and 0; closing the gap turns 2 into 1.
  EXPECT_EQ(Orders(), (std::vector<int>{1, 0}));
  for (const auto& im : bike->Images) {
    EXPECT_FALSE(im.Selected);
    EXPECT_TRUE(im.Image);
  }

  bike->Images.clear();
  // With everything selected there is no unselected record left to fill a freed slot.
  Fill({0, 1}, {true, true});
  bike->ImageDeleteSelected();
  EXPECT_TRUE(bike->Images.empty());
}

}  // namespace
