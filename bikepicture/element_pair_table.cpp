#include "bikepicture/element_pair_table.h"

#include <memory>

const TElementPairs& ElementPairTable(int n) {
  // Entries stay where they are while the table grows: callers hold references.
  static std::vector<std::unique_ptr<TElementPairs>> table;
  if (n < 0) n = 0;
  if (static_cast<int>(table.size()) <= n) table.resize(static_cast<size_t>(n) + 1);
  auto& entry = table[static_cast<size_t>(n)];
  if (!entry) {
    entry = std::make_unique<TElementPairs>();
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) entry->emplace_back(i, j);
  }
  return *entry;
}
