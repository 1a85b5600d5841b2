// The guard at every function the host (or the window layer) calls into
// the module: nothing thrown inside crosses back into the caller. A body
// that throws gives the caller its failure value (0, null, nothing), and
// where the call was a user's action the user is told, so that a failure
// is never silent.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

namespace tarnwick {

enum class HostEntryKind {
  kSilent,      // the host asks or tells something; no one waits on an answer
  kUserAction,  // a command, a document event, an open: a short error is shown
};

// Shows the short error for an entry of `kind` that failed unexpectedly;
// never throws.
void ReportFailedHostEntry(HostEntryKind kind) noexcept;

// How many entries have failed so far in this process (for tests).
std::uint64_t FailedHostEntryCount() noexcept;

// Runs `body`; when it throws, reports the failure for `kind` and returns
// the value-initialised result (0, null, false) instead.
template <typename Body>
auto RunHostEntry(HostEntryKind kind, Body&& body) noexcept -> std::invoke_result_t<Body> {
  using Result = std::invoke_result_t<Body>;
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    ReportFailedHostEntry(kind);
    if constexpr (!std::is_void_v<Result>) return Result{};
  }
}

// HostEntry<&Function>::Call (or HostUserEntry for a user's action) is the
// guarded form of Function, with the same signature, to give to the host.
template <auto Function, HostEntryKind Kind>
struct GuardedHostEntry;

template <typename Result, typename... Args, Result (*Function)(Args...), HostEntryKind Kind>
struct GuardedHostEntry<Function, Kind> {
  static Result Call(Args... args) noexcept {
    return RunHostEntry(Kind, [&]() -> Result { return Function(args...); });
  }
};

template <auto Function>
using HostEntry = GuardedHostEntry<Function, HostEntryKind::kSilent>;
template <auto Function>
using HostUserEntry = GuardedHostEntry<Function, HostEntryKind::kUserAction>;

}  // namespace tarnwick
