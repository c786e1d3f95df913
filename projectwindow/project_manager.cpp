/*
 * Plain functions forward to one register of open project windows, and three replaceable callbacks
 * connect those windows to the main window without a direct dependency. The register and the
 * callbacks are function-local statics built on first use, so they can be reached at any point of
 * start-up. An unset callback gives a default: active, corner 1, or no action.
 */
#include "projectwindow/project_manager.h"

#include "foundation/unit_init.h"

TProjectItems& ProjectManager() {
  static TProjectItems items;
  return items;
}

void RegisterProjectWindow(TProjectWindow* Wnd) {
  ProjectManager().Register(Wnd);
}

void UnregisterProjectWindow(const TProjectWindow* Wnd) {
  ProjectManager().Unregister(Wnd);
}

int ProjectWindowCount() {
  return ProjectManager().Count();
}

TProjectWindow* GetProjectWindow(int Index) {
  return ProjectManager().Get(Index);
}

bool IsProjectWindow(const TProjectWindow* Wnd) {
  return ProjectManager().Contains(Wnd);
}

void MoveProjectWindow(const TProjectWindow* Wnd, int Index) {
  ProjectManager().Move(Wnd, Index);
}

namespace {
std::function<TProjectWindow*()>& ActiveFunc() {
  static std::function<TProjectWindow*()> func;
  return func;
}
}  // namespace

void SetActiveProjectWindowFunc(std::function<TProjectWindow*()> Func) {
  ActiveFunc() = std::move(Func);
}

bool IsActiveProjectWindow(const TProjectWindow* Wnd) {
  // Calling an empty std::function throws, so the emptiness test has to come first.
  return !ActiveFunc() || ActiveFunc()() == Wnd;
}

namespace {
std::function<int()>& CornerFunc() {
  static std::function<int()> func;
  return func;
}
}  // namespace

void SetValuePanelCornerFunc(std::function<int()> Func) {
  CornerFunc() = std::move(Func);
}

int LastValuePanelCorner() {
  // The callback's number is passed on as it is; the TProjectWindow constructor clamps it to 0 ..
  // 3 before its cast.
  return CornerFunc() ? CornerFunc()() : 1;
}

namespace {
std::function<void()>& FilesListHook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

void SetFilesListHook(std::function<void()> Hook) {
  FilesListHook() = std::move(Hook);
}

void UpdateFilesList() {
  if (FilesListHook()) FilesListHook()();
}

void RegisterProjectManagerUnit() {
  RegisterUnitInit(
      QStringLiteral("PrjManager"), [] { ProjectManager().Clear(); }, [] { ProjectManager().Clear(); },
      QString());
}
