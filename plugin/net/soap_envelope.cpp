// Building SOAP 1.1 requests and parsing their answers.
#include "plugin/net/base_web_services.h"
#include "plugin/net/soap_operations.h"
#include "plugin/shell/host_text.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

constexpr char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
constexpr char16_t kSoapContentType[] = u"Content-Type: text/xml; charset=utf-8\r\n";

// A fresh soap:Envelope holding soap:Body and the operation element.
// Replaces any envelope the engine held. 1 when the operation exists.
int BuildEnvelope(CBaseWebServices& engine, const std::u16string& nameSpace, const std::u16string& action) {
  if (engine.envelope != nullptr) host::HostXml::Release(engine.envelope);
  engine.envelope = nullptr;
  engine.operation = nullptr;

  engine.envelope = host::HostXml::CreateElement("soap:Envelope");
  if (engine.envelope == nullptr) return 0;
  host::HostXml::SetAttribute(engine.envelope, "xmlns:xsi", u"http://www.w3.org/2001/XMLSchema-instance");
  host::HostXml::SetAttribute(engine.envelope, "xmlns:xsd", u"http://www.w3.org/2001/XMLSchema");
  host::HostXml::SetAttribute(engine.envelope, "xmlns:soap", u"http://schemas.xmlsoap.org/soap/envelope/");
  host::XmlElement body = host::HostXml::CreateChildElement(nullptr, "soap:Body");
  if (body == nullptr) return 0;
  host::HostXml::AppendChild(engine.envelope, body);

  const std::string actionName = Utf8FromUtf16(action);
  engine.operation = host::HostXml::CreateChildElement(nullptr, actionName.c_str());
  if (engine.operation == nullptr) return 0;
  host::HostXml::SetAttribute(engine.operation, "xmlns", nameSpace.c_str());
  host::HostXml::AppendChild(body, engine.operation);
  engine.bodyKind = kBodySoap;
  return 1;
}

}  // namespace

std::u16string CBaseWebServices::PrepareSoapRequest(std::int32_t index) {
  OpenSession(0);
  const std::u16string nameSpace = NamespaceFor(index);
  const std::u16string action = ActionName(index);
  BuildEnvelope(*this, nameSpace, action);
  return kSoapContentType + (u"SOAPAction: \"" + nameSpace + action + u"\"");
}

bool CBaseWebServices::AddParameter(const char* name, const std::u16string& value) {
  if (operation == nullptr) return false;
  host::XmlElement parameter = host::HostXml::CreateChildElement(nullptr, name);
  if (parameter == nullptr) return false;
  host::HostXml::AddText(parameter, nullptr, value.c_str(), 0);
  host::HostXml::AppendChild(operation, parameter);
  return true;
}

bool CBaseWebServices::AddElementParameter(const char* name, host::XmlElement element) {
  if (operation == nullptr) {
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
  host::HostXml::AppendChild(operation, parameter);
  return true;
}

bool CBaseWebServices::FinishEnvelope() {
  if (envelope == nullptr) return false;
  host::HostByteText markup;
  host::HostXml::Serialize(envelope, markup.handle());
  requestBody.assign(kXmlDeclaration);
  requestBody.append(markup.Value());
  return true;
}

XmlResponseHolder CBaseWebServices::ParsedSoapAnswer() const {
  if (bodyKind != kBodySoap) return {};
  return ParseAnswer(responseBytes);
}

XmlResponseHolder CBaseWebServices::ParseResponse() const {
  XmlResponseHolder answer = ParsedSoapAnswer();
  if (bodyKind == kBodySoap) answerUnreadable_ = answer.root() == nullptr;
  return answer;
}

}  // namespace tarnwick
