// Building and sending one SOAP call of a document session.
#pragma once

#include <initializer_list>
#include <string>

#include "plugin/docs/caml.h"
#include "plugin/net/doc_web_services.h"
#include "plugin/net/soap_operations.h"

namespace tarnwick {

// A text parameter (element == null) or an element parameter. With
// `isElement` an element that could not be built (null) stops the call.
struct SoapParameter {
  const char* name;
  std::u16string text;
  host::XmlElement element = nullptr;
  bool isElement = false;
};

// The element parameter `name` built from `node`.
inline SoapParameter CamlParameter(const char* name, const CamlNode& node) {
  return SoapParameter{name, {}, BuildCaml(node), true};
}

// Builds operation `operation` with `parameters` in order and posts it to
// `path`. Returns the send result (1 on success); failures are in the
// engine's lastError and httpStatus. A call the host could not build whole
// is not sent: message 1160 is shown and both are 0.
int SendSoapCall(CDocWebServices& engine, SoapOperation operation,
                 std::initializer_list<SoapParameter> parameters, const std::u16string& path);

// Shows `networkId` with lastError (and the server and reason in words) or
// `serverId` with httpStatus, owned by the host's main window. Nothing when
// neither is set.
void ShowRequestFailure(const CBaseWebServices& engine, std::uint32_t networkId, std::uint32_t serverId);

// After a reader failed on a request that went through: that the server's
// answer could not be read when it was malformed, else message `messageId`
// (the answer said no).
void ShowAnswerFailure(const CBaseWebServices& engine, std::uint32_t messageId);

// The busy cursor for the lifetime of the object, then the normal one.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

void ShowBusyCursor();
void ShowNormalCursor();

}  // namespace tarnwick
