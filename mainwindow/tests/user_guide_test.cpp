// The user guide is shown by the desktop's browser, by the program's own page viewer when no browser
// opens it, and a guide that neither can show is told in words.

#include "mainwindow/user_guide.h"

#include <gtest/gtest.h>

#include <climits>

#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include "appframe/html_viewer_form.h"
#include "appframe/shell_open.h"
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

// A cursor within the text of the page's link to href; null when there is none.
QTextCursor LinkCursor(QTextDocument* doc, const QString& href) {
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().anchorHref() == href) {
        QTextCursor c(doc);
        c.setPosition(it.fragment().position() + 1);
        return c;
      }
  return {};
}

// The top of the heading (not the contents' link of the same words) in the viewer's visible area,
// in pixels from its top edge.
int HeadingTop(QTextBrowser* v, const QString& text) {
  for (QTextBlock b = v->document()->begin(); b.isValid(); b = b.next())
    if (b.blockFormat().headingLevel() > 0 && b.text() == text) return v->cursorRect(QTextCursor(b)).top();
  return INT_MIN;
}

void ClickLink(QTextBrowser* v, const QString& href) {
  const QTextCursor link = LinkCursor(v->document(), href);
  ASSERT_FALSE(link.isNull()) << href.toStdString();
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->cursorRect(link).center());
}

// The contents' links jump to their parts, from a click and from Enter on a link reached with Tab;
// a link to another page of the guide opens that page in the viewer, and its link back the guide.
TEST_F(UserGuideTest, TheGuidesLinksGoToTheirPlace) {
  Browser(false);
  QList<QUrl> shellOpened;
  SetShellOpenHandler([&](const QUrl& u) { shellOpened << u; });
  const auto restore = qScopeGuard([] { SetShellOpenHandler({}); });
  testsupport::TModalDriver none({});
  ASSERT_EQ(ShowUserGuide(kGuide, nullptr), gsOwnViewer);
  THTMLViewerForm* viewer = THTMLViewerForm::Current();
  ASSERT_NE(viewer, nullptr);
  QTextBrowser* v = viewer->Viewer();
  viewer->resize(600, 400);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return v->viewport()->isVisible() && v->verticalScrollBar()->maximum() > 0; }));
  const auto atTop = [&](const QString& heading) {
    const int top = HeadingTop(v, heading);
    return top >= 0 && top < v->viewport()->height() / 4;
  };
  const QString curves = QStringLiteral("Reading the curves");
  const QString project = QStringLiteral("The project window");
  ASSERT_FALSE(atTop(curves));
  ASSERT_FALSE(atTop(project));

  ClickLink(v, QStringLiteral("#curves"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return atTop(curves); }));
  EXPECT_EQ(v->source().adjusted(QUrl::RemoveFragment), QUrl::fromLocalFile(kGuide));

  v->verticalScrollBar()->setValue(0);
  v->setFocus();
  v->setTextCursor(QTextCursor(v->document()));
  for (int i = 0; i < 20 && v->textCursor().charFormat().anchorHref() != QStringLiteral("#project"); ++i)
    QTest::keyClick(v, Qt::Key_Tab);
  ASSERT_EQ(v->textCursor().charFormat().anchorHref(), QStringLiteral("#project"));
  ASSERT_FALSE(atTop(project));
  QTest::keyClick(v, Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&] { return atTop(project); }));

  const QString webLib = QFileInfo(kGuide).absoluteDir().filePath(QStringLiteral("WebLib.htm"));
  ClickLink(v, QStringLiteral("WebLib.htm"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return v->source() == QUrl::fromLocalFile(webLib); }));
  ClickLink(v, QStringLiteral("index.htm"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return v->source() == QUrl::fromLocalFile(kGuide); }));
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_TRUE(shellOpened.isEmpty());  // no link went out to the desktop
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
