/*
 * Keeps one replaceable callback in a function-local static, so it exists before its first use,
 * even during static initialisation.
 */
#include "foundation/forms_charset.h"

#include <utility>

namespace {
TFormsCharsetHandler& InstalledHandler() {
  static TFormsCharsetHandler handler;
  return handler;
}
}  // namespace

void SetFormsCharsetHandler(TFormsCharsetHandler Handler) {
  InstalledHandler() = std::move(Handler);
}

void GiveFormsCharset(int Charset) {
  if (InstalledHandler()) InstalledHandler()(Charset);
}
