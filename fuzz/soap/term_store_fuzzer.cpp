// libFuzzer target: any bytes as the TermStore document that the taxonomy
// service carries as the text of its result element. The answer around it
// is built with the XML service, so the input reaches the inner parser as
// it stands.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/soap/fuzz_host.h"
#include "plugin/net/soap_readers.h"
#include "plugin/util/utf8_units.h"
#include "sdk/host_text.h"

using namespace tarnwick;

namespace {

// <Envelope><Body><GetChildTermsInTermSetResponse><...Result>text</...>
std::string AnswerCarrying(const std::u16string& text) {
  host::XmlElement envelope = host::HostXml::CreateElement("soap:Envelope");
  host::XmlElement body = host::HostXml::CreateElement("soap:Body");
  host::XmlElement response = host::HostXml::CreateElement("GetChildTermsInTermSetResponse");
  host::XmlElement result = host::HostXml::CreateElement("GetChildTermsInTermSetResult");
  host::HostXml::AddText(result, nullptr, text.c_str(), 0);
  host::HostXml::AppendChild(response, result);
  host::HostXml::AppendChild(body, response);
  host::HostXml::AppendChild(envelope, body);
  host::HostByteText markup;
  host::HostXml::Serialize(envelope, markup.handle());
  host::HostXml::Release(envelope);
  return markup.Value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::BindSubstituteHost();
  const std::u16string inner = Utf16FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  if (inner.find(u'\0') != std::u16string::npos) return 0;  // host texts end at NUL
  const std::optional<std::vector<TermInfo>> terms =
      ReadChildTerms(ParseAnswer(AnswerCarrying(inner)), 4, false);
  if (!terms) __builtin_trap();
  for (const TermInfo& term : *terms) {
    if (term.level != 5) __builtin_trap();
  }
  return 0;
}
