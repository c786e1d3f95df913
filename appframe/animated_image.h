#pragma once
// An image control that shows a picture and, when the picture has several frames, plays them in a
// loop at the picture's average frame duration.

#include <QImage>
#include <QList>
#include <QWidget>

#include "foundation/color_utils.h"

class QTimer;

// A picture with its animation frames (one frame: a still picture).
struct TAnimatedPicture {
  QList<QImage> Frames;
  QList<int> FrameDurations;  // milliseconds per frame

  bool Animated() const { return Frames.size() > 1; }
  // Mean of the frame durations; 100 ms when none are known.
  int AvgFrameDuration() const;
  static TAnimatedPicture Still(const QImage& image) { return {{image}, {}}; }
};

class TAnimatedImage : public QWidget {
  Q_OBJECT

 public:
  explicit TAnimatedImage(QWidget* parent = nullptr);

  // Shows a copy of B blended over BgColor in every frame (kClNone keeps the alpha); starts the
  // animation at frame 0 when B has several frames.
  void SetImage(const TAnimatedPicture& B, TColor BgColor);
  int CurrentFrame() const { return fLastFrame; }
  const QImage& CurrentPicture() const { return fPicture; }
  bool Playing() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void NextFrame();

  QTimer* fTimer = nullptr;
  int fLastFrame = 0;
  TAnimatedPicture fBM;
  QImage fPicture;
};
