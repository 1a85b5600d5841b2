// Ctrl-C and requests to end, as the console's reads see them. The signal
// handlers only count, set a flag and wake a pipe that every read of the
// process's standard input waits on besides the input; everything else
// happens on the thread that reads.
//
// A Ctrl-C (SIGINT) interrupts the read in progress, or the next one when
// none is in progress. A second Ctrl-C before a line was read, SIGTERM or
// SIGHUP asks the process to end: from then on every read answers the end
// of input, so dialogs and message boxes decline and the command loop
// stops.
//
// A signal can mean something else while the process is busy: the host
// installs an interceptor that sees every signal first, unless a read waits
// (a transfer it cancels). A first Ctrl-C the interceptor took interrupts no
// read; a second one still ends the process, and SIGTERM and SIGHUP end it
// as ever.
#pragma once

namespace platform::dialogs {

// Installs the handlers for SIGINT, SIGTERM and SIGHUP; later calls do
// nothing.
void InstallConsoleSignalHandlers();

// Runs in the signal handler, before the console counts the signal; true
// when it took the signal for its own purpose. Must be async-signal-safe.
using SignalInterceptor = bool (*)(int signal);

// Sets the interceptor (null: none).
void SetSignalInterceptor(SignalInterceptor interceptor);

// The pipe's end to wait on (readable after a signal); -1 before the
// handlers are installed.
int ConsoleWakeFd();

// Empties the pipe.
void DrainConsoleWakes();

// An end was asked for, or a Ctrl-C waits to be reported.
bool ConsoleSignalPending();

// Waits until `fd` is readable or a signal is pending; true for the input.
bool WaitForInputOrSignal(int fd);

// True once for each Ctrl-C not reported yet.
bool TakeConsoleInterrupt();

// A line was read: the next Ctrl-C counts as a first one again.
void SettleConsoleInterrupts();

// The signal that asked the process to end, or 0.
int ConsoleEndSignal();

// Asks the process to end as `signal` would (tests, and the host's own
// reasons); wakes a waiting read.
void RequestConsoleEnd(int signal);

}  // namespace platform::dialogs
