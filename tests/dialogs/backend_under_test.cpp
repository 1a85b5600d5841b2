/*
 * Lets one dialog test run against either the console or the Qt window backend. The constructor
 * builds the chosen backend on in-memory input and output, wraps it in a recorder and installs it
 * for the process until destruction; the accessors then read what was recorded. Act is a separate
 * route that applies one action line directly to a dialog, passing through a real window when that
 * kind is under test.
 */
#include "tests/dialogs/backend_under_test.h"

#include <QApplication>
#include <algorithm>
#include <cstdlib>

#include "platform/dialogs/console_backend.h"
#include "platform/dialogs/qt/qt_dialog_backend.h"

namespace dialogs_test {

using namespace platform::dialogs;

namespace {

// One application for the test process, on Qt's offscreen platform unless
// another is asked for; never torn down, like the process's windows.
void EnsureApplication() {
  if (QApplication::instance() != nullptr) return;
  // Has to come before the application is constructed, because Qt chooses its platform then.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // QApplication keeps references to these arguments for its whole life, so they cannot be locals
  // on the stack.
  static int argc = 1;
  static char name[] = "dialogs_tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

std::string Joined(std::initializer_list<std::string_view> lines) {
  std::string text;
  // Each line gets its own line break, and an empty script gives an empty text, so the input ends
  // at once.
  for (std::string_view line : lines) text += std::string(line) + "\n";
  return text;
}

}  // namespace

std::string BackendName(BackendKind kind) { return kind == BackendKind::kConsole ? "console" : "window"; }

// Passes everything to the real backend and keeps what it was shown.
class BackendUnderTest::Recorder final : public DialogBackend {
 public:
  explicit Recorder(std::unique_ptr<DialogBackend> inner) : inner_(std::move(inner)) {}

  std::optional<DialogAction> NextDialogAction(const DialogView& view) override {
    // Must run before the view is added to views, or it would find itself. So shown gets one view
    // per dialog instance, its first, while views gets one for each action asked for.
    if (std::none_of(views.begin(), views.end(),
                     [&](const DialogView& seen) { return seen.instance == view.instance; })) {
      shown.push_back(view);
    }
    views.push_back(view);
    return inner_->NextDialogAction(view);
  }
  void ShowDialog(const DialogView& view) override { inner_->ShowDialog(view); }
  void RefuseDialogAction(const DialogView& view, std::string_view reason) override {
    refusals.emplace_back(reason);
    inner_->RefuseDialogAction(view, reason);
  }
  void DialogEnded(const DialogView& view, std::int32_t result) override {
    ended.emplace_back(view, result);
    inner_->DialogEnded(view, result);
  }
  std::int32_t ShowMessageBox(const MessageBoxView& box) override {
    boxes.push_back(box);
    return inner_->ShowMessageBox(box);
  }
  CredentialPromptAnswer ShowCredentialPrompt(const CredentialPromptView& prompt) override {
    return inner_->ShowCredentialPrompt(prompt);
  }

  std::vector<DialogView> views, shown;
  std::vector<std::pair<DialogView, std::int32_t>> ended;
  std::vector<std::string> refusals;
  std::vector<MessageBoxView> boxes;

 private:
  std::unique_ptr<DialogBackend> inner_;
};

BackendUnderTest::BackendUnderTest(BackendKind kind, std::initializer_list<std::string_view> script)
    : kind_(kind) {
  std::unique_ptr<DialogBackend> inner;
  if (kind == BackendKind::kConsole) {
    // Kept in a member because the console receives only a plain pointer to it.
    consoleInput_ = std::make_unique<std::istringstream>(Joined(script));
    console_.Configure(consoleInput_.get(), &output_, false);
    inner = std::make_unique<ConsoleDialogBackend>(console_);
  } else {
    EnsureApplication();
    windowInput_ = std::make_unique<qt::WindowInput>(std::make_unique<std::istringstream>(Joined(script)));
    screenshots_ = std::make_unique<qt::Screenshots>("");
    console_.Configure(&windowInput_->stream(), &output_, false);
    auto windowed = std::make_unique<qt::QtDialogBackend>(console_, *windowInput_, *screenshots_);
    windowBackend_ = windowed.get();
    inner = std::move(windowed);
  }
  auto recorder = std::make_unique<Recorder>(std::move(inner));
  // The installed slot owns the recorder; this pointer serves the accessors until the destructor
  // restores the previous backend.
  recorder_ = recorder.get();
  previous_ = InstallDialogBackend(std::move(recorder));
}

BackendUnderTest::~BackendUnderTest() {
  // The windows made by Act go first, while this backend is still installed.
  windows_.clear();
  InstallDialogBackend(std::move(previous_));
}

const std::vector<DialogView>& BackendUnderTest::views() const { return recorder_->views; }
const std::vector<DialogView>& BackendUnderTest::dialogsShown() const { return recorder_->shown; }
const std::vector<std::pair<DialogView, std::int32_t>>& BackendUnderTest::dialogsEnded() const {
  return recorder_->ended;
}
const std::vector<std::string>& BackendUnderTest::refusals() const { return recorder_->refusals; }
const std::vector<MessageBoxView>& BackendUnderTest::messageBoxes() const { return recorder_->boxes; }

// Returns the refusal from the dialog, or the parser's message with a prefix that tells the two
// apart.
std::string BackendUnderTest::Act(Dialog& dialog, const std::string& line) {
  std::string error;
  std::optional<DialogAction> action = ParseDialogAction(line, error);
  if (!action) return "parse: " + error;
  if (kind_ == BackendKind::kWindow) {
    auto& window = windows_[&dialog];
    if (!window)
      window = std::make_unique<qt::QtDialogWindow>(dialog.Describe(), nullptr, [](const DialogAction&) {});
    // Brings the window up to date first, since the dialog may have changed since the last action.
    window->Sync(dialog.Describe());
    // The window may answer with an action of its own, which then replaces the parsed one;
    // otherwise the parsed one is applied.
    if (std::optional<DialogAction> done = window->Actuate(*action)) action = done;
  }
  std::string refusal = dialog.ApplyAction(*action);
  // Done even after a refusal, so the window again shows what the dialog really holds.
  if (kind_ == BackendKind::kWindow) windows_[&dialog]->Sync(dialog.Describe());
  return refusal;
}

}  // namespace dialogs_test
