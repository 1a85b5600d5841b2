/*
 * Plays back queued answers and keeps copies of what was shown. Calls that need an answer record
 * their view first and then take from the front of their own queue, so the record is complete even
 * when the queue is empty.
 */
#include "platform/dialogs/scripted_backend.h"

#include <algorithm>

namespace platform::dialogs {

void ScriptedDialogBackend::QueueActions(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) actions_.emplace_back(line);
}

std::optional<DialogAction> ScriptedDialogBackend::NextDialogAction(const DialogView& view) {
  // Must be worked out before the view joins views_, or no run would look new. Instances 7, 7, 8
  // add two entries to shown_.
  const bool firstOfRun = std::none_of(
      views_.begin(), views_.end(), [&](const DialogView& seen) { return seen.instance == view.instance; });
  if (firstOfRun) shown_.push_back(view);
  views_.push_back(view);
  while (!actions_.empty()) {
    std::string line = std::move(actions_.front());
    actions_.pop_front();
    std::string error;
    // One call may use up several lines: a bad line followed by a good one records a refusal and
    // returns the good one.
    if (auto action = ParseDialogAction(line, error)) return action;
    refusals_.push_back(error);
  }
  return std::nullopt;
}

void ScriptedDialogBackend::RefuseDialogAction(const DialogView&, std::string_view reason) {
  refusals_.emplace_back(reason);
}

void ScriptedDialogBackend::DialogEnded(const DialogView& view, std::int32_t result) {
  ended_.emplace_back(view, result);
}

std::int32_t ScriptedDialogBackend::ShowMessageBox(const MessageBoxView& box) {
  boxes_.push_back(box);
  if (boxAnswers_.empty()) return MessageBoxDeclined(box.style);
  const std::int32_t answer = boxAnswers_.front();
  boxAnswers_.pop_front();
  return answer;
}

CredentialPromptAnswer ScriptedDialogBackend::ShowCredentialPrompt(const CredentialPromptView& prompt) {
  prompts_.push_back(prompt);
  if (credentialAnswers_.empty()) return {};
  CredentialPromptAnswer answer = std::move(credentialAnswers_.front());
  credentialAnswers_.pop_front();
  return answer;
}

}  // namespace platform::dialogs
