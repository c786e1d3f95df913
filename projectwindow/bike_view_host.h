#pragma once
// The control that shows the bike picture of the raster back-end: it owns the picture the canvas
// draws into, blits it when painted, forwards mouse, wheel and key events to the handlers the
// canvas was given, and tells its window when its size changed or the mouse left it. The OpenGL
// panel or Skia paint box of the other back-ends fills it; the keyboard focus on it or on them
// shows as a frame drawn over whichever of them paints the bike.

#include <QImage>
#include <QWidget>
#include <functional>

class TDrawing;

class TBikeViewHost : public QWidget {
  Q_OBJECT

 public:
  explicit TBikeViewHost(QWidget* parent = nullptr);

  // The picture the canvas draws into; it lives as long as the control.
  QImage* Picture() { return &fPicture; }
  // The canvas whose event handlers receive the input; nil stops the forwarding.
  void SetCanvas(TDrawing* Canvas) { fCanvas = Canvas; }
  std::function<void()> OnResized;
  std::function<void()> OnLeave;
  int PaintCount() const { return fPaintCount; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  void UpdateFocusFrame();

  QImage fPicture;
  QWidget* fFocusFrame = nullptr;
  TDrawing* fCanvas = nullptr;
  int fPaintCount = 0;
};
