// A browser process started with its DevTools protocol on a pipe (file
// descriptors 3 and 4 of the child, NUL-terminated JSON messages), and the
// calls and events on it. Every wait is bounded.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::browser {

class DevToolsPipe {
 public:
  using Json = nlohmann::json;
  using Clock = std::chrono::steady_clock;

  // Starts `argv` (argv[0] is the program's path) with the pipe on its
  // descriptors 3 and 4, standard input and output on /dev/null and no
  // other descriptor of ours. Null when it cannot be started.
  static std::unique_ptr<DevToolsPipe> Launch(const std::vector<std::string>& argv);

  // Asks the browser to close, then ends the process (terminated when it
  // lingers) and waits for it.
  ~DevToolsPipe();
  DevToolsPipe(const DevToolsPipe&) = delete;
  DevToolsPipe& operator=(const DevToolsPipe&) = delete;

  // Sends `method` with `params` (to the target `session` when given) and
  // waits up to `wait` for its answer. The answer's "result" object;
  // nothing on an error answer, a time-out or a broken pipe. Events that
  // arrive meanwhile are kept for NextEvent.
  std::optional<Json> Call(std::string_view method, const Json& params, std::string_view session = {},
                           std::chrono::milliseconds wait = std::chrono::seconds(10));

  // The next event ({"method", "params", "sessionId"}), waiting up to
  // `wait`. Nothing when none came or the pipe broke.
  std::optional<Json> NextEvent(std::chrono::milliseconds wait);

  // False once the browser closed its end of the pipe.
  bool alive() const { return !broken_; }

 private:
  DevToolsPipe(pid_t pid, int socket);
  // Reads what arrives until `deadline`, or until at least one message
  // came when `untilMessage`. False when the pipe broke.
  bool ReadUntil(Clock::time_point deadline, bool untilMessage);
  void TakeMessages();
  void EndProcess();

  pid_t pid_;
  int socket_;
  bool broken_ = false;
  int lastId_ = 0;
  std::string pending_;
  std::deque<Json> events_;
  std::map<int, Json> answers_;
};

}  // namespace platform::browser
