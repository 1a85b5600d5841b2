// Building SOAP 1.1 envelopes with the host's XML service.
#include "plugin/net/soap_envelope.h"

#include <utility>

#include "plugin/util/utf8_units.h"
#include "sdk/host_text.h"

namespace tarnwick {
namespace {

constexpr char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
// The charset here and the encoding in kXmlDeclaration describe the same bytes and must change
// together.
constexpr char16_t kSoapContentType[] = u"Content-Type: text/xml; charset=utf-8\r\n";

// Owns a tree under construction until it is released or handed over.
class BuiltTree {
 public:
  explicit BuiltTree(host::XmlElement root) : root_(root) {}
  ~BuiltTree() {
    if (root_ != nullptr) host::HostXml::Release(root_);
  }
  BuiltTree(const BuiltTree&) = delete;
  BuiltTree& operator=(const BuiltTree&) = delete;

  host::XmlElement get() const { return root_; }
  host::XmlElement release() { return std::exchange(root_, nullptr); }

 private:
  host::XmlElement root_;
};

// `tree` as a detached element the caller owns; null when the host could
// not make all of it.
host::XmlElement BuildTree(const XmlTree& tree) {
  BuiltTree element(host::HostXml::CreateElement(tree.name));
  if (element.get() == nullptr) return nullptr;
  for (const auto& [name, value] : tree.attributes)
    host::HostXml::SetAttribute(element.get(), name, value.c_str());
  if (tree.hasText) host::HostXml::SetText(element.get(), tree.text.c_str(), 0);
  for (const XmlTree& child : tree.children) {
    host::XmlElement built = BuildTree(child);
    if (built == nullptr) return nullptr;
    host::HostXml::AppendChild(element.get(), built);
  }
  return element.release();
}

// The parameter element, appended to `operation`; false when the host
// could not make it whole.
bool AppendParameter(host::XmlElement operation, const SoapParameter& parameter) {
  BuiltTree element(host::HostXml::CreateChildElement(nullptr, parameter.name));
  if (element.get() == nullptr) return false;
  if (parameter.element) {
    host::XmlElement content = BuildTree(*parameter.element);
    if (content == nullptr) return false;
    host::HostXml::AppendChild(element.get(), content);
  } else {
    host::HostXml::AddText(element.get(), nullptr, parameter.text.c_str(), 0);
  }
  host::HostXml::AppendChild(operation, element.release());
  return true;
}

// soap:Envelope/soap:Body/operation, the operation element also given in
// `operationElement`; null when the host could not make them.
host::XmlElement BuildFrame(SoapOperation operation, host::XmlElement& operationElement) {
  BuiltTree envelope(host::HostXml::CreateElement("soap:Envelope"));
  if (envelope.get() == nullptr) return nullptr;
  host::HostXml::SetAttribute(envelope.get(), "xmlns:xsi", u"http://www.w3.org/2001/XMLSchema-instance");
  host::HostXml::SetAttribute(envelope.get(), "xmlns:xsd", u"http://www.w3.org/2001/XMLSchema");
  host::HostXml::SetAttribute(envelope.get(), "xmlns:soap", u"http://schemas.xmlsoap.org/soap/envelope/");
  host::XmlElement body = host::HostXml::CreateChildElement(nullptr, "soap:Body");
  if (body == nullptr) return nullptr;
  host::HostXml::AppendChild(envelope.get(), body);
  const std::string action = Utf8FromUtf16(ActionName(operation));
  operationElement = host::HostXml::CreateChildElement(nullptr, action.c_str());
  if (operationElement == nullptr) return nullptr;
  host::HostXml::SetAttribute(operationElement, "xmlns", NamespaceFor(operation).c_str());
  host::HostXml::AppendChild(body, operationElement);
  return envelope.release();
}

}  // namespace

std::u16string SoapHeaderLines(SoapOperation operation) {
  return kSoapContentType + (u"SOAPAction: \"" + NamespaceFor(operation) + ActionName(operation) + u"\"");
}

std::optional<std::string> BuildSoapEnvelope(SoapOperation operation,
                                             std::span<const SoapParameter> parameters) {
  if (ActionName(operation).empty()) return std::nullopt;
  host::XmlElement operationElement = nullptr;
  BuiltTree envelope(BuildFrame(operation, operationElement));
  if (envelope.get() == nullptr) return std::nullopt;
  for (const SoapParameter& parameter : parameters) {
    if (!AppendParameter(operationElement, parameter)) return std::nullopt;
  }
  host::HostByteText markup;
  host::HostXml::Serialize(envelope.get(), markup.handle());
  std::string written = markup.Value();
  // An envelope always has markup: none means the host could not write it.
  if (written.empty()) return std::nullopt;
  return kXmlDeclaration + written;
}

std::optional<SoapRequest> BuildSoapRequest(SoapOperation operation,
                                            std::span<const SoapParameter> parameters) {
  std::optional<std::string> envelope = BuildSoapEnvelope(operation, parameters);
  if (!envelope) return std::nullopt;
  return SoapRequest{SoapHeaderLines(operation), std::move(*envelope)};
}

}  // namespace tarnwick
