#pragma once
// Inside the raster back-end: the painter one primitive draws with. During a pass it is the pass's
// open painter; a call outside a pass opens one on the picture and closes it again afterwards.

#include <QPainter>
#include <QTransform>

#include "drawing/drawing_gr32.h"

class TDrawingGR32::TPaintScope {
 public:
  TPaintScope(TDrawingGR32& owner, const QTransform& transform) : fOwner(owner), p(Open(owner)) {
    p.setWorldTransform(transform);
  }
  ~TPaintScope() {
    if (!fOwner.fInPass) fOwner.fPainter.reset();
  }
  TPaintScope(const TPaintScope&) = delete;
  TPaintScope& operator=(const TPaintScope&) = delete;

 private:
  static QPainter& Open(TDrawingGR32& owner) {
    if (!owner.fPainter) {
      owner.fPainter.emplace(owner.fBM);
      owner.fPainter->setRenderHint(QPainter::Antialiasing);
      owner.fPainter->setRenderHint(QPainter::SmoothPixmapTransform);
    }
    return *owner.fPainter;
  }

  TDrawingGR32& fOwner;

 public:
  QPainter& p;
};
