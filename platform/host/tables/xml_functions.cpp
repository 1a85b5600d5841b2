// Category 126: the XML element service. Handles are the service's
// XmlElement pointers; nothing throws out of these entries (running out
// of memory leaves an empty result).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host/function_tables.h"
#include "platform/host/host_strings.h"
#include "platform/host/tables/table_registrars.h"
#include "platform/host/xml/xml_service.h"

namespace platform::host {
namespace {

using xml::XmlElement;

// Puts a plain function layer for plug-ins over the XML service, turning null texts, bools and
// exceptions into forms a plug-in can take. A caller gets an element by parsing or creating one,
// finds children by name, reads or changes texts and attributes, and can write the element out as
// bytes. Entries that parse, create or handle texts catch every exception and answer with null or
// an empty output, or simply return. Where a result goes through an `out` pointer, a null one is
// turned away before the service is called.
std::u16string_view WideView(const char16_t* text) {
  return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}

// The count bounds the input, so the bytes need no closing NUL. Null bytes are refused before a
// view is built over them.
XmlElement XmlParse(const void* bytes, std::size_t count, void* /*reserved1*/, void* /*reserved2*/) {
  if (bytes == nullptr) return nullptr;
  try {
    return xml::Parse(std::string_view(static_cast<const char*>(bytes), count));
  } catch (...) {
    // An exception must not cross into the plug-in, so it ends here as a null element.
    return nullptr;
  }
}

// Does the same as XmlCreateElement. The first argument is ignored, so the new element is not
// attached to anything until XmlAppendChild is called.
XmlElement XmlCreateChildElement(void* /*reserved*/, const char* name) {
  try {
    return xml::CreateElement(name);
  } catch (...) {
    return nullptr;
  }
}

XmlElement XmlCreateElement(const char* name) {
  try {
    return xml::CreateElement(name);
  } catch (...) {
    return nullptr;
  }
}

void XmlRelease(XmlElement element) { xml::Release(element); }

int XmlHasAttribute(XmlElement element, const char* name) { return xml::HasAttribute(element, name) ? 1 : 0; }

// Nothing returned here tells a missing attribute from an empty one; XmlHasAttribute answers that.
void XmlGetAttribute(XmlElement element, const char* name, HostWideString* out) {
  if (out == nullptr) return;
  try {
    xml::ReadAttribute(element, name, out->value);
  } catch (...) {
    // The read may have stopped with part of the text in place, so it is emptied. Clearing a
    // string allocates nothing and cannot throw again.
    out->value.clear();
  }
}

int XmlGetAttributeInt(XmlElement element, const char* name, std::int32_t* out) {
  // The null test has to come first, because `*out` is bound to a reference in the call after it.
  return out != nullptr && xml::ReadAttributeInt(element, name, *out) ? 1 : 0;
}

// Writes a double, in spite of "Float" in the name, so the caller has to provide eight bytes.
int XmlGetAttributeFloat(XmlElement element, const char* name, double* out) {
  return out != nullptr && xml::ReadAttributeDouble(element, name, *out) ? 1 : 0;
}

void XmlGetText(XmlElement element, void* /*reserved*/, HostWideString* out) {
  if (out == nullptr) return;
  try {
    xml::ReadText(element, out->value);
  } catch (...) {
    out->value.clear();
  }
}

// The namespace filter is ignored here and in the next two functions; only the element name is
// passed on to select children.
XmlElement XmlFindChild(XmlElement element, const char* /*namespace_filter*/, const char* name) {
  return xml::FirstChild(element, name);
}

// Meant to be used with XmlCountChildren under the same name, since the index counts among the
// children of that name and not among all. The range check is left to the service.
XmlElement XmlGetChildAt(XmlElement element, const char* /*namespace_filter*/, const char* name,
                         std::int32_t index) {
  return xml::ChildAt(element, name, index);
}

std::int32_t XmlCountChildren(XmlElement element, const char* /*namespace_filter*/, const char* name) {
  return xml::CountChildren(element, name);
}

int XmlGetChildTexts(XmlElement element, const char* const* names, std::int32_t count, HostWideString* texts,
                     std::int32_t* lengths) {
  if (texts == nullptr || count < 0) return 0;
  try {
    return xml::ReadChildTexts(element, names, static_cast<std::size_t>(count), texts->value, lengths) ? 1
                                                                                                       : 0;
  } catch (...) {
    return 0;
  }
}

// A null value reaches the service as an empty text. A failure is swallowed, as the entry has no
// result to report it by.
void XmlSetAttribute(XmlElement element, const char* name, const char16_t* value) {
  try {
    xml::SetAttribute(element, name, WideView(value));
  } catch (...) {
  }
}

void XmlAppendChild(XmlElement parent, XmlElement child) { xml::AppendChild(parent, child); }

// Null text counts as empty here as well, and the last argument has no effect.
void XmlSetText(XmlElement element, const char16_t* text, std::int32_t /*reserved*/) {
  try {
    xml::SetText(element, WideView(text));
  } catch (...) {
  }
}

void XmlAddText(XmlElement element, void* /*reserved*/, const char16_t* text, std::int32_t /*reserved2*/) {
  try {
    xml::AddText(element, WideView(text));
  } catch (...) {
  }
}

// The output is an 8-bit string, while attribute values and texts are read as 16-bit ones.
void XmlSerialize(XmlElement element, HostByteString* out) {
  if (out == nullptr) return;
  try {
    xml::Serialize(element, out->value);
  } catch (...) {
    // Half a document could be taken for a whole one, so a failed run leaves nothing.
    out->value.clear();
  }
}

}  // namespace

// The texts in and out (13, 21, 29, 34, 36) have no result to tell a
// failure by: the host's contract is that they do not fail.
void RegisterXmlFunctions(HostFunctionTables& tables) {
  tables.Add<operations::HostXml::Parse>(XmlParse);
  tables.Add<operations::HostXml::CreateChildElement>(XmlCreateChildElement);
  tables.Add<operations::HostXml::CreateElement>(XmlCreateElement);
  tables.AddCannotFail<operations::HostXml::Release>(XmlRelease);
  tables.Add<operations::HostXml::HasAttribute>(XmlHasAttribute);
  tables.AddCannotFail<operations::HostXml::GetAttribute>(XmlGetAttribute);
  tables.Add<operations::HostXml::GetAttributeInt>(XmlGetAttributeInt);
  tables.Add<operations::HostXml::GetAttributeFloat>(XmlGetAttributeFloat);
  tables.AddCannotFail<operations::HostXml::GetText>(XmlGetText);
  tables.Add<operations::HostXml::FindChild>(XmlFindChild);
  tables.Add<operations::HostXml::GetChildAt>(XmlGetChildAt);
  tables.Add<operations::HostXml::CountChildren>(XmlCountChildren);
  tables.AddCannotFail<operations::HostXml::SetAttribute>(XmlSetAttribute);
  tables.AddCannotFail<operations::HostXml::AppendChild>(XmlAppendChild);
  tables.AddCannotFail<operations::HostXml::SetText>(XmlSetText);
  tables.AddCannotFail<operations::HostXml::AddText>(XmlAddText);
  tables.Add<operations::HostXml::Serialize>(XmlSerialize);
  tables.Add<operations::HostXml::GetChildTexts>(XmlGetChildTexts);
}

}  // namespace platform::host
