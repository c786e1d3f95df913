#pragma once
// A row of controls that wraps onto further lines when its width runs short, like a flow panel:
// every control keeps its whole size, none is cut or hidden, and the row grows as tall as its
// lines need.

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

 private:
  // Places the items in Rect (only measures when Place is false); returns the height used.
  int DoLayout(const QRect& Rect, bool Place) const;
  int Spacing() const;

  std::vector<std::unique_ptr<QLayoutItem>> fItems;
};
