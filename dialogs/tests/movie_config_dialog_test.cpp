#include "dialogs/movie_config_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QUuid>

#include "appframe/labeled_trackbar.h"
#include "dialogs/movie_maker.h"

namespace {

TEST(MovieConfigDialog, BitRateSteps) {
  struct Case {
    int V, Step;
  };
  for (const Case& c :
       {Case{70, 2}, Case{100, 4}, Case{128, 16}, Case{300, 32}, Case{3000, 256}, Case{16384, 2048}})
    EXPECT_EQ(TMovieConfigDialog1::BitRateStep(c.V), c.Step) << c.V;
}

class MovieConfigDialogTest : public ::testing::Test {
 protected:
  TMovieMaker mm{nullptr, QString(),
                 QStringLiteral("Software\\QuivertTest\\") + QUuid::createUuid().toString(QUuid::Id128),
                 QString()};
  TMovieConfigDialog1 dlg;
  void SetUp() override {
    mm.SetSaveSettingsToRegistry(false);
    dlg.SetMovieMaker(&mm);
    dlg.show();
  }
  template <class T>
  T* Find(const char* name) {
    return dlg.findChild<T*>(QString::fromLatin1(name));
  }
};

TEST_F(MovieConfigDialogTest, GifHasNoBitRate) {
  auto* formats = Find<QListWidget>("lbFormat1");
  ASSERT_TRUE(formats);
  EXPECT_EQ(formats->currentRow(), ftAVI);
  EXPECT_EQ(Find<QListWidget>("lbFormat2")->count(), 3);
  formats->setCurrentRow(ftGIF);
  EXPECT_EQ(mm.MovieFormat(), ftGIF);
  EXPECT_FALSE(Find<QComboBox>("cbBitrate")->isEnabled());
  EXPECT_FALSE(Find<TLabeledTrackbar>("ltbBitRate")->isEnabled());
  formats->setCurrentRow(ftMOV);
  EXPECT_TRUE(Find<QComboBox>("cbBitrate")->isEnabled());
}

TEST_F(MovieConfigDialogTest, PresetGoesIntoTextAndBarAndOKTakesIt) {
  // A format click shows the maker's own bit rate again, so the format comes first.
  Find<QListWidget>("lbFormat1")->setCurrentRow(ftMP4);
  auto* combo = Find<QComboBox>("cbBitrate");
  ASSERT_TRUE(combo);
  const int i = combo->findText(QStringLiteral("(1024)"), Qt::MatchContains);
  ASSERT_GE(i, 0);
  combo->setCurrentIndex(i);
  emit combo->activated(i);
  EXPECT_EQ(combo->currentText(), QStringLiteral("1024"));
  EXPECT_NEAR(Find<TLabeledTrackbar>("ltbBitRate")->Position(), 1024, 0.5);
  QTest::mouseClick(Find<QPushButton>("bOK"), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(mm.EncodeBitRate(), 1024u);
  EXPECT_EQ(mm.MovieFormat(), ftMP4);
}

TEST_F(MovieConfigDialogTest, TheChosenValueIsTheFirstEntryAndLeavesTheDroppedDownList) {
  Find<QListWidget>("lbFormat1")->setCurrentRow(ftMP4);
  auto* combo = Find<QComboBox>("cbBitrate");
  ASSERT_TRUE(combo);
  const int presets = combo->count();
  auto items = [combo] {
    QStringList l;
    for (int i = 0; i < combo->count(); ++i) l << combo->itemText(i);
    return l;
  };
  const QStringList onlyPresets = items();
  // Two choices in a row: the first inserts the entry, the second replaces it.
  for (const char* preset : {"(1024)", "(512)"}) {
    SCOPED_TRACE(preset);
    const int i = combo->findText(QString::fromLatin1(preset), Qt::MatchContains);
    ASSERT_GE(i, 0);
    combo->setCurrentIndex(i);
    emit combo->activated(i);
    const QString value = QString::fromLatin1(preset).mid(1).chopped(1);
    EXPECT_EQ(combo->count(), presets + 1);
    EXPECT_EQ(combo->itemText(0), value);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->currentText(), value);
    EXPECT_NEAR(Find<TLabeledTrackbar>("ltbBitRate")->Position(), value.toDouble(), 0.5);
  }
  combo->showPopup();
  EXPECT_EQ(items(), onlyPresets);
  EXPECT_EQ(combo->currentText(), "512");
  combo->hidePopup();
  EXPECT_EQ(items(), QStringList{"512"} + onlyPresets);
  // A typed value comes back as the first entry when the list closes up.
  combo->showPopup();
  combo->setEditText("2000");
  combo->hidePopup();
  EXPECT_EQ(combo->itemText(0), "2000");
  EXPECT_EQ(combo->count(), presets + 1);
  QTest::mouseClick(Find<QPushButton>("bOK"), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

}  // namespace
