// The project window shown at a forced resolution: the small texts of the side panels and the edit
// panel grow with the form as much as their neighbours, the option list with its items and the
// coordinate read-out with the room for its longest text.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QStackedLayout>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "appframe/adv_grid_edit.h"
#include "appframe/base_form.h"
#include "appframe/dpi_aware_form.h"
#include "appframe/dpi_metrics_style.h"
#include "appframe/multi_mon_form.h"
#include "appframe/no_scroll_check_list_box.h"
#include "appframe/picture_provider.h"
#include "bikepicture/tests/sample_bikes.h"
#include "drawing/bitmap_lib.h"
#include "projectwindow/bike_mouse_texts.h"
#include "projectwindow/edit_grid.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/tests/bike_text_walk.h"
#include "projectwindow/tests/shown_window.h"

namespace {

// The controls of the side panels and the edit panel that take the small font.
const char* const kSmallFontControls[] = {
    "clOptions",      "clPaths",       "clFrames",          "lbRefPoint", "lbShowPointPaths",
    "bPathAll",       "bPathNone",     "sbShowOtherCurves", "bUndo",      "bRedo",
    "bDelPolys",      "bRestore",      "bDuplicate",        "bScale",     "bMirrorFrame",
    "bSetLinkLength", "cbDistortPolys"};

// Every row of List lies whole in its view, with no scroll bar over it.
::testing::AssertionResult EveryRowShows(const QListWidget* List) {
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

// Resets what the bike text walks reset: the windows, the scale and the unit.
class ProjectWindowDpiTest : public projectwindowtests::TBikeTextWalkFixture {
 protected:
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
  // The tool bar shows its icons while it lives, as in the program: with captions the window is
  // wider than the screen.
  struct TToolIcons {
    TToolIcons() {
      OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), kDefaultBitmapLibPassword);
      SetPictureProvider([](const QString& name) {
        const std::unique_ptr<TBitmap32Ex> picture = GetLibIcon32(name);
        return picture ? QImage(*picture) : QImage();
      });
    }
    ~TToolIcons() {
      SetPictureProvider(nullptr);
      CloseBitmapLib();
    }
  };
  // The sample at Dpi in a window of 1280 x 720, its edit grid shown and settled.
  static TProjectWindow* OpenGridAt(int Dpi) {
    TProjectWindow* w = OpenAt(Dpi);
    if (!w) return nullptr;
    w->resize(1280, 720);
    if (!w->EditVisible()) w->ToggleEdit();
    EXPECT_TRUE(projectwindowtests::Settle(w));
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
    EXPECT_GE(options->sizeHint().height() - 2 * options->frameWidth(), item * options->count())
        << "the list asks for every option";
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

// What the user sees of row Row of List: it lies inside the list's view, and the list's own pixels
// show there, not another control of the window over them.
::testing::AssertionResult RowSeen(const QListWidget* List, int Row) {
  const QRect r = List->visualItemRect(List->item(Row));
  if (!List->viewport()->rect().contains(r))
    return ::testing::AssertionFailure() << "row " << Row << " lies outside the list's view";
  const QWidget* window = List->window();
  for (const QPoint p : {r.topLeft(), r.center(), r.bottomRight()}) {
    const QWidget* hit = window->childAt(List->viewport()->mapTo(window, p));
    if (hit != List->viewport())
      return ::testing::AssertionFailure() << "row " << Row << " lies under "
                                           << (hit ? hit->objectName().toStdString() : "the window's edge");
  }
  return ::testing::AssertionSuccess();
}

// The option list in its pane: all of it without a scroll bar where the pane has room; otherwise
// it scrolls, and the row the keys move to, which Space ticks, is always in sight.
::testing::AssertionResult EveryRowReachable(TNoScrollCheckListBox* List) {
  if (List->height() >= List->sizeHint().height()) {
    if (::testing::AssertionResult all = EveryRowShows(List); !all) return all;
  } else if (!List->verticalScrollBar()->isVisible()) {
    return ::testing::AssertionFailure() << "the list is cut to " << List->height() << " of "
                                         << List->sizeHint().height() << " pixels and has no scroll bar";
  }
  List->setFocus(Qt::TabFocusReason);
  QTest::keyClick(List, Qt::Key_Home);
  for (int i = 0; i < List->count(); ++i) {
    if (List->currentRow() != i) return ::testing::AssertionFailure() << "Down did not reach row " << i;
    if (::testing::AssertionResult seen = RowSeen(List, i); !seen) return seen;
    QTest::keyClick(List, Qt::Key_Down);
  }
  QTest::keyClick(List, Qt::Key_Home);
  QTest::keyClick(List, Qt::Key_End);
  return RowSeen(List, List->count() - 1);
}

// The list lies whole inside the part of its pane that shows, wherever the pane has room for the
// list's least height beside the rest of its content: the list gives up rows to the pane and scrolls them
// itself, rather than stand taller than the pane and leave its rows to the pane's scrolling.
::testing::AssertionResult BoundedByItsPane(const QListWidget* List) {
  const QScrollArea* pane = nullptr;
  for (const QWidget* p = List->parentWidget(); p && !pane; p = p->parentWidget())
    if (const auto* area = qobject_cast<const QScrollArea*>(p); area && area->widget()) pane = area;
  if (!pane) return ::testing::AssertionFailure() << "the list is in no pane";
  const int rest = pane->widget()->minimumSizeHint().height() - List->minimumHeight();
  const int room = pane->viewport()->height();
  if (room < rest + List->minimumHeight()) return ::testing::AssertionSuccess();
  const QRect shown(List->mapTo(pane->viewport(), QPoint(0, 0)), List->size());
  if (!pane->viewport()->rect().contains(shown))
    return ::testing::AssertionFailure() << "the list stands " << shown.top() << ".." << shown.bottom()
                                         << " in a pane showing 0.." << room - 1;
  return ::testing::AssertionSuccess();
}

// The bike window held in the main window's client area after a live change of the display scale
// in the settings (which rescales the windows the main window holds with it): the option list
// stays inside its pane, above the graph tabs, and every option can be reached by the keys. The
// main window keeps its size on the screen, as the window manager holds it.
TEST_F(ProjectWindowDpiTest, EveryDisplayOptionIsReachableInsideItsPane) {
  struct TCase {
    int Dpi;
    QSize Client;
  };
  const TCase cases[] = {
      {144, {790, 620}}, {144, {790, 520}}, {120, {790, 480}},
      {101, {790, 620}}, {120, {790, 620}}, {96, {790, 620}},
  };
  TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Dpi << " DPI on " << c.Client.width() << "x" << c.Client.height());
    TMultiMonForm::SetDPIScale(keptScale);
    // The main window's client area stacks its bike windows, each given the area's size.
    TBaseForm host;
    auto* area = new QStackedLayout(&host);
    area->setSizeConstraint(QLayout::SetNoConstraint);
    host.resize(c.Client);
    host.show();
    TProjectWindow* w =
        TProjectWindow::OpenFile(projectwindowtests::SampleBikeFiles().value(projectwindowtests::kFourBar));
    ASSERT_NE(w, nullptr);
    w->setParent(&host, Qt::Widget);
    area->addWidget(w);
    w->show();
    ASSERT_TRUE(
        projectwindowtests::WaitUntil([w] { return w->DrawCounter() > 0 && w->GraphDrawCount() > 0; }));
    TMultiMonForm::SetDPIScale(float(c.Dpi) / float(qRound(host.screen()->logicalDotsPerInch())));
    TDPIAwareForm::RefreshDPIForAllForms();
    ASSERT_EQ(host.CurrentPixelsPerInch(), c.Dpi);
    host.setMinimumSize(0, 0);
    host.resize(c.Client);
    ASSERT_TRUE(projectwindowtests::WaitUntil([&] { return host.size() == c.Client; }));
    // The client area holds the window at its own size, whatever size the window would take.
    w->layout()->setSizeConstraint(QLayout::SetNoConstraint);
    for (int i = 0; i < 5 && (i == 0 || w->size() != c.Client); ++i) {
      w->setMinimumSize(0, 0);
      w->setGeometry(host.rect());
      ASSERT_TRUE(projectwindowtests::Settle(w));
    }
    auto* options = w->findChild<TNoScrollCheckListBox*>(QStringLiteral("clOptions"));
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(BoundedByItsPane(options));
    EXPECT_TRUE(EveryRowReachable(options));
    delete w;
  }
}

// The left column of a bike window held in the main window after a live change of the display scale
// is as wide as in a window started at that scale: no width fitted at the other scale is kept.
TEST_F(ProjectWindowDpiTest, TheLeftColumnAfterALiveScaleChangeIsThatOfAStartAtThatScale) {
  const QSize client(790, 560);
  TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
  const auto useScale = [](const QWidget& Host, double Percent) {
    TMultiMonForm::SetDPIScale(float(Percent / 100 * 96 / qRound(Host.screen()->logicalDotsPerInch())));
  };
  // The host at the given scale holding the sample; the left column's width, first at Start and
  // then after a live change to each of Changes.
  const auto panes = [&](double Start, std::vector<double> Changes) {
    std::vector<int> out;
    TBaseForm host;
    useScale(host, Start);
    auto* area = new QStackedLayout(&host);
    area->setSizeConstraint(QLayout::SetNoConstraint);
    host.resize(client);
    host.show();
    TProjectWindow* w =
        TProjectWindow::OpenFile(projectwindowtests::SampleBikeFiles().value(projectwindowtests::kFourBar));
    if (!w) return out;
    const std::unique_ptr<TProjectWindow> owned(w);
    w->setParent(&host, Qt::Widget);
    // The client area holds the window at its own size, whatever size the window would take.
    w->setFixedSize(client);
    area->addWidget(w);
    w->show();
    if (!projectwindowtests::WaitUntil([w] { return w->DrawCounter() > 0 && w->GraphDrawCount() > 0; }))
      return out;
    const auto note = [&] {
      host.setMinimumSize(0, 0);
      host.resize(client);
      projectwindowtests::Settle(w);
      EXPECT_EQ(w->size(), client);
      out.push_back(w->findChild<QSplitter*>(QStringLiteral("splitterLeft"))->sizes().value(0));
    };
    note();
    for (double c : Changes) {
      useScale(host, c);
      TDPIAwareForm::RefreshDPIForAllForms();
      note();
    }
    return out;
  };
  const auto fresh100 = panes(100, {});
  const auto fresh150 = panes(150, {});
  ASSERT_EQ(fresh100.size(), 1u);
  ASSERT_EQ(fresh150.size(), 1u);
  const auto live = panes(100, {150, 100});
  ASSERT_EQ(live.size(), 3u);
  EXPECT_EQ(live[0], fresh100[0]);
  EXPECT_EQ(live[1], fresh150[0]) << "at 150 %";
  EXPECT_EQ(live[2], fresh100[0]) << "back at 100 %";
}

// Control lies whole inside each of its parents up to Window.
::testing::AssertionResult WholeInside(const QWidget* Control, const QWidget* Window) {
  for (const QWidget* c = Control; c != Window && c->parentWidget(); c = c->parentWidget())
    if (!c->parentWidget()->rect().contains(c->geometry()))
      return ::testing::AssertionFailure() << c->objectName().toStdString() << " is cut by "
                                           << c->parentWidget()->objectName().toStdString();
  return ::testing::AssertionSuccess();
}

// What a button's caption needs, measured with its font: the width of its longest word and the
// height of its lines broken at whole words to the button's width. A button with an icon shows no
// caption.
struct TCaptionNeed {
  int LeastWidth = 0;
  int Height = 0;
};
TCaptionNeed CaptionNeed(const QToolButton* B) {
  const QSize oneLine = B->sizeHint();
  if (!B->icon().isNull()) return {oneLine.width(), oneLine.height()};
  const QFontMetrics fm = B->fontMetrics();
  const int padding = oneLine.width() - fm.size(Qt::TextShowMnemonic, B->text()).width();
  TCaptionNeed need;
  int lines = 1;
  QString line;
  for (const QString& word : B->text().split(u' ', Qt::SkipEmptyParts)) {
    need.LeastWidth = std::max(need.LeastWidth, fm.size(Qt::TextShowMnemonic, word).width() + padding);
    const QString longer = line.isEmpty() ? word : line + u' ' + word;
    if (!line.isEmpty() && fm.size(Qt::TextShowMnemonic, longer).width() + padding > B->width()) {
      ++lines;
      line = word;
    } else {
      line = longer;
    }
  }
  need.Height = oneLine.height() + (lines - 1) * fm.lineSpacing();
  return need;
}

// The edit panel's buttons stand in lines that fill the panel, at most three a line, in the panel a
// window on a 1280 x 720 screen gives them and narrower ones: at 96 DPI three equal buttons a line;
// at 144 and 192 DPI a caption longer than its share takes more lines, broken at its words, rather
// than the panel more lines of fewer buttons. Every caption whole (no word cut, every line shown)
// inside the panel; a line ends before three buttons only where the next one's longest word would
// not fit beside them, and its buttons are equal wherever each has room in an equal share.
TEST_F(ProjectWindowDpiTest, TheEditPanelButtonsFillTheirLinesWithEveryCaptionWhole) {
  struct TCase {
    int Dpi;
    int Panel;  // the panel's width
  };
  // 380, 345 and 314: the panel on a 1280 x 720 screen at 96, 144 and 192 DPI.
  const TCase cases[] = {{96, 380},  {96, 300},  {96, 200},  {144, 345}, {144, 300},
                         {144, 240}, {192, 360}, {192, 314}, {192, 260}, {192, 200}};
  TProjectWindow* w = nullptr;
  for (const TCase& c : cases) {
    if (!w || w->CurrentPixelsPerInch() != c.Dpi) {
      delete w;
      w = OpenAt(c.Dpi);
      ASSERT_NE(w, nullptr);
      if (!w->EditVisible()) w->ToggleEdit();
      ASSERT_TRUE(projectwindowtests::Settle(w));
    }
    auto* panel = w->findChild<QWidget*>(QStringLiteral("pnEditButtons"));
    auto* split = w->findChild<QSplitter*>(QStringLiteral("splitterLeft"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(split, nullptr);
    QList<int> sizes = split->sizes();
    sizes[1] += sizes[2] - c.Panel;
    sizes[2] = c.Panel;
    split->setSizes(sizes);
    ASSERT_TRUE(projectwindowtests::WaitUntil([&] { return std::abs(panel->width() - c.Panel) <= 4; }));
    ASSERT_TRUE(projectwindowtests::Settle(w));
    SCOPED_TRACE(::testing::Message() << c.Dpi << " DPI, panel " << panel->width() << " wide");
    struct TShown {
      const QToolButton* Button;
      int Least;
    };
    QList<QList<TShown>> lines;  // a new line starts left of the last button
    for (int i = 0; i < panel->layout()->count(); ++i) {
      const auto* b = qobject_cast<const QToolButton*>(panel->layout()->itemAt(i)->widget());
      if (!b || !b->isVisibleTo(w)) continue;
      SCOPED_TRACE(b->objectName().toStdString());
      const TCaptionNeed need = CaptionNeed(b);
      EXPECT_TRUE(WholeInside(b, panel));
      EXPECT_GE(b->width(), need.LeastWidth) << "a word of \"" << b->text().toStdString() << "\" cut";
      EXPECT_GE(b->height(), need.Height) << "a line of \"" << b->text().toStdString() << "\" cut";
      if (lines.isEmpty() || b->x() <= lines.last().last().Button->x()) lines.append(QList<TShown>());
      lines.last().append({b, need.LeastWidth});
    }
    ASSERT_FALSE(lines.isEmpty());
    const int gap = panel->layout()->spacing();
    for (int l = 0; l < lines.size(); ++l) {
      SCOPED_TRACE(::testing::Message() << "line " << l);
      const QList<TShown>& line = lines[l];
      EXPECT_LE(line.size(), 3);
      int least = -gap;
      for (const TShown& s : line) least += gap + s.Least;
      if (l + 1 < lines.size() && line.size() < 3) {
        EXPECT_GT(least + gap + lines[l + 1].first().Least, panel->width())
            << "the next button's words fit beside the line's";
      }
      EXPECT_EQ(line.first().Button->x(), 0);
      EXPECT_GE(line.last().Button->geometry().right(), panel->width() - 2)
          << "the line does not fill the panel";
      const int share = (panel->width() - (int(line.size()) - 1) * gap) / int(line.size());
      const bool roomInShares =
          std::all_of(line.begin(), line.end(), [share](const TShown& s) { return s.Least <= share; });
      for (const TShown& s : line) {
        if (roomInShares) {
          EXPECT_LE(std::abs(s.Button->width() - line.first().Button->width()), 1) << "equal buttons";
        }
      }
    }
    if (c.Dpi == 96) {
      EXPECT_EQ(lines.first().size(), 3);
    }
  }
  delete w;
}

// Every cell of the edit grid of a window of 1280 x 720 at 96, 144 and 192 DPI: a number shows
// whole (the value column keeps the room of the widest); a caption or a text that does not fit ends
// in "…" before a list's sign and shows whole as its hint.
TEST_F(ProjectWindowDpiTest, TheEditGridCutsNoNumberAndEndsEveryCutTextInAnEllipsis) {
  const TToolIcons icons;
  for (const int dpi : {96, 144, 192}) {
    SCOPED_TRACE(dpi);
    TProjectWindow* w = OpenGridAt(dpi);
    ASSERT_NE(w, nullptr);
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
        if (i.data(TAdvGridModel::GroupRowRole).toBool() && c == 0) {
          // A header's value cell is empty: its name takes the row.
          EXPECT_EQ(grid->visualRect(i).right(), grid->visualRect(m.index(r, 1)).right()) << "header";
          EXPECT_EQ(grid->visualRect(i).left(), grid->columnViewportPosition(0)) << "header";
        }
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

// Where a line edit's cursor stands at Pos, once the field is painted (it scrolls as it paints).
int CursorX(QLineEdit* Line, int Pos) {
  Line->setCursorPosition(int(Pos));
  Line->grab();
  return Line->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
}

// The field shows all of its text: from its start to its end, nothing scrolled out of it.
::testing::AssertionResult ShowsWhole(QLineEdit* Line) {
  const QString text = Line->text();
  if (text.isEmpty()) return ::testing::AssertionSuccess();
  const int start = CursorX(Line, 0);
  const int end = CursorX(Line, int(text.size()));
  const int width = Line->fontMetrics().horizontalAdvance(text);
  if (start < 0 || end >= Line->width() || end - start < width - 1)
    return ::testing::AssertionFailure() << "\"" << text.toStdString() << "\" in a field " << Line->width()
                                         << " wide shows " << end - start << " of " << width << " pixels";
  return ::testing::AssertionSuccess();
}

// The editor of every row of the edit grid, at 96, 144 and 192 DPI in a window of 1280 x 720: each
// field shows its number whole (a point's two, beside its buttons), each list its item, each button
// its text, and the editor lies inside the grid.
TEST_F(ProjectWindowDpiTest, EveryCellEditorShowsItsValueWhole) {
  const TToolIcons icons;
  for (const int dpi : {96, 144, 192}) {
    SCOPED_TRACE(dpi);
    TProjectWindow* w = OpenGridAt(dpi);
    ASSERT_NE(w, nullptr);
    TAdvGridEdit* grid = w->EditGrid()->Grid();
    const TAdvGridModel& m = grid->Model();
    QSet<QString> kinds;
    for (int r = 0; r < m.rowCount(); ++r) {
      const QModelIndex value = m.index(r, 1);
      if (!(m.flags(value) & Qt::ItemIsEditable)) continue;
      SCOPED_TRACE(m.index(r, 0).data(Qt::DisplayRole).toString().toStdString());
      grid->EditNow(1, r);
      QWidget* editor = grid->Editor();
      if (!editor) continue;
      kinds.insert(QString::fromLatin1(editor->metaObject()->className()));
      EXPECT_TRUE(grid->viewport()->rect().contains(editor->geometry()))
          << "the editor leaves the grid: " << editor->geometry().x() << " + " << editor->width();
      for (QLineEdit* line : editor->findChildren<QLineEdit*>()) {
        if (line->isVisibleTo(editor)) {
          EXPECT_TRUE(ShowsWhole(line));
        }
      }
      if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        EXPECT_TRUE(ShowsWhole(line));
      }
      if (auto* combo = qobject_cast<QComboBox*>(editor); combo && !combo->isEditable()) {
        QStyleOptionComboBox o;
        o.initFrom(combo);
        o.editable = false;
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, combo);
        EXPECT_GE(field.width(), combo->fontMetrics().horizontalAdvance(combo->currentText()))
            << combo->currentText().toStdString();
      }
      if (auto* button = qobject_cast<QAbstractButton*>(editor)) {
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
      }
      grid->EditNow(-1, -1);
    }
    // A point's, a number's with buttons, a list's and a check box's at least.
    for (const char* kind : {"TQvXYEdit", "TEditWithButtons", "QComboBox", "QCheckBox"})
      EXPECT_TRUE(kinds.contains(QString::fromLatin1(kind))) << kind;
    delete w;
  }
}

}  // namespace
