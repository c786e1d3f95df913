#pragma once
// A row of controls that wraps onto further lines when its width runs short, like a flow panel:
// every control keeps its whole size, none is cut or hidden, and the row grows as tall as its
// lines need. In columns, at most so many controls a line, as many as their least widths leave
// room for, and each line fills the width: in equal shares where every control of the line has
// room in its share (equal columns), otherwise each at its least width and a share of the rest. A
// control narrower than it asks for whose height follows its width (a caption that breaks at its
// words) grows taller, and the controls of a line take its height.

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

  // At most Most controls a line, filling it; 0: the controls flow at their own widths.
  void SetColumns(int Most);

 private:
  // Places the items in Rect (only measures when Place is false); returns the height used.
  int DoLayout(const QRect& Rect, bool Place) const;
  int Spacing() const;
  // The widest control's width; 0 when none shows.
  int WidestItem() const;

  std::vector<std::unique_ptr<QLayoutItem>> fItems;
  int fColumns = 0;
};
