/*
 * Wraps malloc and free; a failed allocation leaves P unchanged.
 */
#include "foundation/base_object.h"

#include <cstdlib>
#include <new>

QString TBaseObject::Statistics() {
  return QString();
}

void BaseGetMem(void*& P, std::size_t Size) {
  // malloc(0) may return null, which the next line would take for a failure.
  void* block = std::malloc(Size == 0 ? 1 : Size);
  if (!block) throw std::bad_alloc();
  P = block;
}

void BaseFreeMem(void*& P) {
  std::free(P);
}

std::shared_ptr<void> NewRawBlock(std::size_t Size) {
  void* p = nullptr;
  BaseGetMem(p, Size);
  return std::shared_ptr<void>(p, [](void* block) { BaseFreeMem(block); });
}
