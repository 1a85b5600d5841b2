// libFuzzer target for HostXml.Parse: whatever it accepts must be safe to
// walk, read and write back through the table entries, and a tree written
// back must parse again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/host/function_tables.h"
#include "platform/host/host_strings.h"
#include "platform/host/tables/table_registrars.h"
#include "platform/host/xml/xml_service.h"

namespace {

using platform::host::HostByteString;
using platform::host::HostWideString;
using platform::host::xml::XmlElement;

// Looks the XML functions up by entry number once and keeps them as typed pointers, so the fuzzer
// calls them through the table.
struct Entries {
  Entries() {
    platform::host::RegisterXmlFunctions(tables);
    Bind(parse, 0);
    Bind(release, 5);
    Bind(get_attribute, 13);
    Bind(get_attribute_int, 15);
    Bind(get_attribute_float, 17);
    Bind(get_text, 21);
    Bind(find_child, 23);
    Bind(get_child_at, 24);
    Bind(count_children, 25);
    Bind(serialize, 39);
  }
  template <typename Function>
  void Bind(Function*& slot, std::uint32_t entry) {
    // The table hands back an untyped pointer, so the compiler cannot check the signature: each
    // pointer declared below must match the function registered under its number.
    slot = reinterpret_cast<Function*>(tables.Get(126, entry));
  }

  // The member initializers run before the constructor's body, so the nulls below are set first
  // and then replaced by Bind.
  platform::host::HostFunctionTables tables;
  XmlElement (*parse)(const void*, std::size_t, void*, void*) = nullptr;
  void (*release)(XmlElement) = nullptr;
  void (*get_attribute)(XmlElement, const char*, HostWideString*) = nullptr;
  int (*get_attribute_int)(XmlElement, const char*, std::int32_t*) = nullptr;
  int (*get_attribute_float)(XmlElement, const char*, double*) = nullptr;
  void (*get_text)(XmlElement, void*, HostWideString*) = nullptr;
  XmlElement (*find_child)(XmlElement, const char*, const char*) = nullptr;
  XmlElement (*get_child_at)(XmlElement, const char*, const char*, std::int32_t) = nullptr;
  std::int32_t (*count_children)(XmlElement, const char*, const char*) = nullptr;
  void (*serialize)(XmlElement, HostByteString*) = nullptr;
};

const Entries& Xml() {
  static const Entries entries;
  return entries;
}

// Reads every attribute and text the seeds use, down the "a" and "row"
// children, a bounded number of levels.
void Walk(const Entries& xml, XmlElement element, int levels) {
  HostWideString text;
  std::int32_t integer = 0;
  double number = 0;
  for (const char* name : {"a", "b", "ows_ID", "xmlns"}) {
    xml.get_attribute(element, name, &text);
    xml.get_attribute_int(element, name, &integer);
    xml.get_attribute_float(element, name, &number);
  }
  xml.get_text(element, nullptr, &text);
  // The attributes and text of the last level are still read, but not its children. Starting with
  // 4, the walk covers the root and up to four generations below it.
  if (levels == 0) return;
  for (const char* name : {"a", "row", "Body"}) {
    const std::int32_t count = xml.count_children(element, nullptr, name);
    // The cap keeps wide documents affordable: an element leads to at most 3 x 64 = 192 further
    // calls.
    for (std::int32_t i = 0; i < count && i < 64; ++i) {
      Walk(xml, xml.get_child_at(element, nullptr, name, i), levels - 1);
    }
    // Counting and finding must agree: a name with a positive count must also yield a first child.
    if (count > 0 && xml.find_child(element, nullptr, name) == nullptr) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Entries& xml = Xml();
  XmlElement root = xml.parse(data, size, nullptr, nullptr);
  // A refused input is an ordinary outcome, and there is no tree to release.
  if (root == nullptr) return 0;
  Walk(xml, root, 4);

  HostByteString markup;
  xml.serialize(root, &markup);
  XmlElement again = xml.parse(markup.value.data(), markup.value.size(), nullptr, nullptr);
  if (again == nullptr) __builtin_trap();
  HostByteString markup_again;
  xml.serialize(again, &markup_again);
  // The second markup is compared with the first, not with the input, because writing may
  // normalize what was read, such as quotes or spacing. After one round trip the text must no
  // longer change.
  if (markup_again.value != markup.value) __builtin_trap();
  // The two parses made separate trees, so each needs its own release.
  xml.release(again);
  xml.release(root);
  return 0;
}
