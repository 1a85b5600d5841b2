// Small helpers for walking host XML trees: a path of local names, and
// reading texts through one reused host text object.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "sdk/host_api.h"
#include "sdk/host_text.h"

namespace tarnwick {

// Follows `names` from `from`, each the first child with that local name.
// Null when `from` is null or any step is missing.
host::XmlElement FindPath(host::XmlElement from, std::initializer_list<const char*> names);

// Reads attributes and element texts into std::u16string through one host
// text object kept for the reader's life, so a walk over many rows makes
// no host text per value. Missing elements and attributes read as empty.
class XmlTextReader {
 public:
  XmlTextReader() = default;
  // Borrows `scratch` instead of owning a text; it must outlive the reader.
  explicit XmlTextReader(host::HostWideText& scratch) : scratch_(&scratch) {}

  void Attribute(host::XmlElement element, const char* name, std::u16string& out);
  std::u16string Attribute(host::XmlElement element, const char* name);
  void Text(host::XmlElement element, std::u16string& out);
  std::u16string Text(host::XmlElement element);
  bool AttributeEquals(host::XmlElement element, const char* name, std::u16string_view expected);
  bool TextEquals(host::XmlElement element, std::u16string_view expected);
  // The element's text, valid until the reader reads again.
  std::u16string_view TextView(host::XmlElement element);

  // Whether a read (through this reader or another on the same text) found
  // no text to read: the values read are then not the answer's.
  bool failed() const { return text().unreadable(); }

 private:
  void CopyOut(std::u16string& out) const;
  std::u16string_view View() const;
  const host::HostWideText& text() const { return scratch_ != nullptr ? *scratch_ : own_; }
  host::WideStringHandle handle() const { return text().handle(); }

  host::HostWideText own_;
  host::HostWideText* scratch_ = nullptr;
};

}  // namespace tarnwick
