// The five small controls, each by the one behaviour it adds.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "appframe/hinted_combo_box.h"
#include "appframe/image2.h"
#include "appframe/link_label2.h"
#include "appframe/no_scroll_check_list_box.h"
#include "appframe/wide_combo_box.h"

namespace {

TEST(SmallControlsTest, TheWideComboListIsAsWideAsItsLongestItem) {
  TWideComboBox combo;
  combo.resize(60, 24);
  combo.addItems({"a", "a much longer item than the control is wide"});
  // Measured with the combo's own font, so the bound holds for whatever font the platform
  // supplies. The strict comparison below asks for some room beyond the bare text.
  const int longest = combo.fontMetrics().horizontalAdvance("a much longer item than the control is wide");
  EXPECT_GT(combo.DroppedWidth(), longest);
  combo.clear();
  combo.addItem("a");
  EXPECT_GE(combo.DroppedWidth(), combo.width());  // never narrower than the control
}

TEST(SmallControlsTest, TheHintedComboPutsTheOwnersHintsOnItsItems) {
  THintedComboBox combo;
  combo.addItems({"26\"", "27.5\"", "29\""});
  // Only index 1 gets a text. Item 0 gets an empty hint, which must leave its tooltip role unset,
  // hence the check with isValid below.
  combo.OnGetDropDownHint = [](int i, QString& hint) { hint = i == 1 ? QString("584 mm") : QString(); };
  combo.RefreshItemHints();
  EXPECT_EQ(combo.itemData(1, Qt::ToolTipRole).toString(), "584 mm");
  EXPECT_FALSE(combo.itemData(0, Qt::ToolTipRole).isValid());
}

TEST(SmallControlsTest, TheLinkLabelUnderlinesOnHoverAndOpensNothingWhenClicksAreOff) {
  TLinkLabel2 label;
  label.setText("example.org");
  // With an address set, the zero count at the end is owed to ClickEnabled and not to a missing
  // link.
  label.Link = "https://example.org";
  label.ClickEnabled = false;
  int opened = 0;
  QObject::connect(&label, &TLinkLabel2::LinkOpened, [&] { ++opened; });
  label.show();
  // Sent straight to the label, so the hover state does not hang on where the real cursor stands.
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  QApplication::sendEvent(&label, &enter);
  EXPECT_TRUE(label.Hovered());
  EXPECT_TRUE(label.font().underline());
  QTest::mouseClick(&label, Qt::LeftButton);
  EXPECT_EQ(opened, 0);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&label, &leave);
  EXPECT_FALSE(label.Hovered());
  EXPECT_FALSE(label.font().underline());
}

TEST(SmallControlsTest, TheImageReportsEnterLeaveAndWheel) {
  TImage2 image;
  // All three callbacks write to one list, so the comparison at the end checks their order as well
  // as their arguments.
  QStringList seen;
  image.OnMouseEnter = [&] { seen << "enter"; };
  image.OnMouseExit = [&] { seen << "leave"; };
  image.OnMouseWheel = [&](Qt::KeyboardModifiers, int delta, const QPoint&, bool& handled) {
    seen << QString("wheel %1").arg(delta);
    // Passed by reference: the answer given here has to show up as the accepted state of the wheel
    // event.
    handled = true;
  };
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  QApplication::sendEvent(&image, &enter);
  // The pixel delta stays empty and the vertical angle delta is 120, the number the callback must
  // report as "wheel 120".
  QWheelEvent wheel(QPointF(2, 2), QPointF(2, 2), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&image, &wheel);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&image, &leave);
  EXPECT_EQ(seen, QStringList({"enter", "wheel 120", "leave"}));
  EXPECT_TRUE(wheel.isAccepted());
}

TEST(SmallControlsTest, TheCheckListsScrollBarCanBeSwitchedOff) {
  TNoScrollCheckListBox list;
  // Even rows start checked: i = 0 gives Checked, i = 1 gives Unchecked.
  for (int i = 0; i < 40; ++i) list.AddCheckItem(QString("item %1").arg(i), i % 2 == 0);
  EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(list.item(1)->checkState(), Qt::Unchecked);
  EXPECT_TRUE(list.item(0)->flags() & Qt::ItemIsUserCheckable);
  // Forty rows cannot fit into 80 pixels, so the list really has something to scroll.
  list.resize(150, 80);
  list.SetEnableVScrollbar(false);
  EXPECT_EQ(list.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  list.SetEnableVScrollbar(true);
  // Asks only that the bar is no longer forced off, leaving open which policy returns.
  EXPECT_NE(list.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

}  // namespace
