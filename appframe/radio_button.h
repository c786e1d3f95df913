#pragma once
// A radio button that keys as a choice of a dialog does: its group is one Tab stop, entered on the
// ticked button, and the arrow keys go round the group in its order, ticking the button they reach.
// Its group is its button group, or else the auto-exclusive buttons under its parent.

#include <QList>
#include <QRadioButton>

class TRadioButton : public QRadioButton {
  Q_OBJECT

 public:
  explicit TRadioButton(QWidget* parent = nullptr);
  explicit TRadioButton(const QString& Text, QWidget* parent = nullptr);

  // The exclusive group of B in its order (a button group's own; the parent's layouts for
  // auto-exclusive buttons), or B alone when it is in none.
  static QList<QAbstractButton*> GroupOf(QAbstractButton* B);

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void KeepTabStopOnTicked();
};
