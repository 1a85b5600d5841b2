// Deciding about retries, and what the delegate is asked and told.
#include "plugin/net/request_errors.h"

#include <utility>

#include "plugin/net/auth_caches.h"
#include "plugin/net/base_web_services.h"
#include "plugin/net/request_failure.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/message_text.h"
#include "plugin/util/percent_codec.h"

namespace tarnwick {
namespace http = platform::http;

namespace {
// One confirmed exception sets all three bits, whichever certificate problem the user was asked
// about.
constexpr std::uint32_t kIgnoredCertificateErrors = http::kSecurityIgnoreUnknownCa |
                                                    http::kSecurityIgnoreCertCnInvalid |
                                                    http::kSecurityIgnoreCertDateInvalid;

// 0 means there is no text for the reason, and FailureInWords then gives no detail line. Both
// kinds of timeout share one text here, though ServerCannotBeReached tells them apart.
std::uint32_t ReasonMessage(http::FailureReason reason) {
  switch (reason) {
    case http::FailureReason::kNameNotResolved:
      return res::kStrReasonNameNotResolved;
    case http::FailureReason::kConnectionRefused:
      return res::kStrReasonConnectionRefused;
    case http::FailureReason::kUnreachable:
      return res::kStrReasonUnreachable;
    case http::FailureReason::kTimedOut:
    case http::FailureReason::kConnectTimedOut:
      return res::kStrReasonTimedOut;
    case http::FailureReason::kCertificateNotTrusted:
      return res::kStrReasonCertificateNotTrusted;
    case http::FailureReason::kConnectionBroken:
      return res::kStrReasonConnectionBroken;
    case http::FailureReason::kInvalidAnswer:
      return res::kStrAnswerUnreadable;
    case http::FailureReason::kAnswerTooLarge:
      return res::kStrAnswerTooLarge;
    case http::FailureReason::kTooSlow:
      return res::kStrReasonTooSlow;
    case http::FailureReason::kCancelled:
      return res::kStrReasonCancelled;
    case http::FailureReason::kCertificateForOtherName:
      return res::kStrReasonCertificateForOtherName;
    case http::FailureReason::kHeaderTooLarge:
      return res::kStrReasonHeaderTooLarge;
    case http::FailureReason::kTooManyRedirects:
      return res::kStrReasonTooManyRedirects;
    case http::FailureReason::kRedirectRefused:
      return res::kStrReasonRedirectRefused;
    case http::FailureReason::kOutOfMemory:
      return res::kStrReasonOutOfMemory;
    case http::FailureReason::kInvalidRequest:
      return res::kStrReasonInvalidRequest;
    case http::FailureReason::kInvalidAddress:
      return res::kStrReasonInvalidAddress;
    case http::FailureReason::kSignInRefused:
      return res::kStrReasonSignInRefused;
    case http::FailureReason::kResendRefused:
      return res::kStrReasonResendRefused;
    case http::FailureReason::kHeaderMissing:
      return res::kStrReasonHeaderMissing;
    case http::FailureReason::kInternal:
      return res::kStrReasonInternal;
    case http::FailureReason::kProxyFailed:
      return res::kStrReasonProxyFailed;
    case http::FailureReason::kUnknown:
      break;
  }
  return 0;
}

// `pattern` with its first "%s" replaced by `first` and its second by
// `second`, both at once: a name holding "%s" stays as it is.
std::u16string FormatWithTwoTexts(const std::u16string& pattern, const std::u16string& first,
                                  const std::u16string& second) {
  // For "A %s B %s", `one` is 2 and `two` is 7, so the text kept between them is substr(4, 3), " B
  // ". Replacing one after the other would find a "%s" inside the first name.
  const std::size_t one = pattern.find(u"%s");
  // The search for the second starts behind the first, and is skipped when there is no first: npos
  // + 2 would wrap round to 1. With fewer than two places the pattern is filled with `first`
  // alone.
  const std::size_t two = one == std::u16string::npos ? one : pattern.find(u"%s", one + 2);
  if (two == std::u16string::npos) return FormatWithText(pattern, first);
  return pattern.substr(0, one) + first + pattern.substr(one + 2, two - one - 2) + second +
         pattern.substr(two + 2);
}

// The numbers a reason's text takes beside the server.
std::u16string WithLimits(std::u16string text, http::FailureReason reason) {
  if (reason == http::FailureReason::kAnswerTooLarge)
    return FormatWithNumber(text, static_cast<long long>(http::MaxAnswerBytes()));
  if (reason == http::FailureReason::kTooSlow) {
    // The bytes go in first and the seconds second, into the text the first call returned.
    const http::Timeouts limits = http::DefaultTimeouts();
    text = FormatWithNumber(text, limits.lowSpeedBytes);
    return FormatWithNumber(text, limits.lowSpeedSeconds);
  }
  return text;
}

// A text `messageId` naming `code`, with a line of why under it.
FailureNotice NumberedNotice(FailureKind kind, std::uint32_t messageId, std::uint32_t code,
                             std::u16string detail, host::WindowHandle owner) {
  FailureNotice notice = MessageNotice(messageId, owner);
  // MessageNotice has set the kind to kMessage, so the real kind must be set after it.
  notice.kind = kind;
  notice.code = code;
  notice.detail = std::move(detail);
  return notice;
}

}  // namespace

bool ServerCannotBeReached(std::uint32_t error, http::FailureReason reason) {
  // A reason the caller knows wins; only an unknown one is derived from the error number.
  if (reason == http::FailureReason::kUnknown) reason = http::ReasonForError(error);
  // Only failures to make the connection count. A plain kTimedOut falls to the default, unlike
  // kConnectTimedOut, as it does not show that the connection failed.
  switch (reason) {
    case http::FailureReason::kNameNotResolved:
    case http::FailureReason::kConnectionRefused:
    case http::FailureReason::kUnreachable:
    case http::FailureReason::kConnectTimedOut:
      return true;
    case http::FailureReason::kProxyFailed:
      // The proxy's name not found: no network. A proxy that answered and
      // refused the tunnel was reached.
      return error == http::kErrorNameNotResolved;
    default:
      return false;
  }
}

// True means the request is worth sending again, because the user supplied or allowed something
// new. False means to give up: the user was told here or declined. Status 0 stands for no HTTP
// answer, and then lastError_ decides; any such error without a branch of its own runs on to the
// general notice at the end.
bool CBaseWebServices::HandleRequestError(std::uint32_t status) {
  if (status == 0) {
    // The user stopped it: nothing more is tried or asked.
    if (lastError_ == http::kErrorOperationCancelled) {
      ReportNetworkFailure(res::kStrOperationNetworkError);
      return false;
    }
    if (lastError_ == http::kErrorLoginFailure) return TellRefusedThenAsk();
    if (lastError_ == http::kErrorSecureFailure) return ConfirmUntrustedCertificate();
  } else if (status == 401) {
    // Another password would not help here, so the user is told why and no prompt follows.
    if (onlyUnusableSignIn_) {
      FailureNotice notice;
      notice.kind = FailureKind::kBasicSignInOnly;
      notice.server = host_;
      Delegate().TellFailure(notice);
      return false;
    }
    // Credentials that were already tried and refused are reported before the next prompt;
    // otherwise the prompt comes at once.
    if (storedCredentialsRefused_) return TellRefusedThenAsk();
    return AskCredentials();
  } else if (status == 403) {
    if (!formsSignInOffered_) {
      // SharePoint's ordinary "access denied": nothing to sign in to.
      TellAccessDenied();
      return false;
    }
    fbaMode_ = true;
    // Port 443 is taken as HTTPS, and this is settled before the cookie is obtained.
    if (port_ == 443) secure_ = true;
    if (!EnsureFbaCookie()) return false;
    // Set only once a cookie was had: a sign-in that fails or is cancelled returns above and
    // leaves the flag as it was.
    forceFbaLogin_ = true;
    return true;
  }
  if (status == 404) {
    ReportError(res::kStrNetworkResourceNotFound);
    return false;
  }
  // Reached with status 0 and an error not handled above, or with a status other than 401, 403 and
  // 404. An empty detail just leaves out the line under the text.
  FailureNotice notice;
  notice.kind = FailureKind::kCannotConnect;
  notice.detail = status == 0 ? FailureInWords() : ServerBusyInWords();
  Delegate().TellFailure(notice);
  return false;
}

void CBaseWebServices::TellAccessDenied() const {
  FailureNotice notice;
  notice.kind = FailureKind::kAccessDenied;
  notice.denied = subject_;
  // The subject set for the request names what was refused; without one, the address is put
  // together from the server and the last path and decoded for reading.
  if (notice.denied.empty()) notice.denied = PercentDecodeForDisplay(AuthorityUrl() + lastRequestPath_);
  notice.authority = AuthorityUrl();
  Delegate().TellFailure(notice);
}

void CBaseWebServices::ReportFailure(std::uint32_t networkMessageId, std::uint32_t serverMessageId,
                                     bool rethrow, host::WindowHandle owner) {
  // A transport error goes before the HTTP status, so a status is not reported while lastError_ is
  // set. `rethrow` matters only for the status: a network failure is told even when it is true.
  // With both at 0 nothing happens.
  if (lastError_ != 0) {
    ReportNetworkFailure(networkMessageId, owner);
  } else if (httpStatus_ != 0) {
    if (rethrow) throw RequestFailure(httpStatus_);
    ReportServerFailure(serverMessageId, owner);
  }
}

// TellFailure returns once the user has seen the notice, so the prompt comes after it and not on
// top of it. The result is the prompt's alone.
bool CBaseWebServices::TellRefusedThenAsk() {
  FailureNotice notice;
  notice.kind = FailureKind::kCredentialsRefused;
  notice.server = host_;
  Delegate().TellFailure(notice);
  return AskCredentials();
}

void CBaseWebServices::ReportNetworkFailure(std::uint32_t networkMessageId, host::WindowHandle owner) const {
  Delegate().TellFailure(
      NumberedNotice(FailureKind::kNetworkError, networkMessageId, lastError_, FailureInWords(), owner));
}

void CBaseWebServices::ReportServerFailure(std::uint32_t serverMessageId, host::WindowHandle owner) const {
  Delegate().TellFailure(
      NumberedNotice(FailureKind::kServerError, serverMessageId, httpStatus_, ServerBusyInWords(), owner));
}

void CBaseWebServices::ReportError(std::uint32_t messageId, host::WindowHandle owner) const {
  Delegate().TellFailure(MessageNotice(messageId, owner));
}

std::u16string CBaseWebServices::ServerBusyInWords() const {
  // Needs both a count of sends and a last status that still says busy. If the server was busy at
  // first but then answered with some other failure, the busy line would mislead, so the text is
  // empty.
  if (serverBusy_.sends == 0 || !IsServerBusyStatus(httpStatus_)) return {};
  std::u16string text = FormatWithText(LoadMessage(res::kStrServerStayedBusy), host_);
  text = FormatWithNumber(text, serverBusy_.sends);
  return FormatWithNumber(text, serverBusy_.waitedSeconds);
}

std::u16string CBaseWebServices::FailureInWords() const {
  // Without a transport error there is nothing to explain, whatever failureReason_ holds.
  if (lastError_ == 0) return {};
  // Numbers from outside the layer (a local file) have no reason: not the
  // server's doing.
  const http::FailureReason reason =
      failureReason_ != http::FailureReason::kUnknown ? failureReason_ : http::ReasonForError(lastError_);
  // For example, a refused connection gives kStrReasonConnectionRefused, whose text is then filled
  // with the host name. An unknown reason gives 0, and the notice shows only its main text and
  // number.
  const std::uint32_t id = ReasonMessage(reason);
  if (id == 0) return {};
  // Numbers first: a server name holding "%d" stays as it is.
  const std::u16string pattern = WithLimits(LoadMessage(id), reason);
  // This is the only reason whose text names two things: the host asked for, then the names in
  // failureDetail_ that the certificate is for.
  if (reason == http::FailureReason::kCertificateForOtherName)
    return FormatWithTwoTexts(pattern, host_, failureDetail_);
  return FormatWithText(pattern, host_);
}

bool CBaseWebServices::ConfirmUntrustedCertificate() {
  // A certificate for another name gets its own question, because the user can judge it better
  // when the names are shown. Other certificate failures get the general one.
  const bool confirmed = failureReason_ == http::FailureReason::kCertificateForOtherName
                             ? Delegate().ConfirmCertificateForOtherServer(authority_, failureDetail_)
                             : Delegate().ConfirmUntrustedCertificate(authority_);
  if (!confirmed) return false;
  // Kept in the process's sign-in memory and not in this object, so other requests to the same
  // authority find it too. The key is the authority, so a different authority is asked about
  // separately. ApplyCertificateOptions reads it for the next send.
  ProcessSignInMemory().certificateExceptions.insert(authority_);
  return true;
}

void CBaseWebServices::ApplyCertificateOptions(http::HttpRequest& request) const {
  // Checks stay as they are unless the connection is secure and the user made an exception for
  // exactly this authority.
  if (!secure_ || ProcessSignInMemory().certificateExceptions.count(authority_) == 0) return;
  std::uint32_t flags = 0;
  // If the present flags cannot be read, none are set: the request goes out with its normal checks
  // and fails again, rather than losing flags it had.
  if (!request.QuerySecurityFlags(flags)) return;
  // The bits are added to those present, so options set elsewhere on the request survive.
  request.SetSecurityFlags(flags | kIgnoredCertificateErrors);
}

}  // namespace tarnwick
