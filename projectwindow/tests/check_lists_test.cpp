// The project window's check lists (display options, comparison list, point paths) are check list
// boxes whose vertical scroll bar can be switched off and whose items follow the window's scale; the
// menus its buttons open are sized for the scale as they open.

#include <gtest/gtest.h>

#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "appframe/no_scroll_check_list_box.h"
#include "projectwindow/compare_list.h"
#include "projectwindow/project_images.h"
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
    const int item = list->ItemHeight();
    EXPECT_GE(item, std::max(13, QFontMetrics(list->font()).height() * 8 / 7));
    EXPECT_EQ(list->visualItemRect(list->item(list->count() - 1)).height(), item);
    list->setFixedHeight(3 * item);
    EXPECT_TRUE(list->EnableVScrollbar());
    EXPECT_TRUE(projectwindowtests::WaitUntil([&] { return list->verticalScrollBar()->isVisibleTo(list); }));
    list->SetEnableVScrollbar(false);
    EXPECT_TRUE(projectwindowtests::WaitUntil([&] { return !list->verticalScrollBar()->isVisibleTo(list); }));
  }
  EXPECT_EQ(qobject_cast<TNoScrollCheckListBox*>(w->CompareList()), w->CompareList());
}

// A menu made when its button is first pressed, after the window was scaled, takes the menu font
// and items as high as that font's text x 8 / 7, down into its submenus.
TEST_F(CheckListsTest, TheMenusOfTheButtonsAreSizedForTheScaleAsTheyOpen) {
  const struct {
    const char* Name;
    std::function<QMenu*()> Open;
  } cases[] = {
      {"pmMoveMode",
       [this] {
         w->sbMoveModeClick();
         return w->findChild<QMenu*>(QStringLiteral("pmMoveMode"));
       }},
      {"pmElemColors",
       [this] {
         w->ElemColorsButtonClick();
         return w->findChild<QMenu*>(QStringLiteral("pmElemColors"));
       }},
      {"pmImages",
       [this] {
         w->PopupImagesMenu(true);
         return TProjectImages::Of(*w).Menu();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QMenu* menu = c.Open();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(projectwindowtests::WaitUntil([menu] { return menu->isVisible(); }));
    QList<QMenu*> menus{menu};
    for (QAction* a : menu->actions())
      if (a->menu()) menus << a->menu();
    for (QMenu* m : menus) {
      const int item = QFontMetrics(m->font()).height() * 8 / 7;
      m->ensurePolished();
      m->adjustSize();
      for (QAction* a : m->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        EXPECT_EQ(m->actionGeometry(a).height(), item) << a->text().toStdString();
      }
    }
    menu->hide();
  }
}

}  // namespace
