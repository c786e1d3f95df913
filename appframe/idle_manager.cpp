/*
 * Runs queued background work on the manager's thread in short passes, driven by a single-shot
 * timer set for when the next piece is due. A pass takes due single tasks first, then modal dialog
 * tasks, then at most one recurring idle event, and ends early once its time budget is spent. Long
 * tasks go to a helper thread that posts them back as queued calls, outside the pass. Each list
 * has its own timed lock, released while a task runs so that the task can add or remove work. Idle
 * events may rest until input or a finished long task wakes them.
 */
#include "appframe/idle_manager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>

#include "appframe/control_utils.h"
#include "appframe/msg_dlg_state.h"
#include "foundation/exceptions.h"
#include "foundation/logger.h"
#include "foundation/measure_time.h"
#include "foundation/misc_util.h"
#include "foundation/qv_const.h"

namespace {

constexpr std::uint32_t kLockTimeOut = 1000;
// Checked between tasks only, so a single slow task can still overrun it.
constexpr std::uint32_t kPassBudget = 100;
// DoIdle ignores a call that comes sooner than this after the last pass began; NextPassDelay
// lengthens its answer to match, so the timer does not fire into that gap.
constexpr std::uint32_t kMinPassDistance = 5;
// How often waiting work is looked at again when what it waits for sends no notice (a modal window
// closing, the dispatcher becoming free).
constexpr std::uint32_t kRecheckWaiting = 50;

std::unique_ptr<TApplicationIdleManager> theIdleManager;
// Stays true once set, so a late GetIdleManager returns null instead of building a second manager
// during shutdown.
bool idleReleased = false;
std::uint32_t unnamedTaskCounter = 0;

// Takes a list lock for one scope. A lock that cannot be had is logged and the list left alone.
class TListLock {
 public:
  TListLock(TCriticalSectionWithTimeOut& cs, const char* what) : fCS(cs), fHeld(cs.Acquire(kLockTimeOut)) {
    if (!fHeld)
      GetLogger()->Log(llError, QStringLiteral("IdleManager lock time-out: ") + QLatin1String(what));
  }
  ~TListLock() { Unlock(); }
  TListLock(const TListLock&) = delete;
  TListLock& operator=(const TListLock&) = delete;
  bool Held() const { return fHeld; }
  // Clearing fHeld keeps the destructor from releasing a lock that was already given up.
  void Unlock() {
    if (fHeld) fCS.Release();
    fHeld = false;
  }
  bool Relock() {
    if (!fHeld) fHeld = fCS.Acquire(kLockTimeOut);
    return fHeld;
  }

 private:
  TCriticalSectionWithTimeOut& fCS;
  bool fHeld;
};

// Removing element i moves the last one into its place: the order of the rest is not kept.
template <class T>
void RemoveAt(std::vector<T>& list, std::size_t i) {
  // With A, B, C and i = 0 the list becomes C, B. The test avoids moving the last element onto
  // itself. i must be a valid index.
  if (i + 1 < list.size()) list[i] = std::move(list.back());
  list.pop_back();
}

// Runs work and logs what it throws, whatever its type: a failure of one task must not leave the
// manager in the middle of a pass.
template <class F>
void RunLogged(const QString& what, F&& work) {
  try {
    work();
  } catch (const std::exception& e) {
    GetLogger()->Log(e, what);
  } catch (...) {
    GetLogger()->Log(llError, what + QStringLiteral(": unknown exception"));
  }
}

}  // namespace

// Hands long tasks to the user-interface thread one at a time and waits until each has run there.
class TLongSingleTaskThread {
 public:
  explicit TLongSingleTaskThread(TApplicationIdleManager* manager) : fManager(manager) {
    // Started in the body, when the mutex, the condition and the flags that Execute uses have all
    // been constructed.
    fThread = std::thread([this] { Execute(); });
  }
  ~TLongSingleTaskThread() {
    {
      // Set under the mutex, so the worker cannot miss it between testing its condition and going
      // to sleep. Both waits in Execute also end on fTerminated, so the join does not depend on a
      // posted task having run.
      std::lock_guard lock(fMutex);
      fTerminated = true;
    }
    fWake.notify_all();
    fThread.join();
  }
  TLongSingleTaskThread(const TLongSingleTaskThread&) = delete;
  TLongSingleTaskThread& operator=(const TLongSingleTaskThread&) = delete;

  // False when a task is still in hand.
  bool HandOver(TApplicationIdleManager::TSingleTaskRecord task) {
    {
      std::lock_guard lock(fMutex);
      if (fHaveTask || fTerminated) return false;
      fTask = std::move(task);
      fHaveTask = true;
      fTaskDone = false;
    }
    fWake.notify_all();
    return true;
  }
  bool HaveTask() const {
    std::lock_guard lock(fMutex);
    return fHaveTask;
  }

 private:
  // Follows one task at a time: HandOver sets fHaveTask, the loop copies the task and posts it,
  // the manager's thread runs it and sets fTaskDone, and the loop clears the flags so that
  // HandOver accepts the next. The worker itself runs no task.
  void Execute() {
    std::unique_lock lock(fMutex);
    while (!fTerminated) {
      fWake.wait(lock, [this] { return fTerminated || (fHaveTask && !fPosted); });
      if (fTerminated) break;
      fPosted = true;
      TApplicationIdleManager::TSingleTaskRecord task = fTask;
      lock.unlock();
      QMetaObject::invokeMethod(
          fManager,
          [this, task] {
            // Runs with fMutex free: the task may open a modal window, and a pass inside that
            // window's event loop calls HaveTask, which takes the same non-recursive mutex.
            fManager->RunLongTaskOnUIThread(task);
            std::lock_guard doneLock(fMutex);
            fTaskDone = true;
            fWake.notify_all();
          },
          Qt::QueuedConnection);
      lock.lock();
      fWake.wait(lock, [this] { return fTerminated || fTaskDone; });
      fTask = {};
      fPosted = false;
      fHaveTask = false;
    }
  }

  TApplicationIdleManager* fManager;
  mutable std::mutex fMutex;
  std::condition_variable fWake;
  TApplicationIdleManager::TSingleTaskRecord fTask;
  bool fHaveTask = false;
  bool fPosted = false;
  bool fTaskDone = false;
  bool fTerminated = false;
  std::thread fThread;
};

bool TApplicationIdleManager::TIdleMethodKey::Matches(const TIdleMethodKey& other) const {
  // sameMethod is applied only when both keys carry the same comparer. A key without a method
  // matches nothing, not even itself.
  return object == other.object && method && other.method && sameMethod == other.sameMethod &&
         sameMethod(method.get(), other.method.get());
}

// An empty ticks falls back to GetTicks. With runPasses false there is neither timer nor event
// filter, and passes happen only through calls to DoIdle.
TApplicationIdleManager::TApplicationIdleManager(TTickSource ticks, bool runPasses)
    : fTicks(ticks ? std::move(ticks) : TTickSource(GetTicks)) {
  GetLogger()->Log(llDebug, QStringLiteral("AppIdle create"));
  fLongSingleTaskThread = std::make_unique<TLongSingleTaskThread>(this);
  if (runPasses) {
    fPassTimer = new QTimer(this);
    fPassTimer->setSingleShot(true);
    connect(fPassTimer, &QTimer::timeout, this, [this] {
      if (AppClosing) return;
      DoIdle();
      // The timer is single-shot, so without this the passes would end after the first one.
      SchedulePassHere();
    });
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
  }
  GetLogger()->Log(llDebug, QStringLiteral("AppIdle created"));
}

TApplicationIdleManager::~TApplicationIdleManager() {
  if (QCoreApplication* app = QCoreApplication::instance(); app && fPassTimer) app->removeEventFilter(this);
  Suspend();
  Clear();
  // Joined while the manager's members still exist, because the helper thread and its posted calls
  // work through fManager.
  fLongSingleTaskThread.reset();
}

std::uint32_t TApplicationIdleManager::Now() const {
  return fTicks();
}

void TApplicationIdleManager::AppendEvent(TIdleTaskRecord rec,
                                          const std::function<bool(const TIdleTaskRecord&)>& exists,
                                          bool log) {
  TListLock lock(CSEvents, "events");
  if (!lock.Held()) return;
  for (const TIdleTaskRecord& e : fEvents) {
    // The first registration wins: a second one is dropped along with its delay and its callback.
    if (exists(e)) return;
  }
  if (log) GetLogger()->Log(llInfo, QStringLiteral("Idle Add ") + rec.Name);
  fEvents.push_back(std::move(rec));
  // Released before scheduling, because NextPassDelay takes the list locks itself, this one
  // included.
  lock.Unlock();
  SchedulePass();
}

void TApplicationIdleManager::AddMethodEvent(TIdleMethodKey key, std::function<void(QObject*, bool&)> run,
                                             const QString& aName, int MinDelay) {
  TIdleTaskRecord rec;
  rec.Run = std::move(run);
  rec.Name = aName;
  // A negative delay counts as 0; cast directly, -1 would become 4294967295 ticks.
  rec.MinDelay = std::uint32_t(std::max(0, MinDelay));
  rec.pType = iptObjProc;
  rec.OEvt = key;
  AppendEvent(
      std::move(rec),
      [&key](const TIdleTaskRecord& e) { return e.pType == iptObjProc && e.OEvt.Matches(key); }, true);
}

void TApplicationIdleManager::AddOnIdle(TIdleEvent2 E, const QString& aName, int MinDelay) {
  TIdleTaskRecord rec;
  rec.Run = E;
  rec.Name = aName;
  rec.MinDelay = std::uint32_t(std::max(0, MinDelay));
  rec.pType = iptProc;
  // Kept beside Run, because the plain pointer can be compared when looking for duplicates and
  // when removing.
  rec.PEvt = E;
  AppendEvent(
      std::move(rec), [E](const TIdleTaskRecord& e) { return e.pType == iptProc && e.PEvt == E; }, false);
}

void TApplicationIdleManager::AddOnIdle(const QString& Name, TProcref P, int MinDelay) {
  TIdleTaskRecord rec;
  rec.Run = [P = std::move(P)](QObject*, bool&) {
    if (P) P();
  };
  rec.Name = Name;
  rec.MinDelay = std::uint32_t(std::max(0, MinDelay));
  rec.pType = iptProcRef;
  // The name alone decides here and in the TNPProc overload: an entry of another type with the
  // same name also blocks the new one.
  AppendEvent(
      std::move(rec), [&Name](const TIdleTaskRecord& e) { return e.Name == Name; }, true);
}

void TApplicationIdleManager::AddOnIdle(const QString& Name, TNPProc P, int MinDelay) {
  TIdleTaskRecord rec;
  rec.Run = [P](QObject*, bool&) { P(); };
  rec.Name = Name;
  rec.MinDelay = std::uint32_t(std::max(0, MinDelay));
  rec.pType = iptNoParamProc;
  rec.PNPProc = P;
  AppendEvent(
      std::move(rec), [&Name](const TIdleTaskRecord& e) { return e.Name == Name; }, true);
}

void TApplicationIdleManager::RemoveEventWhere(const std::function<bool(const TIdleTaskRecord&)>& match) {
  TListLock lock(CSEvents, "events");
  if (!lock.Held()) return;
  // Removes only the first match. An event may remove itself while running, since CallNextIdleProc
  // works on a copy.
  for (std::size_t i = 0; i < fEvents.size(); ++i) {
    if (match(fEvents[i])) {
      GetLogger()->Log(llInfo, QStringLiteral("Idle Remove Task ") + fEvents[i].Name);
      RemoveAt(fEvents, i);
      return;
    }
  }
}

void TApplicationIdleManager::RemoveMethodEvent(const TIdleMethodKey& key) {
  RemoveEventWhere([&key](const TIdleTaskRecord& e) { return e.pType == iptObjProc && e.OEvt.Matches(key); });
}

void TApplicationIdleManager::RemoveOnIdle(TIdleEvent2 E) {
  RemoveEventWhere([E](const TIdleTaskRecord& e) { return e.pType == iptProc && e.PEvt == E; });
}

void TApplicationIdleManager::RemoveOnIdle(TNPProc E) {
  RemoveEventWhere([E](const TIdleTaskRecord& e) { return e.pType == iptNoParamProc && e.PNPProc == E; });
}

void TApplicationIdleManager::RemoveOnIdle(const QString& Name) {
  RemoveEventWhere([&Name](const TIdleTaskRecord& e) { return e.Name == Name; });
}

void TApplicationIdleManager::AddSingleTask(TProcref PR, bool aLongTask, const QString& aname, int MinWait,
                                            bool RemoveSameOldTask) {
  TListLock lock(CSSTasks, "single tasks");
  if (!lock.Held()) return;
  TSingleTaskRecord rec;
  // Blank names become "task0", "task1" and so on, which keeps unnamed tasks from replacing each
  // other below.
  rec.name = aname.trimmed().isEmpty() ? QStringLiteral("task%1").arg(unnamedTaskCounter++) : aname;
  // Without this flag tasks of equal name queue side by side; with it the first one found gives
  // way to the new task and its new due time.
  if (RemoveSameOldTask) {
    for (std::size_t i = 0; i < fSingleTasks.size(); ++i) {
      if (fSingleTasks[i].name == rec.name) {
        RemoveAt(fSingleTasks, i);
        break;
      }
    }
  }
  rec.ProcRef = std::move(PR);
  rec.LongTask = aLongTask;
  rec.MinTickTime = Now() + std::uint32_t(std::max(0, MinWait));
  fSingleTasks.push_back(std::move(rec));
  lock.Unlock();
  SchedulePass();
}

void TApplicationIdleManager::AddModalDialogProc(TProcref PR, const QString& aname) {
  TListLock lock(CSMDTasks, "modal dialog tasks");
  if (!lock.Held()) return;
  GetLogger()->Log(llInfo, QStringLiteral("Idle Add Modal Dialog Task ") + aname);
  TSingleTaskRecord rec;
  rec.name = aname;
  rec.ProcRef = std::move(PR);
  rec.MinTickTime = Now();
  fModalDialogTasks.push_back(std::move(rec));
  lock.Unlock();
  SchedulePass();
}

// Returns only after PR has finished, whichever thread calls. On the manager's own thread PR is
// called directly, because a blocking queued call to the current thread would deadlock.
void TApplicationIdleManager::DoSynchronized(const TProcref& PR) {
  if (!PR) return;
  if (QThread::currentThread() == thread()) {
    PR();
    return;
  }
  std::exception_ptr failure;
  QMetaObject::invokeMethod(
      this,
      [&PR, &failure] {
        // An exception must not escape into the event loop of the manager's thread; it is caught
        // there and rethrown to the waiting caller.
        try {
          PR();
        } catch (...) {
          failure = std::current_exception();
        }
      },
      Qt::BlockingQueuedConnection);
  if (failure) std::rethrow_exception(failure);
}

// A list whose lock times out keeps its entries. The scopes release each lock before the next is
// taken, so no two are held together.
void TApplicationIdleManager::Clear() {
  {
    TListLock lock(CSEvents, "events");
    if (lock.Held()) fEvents.clear();
  }
  {
    TListLock lock(CSSTasks, "single tasks");
    if (lock.Held()) fSingleTasks.clear();
  }
  TListLock lock(CSMDTasks, "modal dialog tasks");
  if (lock.Held()) fModalDialogTasks.clear();
}

bool TApplicationIdleManager::PassOver(std::uint32_t T0) const {
  // The unsigned difference survives the tick counter's wrap: T0 = 0xFFFFFFF0 and Now() = 0x20
  // give 48, still within the budget. The suspended test ends a pass whose own task suspended the
  // manager.
  return Now() - T0 > kPassBudget || fSuspended;
}

void TApplicationIdleManager::DoIdle() {
  // A task may open a modal window whose event loop fires the pass timer again; fInIdle turns that
  // nested pass away.
  if (fInIdle || fSuspended) return;
  const std::uint32_t T0 = Now();
  // fPassStarted exempts the very first pass, when there is no earlier start time to measure from.
  if (fPassStarted && T0 - fLastIdleStartTime < kMinPassDistance) return;
  fPassStarted = true;
  fLastIdleStartTime = T0;
  fInIdle = true;
  // Cleared however the pass ends: a pass left marked as running would be the last one.
  struct TInIdle {
    bool& flag;
    ~TInIdle() { flag = false; }
  } inIdle{fInIdle};
  const TAnalTimeSection section(tIdleScheduling);
  ++fIdleCounter;
  if (fIdleCounter % 1000 == 0)
    GetLogger()->Log(llInfo, QStringLiteral("idle executed %1 times").arg(fIdleCounter));

  // Each stage runs only when the one before it finished within the budget, so idle events give
  // way to single tasks that are due.
  if (RunSingleTasks(T0) && !PassOver(T0) && RunModalDialogTasks(T0) && !PassOver(T0)) CallNextIdleProc();
}

void TApplicationIdleManager::GetIdleHandlerProc(TIdleEvent& Res) {
  // The handler captures this, so it must not be called after the manager is gone.
  Res = [this](QObject* /*Sender*/, bool& Done) {
    Done = true;
    DoIdle();
  };
}

// False when the pass must end here.
bool TApplicationIdleManager::RunSingleTasks(std::uint32_t T0) {
  TListLock lock(CSSTasks, "single tasks");
  if (!lock.Held()) return false;
  std::size_t i = 0;
  while (i < fSingleTasks.size()) {
    TSingleTaskRecord& task = fSingleTasks[i];
    // The signed difference keeps the order across the counter's wrap: due at 0x10 with T0 =
    // 0xFFFFFFF0 gives 32, not yet due. i moves on only for tasks left in place, since RemoveAt
    // puts another task at i.
    if (std::int32_t(task.MinTickTime - T0) > 0) {
      ++i;
    } else if (task.LongTask) {
      // Asked before the task is moved out: HandOver refuses while busy, and a refused task would
      // already have left the list.
      if (fLongSingleTaskThread && !fLongSingleTaskThread->HaveTask()) {
        TSingleTaskRecord handed = std::move(task);
        RemoveAt(fSingleTasks, i);
        fLongSingleTaskThread->HandOver(std::move(handed));
      } else {
        ++i;
      }
      continue;  // long tasks cost the pass nothing
    } else {
      // Moved out before the lock is released, because removing it, or tasks added during the run,
      // would invalidate the reference.
      TSingleTaskRecord current = std::move(task);
      RemoveAt(fSingleTasks, i);
      GetLogger()->Log(llInfo, QStringLiteral("Idle exec single task ") + current.name);
      // -1 means run once. A value of 0 or more found after the run is the delay before the task
      // is queued again.
      fRepeatCurrentSingleTask = -1;
      lock.Unlock();
      RunLogged(QStringLiteral("IdleManager single task ") + current.name, [&] {
        const TAnalTimeSection timed(tIdleTaskSingle);
        DoSynchronized(current.ProcRef);
      });
      if (!lock.Relock()) {
        GetLogger()->Log(llError, QStringLiteral("IdleManager lock time-out: single tasks"));
        return false;
      }
      if (fRepeatCurrentSingleTask >= 0) {
        // Due times are compared with T0, so a repeat delay of 1 or more waits for a later pass;
        // with 0 the task can run again in this one while the clock still reads T0.
        current.MinTickTime = Now() + std::uint32_t(fRepeatCurrentSingleTask);
        fSingleTasks.push_back(std::move(current));
      }
      fRepeatCurrentSingleTask = -1;
    }
    if (PassOver(T0)) return false;
  }
  return true;
}

bool TApplicationIdleManager::RunModalDialogTasks(std::uint32_t T0) {
  // Being blocked by a modal window is no failure: true lets the pass go on to the idle events,
  // and the tasks stay queued.
  if (!AllowModalBgTasks && (IsModalMsgDlgShowing() || IsModalFormActive())) return true;
  TListLock lock(CSMDTasks, "modal dialog tasks");
  if (!lock.Held()) return false;
  while (!fModalDialogTasks.empty()) {
    TSingleTaskRecord current = std::move(fModalDialogTasks.front());
    // The last task moves to the front, so A, B, C run as A, C, B.
    RemoveAt(fModalDialogTasks, 0);
    GetLogger()->Log(llInfo, QStringLiteral("Idle exec modal dialog task ") + current.name);
    lock.Unlock();
    RunLogged(QStringLiteral("IdleManager modal dialog task ") + current.name,
              [&] { DoSynchronized(current.ProcRef); });
    if (PassOver(T0) || !lock.Relock()) return false;
  }
  return true;
}

// Takes turns: the search starts behind the event run last. With A, B, C and fEvtIndex = 1 it
// tries B, then C; if neither is due, nothing runs, and the next pass starts again at A.
void TApplicationIdleManager::CallNextIdleProc() {
  if (fSuspended) return;
  TListLock lock(CSEvents, "events");
  if (!lock.Held()) return;
  if (fEvtIndex >= int(fEvents.size())) fEvtIndex = 0;
  for (int i = fEvtIndex; i < int(fEvents.size()); ++i) {
    fEvtIndex = i + 1;
    // A copy, because the list may change or reallocate while the event runs unlocked.
    TIdleTaskRecord event = fEvents[std::size_t(i)];
    if (event.Resting || Now() - event.LastTime < event.MinDelay) continue;
    lock.Unlock();
    bool done = true;
    fRestCurrentEvent = false;
    const std::uint32_t wakes = fWakeCount;
    RunLogged(QStringLiteral("IdleManager ") + event.Name, [&] {
      const TAnalTimeSection timed(tIdleTask);
      DoSynchronized([&] { event.Run(this, done); });
    });
    const bool wantsRest = fRestCurrentEvent;
    fRestCurrentEvent = false;
    // The event may have added or removed events meanwhile: stamp it where it now stands.
    if (lock.Relock()) {
      bool rest = false;
      if (wantsRest) {
        // Marked first, so that a wake-up from now on finds the event to wake.
        fAnyResting = true;
        // A wake-up during the run may have brought work the event did not see. If the count was 7
        // before and is 8 now, the wish to rest is ignored and the event stays active.
        rest = wakes == fWakeCount;
      }
      for (TIdleTaskRecord& e : fEvents) {
        // Compares the whole identity, as the index may now belong to another event. If the event
        // removed itself, nothing matches and nothing is stamped.
        if (e.Name == event.Name && e.pType == event.pType && e.PEvt == event.PEvt &&
            e.PNPProc == event.PNPProc && (e.pType != iptObjProc || e.OEvt.Matches(event.OEvt))) {
          // Taken after the run, so MinDelay counts from the end of one run to the start of the
          // next.
          e.LastTime = Now();
          e.Resting = rest;
          break;
        }
      }
    }
    return;
  }
}

void TApplicationIdleManager::RunLongTaskOnUIThread(const TSingleTaskRecord& task) {
  // Handed over before the program agreed to close, due after: its windows would open on the way out.
  if (AppClosing) {
    GetLogger()->Log(llInfo, QStringLiteral("Idle long single task dropped at closing ") + task.name);
    return;
  }
  GetLogger()->Log(llInfo, QStringLiteral("Idle exec long single task ") + task.name);
  RunLogged(QStringLiteral("IdleManager long single task ") + task.name, [&] {
    if (task.ProcRef) task.ProcRef();
  });
  // A long task often holds a modal window: what waited for it to close may go on.
  WakeIdleEvents();
  // The helper thread still reports its task in hand here, since fTaskDone is set after this
  // method returns. A waiting long task is therefore looked at again after kRecheckWaiting.
  SchedulePassHere();
}

// Returns the shortest wait over the three lists, 0 for work already due, and -1 when suspended or
// when nothing but resting events is left. A list that cannot be locked counts as a reason to look
// again soon.
int TApplicationIdleManager::NextPassDelay() const {
  if (fSuspended) return -1;
  const std::uint32_t now = Now();
  std::int64_t due = -1;
  const auto consider = [&due](std::int64_t wait) {
    wait = std::max<std::int64_t>(0, wait);
    if (due < 0 || wait < due) due = wait;
  };
  {
    TListLock lock(CSSTasks, "single tasks");
    if (!lock.Held()) return int(kRecheckWaiting);
    const bool dispatcherBusy = LongTaskInHand();
    for (const TSingleTaskRecord& t : fSingleTasks) {
      const std::int64_t wait = std::int32_t(t.MinTickTime - now);
      // A long task that is due but finds the dispatcher busy would otherwise give 0 and keep the
      // timer firing without progress.
      consider(t.LongTask && dispatcherBusy ? std::max<std::int64_t>(wait, kRecheckWaiting) : wait);
    }
  }
  {
    TListLock lock(CSMDTasks, "modal dialog tasks");
    if (!lock.Held()) return int(kRecheckWaiting);
    if (!fModalDialogTasks.empty()) {
      const bool blocked = !AllowModalBgTasks && (IsModalMsgDlgShowing() || IsModalFormActive());
      consider(blocked ? kRecheckWaiting : 0);
    }
  }
  {
    TListLock lock(CSEvents, "events");
    if (!lock.Held()) return int(kRecheckWaiting);
    for (const TIdleTaskRecord& e : fEvents) {
      if (e.Resting) continue;
      const std::uint32_t elapsed = now - e.LastTime;
      consider(elapsed >= e.MinDelay ? 0 : std::int64_t(e.MinDelay - elapsed));
    }
  }
  if (due < 0) return -1;
  if (fPassStarted) {
    const std::uint32_t since = now - fLastIdleStartTime;
    // With the last pass started at 100 and now at 102, work due at once is given 3 ticks, not 0.
    if (since < kMinPassDistance) due = std::max<std::int64_t>(due, kMinPassDistance - since);
  }
  return int(std::min<std::int64_t>(due, std::numeric_limits<int>::max()));
}

bool TApplicationIdleManager::PassScheduled() const {
  return fPassTimer && fPassTimer->isActive();
}

void TApplicationIdleManager::SchedulePass() {
  if (!fPassTimer) return;
  // A QTimer may be started only from its own thread, so other threads post the request.
  if (QThread::currentThread() == thread())
    SchedulePassHere();
  else
    QMetaObject::invokeMethod(
        this, [this] { SchedulePassHere(); }, Qt::QueuedConnection);
}

void TApplicationIdleManager::SchedulePassHere() {
  if (!fPassTimer || AppClosing) return;
  const int delay = NextPassDelay();
  if (delay < 0) {
    // Nothing is lost by stopping: adding work or waking a resting event schedules a pass again.
    fPassTimer->stop();
    return;
  }
  // A pass already timed sooner stays.
  if (fPassTimer->isActive() && fPassTimer->remainingTime() <= delay) return;
  // Coarse timers may fire somewhat early or late, which matters little for long waits; a pass
  // that comes too early finds nothing due and is timed anew.
  fPassTimer->setTimerType(delay <= 20 ? Qt::PreciseTimer : Qt::CoarseTimer);
  fPassTimer->start(delay);
}

void TApplicationIdleManager::WakeIdleEvents() {
  // Counted even when nothing rests yet: an event running now may be about to ask for rest, and
  // CallNextIdleProc compares this count.
  ++fWakeCount;
  if (!fAnyResting) return;
  {
    TListLock lock(CSEvents, "events");
    if (!lock.Held()) return;
    // Cleared only with the lock held; after a time-out it stays set, so the next wake-up tries
    // again.
    fAnyResting = false;
    for (TIdleTaskRecord& e : fEvents) e.Resting = false;
  }
  SchedulePass();
}

bool TApplicationIdleManager::eventFilter(QObject* watched, QEvent* event) {
  // What the user or the window system does may give a resting event work again.
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Resize:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::WindowStateChange:
      // Testing the flag first spares a lock and a walk through the list on every mouse move while
      // no event rests.
      if (fAnyResting) WakeIdleEvents();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

// A lock time-out yields an empty list, as in the other name queries below, so empty does not
// prove that there are none.
QStringList TApplicationIdleManager::RestingEventNames() const {
  QStringList names;
  TListLock lock(CSEvents, "events");
  if (lock.Held()) {
    for (const TIdleTaskRecord& e : fEvents)
      if (e.Resting) names << e.Name;
  }
  return names;
}

QStringList TApplicationIdleManager::EventNames() const {
  QStringList names;
  TListLock lock(CSEvents, "events");
  if (lock.Held()) {
    for (const TIdleTaskRecord& e : fEvents) names << e.Name;
  }
  return names;
}

QStringList TApplicationIdleManager::SingleTaskNames() const {
  QStringList names;
  TListLock lock(CSSTasks, "single tasks");
  if (lock.Held()) {
    for (const TSingleTaskRecord& t : fSingleTasks) names << t.name;
  }
  return names;
}

QStringList TApplicationIdleManager::ModalDialogTaskNames() const {
  QStringList names;
  TListLock lock(CSMDTasks, "modal dialog tasks");
  if (lock.Held()) {
    for (const TSingleTaskRecord& t : fModalDialogTasks) names << t.name;
  }
  return names;
}

bool TApplicationIdleManager::LongTaskInHand() const {
  return fLongSingleTaskThread && fLongSingleTaskThread->HaveTask();
}

TApplicationIdleManager* GetIdleManager() {
  // The manager belongs to the thread that makes the first call, and tasks run on that thread.
  if (!theIdleManager && !idleReleased) theIdleManager = std::make_unique<TApplicationIdleManager>();
  return theIdleManager.get();
}

void ReleaseIdle() {
  GetLogger()->Log(llDebug, QStringLiteral("ReleaseIdle start"));
  if (theIdleManager && !idleReleased) {
    // Set before the reset, so that a GetIdleManager call made during the destruction cannot
    // create a new manager.
    idleReleased = true;
    theIdleManager.reset();
  }
  // Also covers the case where no manager was ever created: later calls still get null.
  idleReleased = true;
  GetLogger()->Log(llDebug, QStringLiteral("ReleaseIdle end"));
}
