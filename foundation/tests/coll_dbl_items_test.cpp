#include "foundation/coll_dbl_items.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace {

template <class Items>
std::vector<double> Xs(const Items& items) {
  std::vector<double> xs;
  for (const TCollDblItem& item : items) xs.push_back(item.x);
  return xs;
}

// Mixed edits, most of them next to either end as tables are filled, checked against a vector
// after every step: whichever side an insertion moves and whenever the block is renewed, the
// items and their order stay those of the vector.
TEST(TCollDblItemsTest, EditsKeepTheItemsOfAVector) {
  std::mt19937 random(7);
  TCollDblItems items;
  std::vector<TCollDblItem> model;
  auto insertAt = [&](size_t i, double value) {
    items.insert(items.begin() + i, {value, -value});
    model.insert(model.begin() + static_cast<std::ptrdiff_t>(i), {value, -value});
  };
  for (int step = 0; step < 6000; ++step) {
    const int op = static_cast<int>(random() % 20);
    const size_t n = model.size();
    const size_t near = n == 0 ? 0 : random() % std::min<size_t>(n + 1, 4);
    if (op < 7) {
      insertAt(near, step);  // at the front or a few places after it
    } else if (op < 14) {
      insertAt(n - near, step);  // at the end or a few places before it
    } else if (op < 16) {
      insertAt(random() % (n + 1), step);
    } else if (op == 16 && n > 0) {
      items.erase(items.begin());
      model.erase(model.begin());
    } else if (op == 17 && n > 0) {
      items.pop_back();
      model.pop_back();
    } else if (op == 18 && n > 2) {
      const size_t i = random() % (n - 2);
      items.erase(items.begin() + i, items.begin() + i + 2);
      const auto from = model.begin() + static_cast<std::ptrdiff_t>(i);
      model.erase(from, from + 2);
    } else if (op == 19) {
      items.reserve(n + random() % 50);
    }
    ASSERT_EQ(items.size(), model.size()) << "step " << step;
    ASSERT_GE(items.capacity(), items.size());
    ASSERT_EQ(Xs(items), Xs(model)) << "step " << step;
    for (size_t i = 0; i < model.size(); ++i) ASSERT_EQ(items[i].y, model[i].y);
  }
}

// The block of a store used over and over stops growing: filled at its end and then at its front
// after every emptying, as a path is in every calculation, or used as a queue.
TEST(TCollDblItemsTest, BlockStopsGrowing) {
  TCollDblItems path;
  size_t block = 0;
  for (int round = 0; round < 20; ++round) {
    path.clear();
    for (int i = 0; i < 2000; ++i) {
      if (path.size() == path.capacity()) path.reserve(path.size() + 500);
      path.push_back({double(i), 0});
    }
    for (int i = 0; i < 50; ++i) path.insert(path.begin(), {-1.0 - i, 0});
    ASSERT_EQ(path.size(), 2050u);
    path.clear();
    if (round == 5) block = path.capacity();
  }
  EXPECT_EQ(path.capacity(), block);
  EXPECT_LE(block, 4100u);

  TCollDblItems queue;
  for (int i = 0; i < 100; ++i) queue.push_back({double(i), 0});
  for (int i = 100; i < 100000; ++i) {
    queue.push_back({double(i), 0});
    queue.erase(queue.begin());
  }
  ASSERT_EQ(queue.size(), 100u);
  EXPECT_EQ(queue.front().x, 99900);
  queue.clear();
  EXPECT_LE(queue.capacity(), 400u);
}

TEST(TCollDblItemsTest, CopiesAndMovesOwnTheirItems) {
  TCollDblItems items;
  for (int i = 0; i < 100; ++i) items.insert(items.begin(), {double(i), 0});  // room made at the front
  const std::vector<double> xs = Xs(items);

  TCollDblItems copy(items);
  copy.begin()->x = -1;
  EXPECT_EQ(Xs(items), xs);
  TCollDblItems assigned;
  assigned.push_back({5, 5});
  assigned = items;
  EXPECT_EQ(Xs(assigned), xs);
  const TCollDblItems& same = assigned;
  assigned = same;  // assigning itself keeps the items
  EXPECT_EQ(Xs(assigned), xs);

  TCollDblItems moved(std::move(items));
  EXPECT_EQ(Xs(moved), xs);
  EXPECT_TRUE(items.empty());  // a moved-from store is empty
  items = std::move(moved);
  EXPECT_EQ(Xs(items), xs);

  // Assigning from its own items, shifted by one, as erasing the first item by hand would.
  items.assign(items.begin() + 1, items.end());
  EXPECT_EQ(Xs(items), std::vector<double>(xs.begin() + 1, xs.end()));
  items.assign(nullptr, nullptr);
  EXPECT_TRUE(items.empty());
}

}  // namespace
