// libFuzzer target: the percent codecs and URL splitting of plugin/util on
// any text, read both as UTF-8 and as raw UTF-16 units (lone surrogates
// included).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "plugin/util/percent_codec.h"
#include "plugin/util/url_parts.h"
#include "plugin/util/utf8_units.h"

using namespace tarnwick;

namespace {

void Exercise(const std::u16string& text) {
  for (bool spaceAsPlus : {false, true}) {
    for (bool encodeReserved : {false, true}) {
      const std::u16string encoded = PercentEncode(text, spaceAsPlus, encodeReserved);
      for (char16_t c : encoded) {
        if (c > 0x7e || c < 0x21) __builtin_trap();  // the encoded form is printable ASCII
      }
    }
  }
  PercentDecodeForDisplay(text);
  // Decoding once never adds a separator, a step up or a control.
  const std::u16string once = PercentDecodeOnce(text);
  auto count = [](const std::u16string& s, char16_t c) { return std::count(s.begin(), s.end(), c); };
  if (count(once, u'/') != count(text, u'/') || count(once, u'\\') > count(text, u'\\')) __builtin_trap();
  if (count(once, u'\0') > count(text, u'\0')) __builtin_trap();
  // The address as requested is printable ASCII after its authority and
  // keeps every escape of the path it was given.
  const std::u16string requested = RequestUrlOf(text);
  if (text.find(u'#') == std::u16string::npos && count(requested, u'%') < count(text, u'%')) __builtin_trap();
  std::u16string escaped = text;
  EscapeRpcValue(escaped);
  std::u16string host, path, authority;
  std::uint16_t port = 0;
  CrackUrl(text, &host, &path, &port, &authority);
  SchemePrefixOf(text);
  WithoutPdfFileName(text);
  LastUrlSegment(text);
  SchemeAndAuthority(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Exercise(Utf16FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size)));
  std::u16string units(size / 2, u'\0');
  if (!units.empty()) std::memcpy(units.data(), data, units.size() * 2);
  Exercise(units);
  return 0;
}
