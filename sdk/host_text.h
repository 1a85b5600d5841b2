// Owners of the host's text objects, for operations that write an out text.
#pragma once

#include <string>

#include "sdk/host_api.h"

namespace tarnwick::host {

// A HostWideString created on construction and destroyed with the owner.
// Without a host the handle is null and Value() is empty.
class HostWideText {
 public:
  HostWideText() : handle_(HostWideString::Create()) {}
  ~HostWideText() { HostWideString::Destroy(handle_); }
  HostWideText(const HostWideText&) = delete;
  HostWideText& operator=(const HostWideText&) = delete;

  WideStringHandle handle() const { return handle_; }
  std::u16string Value() const;

  // Whether a read through this text came back without its data (or there
  // is no text object): what was read through it is incomplete.
  bool unreadable() const { return unreadable_ || handle_ == nullptr; }
  void MarkUnreadable() const { unreadable_ = true; }

 private:
  WideStringHandle handle_;
  mutable bool unreadable_ = false;
};

// The same for HostByteString.
class HostByteText {
 public:
  HostByteText() : handle_(HostByteString::Create()) {}
  ~HostByteText() { HostByteString::Destroy(handle_); }
  HostByteText(const HostByteText&) = delete;
  HostByteText& operator=(const HostByteText&) = delete;

  ByteStringHandle handle() const { return handle_; }
  std::string Value() const;
  void Assign(const std::string& value) { HostByteString::Assign(handle_, value.data(), value.size()); }

 private:
  ByteStringHandle handle_;
};

}  // namespace tarnwick::host
