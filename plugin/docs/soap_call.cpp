/*
 * Sends a session's SOAP calls and turns their failures into messages. A caller posts with
 * SendSoapCall, hands a false result to ShowRequestFailure, and uses ShowAnswerFailure when the
 * post went through but its answer gave no usable result.
 */
#include "plugin/docs/soap_call.h"

#include "plugin/docs/document_delegate.h"
#include "plugin/res/string_ids.h"

namespace tarnwick {

bool SendSoapCall(CDocWebServices& engine, SoapOperation operation,
                  std::initializer_list<SoapParameter> parameters, const ServiceRoot& root) {
  const std::optional<SoapRequest> call =
      BuildSoapRequest(operation, std::span<const SoapParameter>(parameters.begin(), parameters.size()));
  if (!call) {
    // Nothing was sent, so an error left by an earlier request is wiped; otherwise a caller's
    // ShowRequestFailure would report it on top of the message told here.
    engine.ClearFailure();
    ProcessDocumentDelegate().Tell(PlainNotice(res::kStrUnexpectedFailure));
    return false;
  }
  return engine.PostSoapRequest(*call, ServicePath(root, operation));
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
    ProcessDocumentDelegate().Tell(NoticeWithText(res::kStrAnswerUnreadable, engine.host()));
  } else {
    ProcessDocumentDelegate().Tell(PlainNotice(messageId));
  }
}

}  // namespace tarnwick
