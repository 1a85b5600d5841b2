// An engine on the scripted transport, with a scripted credential prompt
// and a recording message box.
#pragma once

#include <deque>
#include <memory>

#include "platform/credentials/credential_prompt.h"
#include "platform/credentials/target_information.h"
#include "plugin/net/auth_caches.h"
#include "plugin/net/base_web_services.h"
#include "tests/support/bound_host.h"
#include "tests/support/relay_transport.h"
#include "tests/support/scripted_transport.h"

namespace tarnwick {

struct PromptAnswer {
  platform::credentials::PromptOutcome outcome;
  std::string user, domain, password;
};

// Each prompt takes the next entry of `answers`, so a test queues them in the order the engine is
// expected to ask. With the queue empty the prompt reports a cancel and leaves `entered`
// untouched.
class QueuedPrompt final : public platform::credentials::CredentialPrompt {
 public:
  std::deque<PromptAnswer> answers;
  std::vector<platform::credentials::CredentialPromptRequest> asked;
  std::vector<std::string> prefilledUsers;

  platform::credentials::PromptOutcome Prompt(const platform::credentials::CredentialPromptRequest& request,
                                              platform::credentials::CredentialIdentity& entered) override {
    asked.push_back(request);
    // A request without a prefill is recorded as an empty name, which keeps `prefilledUsers` and
    // `asked` aligned: index 1 in both is the second prompt.
    prefilledUsers.push_back(request.prefill ? request.prefill->user : "");
    if (answers.empty()) return platform::credentials::PromptOutcome::kCancelled;
    PromptAnswer answer = answers.front();
    answers.pop_front();
    entered = platform::credentials::CredentialIdentity(answer.user, answer.domain, answer.password);
    return answer.outcome;
  }
};

class EngineTest : public BoundHostTest {
 protected:
  void SetUp() override {
    BoundHostTest::SetUp();
    auto prompt = std::make_unique<QueuedPrompt>();
    prompt_ = prompt.get();
    // Ownership of the prompt passes to the installed slot; `prompt_` is only a view of it, and
    // the prompt that was there before is kept for TearDown to put back.
    previousPrompt_ = platform::credentials::InstallCredentialPrompt(std::move(prompt));
    // Both stores belong to the process, not to the engine, so a sign-in left by an earlier test
    // would otherwise change how many prompts this one sees.
    ProcessSignInMemory() = SignInMemory{};
    platform::credentials::TargetInformationStore::Process().Clear();
    engine_.SetTarget(u"sp.example.com", u"sp.example.com", u"http://", 80);
    engine_.MarkTargetSet();
  }

  void TearDown() override {
    // Putting the old prompt back gives up the queued one, so `prompt_` must not be used after
    // this line.
    platform::credentials::InstallCredentialPrompt(std::move(previousPrompt_));
    BoundHostTest::TearDown();
  }

  static platform::http::ScriptedResponse Answer(std::uint32_t status, std::string headers = {},
                                                 std::string body = {}) {
    platform::http::ScriptedResponse response;
    response.status = status;
    response.headers = std::move(headers);
    response.body = std::move(body);
    return response;
  }

  // Gives 1 for a success status and 0 for any failure. The caller enqueues the scripted answer
  // first, since the request is sent within this call.
  int Post(const std::u16string& headers = u"Content-Type: text/xml; charset=utf-8\r\n") {
    engine_.OpenSession(false);
    return engine_.SendRequest(u"POST", headers, u"/_vti_bin/Lists.asmx");
  }

  const std::vector<platform::http::RecordedSend>& Sends() const { return transport_->Sends(); }

  // The declaration order matters: `relay_` holds a reference to `scripted_` and `engine_` one to
  // `relay_`, so each is built after, and destroyed before, what it sends through.
  platform::http::ScriptedTransport scripted_;
  platform::http::ScriptedTransport* transport_ = &scripted_;
  // What every engine of a test sends through: the scripted transport
  // unless the test points it elsewhere.
  platform::http::RelayTransport relay_{scripted_};
  QueuedPrompt* prompt_ = nullptr;
  std::unique_ptr<platform::credentials::CredentialPrompt> previousPrompt_;
  CBaseWebServices engine_{relay_};
};

}  // namespace tarnwick
