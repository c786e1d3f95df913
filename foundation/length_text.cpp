#include "foundation/length_text.h"

namespace {
TMetricType gMetricType = mtMM;
}  // namespace

TMetricType GetMetricType() {
  return gMetricType;
}

void SetMetricType(TMetricType t) {
  gMetricType = t;
}
