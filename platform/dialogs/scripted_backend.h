// A backend for tests: answers dialogs from a queue of action lines (the
// grammar of dialog_action.h), message boxes and credential prompts from
// their own queues, and records everything it was shown. An empty queue
// is the end of input: the dialog is cancelled, the box declined, the
// prompt cancelled.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs/dialog_backend.h"

namespace platform::dialogs {

class ScriptedDialogBackend final : public DialogBackend {
 public:
  // Queues the next user actions, in order, for whichever dialog runs. A
  // line that does not parse is recorded as a refusal when its turn comes.
  void QueueActions(std::initializer_list<std::string_view> lines);
  void QueueMessageBoxAnswer(std::int32_t result) { boxAnswers_.push_back(result); }
  void QueueCredentialAnswer(CredentialPromptAnswer answer) {
    credentialAnswers_.push_back(std::move(answer));
  }

  // Every view handed to NextDialogAction, oldest first.
  const std::vector<DialogView>& views() const { return views_; }
  // The first view of each modal run, in the order the runs started.
  const std::vector<DialogView>& dialogsShown() const { return shown_; }
  // The last view of each run and its result, in the order the runs ended.
  const std::vector<std::pair<DialogView, std::int32_t>>& dialogsEnded() const { return ended_; }
  // Every refusal, parse errors included.
  const std::vector<std::string>& refusals() const { return refusals_; }
  const std::vector<MessageBoxView>& messageBoxes() const { return boxes_; }
  const std::vector<CredentialPromptView>& credentialPrompts() const { return prompts_; }
  std::size_t pendingActions() const { return actions_.size(); }

  std::optional<DialogAction> NextDialogAction(const DialogView& view) override;
  void RefuseDialogAction(const DialogView& view, std::string_view reason) override;
  void DialogEnded(const DialogView& view, std::int32_t result) override;
  std::int32_t ShowMessageBox(const MessageBoxView& box) override;
  CredentialPromptAnswer ShowCredentialPrompt(const CredentialPromptView& prompt) override;

 private:
  std::deque<std::string> actions_;
  std::deque<std::int32_t> boxAnswers_;
  std::deque<CredentialPromptAnswer> credentialAnswers_;
  std::vector<DialogView> views_;
  std::vector<DialogView> shown_;
  std::vector<std::pair<DialogView, std::int32_t>> ended_;
  std::vector<std::string> refusals_;
  std::vector<MessageBoxView> boxes_;
  std::vector<CredentialPromptView> prompts_;
};

}  // namespace platform::dialogs
