// libFuzzer target: any FrontPage RPC or _vti_inf.html answer text through
// the readers that cut values out of responseText.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/soap/fuzz_host.h"
#include "plugin/net/doc_web_services.h"
#include "plugin/util/utf8_units.h"

using namespace tarnwick;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::BindSubstituteHost();
  CDocWebServices engine;
  engine.bodyKind = kBodyRaw;
  engine.responseText = Utf16FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));

  engine.ReadCanMaybeEdit();
  std::u16string out;
  engine.ReadCheckedOutBy(out);
  engine.ReadUserName(out);
  try {
    engine.ReadListName(out);
  } catch (const FrontPageKeyMissing&) {
  }
  engine.ReadAuthorScriptUrl();
  if (engine.frontPageVersion < 0 || engine.frontPageVersion > 99) __builtin_trap();
  return 0;
}
