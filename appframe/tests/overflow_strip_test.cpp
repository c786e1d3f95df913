// The tool row that folds its last tools into a "»" menu when it has no room for them.

#include "appframe/overflow_strip.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>

namespace {

// A tool button of a set size.
class TSizedButton : public QToolButton {
 public:
  TSizedButton(QSize Size, QWidget* Parent) : QToolButton(Parent), fSize(Size) {}
  QSize sizeHint() const override { return fSize; }
  QSize minimumSizeHint() const override { return fSize; }
  void Grow(int Width) {
    fSize.setWidth(Width);
    updateGeometry();
  }

 private:
  QSize fSize;
};

class OverflowStripTest : public ::testing::Test {
 protected:
  OverflowStripTest() {
    for (const int width : {100, 80, 60, 150}) {
      auto* a = new QAction(QStringLiteral("tool %1").arg(fActions.size()), &fStrip);
      auto* b = new TSizedButton(QSize(width, 24), &fStrip);
      b->setDefaultAction(a);
      b->setObjectName(QStringLiteral("b%1").arg(fButtons.size()));
      fStrip.AddControl(b, {a});
      fButtons.push_back(b);
      fActions.push_back(a);
    }
    fStrip.show();
  }

  void Resize(int Width) {
    fStrip.resize(Width, 30);
    QCoreApplication::sendPostedEvents();
  }

  QStringList MenuTexts() {
    emit fStrip.OverflowMenu()->aboutToShow();
    QStringList texts;
    for (const QAction* a : fStrip.OverflowMenu()->actions()) texts << a->text();
    return texts;
  }

  TOverflowStrip fStrip;
  std::vector<TSizedButton*> fButtons;
  std::vector<QAction*> fActions;
};

struct TFoldCase {
  int Width;
  bool PlusMore;  // the width of the "»" button added to Width
  int Shown;      // the first this many show, the rest fold
};

class OverflowStripWidths : public OverflowStripTest, public ::testing::WithParamInterface<TFoldCase> {};

// The row needs 100 + 80 + 60 + 150 = 390 pixels.
TEST_P(OverflowStripWidths, TheLastToolsThatDoNotFitFoldIntoTheMenu) {
  const TFoldCase c = GetParam();
  const int more = fStrip.OverflowButton()->sizeHint().width();
  ASSERT_LT(more, 60);
  const int width = c.Width + (c.PlusMore ? more : 0);
  Resize(width);
  int x = 0;
  QStringList folded;
  for (size_t i = 0; i < fButtons.size(); ++i) {
    SCOPED_TRACE(i);
    const bool shown = int(i) < c.Shown;
    EXPECT_EQ(fButtons[i]->isVisible(), shown);
    EXPECT_EQ(fStrip.IsFolded(fButtons[i]), !shown);
    if (shown) {
      EXPECT_EQ(fButtons[i]->geometry(), QRect(QPoint(x, 3), fButtons[i]->sizeHint()));  // whole, in order
      x += fButtons[i]->width();
    } else {
      folded << fActions[i]->text();
    }
  }
  const bool folds = c.Shown < int(fButtons.size());
  EXPECT_EQ(fStrip.OverflowButton()->isVisible(), folds);
  if (folds) {
    EXPECT_EQ(fStrip.OverflowButton()->x(), x);
    EXPECT_LE(x + more, width);  // the "»" inside the row too
  }
  EXPECT_EQ(MenuTexts(), folded);
}

INSTANTIATE_TEST_SUITE_P(Cases, OverflowStripWidths,
                         ::testing::Values(TFoldCase{500, false, 4}, TFoldCase{390, false, 4},
                                           TFoldCase{389, false, 3}, TFoldCase{240, true, 3},
                                           TFoldCase{239, true, 2}, TFoldCase{100, true, 1},
                                           TFoldCase{99, true, 0}));

TEST_F(OverflowStripTest, AToolThatGrowsFoldsAndOneThatShrinksComesBack) {
  Resize(390);
  ASSERT_FALSE(fStrip.OverflowButton()->isVisible());
  fButtons[1]->Grow(120);
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(fStrip.OverflowButton()->isVisible());
  EXPECT_FALSE(fButtons[3]->isVisible());
  fButtons[1]->Grow(80);
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(fStrip.OverflowButton()->isVisible());
  EXPECT_TRUE(fButtons[3]->isVisible());
}

// A tool whose command is hidden is neither on the row nor on the menu, and the tools after it take
// its room; shown again, it takes its place back. The menu runs the folded tools' commands.
TEST_F(OverflowStripTest, AToolWhoseCommandIsHiddenLeavesTheRowAndTheMenu) {
  Resize(239 + fStrip.OverflowButton()->sizeHint().width());  // two show
  ASSERT_EQ(MenuTexts(), QStringList({QStringLiteral("tool 2"), QStringLiteral("tool 3")}));
  fActions[3]->setVisible(false);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(fStrip.sizeHint().width(), 240);
  EXPECT_FALSE(fButtons[3]->isVisible());
  EXPECT_TRUE(fButtons[2]->isVisible());
  EXPECT_FALSE(fStrip.OverflowButton()->isVisible());
  EXPECT_EQ(MenuTexts(), QStringList());
  // 100 + 60 + 150 pixels: the last folds again, the hidden one stays off the menu.
  fActions[1]->setVisible(false);
  fActions[3]->setVisible(true);
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(fButtons[1]->isVisible());
  EXPECT_EQ(fButtons[2]->x(), 100);
  EXPECT_FALSE(fButtons[3]->isVisible());
  EXPECT_TRUE(fStrip.OverflowButton()->isVisible());
  EXPECT_EQ(MenuTexts(), QStringList({QStringLiteral("tool 3")}));
  int runs = 0;
  QObject::connect(fActions[3], &QAction::triggered, [&runs] { ++runs; });
  fStrip.OverflowMenu()->actions().front()->trigger();
  EXPECT_EQ(runs, 1);
}

// A menu a tool opens is placed under the tool, under the "»" while the tool is folded, and nowhere
// on the row while its command is hidden.
TEST_F(OverflowStripTest, AToolsMenuOpensUnderItOrUnderTheMenuButtonWhileFolded) {
  QToolButton* more = fStrip.OverflowButton();
  Resize(239 + more->sizeHint().width());  // two show
  EXPECT_EQ(fStrip.MenuPlace(fButtons[1]), fButtons[1]->mapToGlobal(QPoint(0, fButtons[1]->height())));
  EXPECT_EQ(fStrip.MenuPlace(fButtons[3]), more->mapToGlobal(QPoint(0, more->height())));
  fActions[3]->setVisible(false);
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(fStrip.MenuPlace(fButtons[3]).has_value());
  EXPECT_FALSE(fStrip.MenuPlace(&fStrip).has_value());  // no tool of the row
}

TEST_F(OverflowStripTest, TheRowAsksForItsWholeWidthAndTabMeetsTheMenuButtonLast) {
  EXPECT_EQ(fStrip.sizeHint(), QSize(390, 24));
  EXPECT_EQ(fStrip.minimumSizeHint().width(), 390);
  EXPECT_EQ(fButtons.back()->nextInFocusChain(), fStrip.OverflowButton());
  EXPECT_EQ(fStrip.OverflowButton()->nextInFocusChain(), &fStrip);
}

}  // namespace
