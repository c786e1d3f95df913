#pragma once
// A set of the values of a small enumeration (or of small numbers), as the bike model, the export
// settings and the template parameters pass them around.

#include <bitset>
#include <cstddef>
#include <initializer_list>

template <typename E, std::size_t N>
class TEnumSet {
 public:
  TEnumSet() = default;
  TEnumSet(std::initializer_list<E> values) {
    for (E v : values) Include(v);
  }

  // Values outside 0..N-1 are never members: including one does nothing.
  void Include(E v) {
    if (InRange(v)) fBits.set(static_cast<std::size_t>(v));
  }
  void Exclude(E v) {
    if (InRange(v)) fBits.reset(static_cast<std::size_t>(v));
  }
  bool Contains(E v) const { return InRange(v) && fBits.test(static_cast<std::size_t>(v)); }
  bool IsEmpty() const { return fBits.none(); }
  void Clear() { fBits.reset(); }

  bool operator==(const TEnumSet&) const = default;

 private:
  static bool InRange(E v) {
    return static_cast<long long>(v) >= 0 && static_cast<long long>(v) < static_cast<long long>(N);
  }

  std::bitset<N> fBits;
};

// Element type numbers 0..255.
using TByteSet = TEnumSet<int, 256>;
