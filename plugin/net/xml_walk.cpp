/*
 * Walks host XML trees and copies their text out through one reused host text object. Every read
 * first has the host fill that object and then looks at it through View(), which also records a
 * failed read. A view therefore holds only until the next read, while the std::u16string forms
 * keep their own copy.
 */
#include "plugin/net/xml_walk.h"

namespace tarnwick {

host::XmlElement FindPath(host::XmlElement from, std::initializer_list<const char*> names) {
  host::XmlElement at = from;
  for (const char* name : names) {
    // Tested before each step, so a null `from` or a missed name ends the walk. With no names at
    // all, `from` itself comes back.
    if (at == nullptr) return nullptr;
    at = host::HostXml::FindChild(at, nullptr, name);
  }
  return at;
}

std::u16string_view XmlTextReader::View() const {
  const char16_t* data = host::HostWideString::GetData(handle());
  // A null pointer is noted as a failed read and not just returned as empty, so failed() can tell
  // the two apart.
  if (data == nullptr) {
    text().MarkUnreadable();
    return {};
  }
  return std::u16string_view(data, host::HostWideString::GetLength(handle()));
}

void XmlTextReader::CopyOut(std::u16string& out) const {
  const std::u16string_view view = View();
  out.assign(view.data(), view.size());
}

void XmlTextReader::Attribute(host::XmlElement element, const char* name, std::u16string& out) {
  host::HostXml::GetAttribute(element, name, handle());
  CopyOut(out);
}

std::u16string XmlTextReader::Attribute(host::XmlElement element, const char* name) {
  std::u16string out;
  Attribute(element, name, out);
  return out;
}

void XmlTextReader::Text(host::XmlElement element, std::u16string& out) {
  host::HostXml::GetText(element, nullptr, handle());
  CopyOut(out);
}

std::u16string XmlTextReader::Text(host::XmlElement element) {
  std::u16string out;
  Text(element, out);
  return out;
}

bool XmlTextReader::AttributeEquals(host::XmlElement element, const char* name,
                                    std::u16string_view expected) {
  host::HostXml::GetAttribute(element, name, handle());
  return View() == expected;
}

bool XmlTextReader::TextEquals(host::XmlElement element, std::u16string_view expected) {
  return TextView(element) == expected;
}

std::u16string_view XmlTextReader::TextView(host::XmlElement element) {
  host::HostXml::GetText(element, nullptr, handle());
  return View();
}

}  // namespace tarnwick
