#pragma once
// The canvas handles of a bike's background pictures. A canvas registers a picture once and draws
// it by its handle afterwards, so the project window keeps one of these beside its canvas for the
// canvas's life; a pass without one registers the pictures it draws and releases them at its end.
// The bike itself is never written: its pictures are found again by their image data.

#include <QtGlobal>
#include <map>

class QImage;
class TDrawing;
class TFrameCalculator;

class TBikePictureHandles {
 public:
  TBikePictureHandles() = default;
  TBikePictureHandles(const TBikePictureHandles&) = delete;
  TBikePictureHandles& operator=(const TBikePictureHandles&) = delete;
  // Handles stay with their canvas, which frees its pictures itself.
  ~TBikePictureHandles() = default;

  // The handle of Image on CN, registered on first use; 0 when the canvas takes no pictures. Handles
  // of another canvas are forgotten (that canvas keeps its pictures until it is freed).
  unsigned Handle(TDrawing& CN, const QImage& Image);
  // Deletes from the canvas the pictures the bike no longer holds.
  void Prune(const TFrameCalculator& Bike);
  // Deletes every registered picture from the canvas.
  void ReleaseAll();
  int Count() const { return static_cast<int>(fHandles.size()); }

 private:
  TDrawing* fCanvas = nullptr;
  std::map<qint64, unsigned> fHandles;  // image data key -> handle
};
