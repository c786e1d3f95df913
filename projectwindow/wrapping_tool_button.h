#pragma once
// A tool button whose caption breaks onto further lines, at whole words, where the button is
// narrower than its caption on one line: the edit panel keeps its columns at every scale, no word
// is cut and no button is wider than its column.

#include <QToolButton>

class TWrappingToolButton : public QToolButton {
 public:
  explicit TWrappingToolButton(QWidget* Parent = nullptr);

  // The caption on one line.
  QSize sizeHint() const override;
  // As wide as the longest word of the caption.
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int Width) const override;
  // The caption as it shows at Width: its words, a line break where the next word does not fit.
  QString CaptionAt(int Width) const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  // Whether the button shows its caption (a button with an icon shows only the icon).
  bool ShowsCaption() const;
  // What the button needs beside its caption's text.
  int CaptionPadding() const;
};
