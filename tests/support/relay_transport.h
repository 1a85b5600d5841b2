// A transport that opens its sessions on another one, for a fixture whose
// engine is made once but whose test switches transports (the real one for
// a live server, say). Sessions already open stay on the transport that
// opened them.
#pragma once

#include <memory>

#include "platform/http/http_layer.h"

namespace platform::http {

class RelayTransport final : public HttpTransport {
 public:
  // `target` (not owned) must outlive every session opened through it.
  explicit RelayTransport(HttpTransport& target) : target_(&target) {}

  void RelayTo(HttpTransport& target) { target_ = &target; }

  std::unique_ptr<HttpSession> OpenSession(const SessionSettings& settings) override {
    return target_->OpenSession(settings);
  }

 private:
  HttpTransport* target_;
};

}  // namespace platform::http
