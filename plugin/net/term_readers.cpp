// ReadChildTerms: the taxonomy service answers with a TermStore document
// carried as the text of its result element.
#include "plugin/net/doc_web_services.h"
#include "plugin/net/soap_operations.h"
#include "plugin/net/xml_walk.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

// The part after the last ";" of a label path (the whole text without one).
std::u16string PathTail(const std::u16string& path) {
  const std::size_t semicolon = path.rfind(u';');
  return semicolon == std::u16string::npos ? path : path.substr(semicolon + 1);
}

TermInfo ReadTerm(XmlTextReader& reader, host::XmlElement term, std::int32_t level) {
  TermInfo info;
  info.level = level;
  reader.Attribute(term, "a9", info.termId);
  if (host::XmlElement label = FindPath(term, {"LS", "TL"})) {
    reader.Attribute(label, "a32", info.label);
    info.label.append(u"|");
    info.label.append(Utf16FromUtf8(std::to_string(level)));
  }
  if (host::XmlElement membership = FindPath(term, {"TMS", "TM"})) {
    std::u16string path = reader.Attribute(membership, "a40");
    if (path.empty()) reader.Attribute(membership, "a12", path);
    info.pathTail = PathTail(path);
    info.hasChildTerms =
        host::HostXml::HasAttribute(membership, "a69") && reader.AttributeEquals(membership, "a69", u"true");
  }
  return info;
}

}  // namespace

int CDocWebServices::ReadChildTerms(std::list<TermInfo>& terms, std::int32_t parentLevel, bool underTerm) {
  XmlResponseHolder answer;
  if (!ParseResponse(answer)) return 0;
  host::XmlElement result =
      underTerm
          ? FindPath(answer.root(), {"Body", "GetChildTermsInTermResponse", "GetChildTermsInTermResult"})
          : FindPath(answer.root(),
                     {"Body", "GetChildTermsInTermSetResponse", "GetChildTermsInTermSetResult"});
  if (result == nullptr) return 1;
  XmlTextReader reader;
  const std::string markup = Utf8FromUtf16(reader.Text(result));
  XmlResponseHolder termStore;
  if (!markup.empty()) termStore.Reset(host::HostXml::Parse(markup.data(), markup.size(), nullptr, nullptr));
  if (termStore.root() == nullptr) return 1;

  const std::int32_t level = parentLevel + 1;
  const std::int32_t count = host::HostXml::CountChildren(termStore.root(), nullptr, "T");
  for (std::int32_t i = 0; i < count; ++i) {
    terms.push_back(ReadTerm(reader, host::HostXml::GetChildAt(termStore.root(), nullptr, "T", i), level));
  }
  return 1;
}

}  // namespace tarnwick
