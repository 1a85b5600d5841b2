// How far a transfer or a folder listing has come, told to whoever shows
// it. net/ reports through these interfaces and draws nothing; the module's
// progress bar behind them lives in docs/.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tarnwick {

enum class ProgressKind {
  kDownload,            // a GET's entity, over its length
  kUpload,              // a PUT's entity sent once, over its length
  kUploadMaySendTwice,  // Windows authentication may send the entity twice: over twice its length
  kListing,             // a folder listing, in steps of its own
};

// One transfer's or listing's meter, started when it is made.
class ProgressMeter {
 public:
  // Closes what the meter shows.
  virtual ~ProgressMeter() = default;
  // `count` more bytes (or listing steps) are done; once the total is
  // reached what the meter shows closes.
  virtual void Step(std::uint64_t count) = 0;
  // The folder a listing is of.
  virtual void Name(const std::u16string& folder) = 0;
  // The transfer ended well: the meter runs to its total, also when fewer
  // steps came than the total foresaw (an entity sent once where it might
  // have gone twice).
  virtual void Finish() = 0;
  // Closes what the meter shows, whatever the steps; the meter stays.
  virtual void Close() = 0;
};

class ProgressObserver {
 public:
  virtual ~ProgressObserver() = default;
  // A started meter for a transfer of `kind` over `length` bytes (unused
  // for a listing; 0 when not known). Null when none can be made (memory
  // ran out).
  virtual std::unique_ptr<ProgressMeter> StartMeter(ProgressKind kind, std::uint64_t length) = 0;
};

}  // namespace tarnwick
