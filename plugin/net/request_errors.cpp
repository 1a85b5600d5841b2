// Deciding about retries, reporting failures and the certificate question.
#include "plugin/net/auth_caches.h"
#include "plugin/net/base_web_services.h"
#include "plugin/net/request_failure.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"

namespace tarnwick {
namespace http = platform::http;

namespace {
constexpr std::uint32_t kIgnoredCertificateErrors =
    http::kSecurityIgnoreUnknownCa | http::kSecurityIgnoreCertCnInvalid | http::kSecurityIgnoreCertDateInvalid;
}

bool CBaseWebServices::HandleRequestError(std::uint32_t status) {
  if (status == 0) {
    if (lastError == http::kErrorLoginFailure) return PromptCredentials();
    if (lastError == http::kErrorSecureFailure) return ConfirmUntrustedCertificate();
  } else if (status == 401) {
    return PromptCredentials();
  } else if (status == 403) {
    fbaMode = true;
    if (port == 443) secure = true;
    if (!EnsureFbaCookie()) return false;
    forceFbaLogin = true;
    return true;
  }
  ShowError(status == 404 ? res::kStrNetworkResourceNotFound : res::kStrCannotConnectToServer);
  return false;
}

void CBaseWebServices::ReportFailure(std::uint32_t networkMessageId, std::uint32_t serverMessageId, bool rethrow,
                                     host::WindowHandle owner) {
  if (lastError != 0) {
    ShowErrorCode(networkMessageId, lastError, owner);
  } else if (httpStatus != 0) {
    if (rethrow) throw RequestFailure(httpStatus);
    ShowErrorCode(serverMessageId, httpStatus, owner);
  }
}

bool CBaseWebServices::ConfirmUntrustedCertificate() {
  const std::int32_t answer = ShowMessageBox(LoadMessage(res::kStrAskUntrustedCertificate), {}, kMbYesNo | kMbIconExclamation, nullptr);
  if (answer != kIdYes) return false;
  ProcessSignInMemory().certificateExceptions.insert(authority);
  return true;
}

void CBaseWebServices::ApplyCertificateOptions(http::HttpRequest& request) const {
  if (!secure || ProcessSignInMemory().certificateExceptions.count(authority) == 0) return;
  std::uint32_t flags = 0;
  if (!request.QuerySecurityFlags(flags)) return;
  request.SetSecurityFlags(flags | kIgnoredCertificateErrors);
}

}  // namespace tarnwick
