#include "platform/dialogs/console_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace platform::dialogs {
namespace {

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool (*)(int)>::is_always_lock_free,
              "the signal handler needs lock-free counters");

std::atomic<int> interruptsUnsettled{0};
std::atomic<int> interruptsUnreported{0};
std::atomic<int> endSignal{0};
std::atomic<SignalInterceptor> interceptor{nullptr};
std::atomic<int> readsWaiting{0};
int wakeRead = -1;
int wakeWrite = -1;

void Wake() {
  if (wakeWrite < 0) return;
  const char byte = 1;
  // A full pipe already wakes the reader; the byte may be dropped.
  [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &byte, 1);
}

// Only async-signal-safe work: atomics and write().
void OnSignal(int signal) {
  const int savedErrno = errno;
  const SignalInterceptor intercept = interceptor.load();
  // A read that waits is what a Ctrl-C interrupts, whatever else is under way.
  const bool taken = intercept != nullptr && readsWaiting.load() == 0 && intercept(signal);
  if (signal == SIGINT) {
    if (!taken) interruptsUnreported.fetch_add(1);
    if (interruptsUnsettled.fetch_add(1) >= 1) endSignal.store(SIGINT);
  } else {
    endSignal.store(signal);
  }
  Wake();
  errno = savedErrno;
}

}  // namespace

void InstallConsoleSignalHandlers() {
  if (wakeRead >= 0) return;
  int ends[2];
  if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return;
  wakeRead = ends[0];
  wakeWrite = ends[1];
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // Restarted calls keep the plug-in's file and network code out of EINTR;
  // the reads wait on the pipe and do not need the interruption.
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

void SetSignalInterceptor(SignalInterceptor hook) { interceptor.store(hook); }

int ConsoleWakeFd() { return wakeRead; }

void DrainConsoleWakes() {
  if (wakeRead < 0) return;
  char bytes[64];
  while (::read(wakeRead, bytes, sizeof bytes) > 0) {
  }
}

bool ConsoleSignalPending() { return endSignal.load() != 0 || interruptsUnreported.load() > 0; }

bool WaitForInputOrSignal(int fd) {
  for (;;) {
    if (ConsoleSignalPending()) return false;
    pollfd waits[2] = {{fd, POLLIN, 0}, {wakeRead, POLLIN, 0}};
    readsWaiting.fetch_add(1);
    const int ready = ::poll(waits, wakeRead >= 0 ? 2 : 1, -1);
    readsWaiting.fetch_sub(1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return true;  // the read that follows reports the error
    }
    if (waits[1].revents != 0) DrainConsoleWakes();
    if (waits[0].revents != 0) return !ConsoleSignalPending();
  }
}

bool TakeConsoleInterrupt() { return interruptsUnreported.exchange(0) > 0; }

void SettleConsoleInterrupts() { interruptsUnsettled.store(0); }

int ConsoleEndSignal() { return endSignal.load(); }

void RequestConsoleEnd(int signal) {
  endSignal.store(signal);
  Wake();
}

}  // namespace platform::dialogs
