// libFuzzer target: any FrontPage RPC or _vti_inf.html answer text through
// the readers that cut values out of it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/soap/fuzz_host.h"
#include "plugin/net/frontpage_readers.h"
#include "plugin/util/person_names.h"
#include "plugin/util/utf8_units.h"

using namespace tarnwick;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::BindSubstituteHost();
  const std::u16string text = Utf16FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));

  ReadCanMaybeEdit(text);
  // Values are one line each, and logins in either form name one person.
  for (const std::optional<std::u16string>& value : {ReadCheckedOutBy(text), ReadUserName(text)}) {
    if (!value) continue;
    if (value->find_first_of(u"\r\n") != std::u16string::npos) __builtin_trap();
    const std::u16string account = AccountOfLogin(*value);
    if (!value->empty() && account.empty()) __builtin_trap();
    if (!SameLogin(*value, account)) __builtin_trap();
  }
  ReadListsDocument(text, u"Report.pdf");
  try {
    ReadListName(text);
  } catch (const FrontPageKeyMissing&) {
  }
  ReadAuthorScriptUrl(text);
  const std::int32_t version = ReadFrontPageVersion(text);
  if (version < 0 || version > 99) __builtin_trap();
  return 0;
}
