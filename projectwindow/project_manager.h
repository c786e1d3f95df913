#pragma once
// The program-wide register of the open project windows, in registration order (the order in which
// open files are saved for the next start). It never owns a window. User-interface thread only.

#include <QString>
#include <algorithm>
#include <functional>
#include <vector>

#include "foundation/exceptions.h"

// One table of windows of type T; the program uses it for TProjectWindow, tests for any type.
template <class T>
class TWindowRegister {
 public:
  static constexpr int kMaxWindows = 100;

  struct TItem {
    T* Wnd = nullptr;
    int ViewIdx = 0;  // carried along, read by nobody
  };

  // A registered window is left as it is; a 101st raises EInvalidOperation.
  void Register(T* W) {
    if (Contains(W)) return;
    if (Count() >= kMaxWindows) throw EInvalidOperation(QStringLiteral("Too many active projects."));
    fItems.push_back({W, 0});
  }
  // An unknown window is ignored.
  void Unregister(const T* W) {
    auto it = Find(W);
    if (it != fItems.end()) fItems.erase(it);
  }
  int Count() const { return static_cast<int>(fItems.size()); }
  // Nil outside 0 .. Count - 1.
  T* Get(int Index) const {
    return Index >= 0 && Index < Count() ? fItems[static_cast<size_t>(Index)].Wnd : nullptr;
  }
  bool Contains(const T* W) const { return W != nullptr && Find(W) != fItems.end(); }
  int IndexOf(const T* W) const {
    auto it = Find(W);
    return it == fItems.end() ? -1 : static_cast<int>(it - fItems.begin());
  }
  // Takes W out and puts it in at Index; an unknown W or an Index outside the table does nothing.
  void Move(const T* W, int Index) {
    const int j = IndexOf(W);
    if (j < 0 || Index < 0 || Index >= Count() || j == Index) return;
    const TItem item = fItems[static_cast<size_t>(j)];
    fItems.erase(fItems.begin() + j);
    fItems.insert(fItems.begin() + Index, item);
  }
  void Clear() { fItems.clear(); }

 private:
  typename std::vector<TItem>::const_iterator Find(const T* W) const {
    return std::find_if(fItems.begin(), fItems.end(), [W](const TItem& i) { return i.Wnd == W; });
  }
  typename std::vector<TItem>::iterator Find(const T* W) {
    return std::find_if(fItems.begin(), fItems.end(), [W](const TItem& i) { return i.Wnd == W; });
  }
  std::vector<TItem> fItems;
};

class TProjectWindow;
using TProjectItems = TWindowRegister<TProjectWindow>;

// The program's register.
TProjectItems& ProjectManager();
void RegisterProjectWindow(TProjectWindow* Wnd);
void UnregisterProjectWindow(const TProjectWindow* Wnd);
int ProjectWindowCount();
TProjectWindow* GetProjectWindow(int Index);
bool IsProjectWindow(const TProjectWindow* Wnd);
void MoveProjectWindow(const TProjectWindow* Wnd, int Index);
// The main window tells which project window is its active one; without a main window (tests,
// tools) every window counts as active.
void SetActiveProjectWindowFunc(std::function<TProjectWindow*()> Func);
bool IsActiveProjectWindow(const TProjectWindow* Wnd);
// The corner new windows put their current-values panel in ("LastValuePanelPos" of the main
// window, a TCorner1); top-right without a main window.
void SetValuePanelCornerFunc(std::function<int()> Func);
int LastValuePanelCorner();
// A project window's name or modified state changed: the holder of the list of open files (the main
// window) rebuilds it. Without a hook nothing happens.
void SetFilesListHook(std::function<void()> Hook);
void UpdateFilesList();
// Registers the start-up step "PrjManager", which empties the register at start and at exit.
void RegisterProjectManagerUnit();
