#pragma once
// The background of a raster pass (the layers that stay while the live part of the picture moves),
// kept between passes. Every command recorded before the background ends adds its kind and its
// arguments to a fingerprint; when a later pass records a background of the same fingerprint, its
// commands are replaced by one that copies the kept picture back. The fingerprint is the whole key:
// the size, the clear colour and every argument of every command are in it, so the kept picture
// always stands for exactly the pixels those commands paint.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <bit>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "drawing/raster_bands.h"

class TRasterLayerCache {
 public:
  // Starts the fingerprint of a pass; a pass that does not begin from a cleared picture (or paints
  // into another picture) keeps nothing, and a canvas whose last pass marked no background spends
  // nothing on fingerprints until one does.
  void BeginPass(bool Cacheable);
  // The pass is still recording its background.
  bool Keying() const { return fKeying; }
  template <class... T>
  void Key(const T&... values) {
    (Add(values), ...);
  }
  // The background ends after the commands recorded so far. When it matches the kept one, they
  // are replaced by a copy of the kept picture; otherwise a command that keeps their picture is put
  // behind them. image must already have the size of the pass.
  void EndBackground(std::vector<TRasterCommand>& Commands, const QImage& Image);
  // The pass was painted: a picture taken in it is now the kept one.
  void EndPass();
  // Forgets the kept picture.
  void Clear();

  // The last pass reused the kept picture (for tests and measurements).
  bool LastPassReused() const { return fReused; }

 private:
  void AddBits(std::uint64_t v);
  template <class T>
  requires std::is_arithmetic_v<T> || std::is_enum_v<T>
  void Add(T v) {
    if constexpr (std::is_floating_point_v<T>)
      AddBits(std::bit_cast<std::uint64_t>(double(v)));
    else
      AddBits(static_cast<std::uint64_t>(v));
  }
  void Add(const QPointF& p);
  void Add(const QRectF& r);
  void Add(const QRect& r);
  void Add(const QColor& c);
  void Add(const QPen& pen);
  void Add(const QPolygonF& pts);
  void Add(const QPainterPath& path);
  void Add(const QTransform& t);
  void Add(const QString& s);
  void Add(const QFont& f);
  void Add(const QImage& image);

  bool fKeying = false;
  // The current or last pass marked the end of its background.
  bool fMarked = true;
  bool fMarkedNow = false;
  bool fReused = false;
  std::uint64_t fHash = 0;
  // The fingerprint of the picture being taken in this pass, and of the kept one.
  std::uint64_t fPending = 0;
  bool fTaking = false;
  std::uint64_t fKept = 0;
  bool fValid = false;
  QImage fPicture;
};
