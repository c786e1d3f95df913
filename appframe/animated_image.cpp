/*
 * Shows one frame of a private picture copy at the widget's top left corner. SetImage takes the
 * copy, blends it when it has alpha and a background is given, and starts the timer if it is
 * animated. Each tick runs NextFrame, and ShowFrame keeps the frame that paintEvent then draws
 * over the window colour.
 */
#include "appframe/animated_image.h"

#include <QPainter>
#include <QTimer>

#include "appframe/system_colors.h"
#include "drawing/bitmap_ex.h"

TAnimatedImage::TAnimatedImage(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TAnimatedImage::~TAnimatedImage() {
  if (fTimer) fTimer->stop();
}

bool TAnimatedImage::Playing() const {
  return fTimer && fTimer->isActive();
}

void TAnimatedImage::SetImage(const TBitmapEx& B, TColor BgColor) {
  // The timer restarts below only for an animated picture, so a still one that replaces it does
  // not keep ticking.
  if (fTimer) fTimer->stop();
  fBM = std::make_unique<TBitmapEx>(B);
  fOpaque = BgColor != kClNone;
  // Only a picture with alpha has anything to blend; the others are opaque already.
  if (fOpaque && fBM->PixelFormat() == pf32bit)
    fBM->SetBackgroundColor(QColorToTColor(TColorToQColor(BgColor)), true);
  if (fBM->Animated()) {
    if (!fTimer) {
      fTimer = new QTimer(this);
      fTimer->setTimerType(Qt::PreciseTimer);
      connect(fTimer, &QTimer::timeout, this, &TAnimatedImage::NextFrame);
    }
    fTimer->setInterval(fBM->AvgFrameDuration());
    fTimer->start();
  }
  ShowFrame(0);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

namespace {

// The picture with every alpha byte set: its colours as they are, not laid over black.
QImage WithoutAlpha(const QImage& Frame) {
  if (!Frame.hasAlphaChannel()) return Frame;
  QImage opaque = Frame.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < opaque.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(opaque.scanLine(y));
    for (int x = 0; x < opaque.width(); ++x) line[x] |= 0xFF000000u;
  }
  // With every alpha byte at 0xFF the pixels already are valid RGB32, so only the format label
  // changes.
  opaque.reinterpretAsFormat(QImage::Format_RGB32);
  return opaque;
}

}  // namespace

void TAnimatedImage::ShowFrame(int n) {
  fLastFrame = n;
  const QImage& frame = fBM->GetFrame(n)->Image();
  fPicture = fOpaque ? WithoutAlpha(frame) : frame;
  update();
}

void TAnimatedImage::NextFrame() {
  if (!fBM) return;
  // Wraps to the start: of three frames, 2 is followed by 0.
  ShowFrame((fLastFrame + 1) % fBM->FrameCount());
}

void TAnimatedImage::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  if (!fPicture.isNull()) p.drawImage(QPoint(0, 0), fPicture);
}
