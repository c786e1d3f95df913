/*
 * Keeps one replaceable reader in a function static, so it exists before any caller can use it.
 */
#include "bikemodel/lib_text.h"

#include <utility>

namespace {

TLibTextReader& Reader() {
  static TLibTextReader reader;
  return reader;
}

}  // namespace

void SetLibTextReader(TLibTextReader reader) {
  Reader() = std::move(reader);
}

QString ReadLibText(const QString& name) {
  return Reader() ? Reader()(name) : QString();
}
