#pragma once
// The pairs of points an element of n points could join with a bar: every (i, j) with i < j, in the
// order (0,1), (0,2) .. (0,n-1), (1,2) .. (n-2,n-1). Built once per n and kept for the process;
// user-interface thread only.

#include <utility>
#include <vector>

using TElementPairs = std::vector<std::pair<int, int>>;

const TElementPairs& ElementPairTable(int n);
