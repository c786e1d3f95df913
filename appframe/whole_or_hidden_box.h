#pragma once
// A box for one widget that is shown whole or not at all: in a row short of room the box gives up
// all its width and hides the widget, rather than show part of it. The widget's size hint stays
// the box's, so the row gives it back when there is room again.

#include <QWidget>

class TWholeOrHiddenBox : public QWidget {
 public:
  // Takes Content over as its child.
  TWholeOrHiddenBox(QWidget* Content, QWidget* Parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  QWidget* fContent;
};
