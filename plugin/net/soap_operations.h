// The SharePoint web-service operations (soap_operations.def) and the
// answer-walking helpers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/host_api.h"

namespace tarnwick {

enum SoapOperation : std::int32_t {
#define TARNWICK_SOAP_OPERATION(enumerator, action, nameSpace, serviceFile) enumerator,
#include "plugin/net/soap_operations.def"
  kSoapOperationCount
};

// The namespace of operation `index`; empty outside the list.
std::u16string NamespaceFor(std::int32_t index);
// The action (and operation element) name; empty outside the list.
std::u16string ActionName(std::int32_t index);
// The service file, e.g. u"Lists.asmx"; empty outside the list.
std::u16string ServiceFileFor(std::int32_t index);

// Where the web services of a call are found: the server path (as
// requested, ending in "/") whose "_vti_bin/" holds the service files,
// that is a web ("/sites/team/", "/" for the server root) or a document's
// folder, which SharePoint answers for its web.
struct ServiceRoot {
  std::u16string path;
};
// "<root>_vti_bin/<service file of operation>"; empty outside the list.
std::u16string ServicePath(const ServiceRoot& root, std::int32_t operation);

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
