#include "plugin/net/soap_operations.h"

#include <iterator>

#include "plugin/net/xml_walk.h"
#include "sdk/host_text.h"

namespace tarnwick {
namespace {

constexpr char16_t kGeneral[] = u"http://schemas.microsoft.com/sharepoint/soap/";
constexpr char16_t kTaxonomy[] = u"http://schemas.microsoft.com/sharepoint/taxonomy/soap/";

// The pointers refer to string literals and are never freed. A new operation needs its enum value,
// its row at that same position and a larger array size; a size beyond the rows given would leave
// null pointers, from which no string can be built.
struct OperationEntry {
  const char16_t* action;
  const char16_t* nameSpace;
  const char16_t* serviceFile;
};

// Indexed by SoapOperation.
constexpr OperationEntry kOperations[] = {
#define TARNWICK_SOAP_OPERATION(enumerator, action, nameSpace, serviceFile) {action, nameSpace, serviceFile},
#include "plugin/net/soap_operations.def"
};
static_assert(std::size(kOperations) == kSoapOperationCount);

const OperationEntry* EntryFor(std::int32_t index) {
  if (index < 0 || index >= kSoapOperationCount) return nullptr;
  return &kOperations[index];
}

}  // namespace

std::u16string NamespaceFor(std::int32_t index) {
  const OperationEntry* entry = EntryFor(index);
  return entry != nullptr ? entry->nameSpace : u"";
}

std::u16string ActionName(std::int32_t index) {
  const OperationEntry* entry = EntryFor(index);
  return entry != nullptr ? entry->action : u"";
}

std::u16string ServiceFileFor(std::int32_t index) {
  const OperationEntry* entry = EntryFor(index);
  return entry != nullptr ? entry->serviceFile : u"";
}

std::u16string ServicePath(const ServiceRoot& root, std::int32_t operation) {
  const OperationEntry* entry = EntryFor(operation);
  return entry != nullptr ? root.path + u"_vti_bin/" + entry->serviceFile : u"";
}

XmlResponseHolder::~XmlResponseHolder() { Reset(nullptr); }

void XmlResponseHolder::Reset(host::XmlElement root) {
  // Resetting to the root already held must not release it, or the holder would keep a dangling
  // pointer. Otherwise the old tree is freed and the holder owns the new one.
  if (root_ != nullptr && root_ != root) host::HostXml::Release(root_);
  root_ = root;
}

XmlResponseHolder& XmlResponseHolder::operator=(XmlResponseHolder&& other) noexcept {
  // On a self-move, clearing other.root_ would drop the holder's own root without releasing it.
  if (this != &other) {
    Reset(other.root_);
    other.root_ = nullptr;
  }
  return *this;
}

XmlResponseHolder ParseAnswer(std::string_view bytes) {
  XmlResponseHolder answer;
  // Empty bytes skip the parser and leave the holder without a root, which readers take as no
  // answer.
  if (!bytes.empty()) answer.Reset(host::HostXml::Parse(bytes.data(), bytes.size(), nullptr, nullptr));
  return answer;
}

host::XmlElement ListItemsData(host::XmlElement root) {
  return FindPath(root, {"Body", "GetListItemsResponse", "GetListItemsResult", "listitems", "data"});
}

void ChildText(host::XmlElement parent, const char* name, std::u16string& out) {
  host::XmlElement child = parent != nullptr ? host::HostXml::FindChild(parent, nullptr, name) : nullptr;
  if (child == nullptr) {
    // Cleared so that a caller reusing one string for several elements does not keep the previous
    // text.
    out.clear();
    return;
  }
  XmlTextReader reader;
  reader.Text(child, out);
}

}  // namespace tarnwick
