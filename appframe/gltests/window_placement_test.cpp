// Under a virtual X server without a window manager a window stands exactly where the program put
// it: a window without an owner opens in the middle of its screen unless the program placed it.
// (Qt leaves the placing of new windows to the window manager on X11, which puts an ownerless
// one in a corner of a screen the main window fills.)

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "appframe/base_form.h"

namespace {

TEST(WindowPlacementTest, AnOwnerlessWindowOpensInTheMiddleOfItsScreen) {
  TBaseForm form;
  auto* column = new QVBoxLayout(&form);
  column->addWidget(new QLabel(QStringLiteral("a line of text"), &form));
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QRect area = form.DesktopRect();
  EXPECT_LE(std::abs(form.geometry().center().x() - area.center().x()), 2);
  EXPECT_LE(std::abs(form.geometry().center().y() - area.center().y()), 2);
}

TEST(WindowPlacementTest, APlacedWindowKeepsItsPlace) {
  TBaseForm form;
  form.resize(200, 100);
  const QPoint at = form.DesktopRect().topLeft() + QPoint(30, 40);
  form.move(at);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.pos(), at);
}

}  // namespace
