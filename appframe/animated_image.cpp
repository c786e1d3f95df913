#include "appframe/animated_image.h"

#include <QPainter>
#include <QTimer>
#include <numeric>

#include "appframe/system_colors.h"

int TAnimatedPicture::AvgFrameDuration() const {
  if (FrameDurations.isEmpty()) return 100;
  return std::max(
      1, std::accumulate(FrameDurations.begin(), FrameDurations.end(), 0) / int(FrameDurations.size()));
}

TAnimatedImage::TAnimatedImage(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

bool TAnimatedImage::Playing() const {
  return fTimer && fTimer->isActive();
}

void TAnimatedImage::SetImage(const TAnimatedPicture& B, TColor BgColor) {
  if (fTimer) fTimer->stop();
  fBM = B;
  if (BgColor != kClNone) {
    const QColor background = TColorToQColor(BgColor);
    for (QImage& frame : fBM.Frames) {
      QImage blended(frame.size(), QImage::Format_RGB32);
      blended.fill(background);
      QPainter p(&blended);
      p.drawImage(0, 0, frame);
      p.end();
      frame = blended;
    }
  }
  fLastFrame = 0;
  fPicture = fBM.Frames.value(0);
  if (B.Animated()) {
    if (!fTimer) {
      fTimer = new QTimer(this);
      connect(fTimer, &QTimer::timeout, this, &TAnimatedImage::NextFrame);
    }
    fTimer->setInterval(fBM.AvgFrameDuration());
    fTimer->start();
  }
  setAttribute(Qt::WA_OpaquePaintEvent);
  update();
}

void TAnimatedImage::NextFrame() {
  if (fBM.Frames.isEmpty()) return;
  fLastFrame = (fLastFrame + 1) % int(fBM.Frames.size());
  fPicture = fBM.Frames.at(fLastFrame);
  update();
}

void TAnimatedImage::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  if (!fPicture.isNull()) p.drawImage(QPoint(0, 0), fPicture);
}
