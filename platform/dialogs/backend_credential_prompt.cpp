/*
 * Carries a credential form's content to the dialog backend and the answer back, copying field by
 * field between the two layers' separate types. BackendCredentialPrompt adds no rules of its own:
 * it holds a DialogCredentialPrompt built over this form and forwards to it, so name splitting and
 * the keeping of a prefilled password happen there.
 */
#include "platform/dialogs/backend_credential_prompt.h"

#include "platform/dialogs/dialog_backend.h"

namespace platform::dialogs {

credentials::FormOutcome BackendCredentialForm::Show(const credentials::CredentialFormContent& content,
                                                     credentials::CredentialFormAnswer& answer) {
  CredentialPromptView view;
  view.message = content.message;
  view.target = content.target;
  view.errorText = content.errorText;
  view.userName = content.userName;
  view.passwordPrefilled = content.passwordPrefilled;
  CredentialPromptAnswer shown = ShowCredentialPrompt(view);
  switch (shown.outcome) {
    case CredentialPromptOutcome::kCancelled:
      // Each way out of this method wipes the local password; an outcome added to the switch has
      // to do the same before it returns.
      credentials::WipeSecret(shown.password);
      return credentials::FormOutcome::kCancelled;
    case CredentialPromptOutcome::kFailed:
      credentials::WipeSecret(shown.password);
      return credentials::FormOutcome::kFailed;
    case CredentialPromptOutcome::kSubmitted:
      break;
  }
  answer.userName = shown.userName;
  answer.password = shown.password;
  credentials::WipeSecret(shown.password);
  return credentials::FormOutcome::kSubmitted;
}

BackendCredentialPrompt::BackendCredentialPrompt() : prompt_(std::make_unique<BackendCredentialForm>()) {}

credentials::PromptOutcome BackendCredentialPrompt::Prompt(
    const credentials::CredentialPromptRequest& request, credentials::CredentialIdentity& entered) {
  return prompt_.Prompt(request, entered);
}

}  // namespace platform::dialogs
