// Building and sending one SOAP call of a document session.
#pragma once

#include <initializer_list>
#include <string>

#include "plugin/net/doc_web_services.h"
#include "plugin/net/soap_operations.h"

namespace tarnwick {

// A text parameter (element == null) or an element parameter.
struct SoapParameter {
  const char* name;
  std::u16string text;
  host::XmlElement element = nullptr;
};

// Builds operation `operation` with `parameters` in order and posts it to
// `path`. Returns the send result (1 on success); failures are in the
// engine's lastError and httpStatus.
int SendSoapCall(CDocWebServices& engine, SoapOperation operation, std::initializer_list<SoapParameter> parameters,
                 const std::u16string& path);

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
