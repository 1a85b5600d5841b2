// Small helpers for driving the request layer from tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/http/http_layer.h"

namespace tarnwick_test {

// A session, a connection and what one exchange gave.
struct LayerClient {
  std::unique_ptr<platform::http::HttpTransport> transport;
  std::unique_ptr<platform::http::HttpSession> session;
  std::unique_ptr<platform::http::HttpConnection> connection;

  LayerClient(std::string_view host, std::uint16_t port,
              platform::http::SessionSettings settings = DirectSettings());

  static platform::http::SessionSettings DirectSettings();
};

struct Outcome {
  bool ok = false;          // sent and received
  std::uint32_t error = 0;  // LastError() when not ok
  std::uint32_t status = 0;
  std::string rawHeaders;
  std::string body;
  bool readOk = true;
  std::uint32_t readError = 0;
};

// Receives the answer of an already sent request and reads its entity in
// `blockSize` blocks.
Outcome ReceiveAll(platform::http::HttpRequest& request, std::size_t blockSize = 1024);

// Opens, adds `headers`, sends `body`, receives and reads everything.
Outcome Exchange(platform::http::HttpConnection& connection, std::string_view verb, std::string_view path,
                 std::string_view headers, std::string_view body = "", std::uint32_t flags = 0);

}  // namespace tarnwick_test
