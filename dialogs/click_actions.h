#pragma once
// Click and double-click actions for widgets that have no such signals (pictures, labels) or whose
// own signals do not tell a double-click (radio buttons).

#include <QObject>
#include <functional>

class QWidget;

class TClickActions : public QObject {
  Q_OBJECT

 public:
  // Owned by Target. Either action may be empty; a double-click consumes the event.
  static TClickActions* Install(QWidget* Target, std::function<void()> OnClick,
                                std::function<void()> OnDoubleClick);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  TClickActions(QWidget* Target, std::function<void()> OnClick, std::function<void()> OnDoubleClick);

  std::function<void()> fOnClick;
  std::function<void()> fOnDoubleClick;
};
