/*
 * Assembles a SOAP envelope in the engine, posts it, and turns a failed call into a message for
 * the user. Callers test the result of SendSoapCall first: a zero leads to ShowRequestFailure,
 * which reads the engine's error and status, while an answer that arrived but could not be used
 * leads to ShowAnswerFailure. The engine holds this state, so a message has to be shown before the
 * next request on it.
 */
#include "plugin/docs/soap_call.h"

#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"

namespace tarnwick {

int SendSoapCall(CDocWebServices& engine, SoapOperation operation,
                 std::initializer_list<SoapParameter> parameters, const std::u16string& path) {
  const std::u16string soapHeaders = engine.PrepareSoapRequest(operation);
  bool whole = engine.operation() != nullptr;
  // Every parameter is handed over even after a failure: the engine frees
  // the elements.
  for (const SoapParameter& parameter : parameters) {
    if (parameter.element != nullptr || parameter.isElement) {
      // The engine call stands first in the condition so that && cannot skip it once `whole` is
      // false.
      whole = engine.AddElementParameter(parameter.name, parameter.element) && parameter.element != nullptr &&
              whole;
    } else {
      whole = engine.AddParameter(parameter.name, parameter.text) && whole;
    }
  }
  whole = engine.FinishEnvelope() && whole;
  // A call missing a part would ask the server something else (an update
  // without its cells, a query without its filter).
  if (!whole) {
    // With error and status cleared, a caller's ShowRequestFailure finds nothing set and adds no
    // second message.
    engine.ClearFailure();
    ShowError(res::kStrUnexpectedFailure);
    return 0;
  }
  return engine.SendRequest(u"POST", engine.BuildHeaders(soapHeaders), path);
}

void ShowRequestFailure(const CBaseWebServices& engine, std::uint32_t networkId, std::uint32_t serverId) {
  if (engine.lastError() != 0) {
    engine.ReportNetworkFailure(networkId);
  } else if (engine.httpStatus() != 0) {
    engine.ReportServerFailure(serverId);
  }
}

void ShowAnswerFailure(const CBaseWebServices& engine, std::uint32_t messageId) {
  if (engine.answerUnreadable()) {
    ShowMessageBox(FormatWithText(LoadMessage(res::kStrAnswerUnreadable), engine.host()), {}, kMbIconError,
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
