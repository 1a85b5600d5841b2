// The credential prompt behind its interface, answered by a script.
#include <gtest/gtest.h>

#include "platform/credentials/credential_prompt.h"
#include "platform/credentials/dialog_credential_prompt.h"
#include "platform/credentials/scripted_credential_form.h"
#include "platform/credentials/target_information.h"

namespace platform::credentials {
namespace {

// What one prompt gave: its outcome, the identity it filled in, and the content of each form it
// showed.
struct Prompted {
  PromptOutcome outcome;
  CredentialIdentity identity;
  std::vector<CredentialFormContent> shown;
};

Prompted PromptWith(ScriptedFormAnswer answer, const CredentialIdentity* prefill = nullptr,
                    std::uint32_t authError = 0) {
  auto form = std::make_unique<ScriptedCredentialForm>();
  // Taken before the form moves into the prompt, which then owns it. The pointer is good only
  // while `prompt` lives, so Shown() is read before the function returns.
  ScriptedCredentialForm* script = form.get();
  script->Answer(std::move(answer));
  DialogCredentialPrompt prompt(std::move(form));
  CredentialPromptRequest request;
  request.target = "intranet.corp.example";
  request.message = "Connecting to intranet.corp.example.";
  request.authError = authError;
  request.prefill = prefill;
  Prompted result;
  result.outcome = prompt.Prompt(request, result.identity);
  result.shown = script->Shown();
  return result;
}

TEST(CredentialPrompt, TypedNamesBecomeTheDeliveredUserName) {
  struct Case {
    const char* typed;
    const char* user;
    const char* domain;
    const char* delivered;
  };
  const Case cases[] = {
      {"CORP\\alice", "alice", "CORP", "alice@CORP"},
      {"  bob  ", "bob", "", "bob@"},
      {"carol@corp.example", "carol@corp.example", "", "carol@corp.example@"},
  };
  for (const Case& c : cases) {
    Prompted result = PromptWith({FormOutcome::kSubmitted, c.typed, "pw"});
    ASSERT_EQ(result.outcome, PromptOutcome::kOk) << c.typed;
    EXPECT_EQ(result.identity.user, c.user);
    EXPECT_EQ(result.identity.domain, c.domain);
    EncodedCredentials encoded = EncodeIdentityAsStrings(result.identity);
    EXPECT_EQ(encoded.userName, c.delivered);
    EXPECT_EQ(encoded.password, "pw");
  }
}

TEST(CredentialPrompt, OutcomesOfTheForm) {
  EXPECT_EQ(PromptWith({FormOutcome::kCancelled, "", ""}).outcome, PromptOutcome::kCancelled);
  EXPECT_EQ(PromptWith({FormOutcome::kFailed, "", ""}).outcome, PromptOutcome::kError);
  // A domain without a user is an error even though the form was submitted, and the typed password
  // must not stay behind in the identity.
  Prompted empty = PromptWith({FormOutcome::kSubmitted, "CORP\\", "typed"});
  EXPECT_EQ(empty.outcome, PromptOutcome::kError);
  EXPECT_TRUE(empty.identity.password.empty());
}

TEST(CredentialPrompt, RetryIsPrefilledAndSaysWhyAndKeepsTheSavedPassword) {
  CredentialIdentity saved("alice", "CORP", "old secret");
  // An empty password with the name unchanged means the saved one is kept, so the form needs only
  // to be told that there is one.
  Prompted result = PromptWith({FormOutcome::kSubmitted, "CORP\\alice", ""}, &saved, kLogonFailure);
  ASSERT_EQ(result.shown.size(), 1u);
  EXPECT_EQ(result.shown[0].userName, "CORP\\alice");
  EXPECT_TRUE(result.shown[0].passwordPrefilled);
  EXPECT_EQ(result.shown[0].errorText, kLogonFailureText);
  EXPECT_EQ(result.shown[0].message, "Connecting to intranet.corp.example.");
  EXPECT_EQ(result.identity.password, "old secret");

  // The saved password belongs to alice. For bob an empty field stays empty, so her secret isn't
  // sent under another name. With no authError, no error text is shown either.
  Prompted renamed = PromptWith({FormOutcome::kSubmitted, "CORP\\bob", ""}, &saved);
  EXPECT_TRUE(renamed.identity.password.empty());
  EXPECT_TRUE(renamed.shown[0].errorText.empty());
}

TEST(CredentialPrompt, ProcessPromptCancelsUntilOneIsInstalled) {
  CredentialIdentity entered;
  // Before anything is installed there is still a prompt object to call; it answers as if the user
  // had cancelled.
  EXPECT_EQ(ProcessCredentialPrompt().Prompt({}, entered), PromptOutcome::kCancelled);
  auto form = std::make_unique<ScriptedCredentialForm>();
  form->Answer({FormOutcome::kSubmitted, "dave", "pw"});
  InstallCredentialPrompt(std::make_unique<DialogCredentialPrompt>(std::move(form)));
  EXPECT_EQ(ProcessCredentialPrompt().Prompt({}, entered), PromptOutcome::kOk);
  EXPECT_EQ(entered.user, "dave");
  // The prompt is process-wide, so it is taken out again to keep the scripted form away from other
  // tests.
  InstallCredentialPrompt(nullptr);
}

TEST(TargetInformation, ExistsOnlyForHostsThatChallenged) {
  TargetInformationStore store;
  // Looked up in mixed case before and after a lower-case host is recorded: the comparison ignores
  // case, and the result carries the recorded spelling.
  EXPECT_FALSE(store.Find("Intranet.Corp.Example"));
  store.RecordChallenge("intranet.corp.example", "NTLM");
  auto info = store.Find("Intranet.Corp.Example");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->dnsServerName, "intranet.corp.example");
  EXPECT_EQ(info->packageName, "NTLM");
  EXPECT_FALSE(store.Find("other.corp.example"));
}

}  // namespace
}  // namespace platform::credentials
