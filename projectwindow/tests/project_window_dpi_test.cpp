// The project window shown at a forced resolution: the small texts of the side panels and the edit
// panel grow with the form as much as their neighbours, the option list with its items and the
// coordinate read-out with the room for its longest text.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QMap>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "appframe/adv_grid_edit.h"
#include "appframe/base_form.h"
#include "appframe/dpi_aware_form.h"
#include "appframe/multi_mon_form.h"
#include "appframe/no_scroll_check_list_box.h"
#include "appframe/picture_provider.h"
#include "bikepicture/tests/sample_bikes.h"
#include "drawing/bitmap_lib.h"
#include "projectwindow/bike_mouse_texts.h"
#include "projectwindow/edit_grid.h"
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
  void SetUp() override { keptScale = TMultiMonForm::GetDPIScale(); }
  void TearDown() override {
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
    TMultiMonForm::SetDPIScale(keptScale);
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
  // Every row of List lies whole in its view, with no scroll bar over it.
  static ::testing::AssertionResult EveryRowShows(const QListWidget* List) {
    for (const QScrollBar* bar : {List->verticalScrollBar(), List->horizontalScrollBar()})
      if (bar->isVisible()) return ::testing::AssertionFailure() << "a scroll bar shows";
    for (int i = 0; i < List->count(); ++i) {
      const QRect row = List->visualItemRect(List->item(i));
      if (!List->viewport()->rect().contains(row))
        return ::testing::AssertionFailure() << "row " << i << " (" << List->item(i)->text().toStdString()
                                             << ") is cut at row height " << row.height();
    }
    return ::testing::AssertionSuccess();
  }

  float keptScale = 1;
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

// The screen scale changed in the settings while the window is open in the main window, which
// rescales the windows it holds with itself: every display option shows, none behind a scroll bar.
TEST_F(ProjectWindowDpiTest, EveryDisplayOptionShowsAfterALiveScaleChange) {
  TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
  TBaseForm host;
  auto* area = new QVBoxLayout(&host);
  area->setContentsMargins(0, 0, 0, 0);
  host.resize(1000, 650);
  host.show();
  TProjectWindow* w =
      TProjectWindow::OpenFile(projectwindowtests::SampleBikeFiles().value(projectwindowtests::kFourBar));
  ASSERT_NE(w, nullptr);
  w->setParent(&host, Qt::Widget);
  area->addWidget(w);
  w->show();
  ASSERT_TRUE(projectwindowtests::WaitUntil([w] { return w->DrawCounter() > 0 && w->GraphDrawCount() > 0; }));
  ASSERT_TRUE(projectwindowtests::Settle(w));
  auto* options = w->findChild<TNoScrollCheckListBox*>(QStringLiteral("clOptions"));
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(EveryRowShows(options));
  const double screenDpi = qRound(host.screen()->logicalDotsPerInch());
  for (int dpi : {101, 120, 144, 192, 96}) {
    SCOPED_TRACE(dpi);
    TMultiMonForm::SetDPIScale(float(dpi / screenDpi));
    TDPIAwareForm::RefreshDPIForAllForms();
    ASSERT_EQ(host.CurrentPixelsPerInch(), dpi);
    ASSERT_TRUE(projectwindowtests::Settle(w));
    EXPECT_TRUE(EveryRowShows(options));
  }
  delete w;
}

// Control lies whole inside each of its parents up to Window.
::testing::AssertionResult WholeInside(const QWidget* Control, const QWidget* Window) {
  for (const QWidget* c = Control; c != Window && c->parentWidget(); c = c->parentWidget())
    if (!c->parentWidget()->rect().contains(c->geometry()))
      return ::testing::AssertionFailure() << c->objectName().toStdString() << " is cut by "
                                           << c->parentWidget()->objectName().toStdString();
  return ::testing::AssertionSuccess();
}

// At 192 DPI every caption of the edit panel's buttons shows whole: each button as large as its
// caption asks, inside the panel.
TEST_F(ProjectWindowDpiTest, TheEditPanelCaptionsFitTheirButtonsAt192) {
  TProjectWindow* w = OpenAt(192);
  ASSERT_NE(w, nullptr);
  if (!w->EditVisible()) w->ToggleEdit();
  ASSERT_TRUE(projectwindowtests::Settle(w));
  auto* panel = w->findChild<QWidget*>(QStringLiteral("pnEditButtons"));
  ASSERT_NE(panel, nullptr);
  int captions = 0;
  for (const QToolButton* b : panel->findChildren<QToolButton*>()) {
    if (!b->isVisibleTo(w) || b->text().isEmpty()) continue;
    SCOPED_TRACE(b->objectName().toStdString());
    ++captions;
    EXPECT_TRUE(WholeInside(b, panel));
    EXPECT_GE(b->width(), b->sizeHint().width());
    EXPECT_GE(b->height(), b->sizeHint().height());
  }
  EXPECT_GT(captions, 0);
}

// Every cell of the edit grid of a window of 1280 x 720 at 96, 144 and 192 DPI: a number shows
// whole (the value column keeps the room of the widest); a caption or a text that does not fit ends
// in "…" before a list's sign and shows whole as its hint.
TEST_F(ProjectWindowDpiTest, TheEditGridCutsNoNumberAndEndsEveryCutTextInAnEllipsis) {
  // The tool bar shows its icons, as in the program: with captions the window is wider than the
  // screen.
  OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), kDefaultBitmapLibPassword);
  SetPictureProvider([](const QString& name) {
    const std::unique_ptr<TBitmap32Ex> picture = GetLibIcon32(name);
    return picture ? QImage(*picture) : QImage();
  });
  struct TIconsBack {
    ~TIconsBack() {
      SetPictureProvider(nullptr);
      CloseBitmapLib();
    }
  } iconsBack;
  for (const int dpi : {96, 144, 192}) {
    SCOPED_TRACE(dpi);
    TProjectWindow* w = OpenAt(dpi);
    ASSERT_NE(w, nullptr);
    w->resize(1280, 720);
    if (!w->EditVisible()) w->ToggleEdit();
    ASSERT_TRUE(projectwindowtests::Settle(w));
    TAdvGridEdit* grid = w->EditGrid()->Grid();
    const TAdvGridModel& m = grid->Model();
    int numbers = 0;
    QModelIndex cut;
    for (int r = 0; r < m.rowCount(); ++r) {
      for (int c = 0; c < 2; ++c) {
        const QModelIndex i = m.index(r, c);
        const QString text = i.data(Qt::DisplayRole).toString();
        const QString shown = grid->ShownCellText(i);
        SCOPED_TRACE(text.toStdString());
        if (TAdvGridDelegate::HoldsNumber(i)) {
          ++numbers;
          EXPECT_EQ(shown, text);
        } else if (shown != text) {
          EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
          EXPECT_TRUE(text.startsWith(shown.chopped(1))) << shown.toStdString();
          EXPECT_EQ(grid->CellHint(i), text);
          if (!cut.isValid()) cut = i;
        } else {
          EXPECT_EQ(grid->CellHint(i), QString());
        }
      }
    }
    EXPECT_GT(numbers, 20);
    // The hint of a shortened text, as the mouse resting on it shows it.
    if (cut.isValid()) {
      grid->scrollTo(cut);
      const QRect rect = grid->visualRect(cut);
      QHelpEvent help(QEvent::ToolTip, rect.center(), grid->viewport()->mapToGlobal(rect.center()));
      QApplication::sendEvent(grid->viewport(), &help);
      EXPECT_EQ(QToolTip::text(), cut.data(Qt::DisplayRole).toString());
      QToolTip::hideText();
    }
    delete w;
  }
}

}  // namespace
