#pragma once
// A picture control that tells its owner when the mouse enters or leaves it and when the wheel
// turns over it.

#include <QLabel>
#include <functional>

class TImage2 : public QLabel {
  Q_OBJECT

 public:
  explicit TImage2(QWidget* parent = nullptr) : QLabel(parent) {}
  std::function<void()> OnMouseEnter;
  std::function<void()> OnMouseExit;
  // Delta in 1/8 degrees (120 per notch); the handler sets Handled to keep the wheel from the parent.
  std::function<void(Qt::KeyboardModifiers Shift, int WheelDelta, const QPoint& MousePos, bool& Handled)>
      OnMouseWheel;

 protected:
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
};
