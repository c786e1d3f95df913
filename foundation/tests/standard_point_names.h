#pragma once
// Tests that need the standard point names start from a freshly filled registry, as after start-up.

#include "foundation/points_collection.h"
#include "foundation/pt_index.h"

inline void UseStandardPointNames() {
  InitPointNameRegistry();
  RegisterStandardPointNames();
}
