#pragma once
// What the Skia back-end needs of the control that shows its surface (the application frame's
// paint box): it shows a picture it is handed and asks for a repaint.

#include <QImage>

class TDrawing;

class TSkPaintHost {
 public:
  virtual ~TSkPaintHost() = default;
  // The picture shown from now on (not owned; none: nothing).
  virtual void SkSetPicture(const QImage* Picture) = 0;
  virtual void SkRepaint() = 0;
  // The canvas that receives the control's mouse events; set and cleared by the canvas.
  TDrawing* Canvas = nullptr;
};
