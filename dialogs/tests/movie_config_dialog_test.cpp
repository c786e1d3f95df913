#include "dialogs/movie_config_dialog.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include "appframe/labeled_trackbar.h"
#include "dialogs/movie_maker.h"
#include "foundation/folders.h"
#include "testsupport/modal_driver.h"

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

// Sound is not offered; its hidden box, when clicked, shows the maker's settings again as any
// refresh does (frame files deleted).
TEST_F(MovieConfigDialogTest, TheSoundControlsStayHiddenAndTheirBoxRefreshes) {
  for (const char* name : {"cbWithSound", "lbBitRateAudio", "cbAudioBitRate"}) {
    auto* w = Find<QWidget>(name);
    ASSERT_TRUE(w) << name;
    EXPECT_FALSE(w->isVisible()) << name;
  }
  mm.SetDeleteTmpFiles(false);
  auto* del = Find<QCheckBox>("cbDelTmp");
  del->setChecked(false);
  Find<QCheckBox>("cbWithSound")->click();
  EXPECT_TRUE(del->isChecked());
  EXPECT_TRUE(mm.DeleteTmpFiles());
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

// A move of the bit-rate bar snaps its value to the step of its size and shows it in the text; a
// number typed into the text moves the bar, other text leaves it.
TEST_F(MovieConfigDialogTest, TheBitRateBarSnapsAndFollowsTypedNumbers) {
  Find<QListWidget>("lbFormat1")->setCurrentRow(ftMP4);
  auto* bar = Find<TLabeledTrackbar>("ltbBitRate");
  auto* combo = Find<QComboBox>("cbBitrate");
  ASSERT_TRUE(bar && combo);
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  struct Case {
    double near;
    int step;
  };
  for (const Case& c : {Case{3000, 256}, Case{100, 4}, Case{70, 2}, Case{16000, 2048}}) {
    SCOPED_TRACE(c.near);
    combo->setFocus();
    bar->SetPosition(c.near);
    bar->Trackbar()->setFocus();
    QTest::keyClick(bar->Trackbar(), c.near > 10000 ? Qt::Key_Left : Qt::Key_Right);
    bool ok = false;
    const int shown = combo->currentText().toInt(&ok);
    ASSERT_TRUE(ok) << combo->currentText().toStdString();
    EXPECT_EQ(shown % c.step, 0) << shown;
    EXPECT_LE(std::abs(shown - c.near), c.step + c.near * 0.05) << shown;
    EXPECT_DOUBLE_EQ(bar->Position(), shown);
  }
  struct Typed {
    const char* text;
    double position;
  };
  bar->SetPosition(1024);
  for (const Typed& t : {Typed{"2000", 2000}, Typed{"abc", 2000}, Typed{"-5", 2000}, Typed{"300", 300}}) {
    SCOPED_TRACE(t.text);
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), QString::fromLatin1(t.text));
    EXPECT_NEAR(bar->Position(), t.position, 1e-9);
  }
}

// Without the converter on the path OK is refused with a message that names it, and the dialog
// and the movie maker keep what they had; with it back, OK closes.
TEST_F(MovieConfigDialogTest, OKIsRefusedWhileTheConverterIsMissing) {
  Find<QListWidget>("lbFormat1")->setCurrentRow(ftMP4);
  const unsigned before = mm.EncodeBitRate();
  auto* combo = Find<QComboBox>("cbBitrate");
  const int i = combo->findText(QStringLiteral("(512)"), Qt::MatchContains);
  ASSERT_GE(i, 0);
  combo->setCurrentIndex(i);
  emit combo->activated(i);
  // The search path comes back whatever happens below.
  struct TPathKeeper {
    QByteArray Path = qgetenv("PATH");
    ~TPathKeeper() { qputenv("PATH", Path); }
  } keeper;
  QTemporaryDir empty;
  struct Case {
    const char* what;
    QByteArray path;
    bool closes;
  };
  for (const Case& c :
       {Case{"missing", empty.path().toLocal8Bit(), false}, Case{"present", keeper.Path, true}}) {
    SCOPED_TRACE(c.what);
    qputenv("PATH", c.path);
    if (c.closes && mm.GetConverterFileName().isEmpty()) GTEST_SKIP() << "ffmpeg is not installed";
    ASSERT_EQ(mm.GetConverterFileName().isEmpty(), !c.closes);
    QString message;
    {
      testsupport::TModalDriver driver(testsupport::MessageStepIf(!c.closes, &message));
      QTest::mouseClick(Find<QPushButton>("bOK"), Qt::LeftButton);
      EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(dlg.isVisible(), !c.closes);
    if (!c.closes) {
      EXPECT_TRUE(message.contains(QStringLiteral("ffmpeg"))) << message.toStdString();
      EXPECT_EQ(mm.EncodeBitRate(), before);
    } else {
      EXPECT_EQ(dlg.result(), QDialog::Accepted);
      EXPECT_EQ(mm.EncodeBitRate(), 512u);
    }
  }
}

// Help opens the user guide's section on movies, which the guide holds; "View folder" opens the
// folder of the frame files.
TEST_F(MovieConfigDialogTest, HelpAndViewFolderOpenTheirPlaces) {
  QList<QUrl> opened;
  dlg.OpenUrl = [&](const QUrl& u) { opened << u; };
  auto* help = Find<QPushButton>("bHelp");
  ASSERT_TRUE(help);
  EXPECT_EQ(help->toolTip(), QStringLiteral("Help"));
  help->click();
  auto* view = Find<QLabel>("lbViewTmpFolder");
  ASSERT_TRUE(view);
  emit view->linkActivated(QStringLiteral("#"));
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[0].toLocalFile(), QDir(GetProgramFolder()).filePath("doc/index.htm"));
  EXPECT_EQ(opened[0].fragment(), QStringLiteral("movie"));
  EXPECT_EQ(opened[1], QUrl::fromLocalFile(mm.GetTempImageDir()));
  EXPECT_TRUE(dlg.isVisible());
  QFile guide(QStringLiteral(QUIVERT_SOURCE_DIR "/data/doc/index.htm"));
  ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
  EXPECT_TRUE(guide.readAll().contains("id=\"movie\""));
}

}  // namespace
