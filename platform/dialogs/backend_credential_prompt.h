// The process credential prompt drawn by the installed dialog backend: on
// the console it is the line "[credentials] MESSAGE" answered with
// "user NAME", "password TEXT" and "ok" or "cancel".
//
// The typed user name is read as the credential form does: "DOMAIN\name"
// gives the user name and the domain; "name@domain" (a user principal
// name) and a plain name are the user with an empty domain. Submitting the
// pre-filled name without a password keeps the pre-filled password.
//
// Lives in its own static library (platform_dialog_prompt) so that the
// shared dialog library needs nothing of the credential layer.
#pragma once

#include <memory>

#include "platform/credentials/credential_prompt.h"
#include "platform/credentials/dialog_credential_prompt.h"

namespace platform::dialogs {

// A credential form shown through CurrentDialogBackend().
class BackendCredentialForm final : public credentials::CredentialForm {
 public:
  // kSubmitted after "ok", kCancelled after "cancel" or at the end of
  // input, kFailed when the backend could not show the prompt.
  credentials::FormOutcome Show(const credentials::CredentialFormContent& content,
                                credentials::CredentialFormAnswer& answer) override;
};

// The CredentialPrompt to install with InstallCredentialPrompt: the
// credential form's rules over BackendCredentialForm.
class BackendCredentialPrompt final : public credentials::CredentialPrompt {
 public:
  BackendCredentialPrompt();

  // See CredentialPrompt::Prompt; an empty user name is kError.
  credentials::PromptOutcome Prompt(const credentials::CredentialPromptRequest& request,
                                    credentials::CredentialIdentity& entered) override;

 private:
  credentials::DialogCredentialPrompt prompt_;
};

}  // namespace platform::dialogs
