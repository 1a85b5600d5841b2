/*
 * Accepts TCP clients on a loopback address and lets a test's handler play the server for each.
 * One thread accepts; each accepted socket then gets a thread of its own that wraps it in a
 * PeerConnection and runs the handler. Incoming bytes gather in pending_ until a request is
 * complete, which is then recorded and returned. One mutex guards the recorded requests, the open
 * sockets and the connection threads, and the destructor uses those lists to wake blocked handlers
 * and join them.
 */
#include "loopback_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace tarnwick_test {
namespace {

// Returns a listening socket and puts its port in `port`; on failure returns -1 and leaves `port`
// as it was.
int ListenOn(const char* address, std::uint16_t& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  // Port 0 lets the system choose a free port, which getsockname then reads back.
  addr.sin_port = 0;
  ::inet_pton(AF_INET, address, &addr.sin_addr);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    return -1;
  }
  socklen_t length = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
  port = ntohs(addr.sin_port);
  return fd;
}

// Gives 0 when the header is absent, so such a request counts as having no body.
std::size_t ContentLengthOf(const std::string& head) {
  std::string lower = head;
  // The cast keeps bytes above 127 from reaching tolower as negative values. Lowering keeps the
  // length, so a position found in `lower` also fits `head`.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::size_t at = lower.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  // 17 is the length of the searched text with its line break. strtoull skips the space and stops
  // at the next line break.
  return std::strtoull(head.c_str() + at + 17, nullptr, 10);
}

}  // namespace

PeerConnection::PeerConnection(int socket, std::function<void(const std::string&)> record,
                               std::function<void(int)> closing)
    : socket_(socket), record_(std::move(record)), closing_(std::move(closing)) {}

PeerConnection::~PeerConnection() { Close(); }

std::optional<std::string> PeerConnection::ReadRequest() {
  char buffer[65536];
  std::size_t headEnd;
  // Looks at pending_ before receiving, since the previous read may already have brought in the
  // next request.
  while ((headEnd = pending_.find("\r\n\r\n")) == std::string::npos) {
    if (socket_ < 0) return std::nullopt;
    ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
    if (got <= 0) return std::nullopt;
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
  // The head keeps its last line break. For "GET / HTTP/1.1" and "Content-Length: 3", headEnd is
  // 14 + 2 + 17 = 33, so total is 33 + 4 + 3 = 40.
  std::size_t total = headEnd + 4 + ContentLengthOf(pending_.substr(0, headEnd + 2));
  while (pending_.size() < total) {
    ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
    if (got <= 0) return std::nullopt;
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
  std::string request = pending_.substr(0, total);
  // Removes this request only; bytes of a following one stay for the next call.
  pending_.erase(0, total);
  // Recorded before the handler can answer, so a client that has its answer finds the request in
  // Requests().
  record_(request);
  return request;
}

bool PeerConnection::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    if (socket_ < 0) return false;
    // MSG_NOSIGNAL turns a vanished client into an error instead of a SIGPIPE that would end the
    // test program. A send may take only part of the bytes, hence the loop.
    ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

void PeerConnection::Close(bool reset) {
  // A second call does nothing, so the destructor may follow an explicit Close.
  if (socket_ < 0) return;
  if (reset) {
    // Lingering for zero seconds makes close send a reset. The shutdown below is skipped then, as
    // it would end the connection in the normal way first.
    linger hard{1, 0};
    ::setsockopt(socket_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  }
  closing_(socket_);  // the peer must not touch this number once closed
  if (!reset) ::shutdown(socket_, SHUT_RDWR);
  ::close(socket_);
  socket_ = -1;
}

LoopbackPeer::LoopbackPeer(Handler handler, const char* address) : handler_(std::move(handler)) {
  listener_ = ListenOn(address, port_);
  // Started last, once the listener and the port are set.
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LoopbackPeer::~LoopbackPeer() {
  // The shutdown wakes the blocked accept. Joining that thread first means no connection can be
  // added while the lists are worked through.
  stopping_ = true;
  ::shutdown(listener_, SHUT_RDWR);
  acceptThread_.join();
  ::close(listener_);
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    // Wakes handlers still waiting for the client.
    for (int fd : connectionSockets_) ::shutdown(fd, SHUT_RDWR);
    // Taken out under the lock but joined without it: a finishing handler needs the mutex to
    // remove its socket, so joining here would deadlock.
    threads.swap(connectionThreads_);
  }
  for (std::thread& thread : threads) thread.join();
}

std::vector<std::string> LoopbackPeer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackPeer::AcceptLoop() {
  while (!stopping_) {
    int fd = ::accept(listener_, nullptr, nullptr);
    if (fd < 0) return;
    ++accepted_;
    std::lock_guard lock(mutex_);
    connectionSockets_.push_back(fd);
    connectionThreads_.emplace_back([this, fd] {
      PeerConnection connection(
          fd,
          [this](const std::string& request) {
            std::lock_guard recordLock(mutex_);
            requests_.push_back(request);
          },
          [this](int closed) {
            std::lock_guard closeLock(mutex_);
            std::erase(connectionSockets_, closed);
          });
      // When the handler returns, the connection's destructor closes the socket.
      handler_(connection);
    });
  }
}

std::uint16_t ReserveFreePort() {
  std::uint16_t port = 0;
  int fd = ListenOn("127.0.0.1", port);
  ::close(fd);
  return port;
}

std::uint16_t ClosedPort() {
  // Bound but not listening: a connection is refused, and no other program
  // can take the port while this process lives (a released port could be).
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  socklen_t length = sizeof addr;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
    if (fd >= 0) ::close(fd);
    return ReserveFreePort();
  }
  return ntohs(addr.sin_port);
}

std::string Answer(int status, std::string_view reason, std::string_view body,
                   std::string_view extraHeaders) {
  // Content-Length follows `extraHeaders` directly, so each extra line must bring its own line
  // break, as in "Location: /again\r\n".
  std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\n";
  answer += extraHeaders;
  answer += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  answer += body;
  return answer;
}

}  // namespace tarnwick_test
