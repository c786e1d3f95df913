#pragma once
// A small HTTP server for network tests: it listens on 127.0.0.1 on a free port, answers each path
// with a scripted reply, records every request it got and stops by itself after a given number of
// requests or seconds, whichever comes first. It runs on threads of its own, so a test may wait
// synchronously on the user-interface thread while it answers.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <chrono>
#include <memory>
#include <vector>

namespace testsupport {

struct TScriptedReply {
  int Status = 200;
  QByteArray Body;
  QByteArray ContentType = "text/plain; charset=utf-8";
  // The reply is held back this long (bounded to a few seconds) before it is sent.
  std::chrono::milliseconds Delay{0};
  // When set, the body goes out one byte at this pace (the whole bounded to a few seconds), as a
  // server does that keeps a connection alive without ever finishing.
  std::chrono::milliseconds DripEvery{0};
};

struct TRecordedRequest {
  QString Method;
  QString Path;
  // Query parameters, and the form fields of a POST, by name.
  QMap<QString, QString> Params;
  // Names in lower case.
  QMap<QString, QString> Headers;
};

class TLoopbackHttpServer {
 public:
  TLoopbackHttpServer(int MaxRequests, std::chrono::seconds MaxTime);
  ~TLoopbackHttpServer();
  TLoopbackHttpServer(const TLoopbackHttpServer&) = delete;
  TLoopbackHttpServer& operator=(const TLoopbackHttpServer&) = delete;

  // Set before the requests come; a path without a script answers 404.
  void Script(const QString& Path, const TScriptedReply& Reply);
  // "http://127.0.0.1:<port>/"
  QString BaseAddress() const;
  int Port() const;
  std::vector<TRecordedRequest> Requests() const;
  bool Running() const;

 private:
  struct TState;
  std::unique_ptr<TState> d;
};

}  // namespace testsupport
