/*
 * Carries termination signals from the handler to the event loop through a socket pair. OnSignal
 * writes the signal's number as one byte; the notifier then wakes Dispatch, which passes each byte
 * to fOnRequest.
 */
#include "platform/termination_requests.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

namespace {

// The handler may only write to the pipe; everything else happens on the event loop.
int gPipe[2] = {-1, -1};

void OnSignal(int sig) {
  // write may change errno, which the interrupted code may be about to read.
  const int saved = errno;
  const unsigned char b = static_cast<unsigned char>(sig);
  [[maybe_unused]] const ssize_t n = write(gPipe[1], &b, 1);
  errno = saved;
}

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

}  // namespace

TTerminationRequests::TTerminationRequests(std::function<void(int)> OnRequest, QObject* parent)
    : QObject(parent), fOnRequest(std::move(OnRequest)) {
  if (gPipe[0] >= 0) return;  // one per process
  // Non-blocking, so a full buffer cannot hang the handler and Dispatch's loop ends once the pair
  // is empty.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gPipe) != 0) {
    gPipe[0] = gPipe[1] = -1;
    return;
  }
  fNotifier = std::make_unique<QSocketNotifier>(gPipe[0], QSocketNotifier::Read);
  connect(fNotifier.get(), &QSocketNotifier::activated, this, [this] { Dispatch(); });
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int s : kSignals) sigaction(s, &sa, nullptr);
}

TTerminationRequests::~TTerminationRequests() {
  // An object that got no pair must leave the first one's alone.
  if (!fNotifier) return;
  // The handlers go first, so no signal writes to a closed descriptor.
  for (int s : kSignals) signal(s, SIG_DFL);
  fNotifier.reset();
  close(gPipe[0]);
  close(gPipe[1]);
  gPipe[0] = gPipe[1] = -1;
}

void TTerminationRequests::Dispatch() {
  unsigned char b = 0;
  while (read(gPipe[0], &b, 1) == 1)
    if (fOnRequest) fOnRequest(b);
}
