// A credential form that answers from a script instead of a user, and
// records what it was shown. For tests.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/credentials/dialog_credential_prompt.h"

namespace platform::credentials {

struct ScriptedFormAnswer {
  FormOutcome outcome = FormOutcome::kSubmitted;
  std::string userName;
  std::string password;
};

class ScriptedCredentialForm final : public CredentialForm {
 public:
  // Queues the answer to the next Show.
  void Answer(ScriptedFormAnswer answer) { answers_.push_back(std::move(answer)); }

  // Gives the next queued answer; kCancelled when the script is used up.
  FormOutcome Show(const CredentialFormContent& content, CredentialFormAnswer& answer) override;

  // Every content shown, oldest first.
  const std::vector<CredentialFormContent>& Shown() const { return shown_; }

 private:
  std::deque<ScriptedFormAnswer> answers_;
  std::vector<CredentialFormContent> shown_;
};

}  // namespace platform::credentials
