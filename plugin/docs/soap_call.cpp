#include "plugin/docs/soap_call.h"

#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"

namespace tarnwick {

bool SendSoapCall(CDocWebServices& engine, SoapOperation operation,
                  std::initializer_list<SoapParameter> parameters, const ServiceRoot& root) {
  const std::optional<SoapRequest> call =
      BuildSoapRequest(operation, std::span<const SoapParameter>(parameters.begin(), parameters.size()));
  if (!call) {
    engine.ClearFailure();
    ShowError(res::kStrUnexpectedFailure);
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
    ShowMessageBox(FormatWithText(LoadMessage(res::kStrAnswerUnreadable), engine.host()), {}, kMbIconError,
                   nullptr);
  } else {
    ShowError(messageId);
  }
}

}  // namespace tarnwick
