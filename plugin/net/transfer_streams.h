// The two ends of a streamed transfer: what a PUT sends comes from an
// UploadSource, what a GET brings goes into a DownloadSink. The engine is
// handed one of them for the one request and moves the entity through it
// block by block, so no side ever holds a whole file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnwick {

// The engine reads an upload in blocks of this size, and writes each one
// to the request as it comes.
inline constexpr std::size_t kUploadChunkSize = 5120;

class UploadSource {
 public:
  virtual ~UploadSource() = default;

  // The bytes the entity has, announced as its Content-Length before the
  // first byte is read. Does not change while a transfer runs.
  virtual std::uint64_t Length() const = 0;
  // Goes back to the first byte: a send that starts again (an answer of
  // 401 or 407, a resend the server asked for) sends the whole entity
  // again, however much of it went before. False when the source cannot
  // start again; the transfer then fails.
  virtual bool Rewind() = 0;
  // Copies up to `capacity` bytes into `buffer` and sets `got` to how many
  // came. Fewer than asked is allowed (the caller reads again); 0 with
  // `capacity` above 0 means the source has ended. False on a read error.
  virtual bool Read(std::uint8_t* buffer, std::size_t capacity, std::size_t& got) = 0;
};

class DownloadSink {
 public:
  virtual ~DownloadSink() = default;

  // The answer's headers have arrived and its entity follows;
  // `expectedLength` is its Content-Length, 0 when it has none. False
  // (Error() set) when the entity cannot be stored: nothing more is
  // written and the transfer fails.
  virtual bool Begin(std::uint64_t expectedLength) = 0;
  // The next `count` bytes of the entity. False (Error() set) when they
  // could not be stored; the transfer fails.
  virtual bool Write(const std::uint8_t* data, std::size_t count) = 0;
  // The engine has handed over the last block it will, also after a
  // failed Begin or Write. `complete`: the whole entity arrived and was
  // written; the sink then makes it final (writes out what it buffers),
  // and false (Error() set) says that failed. An incomplete entity is left
  // to the sink's owner; the result is then false.
  virtual bool Finish(bool complete) = 0;
  // Why Begin, Write or Finish failed; 0 when the sink does not know.
  virtual std::uint32_t Error() const = 0;
};

}  // namespace tarnwick
