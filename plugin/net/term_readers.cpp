// ReadChildTerms: the taxonomy service answers with a TermStore document
// carried as the text of its result element.
#include "plugin/net/soap_readers.h"
#include "plugin/net/xml_walk.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

// The part after the last ";" of a label path (the whole text without one).
std::u16string PathTail(const std::u16string& path) {
  // "Colours;Warm;Red" gives "Red"; a path that ends in ";" gives empty text.
  const std::size_t semicolon = path.rfind(u';');
  return semicolon == std::u16string::npos ? path : path.substr(semicolon + 1);
}

// Fills one record from a T element. Parts that are missing keep the record's defaults, so an
// incomplete term is still returned rather than dropped.
TermInfo ReadTerm(XmlTextReader& reader, host::XmlElement term, std::int32_t level) {
  TermInfo info;
  info.level = level;
  reader.Attribute(term, "a9", info.termId);
  if (host::XmlElement label = FindPath(term, {"LS", "TL"})) {
    reader.Attribute(label, "a32", info.label);
    // The level is made part of the label: "Red" at level 2 becomes "Red|2". Without a label
    // element nothing is appended.
    info.label.append(u"|");
    info.label.append(Utf16FromUtf8(std::to_string(level)));
  }
  if (host::XmlElement membership = FindPath(term, {"TMS", "TM"})) {
    std::u16string path = reader.Attribute(membership, "a40");
    // a12 is read only when a40 is absent or empty.
    if (path.empty()) reader.Attribute(membership, "a12", path);
    info.pathTail = PathTail(path);
    info.hasChildTerms =
        host::HostXml::HasAttribute(membership, "a69") && reader.AttributeEquals(membership, "a69", u"true");
  }
  return info;
}

}  // namespace

// Nothing is returned only when the outer answer has no root. A missing result element, or an
// inner document that cannot be parsed, gives an empty list, so callers cannot tell these from a
// term without children.
std::optional<std::vector<TermInfo>> ReadChildTerms(const XmlResponseHolder& answer, std::int32_t parentLevel,
                                                    bool underTerm) {
  if (answer.root() == nullptr) return std::nullopt;
  std::vector<TermInfo> terms;
  host::XmlElement result =
      underTerm
          ? FindPath(answer.root(), {"Body", "GetChildTermsInTermResponse", "GetChildTermsInTermResult"})
          : FindPath(answer.root(),
                     {"Body", "GetChildTermsInTermSetResponse", "GetChildTermsInTermSetResult"});
  if (result == nullptr) return terms;
  XmlTextReader reader;
  // The result element's text is itself an XML document, so it is parsed a second time, converted
  // first because ParseAnswer takes UTF-8 bytes. The holder must outlive the loop, which walks
  // elements of this inner tree.
  const XmlResponseHolder termStore = ParseAnswer(Utf8FromUtf16(reader.Text(result)));
  if (termStore.root() == nullptr) return terms;

  const std::int32_t level = parentLevel + 1;
  // Counts only the T elements directly under the root, all given the same level: parentLevel 0
  // makes each of them level 1.
  const std::int32_t count = host::HostXml::CountChildren(termStore.root(), nullptr, "T");
  for (std::int32_t i = 0; i < count; ++i) {
    terms.push_back(ReadTerm(reader, host::HostXml::GetChildAt(termStore.root(), nullptr, "T", i), level));
  }
  return terms;
}

}  // namespace tarnwick
