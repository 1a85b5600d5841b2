#include "platform/dialogs/console_backend.h"

#include "platform/dialogs/dialog_action.h"
#include "platform/dialogs/dialog_transcript.h"

namespace platform::dialogs {
namespace {

// Overwrites a secret before its memory is released.
void WipeText(std::string& text) {
  // Writing through a volatile pointer keeps the compiler from dropping stores to memory that is
  // about to be released. The loop needs the old size, so clear() comes last.
  volatile char* bytes = text.data();
  for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = '\0';
  text.clear();
}

// Strips spaces and tabs at both ends and returns its own copy, so the result stays valid after
// the line it came from is wiped.
std::string Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

bool IsHelp(std::string_view word) { return word == "help" || word == "?"; }

// Maps the exact lower-case word only; whether the box has such a button is checked separately by
// MessageBoxOffers.
std::optional<std::int32_t> MessageBoxAnswerOf(std::string_view word) {
  if (word == "ok") return kResultOk;
  if (word == "cancel") return kResultCancel;
  if (word == "yes") return kResultYes;
  if (word == "no") return kResultNo;
  return std::nullopt;
}

// True when `number` is a password input of the web page `view` shows.
bool IsPagePassword(const DialogView& view, std::uint32_t number) {
  for (const ControlView& control : view.controls) {
    if (control.kind != ControlKind::kBrowser || !control.visible) continue;
    // Numbers start at 1 in each visible browser control and skip text items: for text, input,
    // text, input, the second input is number 2. If a page has fewer items than `number`, the
    // search goes on to the next browser control with a fresh count.
    std::uint32_t counted = 0;
    for (const PageItemView& item : control.pageItems) {
      if (item.kind == PageItemView::Kind::kText) continue;
      if (++counted == number) return item.kind == PageItemView::Kind::kInput && item.type == u"password";
    }
  }
  return false;
}

}  // namespace

ConsoleDialogBackend::ConsoleDialogBackend(Console& console) : console_(console) {}

// Prints the whole dialog the first time a run is seen, afterwards the header and changed blocks
// only, and nothing when both are the same as before.
void ConsoleDialogBackend::Draw(const DialogView& view) {
  Drawn now{DialogHeaderLine(view), DialogControlBlocks(view)};
  auto previous = drawn_.find(view.instance);
  if (previous == drawn_.end()) {
    console_.WriteLine(now.header);
    for (const auto& block : now.blocks) {
      // A control hidden from the start is left out of the first drawing, but its block is still
      // stored, so showing it later counts as a change. Later drawings have no such filter: a
      // control that becomes hidden prints its line once.
      if (block.size() == 1 && block.front().ends_with(" hidden")) continue;
      for (const auto& line : block) console_.WriteLine(line);
    }
    drawn_.emplace(view.instance, std::move(now));
    return;
  }
  Drawn& before = previous->second;
  std::vector<std::string> changed;
  for (std::size_t i = 0; i < now.blocks.size(); ++i) {
    // Blocks are compared by position, so they must keep the same order from one drawing to the
    // next. A block beyond the old count is new and is printed.
    if (i < before.blocks.size() && before.blocks[i] == now.blocks[i]) continue;
    changed.insert(changed.end(), now.blocks[i].begin(), now.blocks[i].end());
  }
  if (changed.empty() && before.header == now.header) return;
  console_.WriteLine(now.header);
  for (const auto& line : changed) console_.WriteLine(line);
  before = std::move(now);
}

// Returns nullopt only at the end of input, whether at the prompt or while a password is awaited.
// Help, empty lines and parse errors stay in the loop without drawing the dialog again.
std::optional<DialogAction> ConsoleDialogBackend::NextDialogAction(const DialogView& view) {
  Draw(view);
  const std::string prompt = "dialog " + std::to_string(view.templateId) + "> ";
  for (;;) {
    std::optional<std::string> line = console_.ReadLine(prompt);
    if (!line) return std::nullopt;
    const std::string text = Trimmed(*line);
    if (IsHelp(text)) {
      for (const auto& help : DialogHelpLines(view)) console_.WriteLine(help);
      continue;
    }
    // An empty line on a terminal: nothing to do yet.
    if (text.empty()) continue;
    std::string error;
    auto action = ParseDialogAction(text, error);
    if (!action) {
      console_.WriteError("refused: " + error);
      continue;
    }
    // "set N" alone on a page's password, at a terminal: typed unechoed.
    if (action->kind == ActionKind::kSet && console_.interactive() &&
        text.find(' ', 4) == std::string::npos && IsPagePassword(view, action->controlId)) {
      std::optional<std::string> secret = console_.ReadSecret("Password: ");
      if (!secret) return std::nullopt;
      action->text = std::move(*secret);
    }
    return action;
  }
}

void ConsoleDialogBackend::ShowDialog(const DialogView& view) { Draw(view); }

void ConsoleDialogBackend::RefuseDialogAction(const DialogView&, std::string_view reason) {
  console_.WriteError("refused: " + std::string(reason));
}

// Without this the map would grow with every run, and a later run under the same instance would be
// compared with stale lines.
void ConsoleDialogBackend::DialogEnded(const DialogView& view, std::int32_t) { drawn_.erase(view.instance); }

std::int32_t ConsoleDialogBackend::ShowMessageBox(const MessageBoxView& box) {
  for (const auto& line : MessageBoxLines(box)) console_.WriteLine(line);
  if ((box.style & kMessageBoxIconMask) == kMessageBoxIconError) console_.NoteFailure();
  const std::string words = MessageBoxButtonWords(box.style);
  const bool oneButton = (box.style & kMessageBoxButtonMask) == kMessageBoxOk;
  for (;;) {
    std::optional<std::string> line = console_.ReadAnswer("answer (" + words + ")> ");
    if (!line) return MessageBoxDeclined(box.style);
    const std::string text = Trimmed(*line);
    // Enter presses the only button, from a script too; a script's empty
    // line says nothing to a box with a choice.
    if (text.empty() && oneButton) return kResultOk;
    if (text.empty() && !console_.interactive()) continue;
    if (IsHelp(text)) {
      console_.WriteLine("answer " + words + (oneButton ? " (or Enter)" : ""));
      continue;
    }
    std::optional<std::int32_t> answer = MessageBoxAnswerOf(text);
    if (answer && MessageBoxOffers(box.style, *answer)) return *answer;
    console_.WriteError("refused: answer " + words);
  }
}

CredentialPromptAnswer ConsoleDialogBackend::ShowCredentialPrompt(const CredentialPromptView& prompt) {
  for (const auto& line : CredentialPromptLines(prompt)) console_.WriteLine(line);
  if (console_.interactive()) {
    if (!prompt.errorText.empty()) console_.WriteLine("  " + prompt.errorText);
    if (!prompt.userName.empty()) console_.WriteLine("  user " + prompt.userName);
    console_.WriteLine("  (user NAME, password, then ok or cancel)");
  }
  CredentialPromptAnswer answer;
  answer.userName = prompt.userName;
  for (;;) {
    std::optional<std::string> line = console_.ReadLine("credentials> ");
    if (!line) break;
    std::string_view text = *line;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.starts_with("user ")) {
      answer.userName = LineWords(text.substr(5)).RestText();
    } else if (text == "password" || text.starts_with("password ")) {
      WipeText(answer.password);
      if (text.size() > 9) {
        answer.password = LineWords(text.substr(9)).RestText();
      } else if (console_.interactive()) {
        std::optional<std::string> secret = console_.ReadSecret("Password: ");
        if (secret) {
          answer.password = *secret;
          WipeText(*secret);
        }
      }
    } else if (Trimmed(text) == "ok") {
      answer.outcome = CredentialPromptOutcome::kSubmitted;
      WipeText(*line);
      return answer;
    } else if (Trimmed(text) == "cancel") {
      break;
    } else if (IsHelp(Trimmed(text))) {
      console_.WriteLine(
          "answer user NAME, password TEXT (or password alone to type it unseen), then ok or cancel");
    } else {
      console_.WriteError("refused: answer user NAME, password TEXT, ok or cancel");
    }
    WipeText(*line);
  }
  WipeText(answer.password);
  answer.outcome = CredentialPromptOutcome::kCancelled;
  return answer;
}

}  // namespace platform::dialogs
