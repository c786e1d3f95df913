#pragma once
// The application's mouse wheel over combo boxes and spin boxes: such a control inside a scrolling
// area takes the wheel only when it has the focus; otherwise the wheel scrolls the area, so that
// scrolling a long form never changes a value under the pointer on its way. The wheel gives them
// no focus either: a click or Tab does.

#include <QObject>

class QAbstractScrollArea;
class QWidget;

class TWheelFocus : public QObject {
  Q_OBJECT

 public:
  // Filters the wheel of the whole application while it lives.
  explicit TWheelFocus(QObject* parent = nullptr);
  ~TWheelFocus() override;

  // The scrolling area that takes the wheel over W instead of W; none when W takes it.
  static QAbstractScrollArea* AreaTakingWheelOn(const QWidget* W);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
