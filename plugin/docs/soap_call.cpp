#include "plugin/docs/soap_call.h"

#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"

namespace tarnwick {

int SendSoapCall(CDocWebServices& engine, SoapOperation operation, std::initializer_list<SoapParameter> parameters,
                 const std::u16string& path) {
  const std::u16string soapHeaders = engine.PrepareSoapRequest(operation);
  for (const SoapParameter& parameter : parameters) {
    if (parameter.element != nullptr) {
      engine.AddElementParameter(parameter.name, parameter.element);
    } else {
      engine.AddParameter(parameter.name, parameter.text);
    }
  }
  engine.FinishEnvelope();
  return engine.SendRequest(u"POST", engine.BuildHeaders(soapHeaders), path);
}

void ShowRequestFailure(const CBaseWebServices& engine, std::uint32_t networkId, std::uint32_t serverId) {
  if (engine.lastError != 0) {
    engine.ShowNetworkError(networkId);
  } else if (engine.httpStatus != 0) {
    ShowErrorCode(serverId, engine.httpStatus);
  }
}

void ShowAnswerFailure(const CBaseWebServices& engine, std::uint32_t messageId) {
  if (engine.answerUnreadable) {
    ShowMessageBox(FormatWithText(LoadMessage(res::kStrAnswerUnreadable), engine.host), {}, kMbIconError,
                   nullptr);
  } else {
    ShowError(messageId);
  }
}

void ShowBusyCursor() { host::HostCursor::Set(host::HostCursor::Load(host::HostCursor::kBusyCursor)); }
void ShowNormalCursor() { host::HostCursor::Set(host::HostCursor::Load(host::HostCursor::kNormalCursor)); }

BusyCursor::BusyCursor() { ShowBusyCursor(); }
BusyCursor::~BusyCursor() { ShowNormalCursor(); }

}  // namespace tarnwick
