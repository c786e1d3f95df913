// A check list held to the rows its pane has room for: lower than its rows, it scrolls with a whole
// scroll bar.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWidget>

#include "appframe/dpi_metrics_style.h"
#include "appframe/no_scroll_check_list_box.h"

namespace {

// The size a layout may shrink the scroll bar to.
int LeastHeight(const QScrollBar* Bar) {
  return Bar->sizeHint().expandedTo(Bar->minimumSizeHint()).height();
}

// Rows of a few heights (a small font at a large scale has low rows beside a scroll bar whose
// arrows grow with the scale); the list squeezed to its least height in its pane, one row longer
// than the list is wide.
TEST(NoScrollCheckListBoxTest, ListLowerThanItsRowsKeepsRoomForItsWholeScrollBar) {
  for (const int row : {8, 12, 20, 40}) {
    SCOPED_TRACE(row);
    QWidget pane;
    auto* layout = new QVBoxLayout(&pane);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* list = new TNoScrollCheckListBox(&pane);
    for (int i = 0; i < 11; ++i) list->AddCheckItem(QStringLiteral("Option %1").arg(i), false);
    const QString longText = QStringLiteral("An option whose caption is far wider than the list it is in");
    list->AddCheckItem(longText, false);
    list->SetItemHeight(row);
    list->SetRowsShown(12);
    layout->addWidget(list);
    layout->addStretch(1);
    pane.resize(200, 0);  // as low as the layout lets it be
    pane.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    layout->activate();
    EXPECT_EQ(list->maximumHeight(), ListHeightForRows(list, 12)) << "no taller than its rows";
    EXPECT_GE(list->height(), ListHeightForRows(list, 2)) << "two rows at least";
    const QScrollBar* bar = list->verticalScrollBar();
    if (list->height() < list->maximumHeight()) {
      ASSERT_TRUE(bar->isVisible()) << "cut to " << list->height() << " without a scroll bar";
      EXPECT_GE(bar->height(), LeastHeight(bar)) << "the scroll bar is cut";
    }
  }
}

}  // namespace
