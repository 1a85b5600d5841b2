// The libcurl backend's sessions and connections. A connection owns one
// multi handle, whose connection cache keeps its TCP connections alive
// between requests.
#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "platform/http/curl_request.h"
#include "platform/http/http_layer.h"

namespace platform::http {
namespace {

class CurlConnection final : public HttpConnection {
 public:
  // Requests get this same shared pointer, so the state, with its multi handle, lasts until both
  // the connection object and its last request are gone.
  explicit CurlConnection(std::shared_ptr<CurlConnectionState> state) : state_(std::move(state)) {}

  std::unique_ptr<HttpRequest> OpenRequest(std::string_view verb, std::string_view objectPath,
                                           std::uint32_t flags) override {
    if (verb.empty()) {
      SetLastError(kErrorInvalidParameter);
      return nullptr;
    }
    // Both views are copied into strings, so the caller's text need not outlive this call. Of the
    // flags only the secure bit is looked at.
    return std::make_unique<CurlRequest>(state_, std::string(verb), std::string(objectPath),
                                         (flags & kRequestFlagSecure) != 0);
  }

 private:
  std::shared_ptr<CurlConnectionState> state_;
};

class CurlSession final : public HttpSession {
 public:
  explicit CurlSession(SessionSettings settings) : settings_(std::move(settings)) {}

  std::unique_ptr<HttpConnection> Connect(std::string_view host, std::uint16_t port) override {
    // No default port is filled in: 0 is refused like an empty host.
    if (host.empty() || port == 0) {
      SetLastError(kErrorInvalidParameter);
      return nullptr;
    }
    auto state = std::make_shared<CurlConnectionState>();
    state->multi = curl_multi_init();
    if (state->multi == nullptr) {
      SetLastError(kErrorNotEnoughMemory);
      return nullptr;
    }
    state->host = std::string(host);
    state->port = port;
    // The connection gets its own copy, so a later SetTimeouts on the session reaches only
    // connections made after it.
    state->settings = settings_;
    return std::make_unique<CurlConnection>(std::move(state));
  }

  void SetTimeouts(const Timeouts& timeouts) override { settings_.timeouts = timeouts; }

 private:
  SessionSettings settings_;
};

class CurlTransport final : public HttpTransport {
 public:
  std::unique_ptr<HttpSession> OpenSession(const SessionSettings& settings) override {
    static std::once_flag once;
    static CURLcode initResult = CURLE_OK;
    // The global set-up runs once per process, even when sessions are opened from several threads
    // at once. A failure is not retried: initResult keeps it, and every later OpenSession fails
    // with the same error.
    std::call_once(once, [] { initResult = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (initResult != CURLE_OK) {
      SetLastError(kErrorInternal);
      return nullptr;
    }
    return std::make_unique<CurlSession>(settings);
  }
};

}  // namespace

std::unique_ptr<HttpTransport> CreateCurlTransport() { return std::make_unique<CurlTransport>(); }

}  // namespace platform::http
