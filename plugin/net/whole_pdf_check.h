// The cheap checks a local copy passes before it is uploaded: a failed or
// cut-short write must never reach the server. No parse: the length, the
// "%PDF-" header and the "%%EOF" marker near the end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarnwick {

enum class LocalPdfFault {
  kNone,
  kUnreadable,     // gone, or not a readable file
  kLengthChanged,  // not the length the host wrote
  kEmpty,
  kNoHeader,  // does not begin with "%PDF-"
  kNoEnd,     // no "%%EOF" in its last kilobyte
};

// Checks the file at `path` (UTF-8). `savedLength`: the length the host
// reported writing, when known.
LocalPdfFault CheckWholePdf(const std::string& path, std::optional<std::uint64_t> savedLength);

}  // namespace tarnwick
