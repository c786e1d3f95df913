// The sending thread behind TWMHandler::Post.

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/channel/wm_handler.h"

namespace {

// What still waits when the application object goes gets this long to go out.
constexpr int kFlushAtEndMs = 2000;

void StopAtApplicationEnd();

class TPostQueue {
 public:
  static constexpr size_t kMaxWaiting = 256;

  ~TPostQueue() { Stop(kFlushAtEndMs); }

  // False when the message was dropped because too many wait already, or because there is no
  // application object, whose end would stop the sending.
  bool Add(const TChannelMessage& m, const QString& folder, qint64 toProcess) {
    std::lock_guard<std::mutex> lock(fLock);
    for (const TWaiting& w : fQueue)
      if (w.Message == m && w.Folder == folder && w.ToProcess == toProcess) return true;
    // Pings from many askers each want a pong: the queue must not grow with them.
    if (fQueue.size() >= kMaxWaiting) return false;
    if (!fThread && !QCoreApplication::instance()) return false;
    fQueue.push_back({m, folder, toProcess});
    // A QThread: the sockets it makes need Qt's thread data.
    if (!fThread) {
      fThread.reset(QThread::create([this] { Run(); }));
      fThread->start();
      // The thread uses Qt's objects and statics: it ends before the application object goes.
      qAddPostRoutine(StopAtApplicationEnd);
    }
    fChanged.notify_all();
    return true;
  }

  bool Flush(int ms) {
    std::unique_lock<std::mutex> lock(fLock);
    return fChanged.wait_for(lock, std::chrono::milliseconds(ms),
                             [this] { return fQueue.empty() && !fSending; });
  }

  bool Stop(int ms) {
    // Sent out first: a second start's last status and a launcher's request to come to the front
    // must still reach their receivers.
    const bool sent = Flush(ms);
    std::unique_ptr<QThread> thread;
    {
      std::lock_guard<std::mutex> lock(fLock);
      fStop = true;
      thread = std::move(fThread);
    }
    fChanged.notify_all();
    // A broadcast under way gives up at its next receiver.
    if (thread) {
      thread->wait();
      qRemovePostRoutine(StopAtApplicationEnd);
    }
    std::lock_guard<std::mutex> lock(fLock);
    fQueue.clear();
    fStop = false;
    return sent;
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(fLock);
    for (;;) {
      fChanged.wait(lock, [this] { return fStop || !fQueue.empty(); });
      if (fStop) return;
      const TWaiting w = fQueue.front();
      fQueue.pop_front();
      fSending = true;
      lock.unlock();
      TWMHandler::Broadcast(w.Message, w.Folder, &fStop, w.ToProcess);
      lock.lock();
      fSending = false;
      fChanged.notify_all();
    }
  }

  std::mutex fLock;
  std::condition_variable fChanged;
  struct TWaiting {
    TChannelMessage Message;
    QString Folder;
    qint64 ToProcess = 0;
  };
  std::deque<TWaiting> fQueue;
  bool fSending = false;
  std::atomic<bool> fStop{false};
  std::unique_ptr<QThread> fThread;
};

TPostQueue& Queue() {
  static TPostQueue queue;
  return queue;
}

void StopAtApplicationEnd() {
  Queue().Stop(kFlushAtEndMs);
}

}  // namespace

void TWMHandler::Post(const TChannelMessage& m, const QString& folder, qint64 ToProcess) {
  if (Queue().Add(m, folder, ToProcess)) return;
  if (QCoreApplication::instance())
    WriteLog(QStringLiteral("channel: too many messages waiting, ") + m.Name + QStringLiteral(" dropped"));
  else
    WriteLog(QStringLiteral("channel: no application to send with, ") + m.Name + QStringLiteral(" dropped"));
}

bool TWMHandler::FlushPosts(int ms) {
  return Queue().Flush(ms);
}

bool TWMHandler::StopPosting(int ms) {
  return Queue().Stop(ms);
}
