// Fixed-size byte buffers between libcurl's callbacks and the caller: the
// received entity waits here until the caller reads it, and the caller's
// upload chunks gather here until there is enough for one large send.
#pragma once

#include <cstddef>
#include <memory>

namespace platform::http {

// A FIFO of at most `capacity` bytes. The storage is left unfilled: only
// bytes appended are ever read, and a request makes two of these, so
// zeroing them would touch up to three quarters of a megabyte per request
// for nothing.
class ByteQueue {
 public:
  explicit ByteQueue(std::size_t capacity)
      : storage_(std::make_unique_for_overwrite<char[]>(capacity)), capacity_(capacity) {}

  std::size_t Capacity() const { return capacity_; }
  std::size_t Size() const { return end_ - begin_; }
  std::size_t Space() const { return capacity_ - Size(); }
  bool Empty() const { return begin_ == end_; }
  bool Full() const { return Space() == 0; }

  // Appends min(length, Space()) bytes and returns how many.
  std::size_t Append(const char* data, std::size_t length);

  // Moves up to `length` bytes out into `out` and returns how many.
  std::size_t Take(char* out, std::size_t length);

  void Clear() { begin_ = end_ = 0; }

 private:
  std::unique_ptr<char[]> storage_;
  std::size_t capacity_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

}  // namespace platform::http
