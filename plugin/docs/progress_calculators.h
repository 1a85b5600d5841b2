// Progress calculators: how far the host's progress bar runs for a
// download, an upload or a folder listing, and what it says.
//
// Totals and steps are 64-bit, as transfers may pass 4 GiB. The host's bar
// takes 32-bit values, so a total above INT32_MAX is shifted right by the
// fewest bits that bring it into range, and every position by the same
// bits: the bar keeps its proportions and loses only the low bits.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plugin/net/progress_meter.h"

namespace tarnwick {

class CProgressCalculator {
 public:
  // `length` is the size of the transfer measured (unused by a listing).
  explicit CProgressCalculator(std::uint64_t length = 0) : length_(length) {}
  // Closes the progress display.
  virtual ~CProgressCalculator();
  CProgressCalculator(const CProgressCalculator&) = delete;
  CProgressCalculator& operator=(const CProgressCalculator&) = delete;

  // Shows the calculator's caption; `text` (may be null) is a folder name.
  virtual void ShowTitle(const std::u16string* text);
  // The value at which the bar is full.
  virtual std::uint64_t ComputeTotal();

  // Opens the display over 0 .. ComputeTotal(); does nothing when the
  // calculator was already started with a non-zero total.
  void Start();
  // Adds `count` to the steps done and moves the bar. Once the steps reach
  // the total the display is closed. Returns the host's answer to the move.
  std::int32_t Step(std::uint64_t count);
  // The transfer ended well: the bar runs to the total and closes, also
  // when fewer steps came than the total foresaw (a body sent once where
  // it might have gone twice).
  void Finish();

  std::uint64_t total = 0;
  std::uint64_t done = 0;

 protected:
  std::uint64_t length() const { return length_; }

 private:
  std::int32_t Scaled(std::uint64_t value) const;
  std::uint64_t length_ = 0;
  int shift_ = 0;
};

class CDownloadPrgresCalculator : public CProgressCalculator {
 public:
  using CProgressCalculator::CProgressCalculator;
  // "Downloading file..."
  void ShowTitle(const std::u16string* text) override;
  // The length: the Content-Length of the answer being downloaded.
  std::uint64_t ComputeTotal() override;
};

class CFBAUploadPrgresCalculator : public CProgressCalculator {
 public:
  using CProgressCalculator::CProgressCalculator;
  // "Uploading file..."
  void ShowTitle(const std::u16string* text) override;
  // The upload length.
  std::uint64_t ComputeTotal() override;
};

// Windows authentication may send the body twice (once for the challenge).
class CNormalUploadPrgresCalculator : public CFBAUploadPrgresCalculator {
 public:
  using CFBAUploadPrgresCalculator::CFBAUploadPrgresCalculator;
  // Twice the upload length.
  std::uint64_t ComputeTotal() override;
};

class CGetDirInfoProgressCalculator : public CProgressCalculator {
 public:
  using CProgressCalculator::CProgressCalculator;
  // "Enumerating '<name>'" with a folder name; nothing without one.
  void ShowTitle(const std::u16string* text) override;
  // 100.
  std::uint64_t ComputeTotal() override;
};

// The calculator of a transfer of `kind` over `length` bytes (unused for a
// listing): kUpload is the forms-authentication kind, kUploadMaySendTwice
// the Windows one. Empty when memory runs out.
std::shared_ptr<CProgressCalculator> CreateProgressCalculator(ProgressKind kind, std::uint64_t length);

// The meters of the process's progress bar, one calculator each.
ProgressObserver& ProgressBarObserver();

}  // namespace tarnwick
