/*
 * Gives any std::exception a class name and a UTF-16 message, letting the system's own family
 * answer for itself and mapping the rest by type.
 */
#include "foundation/exceptions.h"

#include <new>
#include <stdexcept>

Exception::Exception(QString message) : fMessage(std::move(message)), fWhat(fMessage.toStdString()) {}

QString ExceptionClassName(const std::exception& e) {
  if (const auto* own = dynamic_cast<const Exception*>(&e)) return own->ClassName();
  if (dynamic_cast<const std::bad_alloc*>(&e)) return QStringLiteral("EOutOfMemory");
  if (dynamic_cast<const std::out_of_range*>(&e)) return QStringLiteral("ERangeError");
  return QStringLiteral("Exception");
}

QString ExceptionMessage(const std::exception& e) {
  if (const auto* own = dynamic_cast<const Exception*>(&e)) return own->Message();
  // what() is 8-bit text here, read in the locale's encoding.
  return QString::fromLocal8Bit(e.what());
}
