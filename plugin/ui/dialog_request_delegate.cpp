#include "plugin/ui/dialog_request_delegate.h"

#include <algorithm>

#include "platform/browser/sign_in_browser.h"
#include "platform/credentials/target_information.h"
#include "platform/http/http_layer.h"
#include "platform/http/request_cancellation.h"
#include "platform/system/clock.h"
#include "plugin/docs/progress_display.h"
#include "plugin/res/string_ids.h"
#include "plugin/ui/web_browser_dlg.h"
#include "plugin/util/host_edition.h"
#include "plugin/util/messages.h"
#include "plugin/util/url_parts.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace credentials = platform::credentials;

namespace {

// A prompt that keeps failing is given up after this many tries.
constexpr int kMaxPromptTries = 5;

// Delivers the identity the newer prompt returned: user@domain and the
// packed password.
StoredCredentials FromSspiIdentity(const credentials::CredentialIdentity& identity) {
  credentials::EncodedCredentials encoded = credentials::EncodeIdentityAsStrings(identity);
  return StoredCredentials(Utf16FromUtf8(encoded.userName), Utf16FromUtf8(encoded.password));
}

// The older prompt delivers the name as typed.
StoredCredentials FromTypedIdentity(const credentials::CredentialIdentity& identity) {
  std::string user = identity.domain.empty() ? identity.user : identity.domain + "\\" + identity.user;
  return StoredCredentials(Utf16FromUtf8(user), Utf16FromUtf8(identity.password));
}

// Message 1190 naming what was denied and by which server. Both names go
// in at once, so a name holding "%s" stays as it is.
std::u16string AccessDeniedText(const FailureNotice& notice) {
  const std::u16string pattern = LoadMessage(res::kStrAccessDenied);
  // The second search starts behind the first placeholder. In "%s on %s" they are found at 0 and
  // 6, so the 4 characters between them are kept. A pattern with fewer than two placeholders is
  // returned unfilled.
  const std::size_t first = pattern.find(u"%s");
  const std::size_t second = first == std::u16string::npos ? first : pattern.find(u"%s", first + 2);
  if (second == std::u16string::npos) return pattern;
  return pattern.substr(0, first) + notice.denied + pattern.substr(first + 2, second - first - 2) +
         notice.authority + pattern.substr(second + 2);
}

std::u16string WithDetail(std::u16string text, const std::u16string& detail) {
  if (!detail.empty()) text += u"\r\n" + detail;
  return text;
}

// What was cancelled, by the text the failure would have had.
std::uint32_t CancelledText(std::uint32_t networkMessageId) {
  if (networkMessageId == res::kStrDownloadNetworkError) return res::kStrDownloadCancelled;
  if (networkMessageId == res::kStrUploadNetworkError) return res::kStrUploadCancelled;
  return res::kStrRequestCancelled;
}

// The busy-server wait is cut into pieces this long, so that a cancel ends it soon.
constexpr std::int64_t kWaitPieceMs = 100;

}  // namespace

std::optional<StoredCredentials> DialogRequestDelegate::AskCredentials(const std::u16string& host) {
  // The prompt needs the target name and package recorded for the host; without a record nobody is
  // asked.
  auto info = credentials::TargetInformationStore::Process().Find(Utf8FromUtf16(host));
  if (!info) return std::nullopt;

  // The DNS name is preferred for display; the target name stands in when it is empty. The
  // reference points into info, which lives until the method returns.
  const std::string& shownName = info->dnsServerName.empty() ? info->targetName : info->dnsServerName;
  credentials::CredentialPromptRequest request;
  request.target = shownName;
  request.message =
      Utf8FromUtf16(FormatWithText(LoadMessage(res::kStrConnectingTo), Utf16FromUtf8(shownName)));
  request.packageName = info->packageName;

  const bool sspi = IsVistaOrLater();
  for (int pass = 0; pass < kMaxPromptTries; ++pass) {
    // The first pass shows a plain prompt, later ones report a failed logon. Later passes come
    // only from an outcome that is neither OK nor cancelled; cancelling ends the loop at once.
    request.authError = pass == 0 ? 0 : credentials::kLogonFailure;
    // Borrows the stored identity for the duration of the prompt; it is overwritten only after
    // Prompt has returned.
    request.prefill = sspi && enteredIdentity_ ? &*enteredIdentity_ : nullptr;
    credentials::CredentialIdentity entered;
    const auto outcome = credentials::ProcessCredentialPrompt().Prompt(request, entered);
    if (outcome == credentials::PromptOutcome::kCancelled) return std::nullopt;
    if (sspi) enteredIdentity_ = entered;  // pre-fills the next prompt, ok or not
    if (outcome != credentials::PromptOutcome::kOk) continue;
    return sspi ? FromSspiIdentity(entered) : FromTypedIdentity(entered);
  }
  return std::nullopt;
}

bool DialogRequestDelegate::ConfirmUntrustedCertificate(const std::u16string&) {
  return ShowMessageBox(LoadMessage(res::kStrAskUntrustedCertificate), {}, kMbYesNo | kMbIconExclamation,
                        nullptr) == kIdYes;
}

bool DialogRequestDelegate::ConfirmCertificateForOtherServer(const std::u16string& authority,
                                                             const std::u16string& names) {
  // Both go in at once, so a name holding "%s" stays as it is.
  const std::u16string pattern = LoadMessage(res::kStrAskCertificateForOtherName);
  const std::size_t first = pattern.find(u"%s");
  const std::size_t second = first == std::u16string::npos ? first : pattern.find(u"%s", first + 2);
  if (second == std::u16string::npos) return ConfirmUntrustedCertificate(authority);
  const std::u16string text = pattern.substr(0, first) + authority +
                              pattern.substr(first + 2, second - first - 2) + names +
                              pattern.substr(second + 2);
  return ShowMessageBox(text, {}, kMbYesNo | kMbIconExclamation, nullptr) == kIdYes;
}

std::optional<std::u16string> DialogRequestDelegate::RunFormsSignIn(const FormsSignInRequest& request) {
  SignInMemory& memory = ProcessSignInMemory();
  // The memory is shared by the process, so it is emptied before the attempt, to keep an earlier
  // cookie from passing for this one's result, and again once the text is copied out.
  memory.cookieText.clear();
  bool found = false;
  if (!request.freshSignIn) {
    // A cookie the user's own browser already holds for the site.
    if (auto stored =
            platform::browser::ProcessBrowser().ReadCookies(SchemeAndAuthority(request.authorityUrl))) {
      memory.cookieText = std::move(*stored);
      found = true;
    }
  }
  if (!found) {
    // The dialog fills the cookie text when it reaches the landing page.
    CWebBrowserDlg signIn(request.serverUrl);
    // The probe runs first, and the dialog is shown only when it succeeds.
    found = signIn.ProbeFormsSignIn(static_cast<std::uint16_t>(request.port)) && signIn.DoModal() == kIdOk;
  }
  std::optional<std::u16string> cookie;
  // Closing the dialog with OK is not enough: without cookie text the sign-in counts as failed.
  if (found && !memory.cookieText.empty()) cookie = memory.cookieText;
  memory.cookieText.clear();
  return cookie;
}

void DialogRequestDelegate::TellCancelled(const FailureNotice& notice) {
  const std::uint32_t serial = platform::http::RequestCancellation::Serial();
  if (serial != 0 && serial == cancelTold_) return;
  cancelTold_ = serial;
  ShowMessageBox(LoadMessage(CancelledText(notice.messageId)), {}, kMbIconInformation, notice.owner);
}

void DialogRequestDelegate::TellFailure(const FailureNotice& notice) {
  if (notice.kind == FailureKind::kNetworkError && notice.code == platform::http::kErrorOperationCancelled) {
    TellCancelled(notice);
    return;
  }
  switch (notice.kind) {
    case FailureKind::kBasicSignInOnly:
      ShowMessageBox(FormatWithText(LoadMessage(res::kStrBasicSignInOnly), notice.server), {}, kMbIconError,
                     notice.owner);
      return;
    case FailureKind::kCredentialsRefused:
      ShowMessageBox(FormatWithText(LoadMessage(res::kStrCredentialsRefused), notice.server), {},
                     kMbIconExclamation, notice.owner);
      return;
    case FailureKind::kAccessDenied:
      ShowMessageBox(AccessDeniedText(notice), {}, kMbOk | kMbIconError, notice.owner);
      return;
    case FailureKind::kCannotConnect:
      ShowMessageBox(WithDetail(LoadMessage(res::kStrCannotConnectToServer), notice.detail), {}, kMbIconError,
                     notice.owner);
      return;
    case FailureKind::kNetworkError:
    case FailureKind::kServerError:
      ShowMessageBox(WithDetail(FormatWithNumber(LoadMessage(notice.messageId), notice.code), notice.detail),
                     {}, kMbIconError, notice.owner);
      return;
    case FailureKind::kMessage:
      ShowError(notice.messageId, notice.owner);
      return;
  }
}

void DialogRequestDelegate::WaitForBusyServer(std::int64_t seconds) {
  ProgressDisplay& display = TheProgressDisplay();
  const std::u16string line = FormatWithNumber(LoadMessage(res::kStrServerBusyRetrying), seconds);
  const bool ownBar = !display.IsOpen();
  const std::u16string previous = display.Text();
  if (ownBar) {
    display.Open();
    display.SetRange(0, 1);
  }
  display.SetText(line);
  {
    // A cancel now stops the wait, and the request it waits for.
    const platform::http::TransferInProgress waiting;
    for (std::int64_t left = seconds * 1000; left > 0 && !platform::http::RequestCancellation::Requested();
         left -= kWaitPieceMs) {
      platform::system::SleepFor(std::min(left, kWaitPieceMs));
      platform::http::RunTransferWaitHook();
    }
  }
  if (ownBar) {
    display.Close();
  } else {
    display.SetText(previous);
  }
}

}  // namespace tarnwick
