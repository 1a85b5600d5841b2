/*
 * Runs another program as a child process and gives a test its port and its output. The
 * constructor forks, sends the child's standard output into a pipe and, if asked, reads the port
 * from the first line; ReadOutput later drains the same pipe, and the destructor stops the child.
 * For a program that prints no port, WaitForListener tries to connect until it succeeds or time
 * runs out.
 */
#include "peer_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace tarnwick_test {

PeerProcess::PeerProcess(const std::string& program, const std::vector<std::string>& arguments,
                         bool waitForPort)
    : waitedForPort_(waitForPort) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    // execv needs an array ending in a null pointer. The strings themselves are not copied.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  output_ = pipeEnds[0];
  if (!waitForPort || pid_ < 0) return;
  std::string line;
  pollfd wait{output_, POLLIN, 0};
  // Reads byte by byte so that nothing after the first line is taken from ReadOutput. Each wait
  // lasts at most ten seconds.
  while (line.find('\n') == std::string::npos && ::poll(&wait, 1, 10000) > 0) {
    char c;
    if (::read(output_, &c, 1) != 1) break;
    line += c;
  }
  // Either a bare port or an address such as "http://127.0.0.1:41234/".
  std::size_t colon = line.rfind(':');
  // For the address the number starts after the last colon and atoi stops at the slash, giving
  // 41234. No output gives 0, which Started() reports as a failure.
  port_ = static_cast<std::uint16_t>(std::atoi(line.c_str() + (colon == std::string::npos ? 0 : colon + 1)));
}

PeerProcess::~PeerProcess() {
  // The check matters: kill with -1 would signal every process it may reach.
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  if (output_ >= 0) ::close(output_);
}

std::string PeerProcess::ReadOutput() {
  std::string text;
  pollfd wait{output_, POLLIN, 0};
  char buffer[4096];
  // A zero timeout takes only what is already there.
  while (::poll(&wait, 1, 0) > 0) {
    ssize_t got = ::read(output_, buffer, sizeof buffer);
    // At the end of the output poll keeps reporting the pipe as ready, so this ends the loop.
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

std::string PeerScript(const std::string& name) { return std::string(HTTP_TEST_PEERS_DIR) + "/" + name; }

bool WaitForListener(std::uint16_t port, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    // A new socket for each attempt, since one whose connect failed cannot be relied on for
    // another.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    if (connected) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace tarnwick_test
