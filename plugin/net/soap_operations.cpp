#include "plugin/net/soap_operations.h"

#include <array>

#include "plugin/net/xml_walk.h"
#include "sdk/host_text.h"

namespace tarnwick {
namespace {

constexpr char16_t kGeneralNamespace[] = u"http://schemas.microsoft.com/sharepoint/soap/";
constexpr char16_t kTaxonomyNamespace[] = u"http://schemas.microsoft.com/sharepoint/taxonomy/soap/";

struct OperationEntry {
  const char16_t* action;
  const char16_t* nameSpace;
  const char16_t* serviceFile;
};

// Indexed by SoapOperation; the action doubles as the operation element.
constexpr std::array<OperationEntry, 16> kOperations{{
    {u"GetListContentTypes", kGeneralNamespace, u"Lists.asmx"},
    {u"GetListContentType", kGeneralNamespace, u"Lists.asmx"},
    {u"WebUrlFromPageUrl", kGeneralNamespace, u"Webs.asmx"},
    {u"CheckOutFile", kGeneralNamespace, u"Lists.asmx"},
    {u"UndoCheckOut", kGeneralNamespace, u"Lists.asmx"},
    {u"CheckInFile", kGeneralNamespace, u"Lists.asmx"},
    {u"GetURLSegments", kGeneralNamespace, u"SiteData.asmx"},
    {u"GetList", kGeneralNamespace, u"Lists.asmx"},
    {u"GetListItems", kGeneralNamespace, u"Lists.asmx"},
    {u"UpdateListItems", kGeneralNamespace, u"Lists.asmx"},
    {u"GetVersions", kGeneralNamespace, u"Versions.asmx"},
    {u"GetListCollection", kGeneralNamespace, u"Lists.asmx"},
    {u"GetChildTermsInTermSet", kTaxonomyNamespace, u"taxonomyclientservice.asmx"},
    {u"GetChildTermsInTerm", kTaxonomyNamespace, u"taxonomyclientservice.asmx"},
    {u"SearchPrincipals", kGeneralNamespace, u"People.asmx"},
    {u"RestoreVersion", kGeneralNamespace, u"Versions.asmx"},
}};

const OperationEntry* EntryFor(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= kOperations.size()) return nullptr;
  return &kOperations[static_cast<std::size_t>(index)];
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

std::u16string DefaultServicePath(std::int32_t kind) {
  return kind == 0 || kind == 1 ? u"/_vti_bin/Lists.asmx" : u"";
}

XmlResponseHolder::~XmlResponseHolder() { Reset(nullptr); }

void XmlResponseHolder::Reset(host::XmlElement root) {
  if (root_ != nullptr && root_ != root) host::HostXml::Release(root_);
  root_ = root;
}

XmlResponseHolder& XmlResponseHolder::operator=(XmlResponseHolder&& other) noexcept {
  if (this != &other) {
    Reset(other.root_);
    other.root_ = nullptr;
  }
  return *this;
}

XmlResponseHolder ParseAnswer(std::string_view bytes) {
  XmlResponseHolder answer;
  if (!bytes.empty()) answer.Reset(host::HostXml::Parse(bytes.data(), bytes.size(), nullptr, nullptr));
  return answer;
}

host::XmlElement ListItemsData(host::XmlElement root) {
  return FindPath(root, {"Body", "GetListItemsResponse", "GetListItemsResult", "listitems", "data"});
}

void ChildText(host::XmlElement parent, const char* name, std::u16string& out) {
  host::XmlElement child = parent != nullptr ? host::HostXml::FindChild(parent, nullptr, name) : nullptr;
  if (child == nullptr) {
    out.clear();
    return;
  }
  XmlTextReader reader;
  reader.Text(child, out);
}

}  // namespace tarnwick
