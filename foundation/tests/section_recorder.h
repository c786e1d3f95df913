#pragma once
// The timed sections the code marks while a recorder lives, in order.

#include <mutex>
#include <utility>
#include <vector>

#include "foundation/measure_time.h"

class TSectionRecorder {
 public:
  TSectionRecorder() {
    const std::lock_guard<std::mutex> lock(Lock());
    Marks().clear();
    SetSectionObserver(&Record);
  }
  ~TSectionRecorder() { SetSectionObserver(nullptr); }
  TSectionRecorder(const TSectionRecorder&) = delete;
  TSectionRecorder& operator=(const TSectionRecorder&) = delete;

  // Every start (true) and end (false), in order.
  std::vector<std::pair<TAnalTimeKind, bool>> Sections() const {
    const std::lock_guard<std::mutex> lock(Lock());
    return Marks();
  }
  // How many sections of K were opened and closed again, each end after its start; -1 when an
  // end came without a start or a section was left open.
  int Pairs(TAnalTimeKind K) const {
    int open = 0, closed = 0;
    for (const auto& [kind, start] : Sections()) {
      if (kind != K) continue;
      if (start) {
        ++open;
      } else if (open-- == 0) {
        return -1;
      } else {
        ++closed;
      }
    }
    return open == 0 ? closed : -1;
  }

 private:
  static std::mutex& Lock() {
    static std::mutex m;
    return m;
  }
  static std::vector<std::pair<TAnalTimeKind, bool>>& Marks() {
    static std::vector<std::pair<TAnalTimeKind, bool>> marks;
    return marks;
  }
  static void Record(TAnalTimeKind K, bool Start) {
    const std::lock_guard<std::mutex> lock(Lock());
    Marks().emplace_back(K, Start);
  }
};
