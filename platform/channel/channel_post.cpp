// The sending thread behind TWMHandler::Post.

#include <QThread>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/channel/wm_handler.h"

namespace {

class TPostQueue {
 public:
  static constexpr size_t kMaxWaiting = 256;

  ~TPostQueue() {
    {
      std::lock_guard<std::mutex> lock(fLock);
      fStop = true;
    }
    fChanged.notify_all();
    // The queue is sent out first: a second start's last status must still reach the launcher.
    if (fThread) fThread->wait();
  }

  // False when the message was dropped because too many wait already.
  bool Add(const TChannelMessage& m, const QString& folder) {
    std::lock_guard<std::mutex> lock(fLock);
    for (const auto& [waiting, waitingFolder] : fQueue)
      if (waiting == m && waitingFolder == folder) return true;
    // Pings from many askers each want a pong: the queue must not grow with them.
    if (fQueue.size() >= kMaxWaiting) return false;
    fQueue.emplace_back(m, folder);
    // A QThread: the sockets it makes need Qt's thread data.
    if (!fThread) {
      fThread.reset(QThread::create([this] { Run(); }));
      fThread->start();
    }
    fChanged.notify_all();
    return true;
  }

  bool Flush(int ms) {
    std::unique_lock<std::mutex> lock(fLock);
    return fChanged.wait_for(lock, std::chrono::milliseconds(ms),
                             [this] { return fQueue.empty() && !fSending; });
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(fLock);
    for (;;) {
      fChanged.wait(lock, [this] { return fStop || !fQueue.empty(); });
      if (fQueue.empty()) return;
      const auto [m, folder] = fQueue.front();
      fQueue.pop_front();
      fSending = true;
      lock.unlock();
      TWMHandler::Broadcast(m, folder);
      lock.lock();
      fSending = false;
      fChanged.notify_all();
    }
  }

  std::mutex fLock;
  std::condition_variable fChanged;
  std::deque<std::pair<TChannelMessage, QString>> fQueue;
  bool fSending = false;
  bool fStop = false;
  std::unique_ptr<QThread> fThread;
};

TPostQueue& Queue() {
  static TPostQueue queue;
  return queue;
}

}  // namespace

void TWMHandler::Post(const TChannelMessage& m, const QString& folder) {
  if (!Queue().Add(m, folder))
    WriteLog(QStringLiteral("channel: too many messages waiting, ") + m.Name + QStringLiteral(" dropped"));
}

bool TWMHandler::FlushPosts(int ms) {
  return Queue().Flush(ms);
}
