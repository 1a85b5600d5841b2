#include "plugin/docs/progress_calculators.h"

#include <limits>
#include <new>

#include "plugin/docs/progress_display.h"
#include "plugin/net/base_web_services.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"

namespace tarnwick {

namespace {

constexpr std::uint64_t kHostRangeMax = std::numeric_limits<std::int32_t>::max();

int ShiftToHostRange(std::uint64_t total) {
  int shift = 0;
  while ((total >> shift) > kHostRangeMax) ++shift;
  return shift;
}

}  // namespace

CProgressCalculator::~CProgressCalculator() { TheProgressDisplay().Close(); }

void CProgressCalculator::ShowTitle(const std::u16string*) {}

std::uint64_t CProgressCalculator::ComputeTotal() { return total; }

std::int32_t CProgressCalculator::Scaled(std::uint64_t value) const {
  if (value > total) value = total;
  return static_cast<std::int32_t>(value >> shift_);
}

void CProgressCalculator::Start() {
  if (total != 0) return;
  total = ComputeTotal();
  shift_ = ShiftToHostRange(total);
  ProgressDisplay& display = TheProgressDisplay();
  display.Open();
  ShowTitle(nullptr);
  display.SetRange(0, Scaled(total));
}

std::int32_t CProgressCalculator::Step(std::uint64_t count) {
  done += count;
  ProgressDisplay& display = TheProgressDisplay();
  const std::int32_t answer = display.SetPosition(Scaled(done));
  if (done >= total) display.Close();
  return answer;
}

void CProgressCalculator::Finish() {
  if (total != 0 && done < total) Step(total - done);
}

void CDownloadPrgresCalculator::ShowTitle(const std::u16string*) {
  TheProgressDisplay().SetText(LoadMessage(res::kStrDownloadingProgress));
}

std::uint64_t CDownloadPrgresCalculator::ComputeTotal() {
  total = source != nullptr ? source->contentLength : 0;
  return total;
}

void CFBAUploadPrgresCalculator::ShowTitle(const std::u16string*) {
  TheProgressDisplay().SetText(LoadMessage(res::kStrUploadingProgress));
}

std::uint64_t CFBAUploadPrgresCalculator::ComputeTotal() {
  total = source != nullptr ? source->UploadLength() : 0;
  return total;
}

std::uint64_t CNormalUploadPrgresCalculator::ComputeTotal() {
  total = source != nullptr ? 2 * source->UploadLength() : 0;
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

std::shared_ptr<CProgressCalculator> CreateProgressCalculator(CBaseWebServices& engine) {
  try {
    if (engine.HasDownloadSink()) return std::make_shared<CDownloadPrgresCalculator>(&engine);
    if (!engine.HasUpload()) return std::make_shared<CGetDirInfoProgressCalculator>();
    if (engine.fbaMode) return std::make_shared<CFBAUploadPrgresCalculator>(&engine);
    return std::make_shared<CNormalUploadPrgresCalculator>(&engine);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace tarnwick
