#pragma once
// Root of the system's own non-visual classes (collections, point tables, polygons, solvers, the bike
// project). It carries no state; its virtual destructor lets owners free any object through the root.

#include <QString>

#include <cstddef>
#include <memory>

class TBaseObject {
 public:
  TBaseObject() = default;
  TBaseObject(const TBaseObject&) = default;
  TBaseObject(TBaseObject&&) = default;
  TBaseObject& operator=(const TBaseObject&) = default;
  TBaseObject& operator=(TBaseObject&&) = default;
  virtual ~TBaseObject() = default;

  // Report of object statistics for the main window's diagnostics key; nothing is collected, so it
  // is empty and the main window shows nothing.
  static QString Statistics();
};

// Raw memory blocks, for the lists that hold plain blocks instead of objects. BaseGetMem allocates
// Size bytes (not zeroed) into P and raises std::bad_alloc when it cannot; BaseFreeMem releases the
// block of P, which keeps its value.
void BaseGetMem(void*& P, std::size_t Size);
void BaseFreeMem(void*& P);

// A block of Size bytes from BaseGetMem, released by BaseFreeMem when its last holder lets it go.
std::shared_ptr<void> NewRawBlock(std::size_t Size);
