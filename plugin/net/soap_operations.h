// The SharePoint web-service operations and the answer-walking helpers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/host_api.h"

namespace tarnwick {

enum SoapOperation : std::int32_t {
  kGetListContentTypes = 0,
  kGetListContentType = 1,
  kWebUrlFromPageUrl = 2,
  kCheckOutFile = 3,
  kUndoCheckOut = 4,
  kCheckInFile = 5,
  kGetURLSegments = 6,
  kGetList = 7,
  kGetListItems = 8,
  kUpdateListItems = 9,
  kGetVersions = 10,
  kGetListCollection = 11,
  kGetChildTermsInTermSet = 12,
  kGetChildTermsInTerm = 13,
  kSearchPrincipals = 14,
  kRestoreVersion = 15,
};

// The namespace of operation `index`; empty outside the table.
std::u16string NamespaceFor(std::int32_t index);
// The action (and operation element) name; empty outside the table.
std::u16string ActionName(std::int32_t index);
// The service file, e.g. u"Lists.asmx"; empty outside the table.
std::u16string ServiceFileFor(std::int32_t index);
// "/_vti_bin/Lists.asmx" for kinds 0 and 1, empty otherwise.
std::u16string DefaultServicePath(std::int32_t kind);

// Owns one parsed answer root and releases it when replaced or destroyed.
class XmlResponseHolder {
 public:
  XmlResponseHolder() = default;
  ~XmlResponseHolder();
  XmlResponseHolder(const XmlResponseHolder&) = delete;
  XmlResponseHolder& operator=(const XmlResponseHolder&) = delete;
  XmlResponseHolder(XmlResponseHolder&& other) noexcept : root_(other.root_) { other.root_ = nullptr; }
  XmlResponseHolder& operator=(XmlResponseHolder&& other) noexcept;
  void Reset(host::XmlElement root);
  host::XmlElement root() const { return root_; }

 private:
  host::XmlElement root_ = nullptr;
};

// `bytes` parsed by the XML service; no root when they are empty or
// malformed.
XmlResponseHolder ParseAnswer(std::string_view bytes);

// Body/GetListItemsResponse/GetListItemsResult/listitems/data, or null.
host::XmlElement ListItemsData(host::XmlElement root);
// The text of child `name`, or empty text.
void ChildText(host::XmlElement parent, const char* name, std::u16string& out);

}  // namespace tarnwick
