// The credential prompt drawn by the dialog backend on the console.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/dialogs/backend_credential_prompt.h"
#include "platform/dialogs/console.h"
#include "platform/dialogs/console_backend.h"
#include "tests/dialogs/backend_scope.h"

namespace dialogs_test {
namespace {

using namespace platform::dialogs;
using platform::credentials::CredentialIdentity;
using platform::credentials::CredentialPromptRequest;
using platform::credentials::PromptOutcome;

class CredentialPromptTest : public ::testing::Test {
 protected:
  PromptOutcome Run(const std::string& script, bool interactive = false) {
    input.str(script);
    console.Configure(&input, &output, interactive);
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

TEST_F(CredentialPromptTest, ReadsUserAndPasswordWithoutShowingThePassword) {
  EXPECT_EQ(Run("user CORP\\alice\npassword s3cret word\nok\n"), PromptOutcome::kOk);
  EXPECT_EQ(entered.user, "alice");
  EXPECT_EQ(entered.domain, "CORP");
  EXPECT_EQ(entered.password, "s3cret word");
  EXPECT_EQ(output.str(), "[credentials] Connecting to sp.example.com.\n");
}

TEST_F(CredentialPromptTest, TypedNamesAndEndings) {
  struct Case {
    const char* script;
    PromptOutcome outcome;
    const char* user;
    const char* domain;
  };
  const Case cases[] = {
      {"user alice@corp.example\npassword x\nok\n", PromptOutcome::kOk, "alice@corp.example", ""},
      {"user bob\nok\n", PromptOutcome::kOk, "bob", ""},
      {"password x\nok\n", PromptOutcome::kError, "", ""},  // no user name
      {"user bob\ncancel\n", PromptOutcome::kCancelled, "", ""},
      {"user bob\npassword x\n", PromptOutcome::kCancelled, "", ""},  // end of input
  };
  for (const Case& c : cases) {
    entered = CredentialIdentity();
    output.str("");
    EXPECT_EQ(Run(c.script), c.outcome) << c.script;
    if (c.outcome == PromptOutcome::kOk) {
      EXPECT_EQ(entered.user, c.user) << c.script;
      EXPECT_EQ(entered.domain, c.domain) << c.script;
    }
    EXPECT_EQ(output.str().find("password"), std::string::npos) << c.script;
  }
}

TEST_F(CredentialPromptTest, PrefilledNameKeepsItsPasswordAndBadLinesAreRefused) {
  CredentialIdentity last("alice", "CORP", "old");
  request.prefill = &last;
  request.authError = platform::credentials::kLogonFailure;
  EXPECT_EQ(Run("hello\nok\n"), PromptOutcome::kOk);
  EXPECT_EQ(entered.user, "alice");
  EXPECT_EQ(entered.password, "old");
  EXPECT_EQ(output.str(),
            "[credentials] Connecting to sp.example.com.\n"
            "refused: answer user NAME, password TEXT, ok or cancel\n");
}

TEST_F(CredentialPromptTest, InteractivePasswordAloneIsReadAsASecret) {
  EXPECT_EQ(Run("user bob\npassword\nhidden\nok\n", true), PromptOutcome::kOk);
  EXPECT_EQ(entered.password, "hidden");
  EXPECT_EQ(output.str().find("hidden"), std::string::npos);
  EXPECT_NE(output.str().find("Password: "), std::string::npos);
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
  EXPECT_EQ(BackendCredentialPrompt().Prompt(request, entered), PromptOutcome::kCancelled);
}

}  // namespace
}  // namespace dialogs_test
