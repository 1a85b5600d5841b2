// libFuzzer target: any answer bytes through the reader of the active lock
// of a LOCK or PROPFIND answer, and the same bytes as the Timeout text and
// the DAV header the lock readers take.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/soap/fuzz_host.h"
#include "plugin/net/dav_requests.h"
#include "plugin/net/soap_operations.h"
#include "plugin/util/utf8_units.h"

using namespace tarnwick;

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

bool Trimmed(const std::u16string& text) {
  constexpr std::u16string_view kBlanks = u" \t\r\n";
  return text.empty() || (kBlanks.find(text.front()) == std::u16string_view::npos &&
                          kBlanks.find(text.back()) == std::u16string_view::npos);
}

void CheckLock(const DavLock& lock) {
  Check(Trimmed(lock.token));
  Check(Trimmed(lock.owner));
  // The condition that carries the token is one header line or none.
  const std::u16string line = LockConditionLine(lock.token);
  if (line.empty()) return;
  Check(line.size() >= 2 && line.ends_with(u"\r\n"));
  Check(line.find_first_of(u"\r\n") == line.size() - 2);
}

void CheckTimeout(std::u16string_view text) {
  const std::uint32_t seconds = TimeoutSeconds(text);
  if (seconds == 0) return;
  Check(text.starts_with(u"Second-"));
  // A number written as the request writes it reads back the same.
  Check(TimeoutSeconds(u"Second-" + Utf16FromUtf8(std::to_string(seconds))) == seconds);
}

void CheckDavHeader(const std::u16string& header) {
  const bool locks = OffersDavLocks(header);
  if (locks) Check(header.find(u'2') != std::u16string::npos);
  Check(OffersDavLocks(header + u",2"));
  Check(OffersDavLocks(u"2, " + header));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::BindSubstituteHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const std::optional<DavLock> lock = ReadActiveLock(ParseAnswer(bytes))) CheckLock(*lock);
  const std::u16string text = Utf16FromUtf8(bytes);
  CheckTimeout(text);
  CheckDavHeader(text);
  return 0;
}
