// A one-thread HTTP server on 127.0.0.1 (port from bind(0)) that answers
// each connection with the next canned reply and records the request it
// read. Every reply ends its connection.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarnwick::testing_support {

struct ReceivedRequest {
  std::string head;  // request line and headers, up to the empty line
  std::string body;  // as many bytes as its Content-Length said
};

class LoopbackServer {
 public:
  // `replies`: raw response bytes, one per connection, in order.
  explicit LoopbackServer(std::vector<std::string> replies);
  // Stops accepting and joins the thread.
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::uint16_t port() const { return port_; }
  // The requests read so far.
  std::vector<ReceivedRequest> Received();

 private:
  void Serve();
  // False when the connection closed before a request came (the client
  // dropped it, say to retry elsewhere): the reply is kept for the next one.
  bool Answer(int connection, const std::string& reply);

  std::vector<std::string> replies_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::vector<ReceivedRequest> received_;
  std::thread thread_;
};

}  // namespace tarnwick::testing_support
