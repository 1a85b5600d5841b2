#include "plugin/docs/progress_calculators.h"

#include <limits>
#include <new>
#include <utility>

#include "plugin/docs/progress_display.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/message_text.h"

namespace tarnwick {

namespace {

constexpr std::uint64_t kHostRangeMax = std::numeric_limits<std::int32_t>::max();

// A total of 4294967296 needs a shift of 2: one bit leaves 2147483648, just above the limit. The
// largest 64-bit total needs 33, so the shift stays below the width of the type.
int ShiftToHostRange(std::uint64_t total) {
  int shift = 0;
  while ((total >> shift) > kHostRangeMax) ++shift;
  return shift;
}

}  // namespace

// Takes the bar down when a transfer is given up before its steps reach the total.
CProgressCalculator::~CProgressCalculator() { TheProgressDisplay().Close(); }

void CProgressCalculator::ShowTitle(const std::u16string*) {}

std::uint64_t CProgressCalculator::ComputeTotal() { return total; }

std::int32_t CProgressCalculator::Scaled(std::uint64_t value) const {
  // More steps than foreseen leave the bar at its end, and the result stays within 32 bits because
  // the shift was chosen for the total.
  if (value > total) value = total;
  return static_cast<std::int32_t>(value >> shift_);
}

void CProgressCalculator::Start() {
  if (total != 0) return;
  total = ComputeTotal();
  shift_ = ShiftToHostRange(total);
  ProgressDisplay& display = TheProgressDisplay();
  // The display ignores a caption while no bar is open, so opening comes before ShowTitle. A
  // listing has no folder name yet and gets its caption later, through the meter's Name.
  display.Open();
  ShowTitle(nullptr);
  display.SetRange(0, Scaled(total));
}

std::int32_t CProgressCalculator::Step(std::uint64_t count) {
  done += count;
  ProgressDisplay& display = TheProgressDisplay();
  const std::int32_t answer = display.SetPosition(Scaled(done));
  // The move comes first, so the host's answer belongs to a bar that is still open. Later steps
  // find no bar and return 0.
  if (done >= total) display.Close();
  return answer;
}

void CProgressCalculator::Finish() {
  // The comparison also keeps the unsigned subtraction from wrapping. An upload of 100 bytes that
  // might go twice has a total of 200; sent once, it gets the other 100 here.
  if (total != 0 && done < total) Step(total - done);
}

void CDownloadPrgresCalculator::ShowTitle(const std::u16string*) {
  TheProgressDisplay().SetText(LoadMessage(res::kStrDownloadingProgress));
}

std::uint64_t CDownloadPrgresCalculator::ComputeTotal() {
  total = length();
  return total;
}

void CFBAUploadPrgresCalculator::ShowTitle(const std::u16string*) {
  TheProgressDisplay().SetText(LoadMessage(res::kStrUploadingProgress));
}

std::uint64_t CFBAUploadPrgresCalculator::ComputeTotal() {
  total = length();
  return total;
}

std::uint64_t CNormalUploadPrgresCalculator::ComputeTotal() {
  total = 2 * length();
  return total;
}

void CGetDirInfoProgressCalculator::ShowTitle(const std::u16string* text) {
  if (text == nullptr) return;
  TheProgressDisplay().SetText(FormatWithText(LoadMessage(res::kStrEnumeratingFolderProgress), *text));
}

std::uint64_t CGetDirInfoProgressCalculator::ComputeTotal() {
  total = 100;
  return total;
}

std::shared_ptr<CProgressCalculator> CreateProgressCalculator(ProgressKind kind, std::uint64_t length) {
  try {
    switch (kind) {
      case ProgressKind::kDownload:
        return std::make_shared<CDownloadPrgresCalculator>(length);
      case ProgressKind::kUpload:
        return std::make_shared<CFBAUploadPrgresCalculator>(length);
      case ProgressKind::kUploadMaySendTwice:
        return std::make_shared<CNormalUploadPrgresCalculator>(length);
      case ProgressKind::kListing:
        break;
    }
    return std::make_shared<CGetDirInfoProgressCalculator>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

namespace {

// Holds the calculator for as long as the meter lives; if no one else shares it, destroying the
// meter closes the bar. Close takes the bar down where it stands, while Finish first runs it to
// the end.
class CalculatorMeter final : public ProgressMeter {
 public:
  explicit CalculatorMeter(std::shared_ptr<CProgressCalculator> calculator)
      : calculator_(std::move(calculator)) {}
  void Step(std::uint64_t count) override { calculator_->Step(count); }
  void Name(const std::u16string& folder) override { calculator_->ShowTitle(&folder); }
  void Finish() override { calculator_->Finish(); }
  void Close() override { TheProgressDisplay().Close(); }

 private:
  std::shared_ptr<CProgressCalculator> calculator_;
};

class ProgressBarMeters final : public ProgressObserver {
 public:
  std::unique_ptr<ProgressMeter> StartMeter(ProgressKind kind, std::uint64_t length) override {
    std::shared_ptr<CProgressCalculator> calculator = CreateProgressCalculator(kind, length);
    if (!calculator) return nullptr;
    calculator->Start();
    try {
      return std::make_unique<CalculatorMeter>(std::move(calculator));
    } catch (const std::bad_alloc&) {
      // The bar is already open here, but the calculator is destroyed on the way out and its
      // destructor closes it.
      return nullptr;
    }
  }
};

}  // namespace

ProgressObserver& ProgressBarObserver() {
  static ProgressBarMeters meters;
  return meters;
}

}  // namespace tarnwick
