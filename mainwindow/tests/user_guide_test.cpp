// The user guide is shown by the desktop's browser, by the program's own page viewer when no browser
// opens it, and a guide that neither can show is told in words.

#include "mainwindow/user_guide.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "appframe/html_viewer_form.h"
#include "testsupport/modal_driver.h"

namespace {

const QString kGuide = QStringLiteral(QUIVERT_SOURCE_DIR "/data/doc/index.htm");

class UserGuideTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetGuideBrowserOpener({});
    delete THTMLViewerForm::Current();
  }
  QList<QUrl> asked;
  void Browser(bool Opens) {
    SetGuideBrowserOpener([this, Opens](const QUrl& u) {
      asked << u;
      return Opens;
    });
  }
};

TEST_F(UserGuideTest, ABrowserThatOpensTheGuideIsAllThatShows) {
  Browser(true);
  testsupport::TModalDriver none({});
  EXPECT_EQ(ShowUserGuide(kGuide, nullptr), gsBrowser);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0], QUrl::fromLocalFile(kGuide));
  EXPECT_EQ(THTMLViewerForm::Current(), nullptr);
}

TEST_F(UserGuideTest, WithoutABrowserTheProgramShowsTheGuideItself) {
  Browser(false);
  testsupport::TModalDriver none({});
  EXPECT_EQ(ShowUserGuide(kGuide, nullptr), gsOwnViewer);
  EXPECT_EQ(asked.size(), 1);
  THTMLViewerForm* viewer = THTMLViewerForm::Current();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->objectName(), "UserGuideViewer");
  EXPECT_TRUE(viewer->Viewer()->toPlainText().contains(QStringLiteral("Quivert user guide")));
  // A link within the guide stays in the guide.
  viewer->HtmlViewer1HotSpotClick(QUrl(QStringLiteral("#top")));
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->Viewer()->source(), QUrl::fromLocalFile(kGuide));
}

TEST_F(UserGuideTest, AGuideNeitherCanShowIsToldInWords) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct TCase {
    const char* Name;
    QString File;
    bool BrowserOpens;
  };
  const TCase cases[] = {{"missing file", dir.filePath("index.htm"), true},
                         {"missing file, no browser", dir.filePath("index.htm"), false},
                         {"a folder, no browser", dir.path(), false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Browser(c.BrowserOpens);
    QString told;
    {
      testsupport::TModalDriver driver({[&](QWidget* modal) {
        for (const QLabel* l : modal->findChildren<QLabel*>()) told += l->text();
        if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
      }});
      EXPECT_EQ(ShowUserGuide(c.File, nullptr), gsNotShown);
    }
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(c.File))) << told.toStdString();
    EXPECT_EQ(THTMLViewerForm::Current(), nullptr);
  }
}

}  // namespace
