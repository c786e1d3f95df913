#pragma once
// What an action throws, as the text a test compares.

#include <QString>
#include <functional>

#include "foundation/exceptions.h"

namespace foundationtests {

// The class name and message of the exception the action throws, or "no error".
inline QString ErrorText(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.ClassName() + ": " + e.Message();
  }
  return QStringLiteral("no error");
}

// The message of the invalid operation the action reports, or "<no exception>".
inline QString MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EInvalidOperation& e) {
    return e.Message();
  }
  return QStringLiteral("<no exception>");
}

}  // namespace foundationtests
