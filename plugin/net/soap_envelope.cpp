// Building SOAP 1.1 requests and parsing their answers.
#include "plugin/net/base_web_services.h"
#include "plugin/net/soap_operations.h"
#include "plugin/util/utf8_units.h"
#include "sdk/host_text.h"

namespace tarnwick {
namespace {

constexpr char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
constexpr char16_t kSoapContentType[] = u"Content-Type: text/xml; charset=utf-8\r\n";

}  // namespace

// A fresh soap:Envelope holding soap:Body and the operation element.
// Replaces any envelope the engine held. True when the operation exists.
bool CBaseWebServices::BuildEnvelope(const std::u16string& nameSpace, const std::u16string& action) {
  if (envelope_ != nullptr) host::HostXml::Release(envelope_);
  envelope_ = nullptr;
  operation_ = nullptr;

  envelope_ = host::HostXml::CreateElement("soap:Envelope");
  if (envelope_ == nullptr) return false;
  host::HostXml::SetAttribute(envelope_, "xmlns:xsi", u"http://www.w3.org/2001/XMLSchema-instance");
  host::HostXml::SetAttribute(envelope_, "xmlns:xsd", u"http://www.w3.org/2001/XMLSchema");
  host::HostXml::SetAttribute(envelope_, "xmlns:soap", u"http://schemas.xmlsoap.org/soap/envelope/");
  host::XmlElement body = host::HostXml::CreateChildElement(nullptr, "soap:Body");
  if (body == nullptr) return false;
  host::HostXml::AppendChild(envelope_, body);

  const std::string actionName = Utf8FromUtf16(action);
  operation_ = host::HostXml::CreateChildElement(nullptr, actionName.c_str());
  if (operation_ == nullptr) return false;
  host::HostXml::SetAttribute(operation_, "xmlns", nameSpace.c_str());
  host::HostXml::AppendChild(body, operation_);
  bodyKind_ = BodyKind::kSoap;
  return true;
}

std::u16string CBaseWebServices::PrepareSoapRequest(std::int32_t index) {
  OpenSession(false);
  const std::u16string nameSpace = NamespaceFor(index);
  const std::u16string action = ActionName(index);
  BuildEnvelope(nameSpace, action);
  return kSoapContentType + (u"SOAPAction: \"" + nameSpace + action + u"\"");
}

bool CBaseWebServices::AddParameter(const char* name, const std::u16string& value) {
  if (operation_ == nullptr) return false;
  host::XmlElement parameter = host::HostXml::CreateChildElement(nullptr, name);
  if (parameter == nullptr) return false;
  host::HostXml::AddText(parameter, nullptr, value.c_str(), 0);
  host::HostXml::AppendChild(operation_, parameter);
  return true;
}

bool CBaseWebServices::AddElementParameter(const char* name, host::XmlElement element) {
  if (operation_ == nullptr) {
    // The element was handed over; nobody else will free it.
    if (element != nullptr) host::HostXml::Release(element);
    return false;
  }
  host::XmlElement parameter = host::HostXml::CreateChildElement(nullptr, name);
  if (parameter == nullptr) {
    if (element != nullptr) host::HostXml::Release(element);
    return false;
  }
  if (element != nullptr) host::HostXml::AppendChild(parameter, element);
  host::HostXml::AppendChild(operation_, parameter);
  return true;
}

bool CBaseWebServices::FinishEnvelope() {
  if (envelope_ == nullptr) return false;
  host::HostByteText markup;
  host::HostXml::Serialize(envelope_, markup.handle());
  requestBody_.assign(kXmlDeclaration);
  requestBody_.append(markup.Value());
  return true;
}

XmlResponseHolder CBaseWebServices::ParsedSoapAnswer() const {
  if (bodyKind_ != BodyKind::kSoap) return {};
  return ParseAnswer(responseBytes_);
}

XmlResponseHolder CBaseWebServices::ParseResponse() const {
  XmlResponseHolder answer = ParsedSoapAnswer();
  if (bodyKind_ == BodyKind::kSoap) answerUnreadable_ = answer.root() == nullptr;
  return answer;
}

}  // namespace tarnwick
