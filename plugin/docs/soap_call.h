// Building and sending one SOAP call of a document session.
#pragma once

#include <initializer_list>
#include <string>

#include "plugin/docs/caml.h"
#include "plugin/net/doc_web_services.h"
#include "plugin/net/soap_envelope.h"
#include "plugin/util/busy_cursor.h"

namespace tarnwick {

// The element parameter `name` holding `node`.
inline SoapParameter CamlParameter(const char* name, CamlNode node) {
  return SoapParameter{name, {}, std::move(node)};
}

// Builds operation `operation` with `parameters` in order and posts it to
// its service under `root`. True when the request succeeded; failures are
// in the engine's lastError and httpStatus. A call the host could not
// build whole is not sent: message 1160 is told and both are 0.
bool SendSoapCall(CDocWebServices& engine, SoapOperation operation,
                  std::initializer_list<SoapParameter> parameters, const ServiceRoot& root);

// Tells `networkId` with lastError (and the server and reason in words) or
// `serverId` with httpStatus, through the engine's delegate. Nothing when
// neither is set.
void ShowRequestFailure(const CBaseWebServices& engine, std::uint32_t networkId, std::uint32_t serverId);

// After a reader failed on a request that went through, tells the document
// delegate that the server's answer could not be read when it was
// malformed, else message `messageId` (the answer said no).
void ShowAnswerFailure(const CBaseWebServices& engine, std::uint32_t messageId);

}  // namespace tarnwick
