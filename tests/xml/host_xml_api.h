// The category-126 entries as the plug-in sees them: typed pointers taken
// from a function table filled by RegisterXmlFunctions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host/function_tables.h"
#include "platform/host/host_strings.h"
#include "platform/host/tables/table_registrars.h"
#include "platform/host/xml/xml_service.h"

namespace xml_test {

using platform::host::HostByteString;
using platform::host::HostWideString;
using platform::host::xml::XmlElement;

// The pointers are usable once the constructor has run. They lead straight to the registered
// entries, so a test exercises the same functions a caller of the table would get.
class HostXml {
 public:
  HostXml() {
    // Registration has to come before the binding, which just copies what the table holds at that
    // moment. The numbers below are entry indexes within category 126.
    platform::host::RegisterXmlFunctions(tables_);
    Bind(parse, 0);
    Bind(create_child_element, 2);
    Bind(create_element, 3);
    Bind(release, 5);
    Bind(has_attribute, 12);
    Bind(get_attribute, 13);
    Bind(get_attribute_int, 15);
    Bind(get_attribute_float, 17);
    Bind(get_text, 21);
    Bind(find_child, 23);
    Bind(get_child_at, 24);
    Bind(count_children, 25);
    Bind(set_attribute, 29);
    Bind(append_child, 33);
    Bind(set_text, 34);
    Bind(add_text, 36);
    Bind(serialize, 39);
    Bind(get_child_texts, 40);
  }

  XmlElement (*parse)(const void*, std::size_t, void*, void*) = nullptr;
  XmlElement (*create_child_element)(void*, const char*) = nullptr;
  XmlElement (*create_element)(const char*) = nullptr;
  // Meant for the root of a tree; ScopedTree below calls it at the end of a scope.
  void (*release)(XmlElement) = nullptr;
  int (*has_attribute)(XmlElement, const char*) = nullptr;
  void (*get_attribute)(XmlElement, const char*, HostWideString*) = nullptr;
  int (*get_attribute_int)(XmlElement, const char*, std::int32_t*) = nullptr;
  int (*get_attribute_float)(XmlElement, const char*, double*) = nullptr;
  void (*get_text)(XmlElement, void*, HostWideString*) = nullptr;
  XmlElement (*find_child)(XmlElement, const char*, const char*) = nullptr;
  XmlElement (*get_child_at)(XmlElement, const char*, const char*, std::int32_t) = nullptr;
  std::int32_t (*count_children)(XmlElement, const char*, const char*) = nullptr;
  void (*set_attribute)(XmlElement, const char*, const char16_t*) = nullptr;
  void (*append_child)(XmlElement, XmlElement) = nullptr;
  void (*set_text)(XmlElement, const char16_t*, std::int32_t) = nullptr;
  void (*add_text)(XmlElement, void*, const char16_t*, std::int32_t) = nullptr;
  void (*serialize)(XmlElement, HostByteString*) = nullptr;
  // Returns 1 on success and 0 for refused arguments. The found texts are written one after
  // another into a single string, and each name gets a length, with -1 for a child that is not
  // there.
  int (*get_child_texts)(XmlElement, const char* const*, std::int32_t, HostWideString*,
                         std::int32_t*) = nullptr;

  // Conveniences for tests; each goes through the entries above.
  XmlElement Parse(std::string_view bytes) const {
    // The size is passed along, so the bytes need no terminating zero.
    return parse(bytes.data(), bytes.size(), nullptr, nullptr);
  }
  std::u16string Attribute(XmlElement element, const char* name) const {
    HostWideString out;
    get_attribute(element, name, &out);
    return out.value;
  }
  std::u16string Text(XmlElement element) const {
    HostWideString out;
    get_text(element, nullptr, &out);
    return out.value;
  }
  std::string Markup(XmlElement element) const {
    HostByteString out;
    serialize(element, &out);
    return out.value;
  }
  XmlElement Child(XmlElement element, const char* name) const { return find_child(element, nullptr, name); }

 private:
  // Function is deduced from the member being filled, so the declared type of the pointer is the
  // one description of the signature.
  template <typename Function>
  void Bind(Function*& slot, std::uint32_t entry) {
    // The cast checks nothing: a declaration that differs from the registered function still
    // compiles, and calling through it is undefined behaviour. Change the two together.
    slot = reinterpret_cast<Function*>(tables_.Get(126, entry));
  }

  // Declared last yet already constructed when the constructor's body registers and binds.
  platform::host::HostFunctionTables tables_;
};

// Releases a tree root at the end of a scope.
class ScopedTree {
 public:
  // Takes over the root but keeps just a reference to the HostXml, which must therefore outlive
  // this object.
  ScopedTree(const HostXml& xml, XmlElement root) : xml_(xml), root_(root) {}
  ~ScopedTree() { xml_.release(root_); }
  // A copy would release the same root a second time.
  ScopedTree(const ScopedTree&) = delete;
  ScopedTree& operator=(const ScopedTree&) = delete;
  // Lends the root; it still belongs to this object and must not be released by the caller.
  XmlElement get() const { return root_; }

 private:
  const HostXml& xml_;
  XmlElement root_;
};

}  // namespace xml_test
