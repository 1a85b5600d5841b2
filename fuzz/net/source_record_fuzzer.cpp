// libFuzzer target: any bytes as the record kept beside a local copy (the
// file a crashed process leaves, read at the next start), and as the url a
// new record is written for. A record read and written back reads the same,
// and is always three lines.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "plugin/net/local_copies.h"
#include "plugin/util/utf8_units.h"

using namespace tarnwick;

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

// Written, the record is three lines, and reads back as itself.
void CheckWritten(const SourceRecord& record) {
  const std::string text = EncodeSourceRecord(record);
  Check(std::count(text.begin(), text.end(), '\n') == 3 && text.back() == '\n');
  Check(DecodeSourceRecord(text) == record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const std::optional<SourceRecord> record = DecodeSourceRecord(bytes)) CheckWritten(*record);
  const std::u16string url = Utf16FromUtf8(bytes);
  for (const CopyState state : {CopyState::kDownloading, CopyState::kDownloaded, CopyState::kEdited})
    CheckWritten(SourceRecord{url, state});
  return 0;
}
