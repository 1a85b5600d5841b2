// The request failure signal: raised by operations whose callers retry
// them after authentication, and consumed by HandleRequestError loops.
#pragma once

#include <cstdint>
#include <exception>

namespace tarnwick {

class RequestFailure : public std::exception {
 public:
  // `status` is the HTTP status; 0 for a transport failure whose number is
  // in the engine's lastError.
  explicit RequestFailure(std::uint32_t status) : status_(status) {}
  std::uint32_t status() const { return status_; }
  const char* what() const noexcept override { return "request failed"; }

 private:
  std::uint32_t status_;
};

}  // namespace tarnwick
