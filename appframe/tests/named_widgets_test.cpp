// The dialogs' button rows: leading controls at the left edge, trailing ones against the right edge,
// each in the order given, on a named panel that may be coloured.

#include "appframe/named_widgets.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Lays the row out at a fixed width without showing it, then reads the geometry back. Every case
// needs at least one trailing button, since the checks call first() and last() on that list; the
// leading list may be empty.
TEST(NamedWidgetsTest, ButtonRowsKeepLeadingLeftAndTrailingRightInTheirOrder) {
  struct TCase {
    const char* what;
    int leading, trailing;
  };
  const TCase cases[] = {{"help left, OK and Cancel right", 1, 2},
                         {"only OK and Cancel", 0, 2},
                         {"a row of controls and one button", 4, 1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget dialog;
    QList<QWidget*> leading, trailing;
    for (int i = 0; i < c.leading; ++i) leading << NamedButton(&dialog, QStringLiteral("l%1").arg(i), "L");
    for (int i = 0; i < c.trailing; ++i) trailing << NamedButton(&dialog, QStringLiteral("t%1").arg(i), "T");
    const QColor colour(191, 191, 255);
    QWidget* panel = ButtonRowPanel(&dialog, QStringLiteral("Panel2"), leading, trailing, colour);
    auto* column = new QVBoxLayout(&dialog);
    column->addWidget(panel);
    dialog.resize(900, 60);
    // Outer layout first: it gives the panel its width, from which the panel's own layout then
    // places the buttons.
    column->activate();
    panel->layout()->activate();

    EXPECT_EQ(panel->objectName(), QStringLiteral("Panel2"));
    EXPECT_TRUE(panel->autoFillBackground());
    EXPECT_EQ(panel->palette().color(QPalette::Window), colour);
    const int margin = panel->layout()->contentsMargins().left();
    // The buttons were created on the dialog; the panel must have taken them over as its children.
    for (QWidget* w : leading + trailing) EXPECT_EQ(w->parentWidget(), panel);
    if (!leading.isEmpty()) {
      EXPECT_EQ(leading.first()->x(), margin);
    }
    for (int i = 1; i < leading.size(); ++i) EXPECT_GT(leading[i]->x(), leading[i - 1]->x());
    for (int i = 1; i < trailing.size(); ++i) EXPECT_GT(trailing[i]->x(), trailing[i - 1]->x());
    // right() is x + width - 1, so a panel 880 wide with a right margin of 10 must end its last
    // button at 869.
    EXPECT_EQ(trailing.last()->geometry().right(),
              panel->width() - 1 - panel->layout()->contentsMargins().right());
    // The free space lies between the two groups.
    const int leadingEnd = leading.isEmpty() ? 0 : leading.last()->geometry().right();
    EXPECT_GT(trailing.first()->x() - leadingEnd, 300);
  }
  // Without a colour the panel must leave its background unfilled.
  QWidget plain;
  EXPECT_FALSE(NamedPanel(&plain, QStringLiteral("p"))->autoFillBackground());
}

}  // namespace
