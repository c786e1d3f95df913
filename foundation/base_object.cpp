#include "foundation/base_object.h"

QString TBaseObject::Statistics() {
  return QString();
}
