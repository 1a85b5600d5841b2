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
constexpr std::uint32_t kIgnoredCertificateErrors = http::kSecurityIgnoreUnknownCa |
                                                    http::kSecurityIgnoreCertCnInvalid |
                                                    http::kSecurityIgnoreCertDateInvalid;

// The layer's own numbers; the others are the system's (a file, memory).
bool IsNetworkError(std::uint32_t error) { return error >= 12000 && error < 13000; }

std::uint32_t ReasonMessage(http::FailureReason reason) {
  switch (reason) {
    case http::FailureReason::kNameNotResolved:
      return res::kStrReasonNameNotResolved;
    case http::FailureReason::kConnectionRefused:
      return res::kStrReasonConnectionRefused;
    case http::FailureReason::kUnreachable:
      return res::kStrReasonUnreachable;
    case http::FailureReason::kTimedOut:
      return res::kStrReasonTimedOut;
    case http::FailureReason::kCertificateNotTrusted:
      return res::kStrReasonCertificateNotTrusted;
    case http::FailureReason::kConnectionBroken:
      return res::kStrReasonConnectionBroken;
    case http::FailureReason::kInvalidAnswer:
      return res::kStrAnswerUnreadable;
    case http::FailureReason::kAnswerTooLarge:
      return res::kStrAnswerTooLarge;
    case http::FailureReason::kUnknown:
      break;
  }
  return 0;
}

}  // namespace

bool CBaseWebServices::HandleRequestError(std::uint32_t status) {
  if (status == 0) {
    if (lastError == http::kErrorLoginFailure) return TellRefusedThenPrompt();
    if (lastError == http::kErrorSecureFailure) return ConfirmUntrustedCertificate();
  } else if (status == 401) {
    if (onlyUnusableSignIn_) {
      ShowMessageBox(FormatWithText(LoadMessage(res::kStrBasicSignInOnly), host), {}, kMbIconError, nullptr);
      return false;
    }
    if (storedCredentialsRefused_) return TellRefusedThenPrompt();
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
  if (status == 404) {
    ShowError(res::kStrNetworkResourceNotFound);
    return false;
  }
  std::u16string text = LoadMessage(res::kStrCannotConnectToServer);
  const std::u16string why = status == 0 ? FailureInWords() : ServerBusyInWords();
  if (!why.empty()) text += u"\r\n" + why;
  ShowMessageBox(text, {}, kMbIconError, nullptr);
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

void CBaseWebServices::ReportFailure(std::uint32_t networkMessageId, std::uint32_t serverMessageId,
                                     bool rethrow, host::WindowHandle owner) {
  if (lastError != 0) {
    ShowNetworkError(networkMessageId, owner);
  } else if (httpStatus != 0) {
    if (rethrow) throw RequestFailure(httpStatus);
    ShowServerError(serverMessageId, owner);
  }
}

bool CBaseWebServices::TellRefusedThenPrompt() {
  ShowMessageBox(FormatWithText(LoadMessage(res::kStrCredentialsRefused), host), {}, kMbIconExclamation,
                 nullptr);
  return PromptCredentials();
}

void CBaseWebServices::ShowNetworkError(std::uint32_t networkMessageId, host::WindowHandle owner) const {
  std::u16string text = FormatWithNumber(LoadMessage(networkMessageId), lastError);
  const std::u16string why = FailureInWords();
  if (!why.empty()) text += u"\r\n" + why;
  ShowMessageBox(text, {}, kMbIconError, owner);
}

std::u16string CBaseWebServices::ServerBusyInWords() const {
  if (serverBusy.sends == 0 || !IsServerBusyStatus(httpStatus)) return {};
  std::u16string text = FormatWithText(LoadMessage(res::kStrServerStayedBusy), host);
  text = FormatWithNumber(text, serverBusy.sends);
  return FormatWithNumber(text, serverBusy.waitedSeconds);
}

void CBaseWebServices::ShowServerError(std::uint32_t serverMessageId, host::WindowHandle owner) const {
  std::u16string text = FormatWithNumber(LoadMessage(serverMessageId), httpStatus);
  const std::u16string busy = ServerBusyInWords();
  if (!busy.empty()) text += u"\r\n" + busy;
  ShowMessageBox(text, {}, kMbIconError, owner);
}

std::u16string CBaseWebServices::FailureInWords() const {
  if (lastError == 0 || !IsNetworkError(lastError)) return {};
  const http::FailureReason reason =
      failureReason != http::FailureReason::kUnknown ? failureReason : http::ReasonForError(lastError);
  const std::uint32_t id = ReasonMessage(reason);
  if (id == 0) return {};
  std::u16string text = FormatWithText(LoadMessage(id), host);
  if (id == res::kStrAnswerTooLarge)
    text = FormatWithNumber(text, static_cast<long long>(http::MaxAnswerBytes()));
  return text;
}

bool CBaseWebServices::ConfirmUntrustedCertificate() {
  const std::int32_t answer = ShowMessageBox(LoadMessage(res::kStrAskUntrustedCertificate), {},
                                             kMbYesNo | kMbIconExclamation, nullptr);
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
