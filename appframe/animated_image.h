#pragma once
// An image control that shows a picture and, when the picture has several frames, plays them in a
// loop at the picture's average frame duration.

#include <QImage>
#include <QWidget>
#include <memory>

#include "foundation/color_utils.h"

class QTimer;
class TBitmapEx;

class TAnimatedImage : public QWidget {
  Q_OBJECT

 public:
  explicit TAnimatedImage(QWidget* parent = nullptr);
  ~TAnimatedImage() override;

  // Shows a copy of B, every frame of it blended over BgColor (kClNone keeps the alpha); starts the
  // animation at frame 0 when B has several frames.
  void SetImage(const TBitmapEx& B, TColor BgColor);
  int CurrentFrame() const { return fLastFrame; }
  // The frame shown now, as it is drawn.
  const QImage& CurrentPicture() const { return fPicture; }
  bool Playing() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void NextFrame();
  void ShowFrame(int n);

  QTimer* fTimer = nullptr;
  int fLastFrame = 0;
  std::unique_ptr<TBitmapEx> fBM;
  // Blended over a background: drawn without its alpha, as an opaque picture.
  bool fOpaque = false;
  QImage fPicture;
};
