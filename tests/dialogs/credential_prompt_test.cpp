// The credential prompt through the dialog backends: console and windows
// alike, a terminal's unechoed password, and a person's answer in the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <condition_variable>
#include <mutex>
#include <sstream>

#include "platform/dialogs/backend_credential_prompt.h"
#include "platform/dialogs/console.h"
#include "platform/dialogs/console_backend.h"
#include "platform/dialogs/qt/qt_dialog_backend.h"
#include "platform/dialogs/qt/qt_screenshots.h"
#include "platform/dialogs/qt/qt_window_input.h"
#include "tests/dialogs/backend_scope.h"
#include "tests/dialogs/backend_under_test.h"

namespace dialogs_test {
namespace {

using namespace platform::dialogs;
using platform::credentials::CredentialIdentity;
using platform::credentials::CredentialPromptRequest;
using platform::credentials::PromptOutcome;

// The prompt over each real backend: the same answers, console and windows.
class CredentialPromptTest : public ::testing::TestWithParam<BackendKind> {
 protected:
  // Builds a fresh backend for each call and copies its transcript before it is destroyed on
  // return. The request and the entered identity belong to the fixture, so settings made by a test
  // beforehand, such as prefill, stay in effect, and so does an identity from an earlier call.
  PromptOutcome Run(std::initializer_list<std::string_view> script) {
    BackendUnderTest backend(GetParam(), script);
    request.target = "sp.example.com";
    request.message = "Connecting to sp.example.com.";
    const PromptOutcome outcome = BackendCredentialPrompt().Prompt(request, entered);
    transcript = backend.transcript();
    return outcome;
  }

  CredentialPromptRequest request;
  CredentialIdentity entered;
  std::string transcript;
};

TEST_P(CredentialPromptTest, ReadsUserAndPasswordWithoutShowingThePassword) {
  // The name is split at the backslash into domain and user. Everything after "password " is the
  // password, inner blanks included.
  EXPECT_EQ(Run({"user CORP\\alice", "password s3cret word", "ok"}), PromptOutcome::kOk);
  EXPECT_EQ(entered.user, "alice");
  EXPECT_EQ(entered.domain, "CORP");
  EXPECT_EQ(entered.password, "s3cret word");
  // An exact comparison: neither the typed lines nor any prompt text may reach the transcript.
  EXPECT_EQ(transcript, "[credentials] Connecting to sp.example.com.\n");
}

TEST_P(CredentialPromptTest, TypedNamesAndEndings) {
  struct Case {
    // An initializer_list does not own its strings. The arrays behind these lists live as long as
    // the local cases array because it is brace-initialised in place; copying a Case to somewhere
    // longer-lived would leave its script dangling.
    std::initializer_list<std::string_view> script;
    PromptOutcome outcome;
    const char* user;
    const char* domain;
  };
  const Case cases[] = {
      {{"user alice@corp.example", "password x", "ok"}, PromptOutcome::kOk, "alice@corp.example", ""},
      {{"user bob", "ok"}, PromptOutcome::kOk, "bob", ""},
      {{"password x", "ok"}, PromptOutcome::kError, "", ""},  // no user name
      {{"user bob", "cancel"}, PromptOutcome::kCancelled, "", ""},
      {{"user bob", "password x"}, PromptOutcome::kCancelled, "", ""},  // end of input
  };
  for (const Case& c : cases) {
    // The identity outlives each Run, so a name left from an earlier case could otherwise satisfy
    // a later one.
    entered = CredentialIdentity();
    EXPECT_EQ(Run(c.script), c.outcome) << *c.script.begin();
    // For the other outcomes the empty strings in the table are fillers, not expectations, so the
    // identity is not compared.
    if (c.outcome == PromptOutcome::kOk) {
      EXPECT_EQ(entered.user, c.user) << *c.script.begin();
      EXPECT_EQ(entered.domain, c.domain) << *c.script.begin();
    }
    // The word stands in several scripts but in no message of these cases, so finding it would
    // mean that an input line had been shown. A refusal text would contain it too, so a script
    // with a bad line cannot use this check.
    EXPECT_EQ(transcript.find("password"), std::string::npos) << *c.script.begin();
  }
}

TEST_P(CredentialPromptTest, PrefilledNameKeepsItsPasswordAndBadLinesAreRefused) {
  CredentialIdentity last("alice", "CORP", "old");
  // The request holds just a pointer, so last must stay alive until Run returns.
  request.prefill = &last;
  request.authError = platform::credentials::kLogonFailure;
  // The bad line is refused and the prompt goes on; the plain "ok" then accepts what was
  // prefilled, old password included.
  EXPECT_EQ(Run({"hello", "ok"}), PromptOutcome::kOk);
  EXPECT_EQ(entered.user, "alice");
  EXPECT_EQ(entered.password, "old");
  EXPECT_EQ(transcript,
            "[credentials] Connecting to sp.example.com.\n"
            "refused: answer user NAME, password TEXT, ok or cancel\n");
}

INSTANTIATE_TEST_SUITE_P(Backends, CredentialPromptTest, ::testing::ValuesIn(kAllBackends),
                         [](const auto& info) { return BackendName(info.param); });

// A terminal's "password" alone reads the password unechoed (console only).
class TerminalCredentialPromptTest : public ::testing::Test {
 protected:
  // Works on a console directly because BackendUnderTest offers no way to ask for an interactive
  // one. The previous backend is reinstalled before returning, as the temporary one reads from
  // this fixture's console.
  PromptOutcome Run(const std::string& script) {
    input.str(script);
    console.Configure(&input, &output, true);
    auto previous = InstallDialogBackend(std::make_unique<ConsoleDialogBackend>(console));
    request.target = "sp.example.com";
    request.message = "Connecting to sp.example.com.";
    const PromptOutcome outcome = BackendCredentialPrompt().Prompt(request, entered);
    InstallDialogBackend(std::move(previous));
    return outcome;
  }

  std::istringstream input;
  std::ostringstream output;
  Console console;
  CredentialPromptRequest request;
  CredentialIdentity entered;
};

TEST_F(TerminalCredentialPromptTest, InteractivePasswordAloneIsReadAsASecret) {
  // A "password" line without text asks for the value separately, so the next line, "hidden", is
  // taken as the password and not as a command.
  EXPECT_EQ(Run("user bob\npassword\nhidden\nok\n"), PromptOutcome::kOk);
  EXPECT_EQ(entered.password, "hidden");
  EXPECT_EQ(output.str().find("hidden"), std::string::npos);
  EXPECT_NE(output.str().find("Password: "), std::string::npos);
}

// Holds the reading thread until released: the window waits for a person.
class HeldSource final : public std::streambuf {
 public:
  // The flag is set under the mutex that the waiting side holds while testing it, so the wake-up
  // cannot be lost between that test and the wait.
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    released_changed_.notify_all();
  }

 protected:
  // Delivers no characters: it blocks until Release and then reports the end of input. The
  // predicate covers spurious wake-ups and a Release that comes before the wait.
  int_type underflow() override {
    std::unique_lock lock(mutex_);
    released_changed_.wait(lock, [this] { return released_; });
    return traits_type::eof();
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_changed_;
  bool released_ = false;
};

class HeldStream final : public std::istream {
 public:
  HeldStream() : std::istream(&source) {}
  HeldSource source;
};

TEST(WindowCredentialPromptTest, APersonsAnswerIsTakenAndThePasswordNeverShown) {
  // Its own backend is displaced by the one installed below and put back before this object goes
  // out of scope.
  BackendUnderTest application(BackendKind::kWindow, {});
  auto stream = std::make_unique<HeldStream>();
  // Taken before the stream is moved away. Moving the unique_ptr leaves the object where it is, so
  // the reference stays valid while the stream's new owner keeps it.
  HeldSource& held = stream->source;
  qt::WindowInput input(std::move(stream));
  qt::Screenshots pictures("");
  std::ostringstream output;
  Console console;
  // The console reads the stream that input provides, not the held stream itself.
  console.Configure(&input.stream(), &output, false);
  auto previous = InstallDialogBackend(std::make_unique<qt::QtDialogBackend>(console, input, pictures));

  bool masked = false;
  // Prompt does not return until it is answered, so the answer is queued beforehand and runs once
  // the prompt's event loop is turning. The window is looked up inside the callback because it
  // does not exist yet at this point.
  QTimer::singleShot(0, [&] {
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() == QStringLiteral("credentials") && top->isVisible()) window = top;
    }
    if (window == nullptr) return;
    auto* user = window->findChild<QLineEdit*>(QStringLiteral("credential-user"));
    auto* password = window->findChild<QLineEdit*>(QStringLiteral("credential-password"));
    if (user == nullptr || password == nullptr) return;
    // Noted while the window is open and checked after the prompt, when the window can no longer
    // be asked.
    masked = password->echoMode() == QLineEdit::Password;
    user->setText(QStringLiteral("CORP\\dave"));
    password->setText(QStringLiteral("typed-pw"));
    window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  CredentialPromptRequest request;
  request.target = "sp.example.com";
  request.message = "Connecting to sp.example.com.";
  CredentialIdentity entered;
  const PromptOutcome outcome = BackendCredentialPrompt().Prompt(request, entered);
  // Released only after the outcome is known: an earlier end of input would cancel the prompt, so
  // an OK proves that the window gave the answer. It also has to precede the destruction of input,
  // or a reader would stay blocked in underflow.
  held.Release();
  // Dropping the returned pointer destroys the window backend here, while the console, input and
  // pictures it refers to still exist.
  InstallDialogBackend(std::move(previous));

  EXPECT_EQ(outcome, PromptOutcome::kOk);
  EXPECT_TRUE(masked);
  EXPECT_EQ(entered.user, "dave");
  EXPECT_EQ(entered.domain, "CORP");
  EXPECT_EQ(entered.password, "typed-pw");
  EXPECT_EQ(output.str(), "[credentials] Connecting to sp.example.com.\n");
}

TEST(ScriptedCredentialTest, TheScriptedBackendRecordsThePrompt) {
  ScriptedBackendScope backend;
  backend->QueueCredentialAnswer({CredentialPromptOutcome::kSubmitted, "CORP\\carol", "pw"});
  CredentialPromptRequest request;
  request.message = "Connecting to intranet.";
  CredentialIdentity entered;
  EXPECT_EQ(BackendCredentialPrompt().Prompt(request, entered), PromptOutcome::kOk);
  EXPECT_EQ(entered.domain, "CORP");
  ASSERT_EQ(backend->credentialPrompts().size(), 1u);
  EXPECT_EQ(backend->credentialPrompts()[0].message, "Connecting to intranet.");
  // The single queued answer was used up by the first call; with nothing queued the scripted
  // backend cancels.
  EXPECT_EQ(BackendCredentialPrompt().Prompt(request, entered), PromptOutcome::kCancelled);
}

}  // namespace
}  // namespace dialogs_test
