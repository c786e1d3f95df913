// The project window's check lists (display options, comparison list, point paths) are check list
// boxes whose vertical scroll bar can be switched off and whose items follow the window's scale.

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "appframe/no_scroll_check_list_box.h"
#include "projectwindow/compare_list.h"
#include "projectwindow/tests/sample_window_test.h"

namespace {

using CheckListsTest = projectwindowtests::SampleWindowTest;

TEST_F(CheckListsTest, TheWindowsCheckListsSwitchTheirScrollBarAndFollowTheScale) {
  w->SetDPI(w->CurrentPixelsPerInch(), true);
  for (const char* name : {"clOptions", "clFrames", "clPaths"}) {
    SCOPED_TRACE(name);
    auto* list = w->findChild<TNoScrollCheckListBox*>(QLatin1String(name));
    ASSERT_NE(list, nullptr);
    while (list->count() < 12) list->AddCheckItem(QStringLiteral("Pivot"), false);
    const int item = std::max(13, QFontMetrics(list->font()).height() * 8 / 7);
    EXPECT_EQ(list->ItemHeight(), item);
    EXPECT_EQ(list->visualItemRect(list->item(list->count() - 1)).height(), item);
    list->setFixedHeight(3 * item);
    EXPECT_TRUE(list->EnableVScrollbar());
    EXPECT_TRUE(projectwindowtests::WaitUntil([&] { return list->verticalScrollBar()->isVisibleTo(list); }));
    list->SetEnableVScrollbar(false);
    EXPECT_TRUE(projectwindowtests::WaitUntil([&] { return !list->verticalScrollBar()->isVisibleTo(list); }));
  }
  EXPECT_EQ(qobject_cast<TNoScrollCheckListBox*>(w->CompareList()), w->CompareList());
}

}  // namespace
