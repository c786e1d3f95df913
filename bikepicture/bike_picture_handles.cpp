/*
 * Maps each picture's data key to its canvas handle, so that repeated drawing reuses one
 * registration. Handle fills the map and remembers the canvas; Prune and ReleaseAll delete from
 * that remembered canvas, so it must still exist when they run.
 */
#include "bikepicture/bike_picture_handles.h"

#include <QImage>
#include <set>

#include "bikemodel/frame_calculator.h"
#include "drawing/drawing.h"

unsigned TBikePictureHandles::Handle(TDrawing& CN, const QImage& Image) {
  if (fCanvas != &CN) {
    fHandles.clear();
    fCanvas = &CN;
  }
  const qint64 key = Image.cacheKey();
  if (const auto it = fHandles.find(key); it != fHandles.end()) return it->second;
  const unsigned handle = CN.AddImage(Image);
  // A canvas that took nothing is asked again next time: a slot may have come free.
  if (handle != 0) fHandles.emplace(key, handle);
  return handle;
}

void TBikePictureHandles::Prune(const TFrameCalculator& Bike) {
  if (fCanvas == nullptr) return;
  // Keys are gathered first, so a handle shared by several equal pictures survives while one of
  // them is still held.
  std::set<qint64> held;
  for (const TFrameCalcImage& image : Bike.Images)
    if (image.Image) held.insert(image.Image->cacheKey());
  for (auto it = fHandles.begin(); it != fHandles.end();) {
    if (held.count(it->first) != 0) {
      ++it;
      continue;
    }
    fCanvas->DeleteImage(it->second);
    it = fHandles.erase(it);
  }
}

void TBikePictureHandles::ReleaseAll() {
  if (fCanvas != nullptr)
    for (const auto& [key, handle] : fHandles) fCanvas->DeleteImage(handle);
  fHandles.clear();
}
