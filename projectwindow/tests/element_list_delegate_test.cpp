// The entries of the elements tool's list as painted: a selected element ticked in green and bold,
// every name starting at the same place.

#include "projectwindow/element_list_delegate.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>

namespace {

constexpr int kWidth = 220;
constexpr int kHeight = 30;

bool Green(QRgb c) {
  return qGreen(c) > 90 && qGreen(c) - qRed(c) > 50 && qGreen(c) - qBlue(c) > 50;
}

bool Ink(QRgb c) {
  return qGray(c) < 160 && !Green(c);
}

class ElementListDelegateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model.appendRow(new QStandardItem(QStringLiteral("Rocker link")));
    view.setModel(&model);
  }
  // The entry painted on white, its check state as given.
  QImage Paint(Qt::CheckState State) {
    model.item(0)->setData(State, Qt::CheckStateRole);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem o;
    o.initFrom(&view);
    o.rect = QRect(0, 0, kWidth, kHeight);
    o.state = QStyle::State_Enabled;
    o.palette.setColor(QPalette::Text, Qt::black);
    QPainter p(&image);
    delegate.paint(&p, o, model.index(0, 0));
    return image;
  }
  // The columns holding a pixel that matches.
  static std::vector<int> Columns(const QImage& Image, bool (*Match)(QRgb)) {
    std::vector<int> columns;
    for (int x = 0; x < Image.width(); ++x)
      for (int y = 0; y < Image.height(); ++y)
        if (Match(Image.pixel(x, y))) {
          columns.push_back(x);
          break;
        }
    return columns;
  }

  QStandardItemModel model;
  QListView view;
  TElementListDelegate delegate;
};

TEST_F(ElementListDelegateTest, ASelectedElementIsTickedInGreenBeforeItsNameAndBold) {
  const int indent = TElementListDelegate::TextIndent(kHeight);
  EXPECT_EQ(indent, kHeight * 3 / 5 + 2);
  // The tick's pen: a sixth of the square, at least 2 pixels.
  EXPECT_EQ(TElementListDelegate::TickPenWidth(30), 3);
  EXPECT_EQ(TElementListDelegate::TickPenWidth(10), 2);

  const QImage ticked = Paint(Qt::Checked);
  const QImage plain = Paint(Qt::Unchecked);
  const std::vector<int> green = Columns(ticked, Green);
  ASSERT_FALSE(green.empty());
  EXPECT_LT(green.back(), indent);  // in the square before the name
  EXPECT_GT(int(green.size()), TElementListDelegate::TickSide(kHeight) / 2);
  EXPECT_TRUE(Columns(plain, Green).empty());
  // Both names start at the indent.
  for (const QImage* image : {&ticked, &plain}) {
    const std::vector<int> ink = Columns(*image, Ink);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.front(), indent - 1);
    EXPECT_LE(ink.front(), indent + 3);
  }
  EXPECT_TRUE(TElementListDelegate::EntryFont(QFont(), true).bold());
  EXPECT_FALSE(TElementListDelegate::EntryFont(QFont(), false).bold());
  // A ticked name is as long as its bold text and still whole.
  QStyleOptionViewItem o;
  o.initFrom(&view);
  model.item(0)->setData(Qt::Checked, Qt::CheckStateRole);
  const QSize hint = delegate.sizeHint(o, model.index(0, 0));
  EXPECT_GE(hint.width(), TElementListDelegate::TextIndent(hint.height()) +
                              QFontMetrics(TElementListDelegate::EntryFont(o.font, true))
                                  .horizontalAdvance(QStringLiteral("Rocker link")));
  // The height the list gives its entries is kept.
  model.item(0)->setData(QSize(0, 41), Qt::SizeHintRole);
  EXPECT_EQ(delegate.sizeHint(o, model.index(0, 0)).height(), 41);
}

}  // namespace
