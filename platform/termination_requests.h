#pragma once
// Turns the system's requests to end the program (SIGTERM, SIGINT, SIGHUP: a log-out, a kill
// without -9, Ctrl+C) into a call on the user-interface thread, so that the program closes in its
// orderly way instead of dying with its settings half written. One instance per process.

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

class TTerminationRequests : public QObject {
  Q_OBJECT

 public:
  // OnRequest runs on the thread that made the object, once per request.
  explicit TTerminationRequests(std::function<void(int Signal)> OnRequest, QObject* parent = nullptr);
  ~TTerminationRequests() override;

 private:
  void Dispatch();
  std::function<void(int)> fOnRequest;
  std::unique_ptr<QSocketNotifier> fNotifier;
};
