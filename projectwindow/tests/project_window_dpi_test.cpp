// The project window shown at a forced resolution: the small texts of the side panels and the edit
// panel grow with the form as much as their neighbours, the option list with its items and the
// coordinate read-out with the room for its longest text.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLabel>
#include <QMap>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "appframe/dpi_aware_form.h"
#include "appframe/no_scroll_check_list_box.h"
#include "bikepicture/tests/sample_bikes.h"
#include "projectwindow/bike_mouse_texts.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/tests/shown_window.h"

namespace {

// The controls of the side panels and the edit panel that take the small font.
const char* const kSmallFontControls[] = {
    "clOptions", "clPaths",           "clFrames",       "lbRefPoint",    "lbShowPointPaths", "bPathAll",
    "bPathNone", "sbShowOtherCurves", "bUndo",          "bRedo",         "bDelPolys",        "bRestore",
    "bScale",    "bMirrorFrame",      "bSetLinkLength", "cbDistortPolys"};

class ProjectWindowDpiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void TearDown() override {
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
  }
  // The four-bar sample shown at a forced DPI.
  static TProjectWindow* OpenAt(int Dpi) {
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(Dpi)});
    TProjectWindow* w = projectwindowtests::OpenShownWindow(
        projectwindowtests::SampleBikeFiles().value(projectwindowtests::kFourBar));
    if (w) {
      EXPECT_EQ(w->CurrentPixelsPerInch(), Dpi);
    }
    return w;
  }
  // Text heights in pixels of the named controls and of the window's own font.
  static QMap<QString, int> TextHeights(const TProjectWindow* W) {
    QMap<QString, int> heights;
    heights.insert(QStringLiteral("window"), QFontInfo(W->font()).pixelSize());
    for (const char* name : kSmallFontControls) {
      const auto* c = W->findChild<QWidget*>(QString::fromLatin1(name));
      if (c) heights.insert(QString::fromLatin1(name), QFontInfo(c->font()).pixelSize());
    }
    return heights;
  }
};

TEST_F(ProjectWindowDpiTest, TheSmallTextsGrowWithTheFormAndTheOptionListShowsEveryOption) {
  TProjectWindow* w = OpenAt(96);
  ASSERT_NE(w, nullptr);
  const QMap<QString, int> at96 = TextHeights(w);
  ASSERT_EQ(at96.size(), int(std::size(kSmallFontControls)) + 1) << "every control found";
  delete w;
  for (int dpi : {120, 144, 192}) {
    SCOPED_TRACE(dpi);
    w = OpenAt(dpi);
    ASSERT_NE(w, nullptr);
    const QMap<QString, int> heights = TextHeights(w);
    for (auto i = at96.begin(); i != at96.end(); ++i) {
      SCOPED_TRACE(i.key().toStdString());
      // Point sizes are whole: a text may be up to half a point off the exact figure.
      EXPECT_NEAR(heights.value(i.key()), i.value() * dpi / 96.0, 0.5 * dpi / 72 + 1);
    }
    auto* options = w->findChild<TNoScrollCheckListBox*>(QStringLiteral("clOptions"));
    ASSERT_NE(options, nullptr);
    const int item = options->ItemHeight();
    EXPECT_GE(item, QFontMetrics(options->font()).height() * 8 / 7) << "room for the text";
    EXPECT_GE(options->viewport()->height(), item * options->count()) << "every option shows";
    const auto* coords = w->findChild<QLabel*>(QStringLiteral("lbCoords"));
    ASSERT_NE(coords, nullptr);
    EXPECT_GE(coords->minimumWidth(), coords->fontMetrics().horizontalAdvance(LongestCoordsText()))
        << "room for the longest read-out";
    delete w;
  }
}

// Each row of the option and point-path lists holds its check box with room above and below, so the
// boxes stand apart, and the top box lies whole inside the list.
TEST_F(ProjectWindowDpiTest, EveryCheckBoxOfTheSideListsHasRoomInItsRow) {
  for (int dpi : {96, 120, 144, 192}) {
    SCOPED_TRACE(dpi);
    TProjectWindow* w = OpenAt(dpi);
    ASSERT_NE(w, nullptr);
    for (const char* name : {"clOptions", "clPaths"}) {
      SCOPED_TRACE(name);
      auto* list = w->findChild<TNoScrollCheckListBox*>(QString::fromLatin1(name));
      ASSERT_NE(list, nullptr);
      ASSERT_GE(list->count(), 2);
      const int box = list->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, list);
      for (int i = 0; i < 2; ++i) {
        QListWidgetItem* item = list->item(i);
        QStyleOptionViewItem o;
        o.initFrom(list);
        o.rect = list->visualItemRect(item);
        o.font = list->font();
        o.text = item->text();
        o.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        o.checkState = item->checkState();
        const QRect check = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, list);
        EXPECT_GE(o.rect.height(), box + 2) << "row " << i;
        EXPECT_GE(check.top(), o.rect.top() + 1) << "row " << i;
        EXPECT_LE(check.bottom(), o.rect.bottom() - 1) << "row " << i;
        if (i == 0) {
          EXPECT_TRUE(list->viewport()->rect().adjusted(0, 1, 0, 0).contains(check));
        }
      }
    }
    delete w;
  }
}

}  // namespace
