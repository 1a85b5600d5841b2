/*
 * Plays back queued answers in order, recording the content before checking the queue, so that a
 * Show past the script's end is recorded too.
 */
#include "platform/credentials/scripted_credential_form.h"

namespace platform::credentials {

FormOutcome ScriptedCredentialForm::Show(const CredentialFormContent& content, CredentialFormAnswer& answer) {
  shown_.push_back(content);
  if (answers_.empty()) return FormOutcome::kCancelled;
  ScriptedFormAnswer next = std::move(answers_.front());
  answers_.pop_front();
  answer.userName = next.userName;
  answer.password = next.password;
  // ScriptedFormAnswer has no wiping destructor, so this copy is wiped by hand.
  WipeSecret(next.password);
  return next.outcome;
}

}  // namespace platform::credentials
