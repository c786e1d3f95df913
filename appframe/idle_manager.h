#pragma once
// The process-wide scheduler of deferred work: named idle events that run again and again, each at
// most once per its minimum delay, and named one-shot tasks due after a minimum wait, which a newer
// task of the same name can replace. Passes run from the Qt event loop at most every 5 ms and start
// no new work once a pass is older than 100 ms. Between passes the manager sleeps until the next piece
// of work is due or new work is added: with nothing queued it does not wake at all. An idle event
// with nothing to do says so (RestCurrentEvent) and is not run again until the user or the window
// system does something (input; a window shown, hidden, resized or activated) or WakeIdleEvents is
// called. Long tasks go through a dispatcher thread that hands them back to the user-interface thread
// one at a time, so that a long task sitting in a modal window does not hold up the passes. All queued
// work runs on the user-interface thread.

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/critical_section_with_time_out.h"
#include "foundation/procref.h"

// A plain procedure called as an idle event.
using TIdleEvent2 = void (*)(QObject* Sender, bool& Done);
// An idle handler as the application's idle event takes it.
using TIdleEvent = std::function<void(QObject* Sender, bool& Done)>;
// A plain procedure without arguments.
using TNPProc = void (*)();

enum TIdleProcType : std::uint8_t { iptProc, iptObjProc, iptProcRef, iptNoParamProc };

class TLongSingleTaskThread;
class QTimer;

class TApplicationIdleManager : public QObject {
  Q_OBJECT

 public:
  using TTickSource = std::function<std::uint32_t()>;

  // ticks: the millisecond clock (GetTicks unless a test supplies its own). With runPasses the
  // manager starts its own passes from the event loop; without, passes run only through DoIdle.
  explicit TApplicationIdleManager(TTickSource ticks = nullptr, bool runPasses = true);
  ~TApplicationIdleManager() override;
  TApplicationIdleManager(const TApplicationIdleManager&) = delete;
  TApplicationIdleManager& operator=(const TApplicationIdleManager&) = delete;

  // Repeating idle events. A method of an object is registered once (same object and method); a
  // plain procedure once per address; a TProcref or TNPProc once per name.
  template <class T>
  void AddOnIdle(T* object, void (T::*method)(QObject* Sender, bool& Done), const QString& aName,
                 int MinDelay) {
    AddMethodEvent(
        MethodKey(object, method), [object, method](QObject* s, bool& d) { (object->*method)(s, d); }, aName,
        MinDelay);
  }
  void AddOnIdle(TIdleEvent2 E, const QString& aName, int MinDelay);
  void AddOnIdle(const QString& Name, TProcref P, int MinDelay);
  void AddOnIdle(const QString& Name, TNPProc P, int MinDelay);
  // Removes the first matching event; nothing when none matches.
  template <class T>
  void RemoveOnIdle(T* object, void (T::*method)(QObject* Sender, bool& Done)) {
    RemoveMethodEvent(MethodKey(object, method));
  }
  void RemoveOnIdle(TIdleEvent2 E);
  void RemoveOnIdle(TNPProc E);
  void RemoveOnIdle(const QString& Name);

  // Queues a one-shot task due MinWait ms from now. An empty name becomes "task<n>" with a
  // process-wide counter; with RemoveSameOldTask a queued task of exactly that name is dropped.
  void AddSingleTask(TProcref PR, bool aLongTask, const QString& aname, int MinWait, bool RemoveSameOldTask);
  // Queues a one-shot task that waits while a modal window or a modal message dialog is up.
  void AddModalDialogProc(TProcref PR, const QString& aname);
  // Runs PR on the user-interface thread and waits for it; an exception of PR reaches the caller.
  void DoSynchronized(const TProcref& PR);
  // From inside a running single task: queue it again delay ms after it ends.
  void RepeatCurrentTask(int delay) { fRepeatCurrentSingleTask = delay; }
  // From inside a running idle event: it has nothing to do until woken (see WakeIdleEvents).
  void RestCurrentEvent() { fRestCurrentEvent = true; }
  // Every resting idle event is due again; from any thread. Input and window events of the
  // application call it by themselves.
  void WakeIdleEvents();
  // Names of the idle events that rest.
  QStringList RestingEventNames() const;

  // One pass.
  void DoIdle();
  // The pass as an application idle handler: it sets Done and runs one pass.
  void GetIdleHandlerProc(TIdleEvent& Res);
  void Suspend() { fSuspended = true; }
  void Resume() {
    fSuspended = false;
    SchedulePass();
  }
  bool Suspended() const { return fSuspended; }
  // Empties all three lists.
  void Clear();

  // Let the modal-dialog tasks run even while a modal window is up.
  bool AllowModalBgTasks = false;

  std::uint32_t IdleCounter() const { return fIdleCounter; }
  QStringList EventNames() const;
  QStringList SingleTaskNames() const;
  QStringList ModalDialogTaskNames() const;
  // A long task is in the dispatcher's hands (handed over and not yet finished).
  bool LongTaskInHand() const;
  // Milliseconds until the next pass has work to do (at least the spacing of passes), -1 for none.
  int NextPassDelay() const;
  // A pass is timed to run (only with runPasses).
  bool PassScheduled() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TIdleMethodKey {
    const void* object = nullptr;
    std::shared_ptr<const void> method;
    bool (*sameMethod)(const void* a, const void* b) = nullptr;
    bool Matches(const TIdleMethodKey& other) const;
  };
  template <class T>
  static TIdleMethodKey MethodKey(T* object, void (T::*method)(QObject*, bool&)) {
    using M = void (T::*)(QObject*, bool&);
    return {object, std::make_shared<const M>(method), [](const void* a, const void* b) {
              return *static_cast<const M*>(a) == *static_cast<const M*>(b);
            }};
  }

  struct TIdleTaskRecord {
    std::function<void(QObject* Sender, bool& Done)> Run;
    QString Name;
    std::uint32_t MinDelay = 0;
    std::uint32_t LastTime = 0;
    TIdleProcType pType = iptProcRef;
    TIdleMethodKey OEvt;
    TIdleEvent2 PEvt = nullptr;
    TNPProc PNPProc = nullptr;
    bool Resting = false;
  };
  struct TSingleTaskRecord {
    TIdleProcType pType = iptProcRef;
    QString name;
    std::uint32_t MinTickTime = 0;
    TProcref ProcRef;
    bool LongTask = false;
  };
  friend class TLongSingleTaskThread;

  void AddMethodEvent(TIdleMethodKey key, std::function<void(QObject*, bool&)> run, const QString& aName,
                      int MinDelay);
  void RemoveMethodEvent(const TIdleMethodKey& key);
  void AppendEvent(TIdleTaskRecord rec, const std::function<bool(const TIdleTaskRecord&)>& exists, bool log);
  void RemoveEventWhere(const std::function<bool(const TIdleTaskRecord&)>& match);
  void CallNextIdleProc();
  bool RunSingleTasks(std::uint32_t T0);
  bool RunModalDialogTasks(std::uint32_t T0);
  bool PassOver(std::uint32_t T0) const;
  void RunLongTaskOnUIThread(const TSingleTaskRecord& task);
  std::uint32_t Now() const;
  // Times the next pass from NextPassDelay; from any thread.
  void SchedulePass();
  void SchedulePassHere();

  TTickSource fTicks;
  bool fSuspended = false;
  int fEvtIndex = 0;
  bool fInIdle = false;
  std::uint32_t fLastIdleStartTime = 0;
  bool fPassStarted = false;
  std::uint32_t fIdleCounter = 0;
  int fRepeatCurrentSingleTask = -1;
  bool fRestCurrentEvent = false;
  // Counts the wake-ups: an event that rests while a wake-up came during its run stays due.
  std::atomic<std::uint32_t> fWakeCount{0};
  std::atomic<bool> fAnyResting{false};
  mutable TCriticalSectionWithTimeOut CSEvents, CSSTasks, CSMDTasks;
  std::vector<TIdleTaskRecord> fEvents;
  std::vector<TSingleTaskRecord> fSingleTasks;
  std::vector<TSingleTaskRecord> fModalDialogTasks;
  std::unique_ptr<TLongSingleTaskThread> fLongSingleTaskThread;
  QTimer* fPassTimer = nullptr;  // owned as a child
};

// The process-wide manager, created on first use; null once ReleaseIdle has run.
TApplicationIdleManager* GetIdleManager();
// The release step "idlemgr": frees the manager for good.
void ReleaseIdle();
