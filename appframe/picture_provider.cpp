/*
 * Keeps a single program-wide provider in a function-local static, built on first use, and asks it
 * again for each picture.
 */
#include "appframe/picture_provider.h"

namespace {
TPictureProvider& Provider() {
  static TPictureProvider provider;
  return provider;
}
}  // namespace

void SetPictureProvider(TPictureProvider provider) {
  Provider() = std::move(provider);
}

QImage GetLibPicture(const QString& name) {
  const TPictureProvider& provider = Provider();
  return provider ? provider(name) : QImage();
}
