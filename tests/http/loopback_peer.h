// A raw TCP peer on 127.0.0.x for tests: accepts connections on a port
// chosen by bind(port 0), hands each connection to a handler on its own
// thread, and records every request it reads byte for byte.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tarnwick_test {

class PeerConnection {
 public:
  PeerConnection(int socket, std::function<void(const std::string&)> record,
                 std::function<void(int)> closing);
  ~PeerConnection();

  // Reads one request: the head up to the empty line, then a body of
  // Content-Length bytes. None when the client closed the connection.
  std::optional<std::string> ReadRequest();

  // Writes all of `bytes`; false when the client went away.
  bool Write(std::string_view bytes);

  // Closes the connection at once (a reset when `reset`).
  void Close(bool reset = false);

 private:
  int socket_;
  std::string pending_;
  std::function<void(const std::string&)> record_;
  std::function<void(int)> closing_;
};

class LoopbackPeer {
 public:
  using Handler = std::function<void(PeerConnection&)>;

  // Listens on `address` (default 127.0.0.1), port from bind(0).
  explicit LoopbackPeer(Handler handler, const char* address = "127.0.0.1");
  ~LoopbackPeer();

  std::uint16_t Port() const { return port_; }
  int AcceptedConnections() const { return accepted_.load(); }

  // Every request read so far, in order.
  std::vector<std::string> Requests() const;

 private:
  void AcceptLoop();

  Handler handler_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> accepted_{0};
  std::thread acceptThread_;
  mutable std::mutex mutex_;
  std::vector<std::thread> connectionThreads_;
  std::vector<int> connectionSockets_;
  std::vector<std::string> requests_;
};

// A free port number on 127.0.0.1 (bound, then released) for programs that
// need one in their configuration.
std::uint16_t ReserveFreePort();

// A port on 127.0.0.1 on which nothing listens, held for the rest of the
// process.
std::uint16_t ClosedPort();

// A plain answer with the given status and body, Content-Length set.
std::string Answer(int status, std::string_view reason, std::string_view body,
                   std::string_view extraHeaders = "");

}  // namespace tarnwick_test
