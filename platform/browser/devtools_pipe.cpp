#include "platform/browser/devtools_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/browser/devtools_reading.h"

extern char** environ;

namespace platform::browser {
namespace {

// The browser reads its commands from 3 and writes to 4. Both become copies of the same socket
// end, as a socket carries both directions.
constexpr int kChildReadFd = 3;
constexpr int kChildWriteFd = 4;
// Messages larger than this are a broken peer, not a page.
constexpr std::size_t kMaxPendingBytes = 64u * 1024 * 1024;

// Polls every 20 ms and also collects the exit status, so no zombie is left. An error other than
// EINTR, such as no such child, counts as ended.
bool WaitForExit(pid_t pid, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

std::unique_ptr<DevToolsPipe> DevToolsPipe::Launch(const std::vector<std::string>& argv) {
  if (argv.empty()) return nullptr;
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return nullptr;
  // The child's end is moved above 4, so that dup2 onto 3 and 4 always
  // makes fresh descriptors without close-on-exec.
  const int childEnd = fcntl(pair[1], F_DUPFD_CLOEXEC, 10);
  close(pair[1]);
  if (childEnd < 0) {
    close(pair[0]);
    return nullptr;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, childEnd, kChildReadFd);
  posix_spawn_file_actions_adddup2(&actions, childEnd, kChildWriteFd);
  // Must come last: it closes childEnd itself, which is 10 or higher, once 3 and 4 are made from
  // it, along with anything else the child would inherit.
  posix_spawn_file_actions_addclosefrom_np(&actions, kChildWriteFd + 1);

  std::vector<char*> args;
  // The pointers borrow from `argv`, which outlives the spawn call.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, argv.front().c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While our copy stayed open, recv would not report the end of the stream when the browser
  // exits.
  close(childEnd);
  if (failed != 0) {
    close(pair[0]);
    return nullptr;
  }
  return std::unique_ptr<DevToolsPipe>(new DevToolsPipe(pid, pair[0]));
}

DevToolsPipe::DevToolsPipe(pid_t pid, int socket) : pid_(pid), socket_(socket) {}

DevToolsPipe::~DevToolsPipe() { EndProcess(); }

// Takes at most about 14 s: 3 for the answer, 5 for a normal exit, then 3 each after SIGTERM and
// SIGKILL. It runs in the destructor, so no exception may leave it.
void DevToolsPipe::EndProcess() {
  // The polite close may fail in any way; the process is ended below anyway.
  try {
    if (!broken_) Call("Browser.close", Json::object(), {}, std::chrono::seconds(3));
  } catch (...) {
    broken_ = true;
  }
  close(socket_);
  if (WaitForExit(pid_, std::chrono::seconds(5))) return;
  kill(pid_, SIGTERM);
  if (WaitForExit(pid_, std::chrono::seconds(3))) return;
  kill(pid_, SIGKILL);
  WaitForExit(pid_, std::chrono::seconds(3));
}

std::optional<DevToolsPipe::Json> DevToolsPipe::Call(std::string_view method, const Json& params,
                                                     std::string_view session,
                                                     std::chrono::milliseconds wait) {
  if (broken_) return std::nullopt;
  const int id = ++lastId_;
  Json message = {{"id", id}, {"method", method}, {"params", params}};
  if (!session.empty()) message["sessionId"] = session;
  std::string bytes = message.dump();
  bytes.push_back('\0');
  for (std::size_t sent = 0; sent < bytes.size();) {
    const ssize_t n = send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      broken_ = true;
      return std::nullopt;
    }
    sent += static_cast<std::size_t>(n);
  }
  const auto deadline = Clock::now() + wait;
  for (;;) {
    auto answer = answers_.find(id);
    if (answer != answers_.end()) {
      Json reply = std::move(answer->second);
      answers_.erase(answer);
      return AnswerResult(std::move(reply));
    }
    if (Clock::now() >= deadline) return std::nullopt;
    ReadUntil(deadline, true);
    if (broken_ && answers_.count(id) == 0) return std::nullopt;
  }
}

// With a wait of 0 nothing is read from the socket; only an event already queued is returned.
std::optional<DevToolsPipe::Json> DevToolsPipe::NextEvent(std::chrono::milliseconds wait) {
  const auto deadline = Clock::now() + wait;
  while (events_.empty()) {
    // ReadUntil also returns when only an answer came, so the loop goes on until there is an event
    // or the time is up.
    if (Clock::now() >= deadline || !ReadUntil(deadline, true)) break;
  }
  if (events_.empty()) return std::nullopt;
  Json event = std::move(events_.front());
  events_.pop_front();
  return event;
}

bool DevToolsPipe::ReadUntil(Clock::time_point deadline, bool untilMessage) {
  // Progress is measured in whole messages, so half a message does not end the wait.
  const std::size_t before = events_.size() + answers_.size();
  while (!broken_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Running out of time is not a broken pipe, so it gives true. Less than a full millisecond
    // counts as none left.
    if (left.count() <= 0) return true;
    pollfd entry{socket_, POLLIN, 0};
    const int ready = poll(&entry, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return ready == 0;
    char block[65536];
    const ssize_t n = recv(socket_, block, sizeof block, 0);
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes mean the browser closed its end. The limit is on bytes held before they are split
    // into messages.
    if (n <= 0 || pending_.size() + static_cast<std::size_t>(n) > kMaxPendingBytes) {
      broken_ = true;
      break;
    }
    pending_.append(block, static_cast<std::size_t>(n));
    TakeMessages();
    if (untilMessage && events_.size() + answers_.size() > before) return true;
  }
  return false;
}

void DevToolsPipe::TakeMessages() { TakeDevToolsMessages(pending_, answers_, events_); }

}  // namespace platform::browser
