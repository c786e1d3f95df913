#pragma once
// The control that shows the Skia back-end's surface: a plain widget that paints the picture it
// was handed and forwards its mouse and wheel events to the canvas's handlers.

#include <QWidget>
#include <functional>

#include "drawing/sk_host.h"

class TSkPaintBox : public QWidget, public TSkPaintHost {
  Q_OBJECT

 public:
  explicit TSkPaintBox(QWidget* parent = nullptr);

  void SkSetPicture(const QImage* Picture) override { fPicture = Picture; }
  void SkRepaint() override { update(); }
  int PaintCount() const { return fPaintCount; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  const QImage* fPicture = nullptr;
  int fPaintCount = 0;
};
