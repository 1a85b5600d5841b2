#include "platform/http/transfer_buffers.h"

#include <algorithm>
#include <cstring>

namespace platform::http {

std::size_t ByteQueue::Append(const char* data, std::size_t length) {
  std::size_t count = std::min(length, Space());
  if (count == 0) return 0;
  if (end_ + count > capacity_) {
    // Move the unread bytes to the front; happens at most once per fill.
    std::memmove(storage_.get(), storage_.get() + begin_, Size());
    end_ -= begin_;
    begin_ = 0;
  }
  std::memcpy(storage_.get() + end_, data, count);
  end_ += count;
  return count;
}

std::size_t ByteQueue::Take(char* out, std::size_t length) {
  std::size_t count = std::min(length, Size());
  std::memcpy(out, storage_.get() + begin_, count);
  begin_ += count;
  if (begin_ == end_) begin_ = end_ = 0;
  return count;
}

}  // namespace platform::http
