#pragma once
// A row of controls that wraps onto further lines when its width runs short, like a flow panel:
// every control keeps its whole size, none is cut or hidden, and the row grows as tall as its
// lines need. In columns, the controls stand in equal columns that fill the width, as many as
// the widest control leaves room for, up to a most; where not even two fit, they flow.

#include <QLayout>
#include <memory>
#include <vector>

class TFlowLayout : public QLayout {
 public:
  explicit TFlowLayout(QWidget* Parent = nullptr);
  ~TFlowLayout() override;

  void addItem(QLayoutItem* Item) override;
  int count() const override;
  QLayoutItem* itemAt(int Index) const override;
  QLayoutItem* takeAt(int Index) override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int Width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& Rect) override;

  // Equal columns, at most Most of them; 0: the controls flow at their own widths.
  void SetColumns(int Most);

 private:
  // Places the items in Rect (only measures when Place is false); returns the height used.
  int DoLayout(const QRect& Rect, bool Place) const;
  int Spacing() const;
  // The widest control's width; 0 when none shows.
  int WidestItem() const;
  // The columns a width of Width gives room for; 0 (flow) where fewer than two fit.
  int ColumnsFor(int Width) const;

  std::vector<std::unique_ptr<QLayoutItem>> fItems;
  int fColumns = 0;
};
