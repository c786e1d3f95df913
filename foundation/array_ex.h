#pragma once
// Dynamic-array operations with the range checks of the system's registries.

#include "foundation/exceptions.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <class T>
struct TArrayEx {
  static void Add(std::vector<T>& a, T item) { a.push_back(std::move(item)); }

  // Stores item at Index, moving the items from Index on up by one. Index may lie past the end only
  // with AllowGrow; the array then grows to Index + 1.
  static void Insert(std::vector<T>& a, int Index, T item, bool AllowGrow = false) {
    const auto size = static_cast<long long>(a.size());
    if (Index < 0 || (Index > size && !AllowGrow))
      throw ERangeError(QStringLiteral("TArrayEx.Insert invalid index."));
    const std::size_t old = a.size();
    const auto index = static_cast<std::size_t>(Index);
    a.resize(std::max(index + 1, old + 1));
    if (index < old)
      std::move_backward(a.begin() + Index, a.begin() + static_cast<long>(old),
                         a.begin() + static_cast<long>(old) + 1);
    a[index] = std::move(item);
  }

  // Moves Count items from Index by Delta places and clears the places they leave.
  static void MovePart(std::vector<T>& a, int Index, int Count, int Delta) {
    if (Delta == 0 || Count <= 0) return;
    const auto size = static_cast<long long>(a.size());
    if (static_cast<long long>(Index) + Delta < 0)
      throw ERangeError(QStringLiteral("TArrayEx.MovePart negative index."));
    if (Index < 0 || static_cast<long long>(Index) + Count + Delta > size ||
        static_cast<long long>(Index) + Count > size)
      throw ERangeError(QStringLiteral("TArrayEx.MovePart out of bounds."));
    const auto first = a.begin() + Index;
    const auto last = first + Count;
    if (Delta > 0) {
      std::move_backward(first, last, last + Delta);
      std::fill(first, first + std::min(Count, Delta), T{});
    } else {
      std::move(first, last, first + Delta);
      std::fill(last - std::min(Count, -Delta), last, T{});
    }
  }

  static void SetLength(std::vector<T>& a, int n) { a.resize(static_cast<std::size_t>(std::max(n, 0))); }
};
