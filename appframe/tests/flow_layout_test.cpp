// The flow layout: controls wrap onto further lines, whole, and the row grows with its lines.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWidget>

#include "appframe/flow_layout.h"

namespace {

// A control that asks for a set size.
class TSized : public QWidget {
 public:
  TSized(QSize Size, QWidget* Parent) : QWidget(Parent), fSize(Size) {}
  QSize sizeHint() const override { return fSize; }
  QSize minimumSizeHint() const override { return fSize; }

 private:
  QSize fSize;
};

// A window with the row above a filling pane, as the bike window has its tool bar.
class FlowLayoutTest : public ::testing::Test {
 protected:
  FlowLayoutTest() : fRow(new QWidget(&fWindow)), fFlow(new TFlowLayout(fRow)) {
    fFlow->setContentsMargins(2, 2, 2, 2);
    fFlow->setSpacing(4);
    for (const QSize s : {QSize(100, 24), QSize(80, 20), QSize(60, 24), QSize(150, 28)})
      fItems.push_back(Add(s));
    auto* column = new QVBoxLayout(&fWindow);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(fRow);
    fPane = new QWidget(&fWindow);
    column->addWidget(fPane, 1);
    fWindow.show();
  }

  TSized* Add(QSize Size) {
    auto* w = new TSized(Size, fRow);
    fFlow->addWidget(w);
    return w;
  }

  // Lays the window out at Width as a resize would.
  void Resize(int Width) {
    fWindow.resize(Width, 300);
    for (int i = 0; i < 4; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    fWindow.layout()->activate();
  }

  QWidget fWindow;
  QWidget* fRow;
  TFlowLayout* fFlow;
  QWidget* fPane = nullptr;
  std::vector<TSized*> fItems;
};

struct TFlowCase {
  int Width;
  std::vector<int> Line;  // the line of each item
};

class FlowLayoutWidths : public FlowLayoutTest, public ::testing::WithParamInterface<TFlowCase> {};

// One line needs 2 + 100 + 4 + 80 + 4 + 60 + 4 + 150 + 2 = 406 pixels.
TEST_P(FlowLayoutWidths, ControlsWrapWholeInTheirOrder) {
  const TFlowCase c = GetParam();
  Resize(c.Width);
  std::vector<int> lineTops;
  int lastRight = 0;
  for (size_t i = 0; i < fItems.size(); ++i) {
    const QRect r = fItems[i]->geometry();
    SCOPED_TRACE(i);
    EXPECT_EQ(r.size(), fItems[i]->sizeHint());  // whole, never cut
    EXPECT_LE(r.right(), fRow->width() - 1 - 2);
    if (c.Line[i] == static_cast<int>(lineTops.size())) {
      EXPECT_EQ(r.x(), 2);  // a line starts at the margin
      lineTops.push_back(r.y());
    } else {
      EXPECT_EQ(r.x(), lastRight + 1 + 4);  // beside the one before, one spacing apart
    }
    lastRight = r.right();
  }
  // The row is as tall as its lines, and the pane below starts under it.
  EXPECT_EQ(fRow->height(), fFlow->heightForWidth(fRow->width()));
  EXPECT_EQ(fPane->y(), fRow->height());
  for (size_t i = 0; i < fItems.size(); ++i) EXPECT_LT(fItems[i]->geometry().bottom(), fRow->height());
}

INSTANTIATE_TEST_SUITE_P(Cases, FlowLayoutWidths,
                         ::testing::Values(TFlowCase{600, {0, 0, 0, 0}}, TFlowCase{406, {0, 0, 0, 0}},
                                           TFlowCase{405, {0, 0, 0, 1}}, TFlowCase{252, {0, 0, 0, 1}},
                                           TFlowCase{251, {0, 0, 1, 1}}, TFlowCase{188, {0, 0, 1, 2}},
                                           TFlowCase{154, {0, 1, 1, 2}}));

TEST_F(FlowLayoutTest, LinesAreAsTallAsTheirTallestControlWhichCentresTheRest) {
  Resize(252);  // 100, 80, 60 on the first line, 150 on the second
  EXPECT_EQ(fItems[0]->y(), 2);
  EXPECT_EQ(fItems[1]->y(), 2 + 2);  // 20 high on a 24-high line
  EXPECT_EQ(fItems[3]->y(), 2 + 24 + 4);
  EXPECT_EQ(fRow->height(), 2 + 24 + 4 + 28 + 2);
  Resize(600);
  EXPECT_EQ(fRow->height(), 2 + 28 + 2);
}

TEST_F(FlowLayoutTest, TheRowNeverWidensTheWindowBeyondItsWidestControl) {
  EXPECT_EQ(fFlow->minimumSize().width(), 2 + 150 + 2);
  EXPECT_EQ(fFlow->sizeHint(), QSize(406, 32));
}

TEST_F(FlowLayoutTest, AHiddenControlTakesNoRoom) {
  Resize(405);
  ASSERT_GT(fItems[3]->y(), 2);
  fItems[1]->hide();
  Resize(405);
  EXPECT_EQ(fItems[2]->x(), 2 + 100 + 4);
  EXPECT_EQ(fItems[3]->y(), 2);  // back on the first line, which is now 28 high
  EXPECT_EQ(fRow->height(), 32);
}

TEST_F(FlowLayoutTest, AControlWiderThanTheRowGetsTheRowsWidth) {
  auto* wide = Add(QSize(500, 24));
  wide->show();
  // Narrower than the window allows: a parent squeezed below the minimum.
  fFlow->setGeometry(QRect(0, 0, 300, 200));
  EXPECT_EQ(wide->x(), 2);
  EXPECT_EQ(wide->width(), 300 - 4);
}

// A control that asks for one width and gets by with less (a caption that breaks at its words).
class TShrinkable : public QWidget {
 public:
  TShrinkable(int Hint, int Least, QWidget* Parent) : QWidget(Parent), fHint(Hint), fLeast(Least) {}
  QSize sizeHint() const override { return {fHint, 24}; }
  QSize minimumSizeHint() const override { return {fLeast, 24}; }

 private:
  int fHint, fLeast;
};

struct TColumnsCase {
  int Width;
  std::vector<int> Line;    // the line of each control
  std::vector<int> Widths;  // the width each control gets
};

class FlowLayoutColumns : public ::testing::TestWithParam<TColumnsCase> {};

// At most three a line, as many as their least widths let fit; each line fills the row: in equal
// shares where each control has room in its share, else its least width and a share of the rest.
TEST_P(FlowLayoutColumns, LinesOfAtMostThreeFillTheRow) {
  const TColumnsCase c = GetParam();
  QWidget row;
  auto* flow = new TFlowLayout(&row);
  flow->setContentsMargins(2, 2, 2, 2);
  flow->setSpacing(4);
  flow->SetColumns(3);
  std::vector<QWidget*> items;
  for (const auto& [hint, least] : {std::pair{100, 50}, {80, 40}, {60, 60}, {150, 90}}) {
    items.push_back(new TShrinkable(hint, least, &row));
    flow->addWidget(items.back());
  }
  flow->setGeometry(QRect(0, 0, c.Width, 200));
  int line = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    const QRect r = items[i]->geometry();
    if (i > 0 && r.x() <= items[i - 1]->x()) ++line;
    EXPECT_EQ(line, c.Line[i]);
    EXPECT_EQ(r.width(), c.Widths[i]);
    if (i + 1 == items.size() || c.Line[i + 1] != c.Line[i]) {
      EXPECT_EQ(r.right(), c.Width - 1 - 2);  // the line fills the row
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FlowLayoutColumns,
                         ::testing::Values(TColumnsCase{404, {0, 0, 0, 1}, {131, 131, 130, 400}},
                                           TColumnsCase{170, {0, 0, 0, 1}, {53, 43, 62, 166}},
                                           TColumnsCase{100, {0, 0, 1, 2}, {51, 41, 96, 96}}));

TEST_F(FlowLayoutTest, TakenItemsLeaveTheLayout) {
  QLayoutItem* item = fFlow->takeAt(0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->widget(), fItems[0]);
  delete item;
  EXPECT_EQ(fFlow->count(), 3);
  EXPECT_EQ(fFlow->itemAt(0)->widget(), fItems[1]);
  EXPECT_EQ(fFlow->itemAt(3), nullptr);
  EXPECT_EQ(fFlow->takeAt(7), nullptr);
}

}  // namespace
