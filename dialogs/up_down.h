#pragma once
// A pair of small arrow buttons beside an edit: a position within a range that each click moves by
// one, reported to the owner, which sets the edit's value from it.

#include <QWidget>

class QToolButton;

class TUpDown : public QWidget {
  Q_OBJECT

 public:
  explicit TUpDown(QWidget* parent = nullptr);

  void SetRange(int Min, int Max);
  int Min() const { return fMin; }
  int Max() const { return fMax; }
  int Position() const { return fPosition; }
  // Limited to the range; reports nothing.
  void SetPosition(int P);
  // The arrow buttons, named "Up" and "Down".
  QToolButton* UpButton() const { return fUp; }
  QToolButton* DownButton() const { return fDown; }

 signals:
  // The position moved by one click; Step is +1 or -1.
  void Clicked(int Step);

 private:
  void Step(int d);

  int fMin = 0;
  int fMax = 100;
  int fPosition = 0;
  QToolButton* fUp;
  QToolButton* fDown;
};
