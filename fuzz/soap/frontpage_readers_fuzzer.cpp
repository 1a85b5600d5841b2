// libFuzzer target: any FrontPage RPC or _vti_inf.html answer text through
// the readers that cut values out of it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/soap/fuzz_host.h"
#include "plugin/net/frontpage_readers.h"
#include "plugin/util/utf8_units.h"

using namespace tarnwick;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::BindSubstituteHost();
  const std::u16string text = Utf16FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));

  ReadCanMaybeEdit(text);
  ReadCheckedOutBy(text);
  ReadUserName(text);
  try {
    ReadListName(text);
  } catch (const FrontPageKeyMissing&) {
  }
  ReadAuthorScriptUrl(text);
  const std::int32_t version = ReadFrontPageVersion(text);
  if (version < 0 || version > 99) __builtin_trap();
  return 0;
}
