// Deciding about retries, reporting failures and the certificate question.
#include "plugin/net/auth_caches.h"
#include "plugin/net/base_web_services.h"
#include "plugin/net/request_failure.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"
#include "plugin/util/percent_codec.h"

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
    if (!formsSignInOffered) {
      // SharePoint's ordinary "access denied": nothing to sign in to.
      ShowAccessDenied();
      return false;
    }
    fbaMode = true;
    if (port == 443) secure = true;
    if (!EnsureFbaCookie()) return false;
    forceFbaLogin = true;
    return true;
  }
  ShowError(status == 404 ? res::kStrNetworkResourceNotFound : res::kStrCannotConnectToServer);
  return false;
}

void CBaseWebServices::ShowAccessDenied() const {
  std::u16string what = subject;
  if (what.empty()) what = PercentDecodeForDisplay(AuthorityUrl() + lastRequestPath);
  const std::u16string pattern = LoadMessage(res::kStrAccessDenied);
  // Both names go in at once, so a name holding "%s" stays as it is.
  const std::size_t first = pattern.find(u"%s");
  const std::size_t second = first == std::u16string::npos ? first : pattern.find(u"%s", first + 2);
  std::u16string text = pattern;
  if (second != std::u16string::npos) {
    text = pattern.substr(0, first) + what + pattern.substr(first + 2, second - first - 2) + AuthorityUrl() +
           pattern.substr(second + 2);
  }
  ShowMessageBox(text, {}, kMbOk | kMbIconError, nullptr);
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
