// The module's RequestDelegate: the credential prompt, the host's message
// boxes and the forms sign-in dialog.
#pragma once

#include <optional>

#include "platform/credentials/credential_prompt.h"
#include "plugin/net/request_delegate.h"

namespace tarnwick {

class DialogRequestDelegate final : public RequestDelegate {
 public:
  // Up to five prompts for `host` (its challenge must have been seen),
  // pre-filled from Vista on with what was entered last.
  std::optional<StoredCredentials> AskCredentials(const std::u16string& host) override;
  // Yes/No question 1054.
  bool ConfirmUntrustedCertificate(const std::u16string& authority) override;
  // The question naming the server and the names the certificate is for.
  bool ConfirmCertificateForOtherServer(const std::u16string& authority,
                                        const std::u16string& names) override;
  // The user's own browser cookies for the site, unless a fresh sign-in is
  // asked for; else the sign-in dialog.
  std::optional<std::u16string> RunFormsSignIn(const FormsSignInRequest& request) override;
  // The notice's text in the host's message box. A cancelled request
  // (12017) is told as cancelled, and once per cancel: the requests after
  // it fail the same way and say nothing.
  void TellFailure(const FailureNotice& notice) override;
  // The wait on the progress line (its own bar when none is open), then
  // the line as it was. A cancel ends the wait early.
  void WaitForBusyServer(std::int64_t seconds) override;

 private:
  void TellCancelled(const FailureNotice& notice);

  // What the last prompt returned, ok or not; pre-fills the next one.
  std::optional<platform::credentials::CredentialIdentity> enteredIdentity_;
  // The cancel last told (RequestCancellation::Serial()); 0: none yet.
  std::uint32_t cancelTold_ = 0;
};

}  // namespace tarnwick
