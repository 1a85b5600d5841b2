// A document engine bound to the substitute host and
// the scripted transport, and the answer fixtures under fixtures/.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "plugin/net/auth_caches.h"
#include "plugin/net/doc_web_services.h"
#include "tests/support/bound_host.h"
#include "tests/support/scripted_transport.h"

namespace tarnwick {

// The bytes of fixtures/<name>.
inline std::string Fixture(const std::string& name) {
  std::ifstream file(std::string(TARNWICK_SOAP_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file.good()) << name;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

class SoapEngineTest : public BoundHostTest {
 protected:
  void SetUp() override {
    BoundHostTest::SetUp();
    ProcessSignInMemory() = SignInMemory{};
    engine_ = std::make_unique<CDocWebServices>(scripted_);
    engine_->SetTarget(u"sp.example.com", u"sp.example.com", u"http://", 80);
    engine_->MarkTargetSet();
  }

  void TearDown() override {
    engine_.reset();
    BoundHostTest::TearDown();
  }

  // `bytes` (the fixture `name`) parsed as a reader is given them.
  static XmlResponseHolder Parsed(const std::string& bytes) { return ParseAnswer(bytes); }
  static XmlResponseHolder ParsedFixture(const std::string& name) { return ParseAnswer(Fixture(name)); }

  // Puts `bytes` where a successful SOAP call leaves its answer.
  CDocWebServices& Answered(const std::string& bytes) {
    engine_->SetAnswerForTesting(BodyKind::kSoap, bytes);
    return *engine_;
  }
  CDocWebServices& AnsweredWith(const std::string& fixture) { return Answered(Fixture(fixture)); }
  // Puts `text` where a FrontPage answer is searched.
  CDocWebServices& AnsweredText(const std::u16string& text) {
    engine_->SetAnswerTextForTesting(BodyKind::kRaw, text);
    return *engine_;
  }

  static platform::http::ScriptedResponse Answer(std::uint32_t status, std::string body = {}) {
    platform::http::ScriptedResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
  }

  const std::vector<platform::http::RecordedSend>& Sends() const { return transport_->Sends(); }

  platform::http::ScriptedTransport scripted_;
  platform::http::ScriptedTransport* transport_ = &scripted_;
  std::unique_ptr<CDocWebServices> engine_;
};

}  // namespace tarnwick
