/*
 * Plays canned replies over real loopback sockets, so that a client can be tested against exact
 * bytes. The constructor listens and learns its port before it starts the thread, so a client can
 * connect as soon as it returns. The thread takes one connection at a time, reads the request,
 * records it under the mutex and then replies. The destructor wakes the thread and joins it before
 * it closes the listener.
 */
#include "tests/transfer/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace tarnwick::testing_support {

namespace {

constexpr int kWaitMs = 10000;  // a test that hangs fails instead

bool WaitReadable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, kWaitMs) == 1;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The search includes the line break before the name, so it matches only at the start of a line;
// 17 is the length of the whole pattern. Without the header the length is 0 and the request ends
// with its head.
std::size_t ContentLength(const std::string& head) {
  const std::string lower = Lower(head);
  const std::size_t at = lower.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  return std::strtoull(lower.c_str() + at + 17, nullptr, 10);
}

void SendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // Without MSG_NOSIGNAL a client that has hung up would end the test process with SIGPIPE.
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace

LoopbackServer::LoopbackServer(std::vector<std::string> replies) : replies_(std::move(replies)) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(listener_, 8);
  socklen_t length = sizeof address;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
  stopping_ = true;
  // This wakes a thread that waits for a connection. Closing comes after the join, so the thread
  // never uses a descriptor number that was given to something else.
  shutdown(listener_, SHUT_RDWR);
  thread_.join();
  close(listener_);
}

std::vector<ReceivedRequest> LoopbackServer::Received() {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

void LoopbackServer::Serve() {
  for (std::size_t next = 0; next < replies_.size();) {
    if (stopping_ || !WaitReadable(listener_)) return;
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return;
    if (Answer(connection, replies_[next])) ++next;
    shutdown(connection, SHUT_WR);
    close(connection);
  }
}

bool LoopbackServer::Answer(int connection, const std::string& reply) {
  std::string data;
  char buffer[65536];
  std::size_t headEnd = std::string::npos;
  ReceivedRequest request;
  bool continued = false;
  for (;;) {
    if (headEnd == std::string::npos) {
      headEnd = data.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        request.head = data.substr(0, headEnd + 2);
        // Such a client holds its body back until it gets this interim answer.
        if (!continued && Lower(request.head).find("\r\nexpect: 100-continue") != std::string::npos) {
          SendAll(connection, "HTTP/1.1 100 Continue\r\n\r\n");
          continued = true;
        }
      }
    }
    // With a head of 100 bytes before the empty line and a Content-Length of 10, reading stops at
    // 114 bytes.
    if (headEnd != std::string::npos && data.size() >= headEnd + 4 + ContentLength(request.head)) break;
    if (!WaitReadable(connection)) break;
    const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  if (data.empty()) return false;
  if (headEnd != std::string::npos) request.body = data.substr(headEnd + 4);
  {
    // Recording comes before the reply, so a client that has its reply will find the request in
    // Received.
    std::lock_guard<std::mutex> lock(mutex_);
    received_.push_back(std::move(request));
  }
  SendAll(connection, reply);
  return true;
}

}  // namespace tarnwick::testing_support
