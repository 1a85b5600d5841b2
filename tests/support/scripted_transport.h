// A transport that answers from a script and records what was asked of it,
// for unit tests of the code above the layer. Each Send takes the next
// scripted response; a response with an error fails at the step it names.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/http/http_layer.h"

namespace platform::http {

struct ScriptedResponse {
  std::uint32_t status = 200;
  std::string reason = "OK";
  std::string headers;  // header lines, each ending in CRLF; no status line
  std::string body;
  std::uint32_t sendError = 0;     // Send / SendWithLength fail with this
  std::uint32_t writeError = 0;    // the first WriteData fails with this
  std::uint32_t receiveError = 0;  // ReceiveResponse fails with this
  std::uint32_t readError = 0;     // ReadData fails with this once the body is read
};

struct RecordedCredentials {
  bool set = false;
  std::uint32_t scheme = 0;
  std::string user;
  std::string password;
};

// One Send of a request, with the state it was sent in.
struct RecordedSend {
  std::string host;
  std::uint16_t port = 0;
  std::string verb;
  std::string path;
  bool secure = false;
  std::vector<std::string> headers;  // the lines in force, in order
  bool streamed = false;
  std::uint64_t declaredLength = 0;
  std::string body;  // the whole body, or what was written
  std::vector<std::size_t> writeSizes;
  RecordedCredentials serverCredentials;
  RecordedCredentials proxyCredentials;
  AutologonPolicy autologon = AutologonPolicy::kMedium;
  std::uint32_t securityFlags = 0;
  bool received = false;
  std::vector<std::size_t> readCapacities;
};

// The step of a request that a fault plan makes fail.
enum class TransportStep { kSend, kWrite, kRead };

// Makes the `nth` call (counted from 1 across every request of the
// transport) of `step` fail with `error`: Send and SendWithLength count as
// sends, WriteData as writes, ReadData as reads. Fires once.
struct TransportFault {
  TransportStep step = TransportStep::kSend;
  std::uint64_t nth = 0;
  std::uint32_t error = kErrorConnectionAborted;
};

// Answers a Send that finds the script empty; nothing means "cannot connect".
using ScriptedResponder = std::function<std::optional<ScriptedResponse>(const RecordedSend& send)>;

class ScriptedTransport final : public HttpTransport {
 public:
  ScriptedTransport();
  ~ScriptedTransport() override;

  // Queues the answer to the next Send (of any request).
  void Enqueue(ScriptedResponse response);

  // Sends made so far, oldest first.
  const std::vector<RecordedSend>& Sends() const;

  // Settings of every session opened, oldest first.
  const std::vector<SessionSettings>& Sessions() const;

  // Responses still queued.
  std::size_t Pending() const;

  // Answers every Send the queue has no response for.
  void SetResponder(ScriptedResponder responder);

  // Arms `fault` (replacing an armed one); counting starts now.
  void InjectFault(TransportFault fault);
  // Whether the armed fault has fired, and the send it hit (its index in
  // Sends()).
  bool FaultFired() const;
  std::optional<std::size_t> FaultedSend() const;

  // A Send with an empty script and no responder fails with kErrorCannotConnect.
  std::unique_ptr<HttpSession> OpenSession(const SessionSettings& settings) override;

  struct Script;

 private:
  std::shared_ptr<Script> script_;
};

}  // namespace platform::http
