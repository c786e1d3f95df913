/*
 * Runs an httplib server on a listener thread, with a watchdog thread that stops it once enough
 * requests are answered, the time is up or the owner is being destroyed. Handlers record the
 * request, look up its script by path and build the reply. Lock guards the scripts, records,
 * answer count and Closing flag, while the one condition variable Wake serves both the watchdog
 * and the replies being held back.
 */
#include "testsupport/loopback_http_server.h"

#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace testsupport {

using namespace std::chrono_literals;

namespace {
constexpr std::chrono::milliseconds kMaxDelay{3000};
}

struct TLoopbackHttpServer::TState {
  httplib::Server Server;
  std::thread Listener;
  std::thread Watchdog;
  mutable std::mutex Lock;
  std::condition_variable Wake;
  std::map<std::string, TScriptedReply> Scripts;
  std::vector<TRecordedRequest> Requests;
  int MaxRequests = 0;
  int Answered = 0;
  bool Closing = false;  // the owner is going: held replies go out at once
  int Port = 0;
};

TLoopbackHttpServer::TLoopbackHttpServer(int MaxRequests, std::chrono::seconds MaxTime)
    : d(std::make_unique<TState>()) {
  d->MaxRequests = MaxRequests;
  // Short time-outs keep an idle or stalled client from occupying a server thread for long, which
  // would hold up the shutdown.
  d->Server.set_keep_alive_timeout(1);
  d->Server.set_read_timeout(2, 0);
  d->Server.set_write_timeout(2, 0);
  auto Answered = [this] {
    {
      std::lock_guard<std::mutex> g(d->Lock);
      // Counted when the handler has prepared its reply, before httplib sends the body.
      ++d->Answered;
    }
    d->Wake.notify_all();
  };
  auto handler = [this, Answered](const httplib::Request& req, httplib::Response& res) {
    TRecordedRequest rec;
    rec.Method = QString::fromStdString(req.method);
    rec.Path = QString::fromStdString(req.path);
    for (const auto& [name, value] : req.params)
      rec.Params.insert(QString::fromStdString(name), QString::fromStdString(value));
    for (const auto& [name, value] : req.headers)
      rec.Headers.insert(QString::fromStdString(name).toLower(), QString::fromStdString(value));
    TScriptedReply reply;
    bool scripted = false;
    {
      std::lock_guard<std::mutex> g(d->Lock);
      const auto it = d->Scripts.find(req.path);
      if (it != d->Scripts.end()) {
        // Copied, so the lock is free during the delay and a later Script call cannot change a
        // reply under way.
        reply = it->second;
        scripted = true;
      }
      d->Requests.push_back(rec);
    }
    d->Wake.notify_all();
    if (!scripted) {
      res.status = 404;
      res.set_content("not found", "text/plain");
      Answered();
      return;
    }
    if (reply.Delay.count() > 0) {
      std::unique_lock<std::mutex> g(d->Lock);
      // Waiting releases the lock, so other requests go on. A Delay of 5000 ms is cut to 3000, and
      // Closing ends it sooner.
      d->Wake.wait_for(g, std::min(reply.Delay, kMaxDelay), [this] { return d->Closing; });
    }
    res.status = reply.Status;
    if (reply.DripEvery.count() > 0) {
      const std::string body = reply.Body.toStdString();
      const auto end = std::chrono::steady_clock::now() + kMaxDelay;
      res.set_content_provider(
          body.size(), reply.ContentType.toStdString(),
          [this, body, end, every = reply.DripEvery](size_t offset, size_t, httplib::DataSink& sink) {
            std::unique_lock<std::mutex> g(d->Lock);
            const bool stop = d->Wake.wait_for(g, every, [this] { return d->Closing; });
            g.unlock();
            // Returning false breaks off the body short of its declared length. At one byte per
            // 100 ms, a 100-byte body would need 10 s, so it ends after about 3 s with some 30
            // bytes sent.
            if (stop || std::chrono::steady_clock::now() > end) return false;
            return sink.write(body.data() + offset, 1);
          });
    } else {
      res.set_content(reply.Body.toStdString(), reply.ContentType.toStdString());
    }
    Answered();
  };
  d->Server.Get(".*", handler);
  d->Server.Post(".*", handler);
  d->Port = d->Server.bind_to_any_port("127.0.0.1");
  // Without a port neither thread starts, which is why the destructor checks joinable().
  if (d->Port <= 0) return;
  d->Listener = std::thread([this] { d->Server.listen_after_bind(); });
  d->Watchdog = std::thread([this, MaxTime] {
    std::unique_lock<std::mutex> g(d->Lock);
    d->Wake.wait_for(g, MaxTime, [this] { return d->Closing || d->Answered >= d->MaxRequests; });
    g.unlock();
    // stop() does nothing before the listener runs.
    for (int i = 0; i < 5000 && !d->Server.is_running(); ++i) std::this_thread::sleep_for(1ms);
    d->Server.stop();
  });
}

TLoopbackHttpServer::~TLoopbackHttpServer() {
  {
    std::lock_guard<std::mutex> g(d->Lock);
    // Set under the lock so that a waiting thread cannot miss it between testing its condition and
    // going to sleep. The watchdog then calls stop(), which lets the listener return, so both
    // joins finish before the state they use is freed.
    d->Closing = true;
  }
  d->Wake.notify_all();
  if (d->Watchdog.joinable()) d->Watchdog.join();
  if (d->Listener.joinable()) d->Listener.join();
}

void TLoopbackHttpServer::Script(const QString& Path, const TScriptedReply& Reply) {
  std::lock_guard<std::mutex> g(d->Lock);
  d->Scripts[Path.toStdString()] = Reply;
}

QString TLoopbackHttpServer::BaseAddress() const {
  return QStringLiteral("http://127.0.0.1:%1/").arg(d->Port);
}

int TLoopbackHttpServer::Port() const {
  return d->Port;
}

std::vector<TRecordedRequest> TLoopbackHttpServer::Requests() const {
  std::lock_guard<std::mutex> g(d->Lock);
  // A copy made under the lock, as handlers may still be appending.
  return d->Requests;
}

bool TLoopbackHttpServer::Running() const {
  return d->Server.is_running();
}

}  // namespace testsupport
