// The answer of one request as its header blocks arrive, line by line,
// across every exchange of a transfer: a proxy's answers to CONNECT, interim
// 1xx answers, the redirects and challenges libcurl follows by itself, and
// the final answer the caller reads. Pure: the request feeds it the events
// of libcurl's callbacks and tells it how the transfer ended.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::http {

// How a transfer ended, as far as finding its answer goes.
enum class TransferEnd {
  kOk,
  kProtocolRefused,  // a URL's protocol was not allowed (a redirect from https to http)
  kBrokeOff,         // the connection broke while receiving
  kWeirdReply,       // the peer's bytes were no HTTP answer
  kFailed,           // any other failure
};

// What the end of a transfer leaves the caller with.
enum class Settlement {
  kAnswered,          // the final answer is known; the transfer counts as a success
  kAnsweredBodyLost,  // known, but its entity broke off: reading it reports the failure
  kClosedInHeaders,   // the connection closed in the middle of the answer's headers
  kNoAnswer,          // the transfer ended well without any answer
  kFailed,            // the transfer's own failure stands
};

class ResponseHeaders {
 public:
  enum class State {
    kConnecting,  // no request out yet: blocks are a proxy's answers to CONNECT
    kAwaiting,    // a request went out; interim 1xx answers keep this state
    kFollowing,   // an answer libcurl may follow by itself (a redirect, a challenge)
    kFinal,       // the answer the caller reads is known
  };
  enum class Event {
    kNone,
    kServerChallenge,  // a 401 offering schemes: OfferedServerSchemes()
  };

  // Starts a new transfer of the request: every block is forgotten, the
  // schemes offered by earlier challenges are kept.
  void BeginTransfer();

  // libcurl is about to send a request (the first or a follow-up).
  void OnRequestSent();

  // One header line as libcurl hands it over, with its line end. A status
  // line starts a block; an empty line ends it.
  Event OnHeaderLine(std::string_view line);

  // Entity bytes arrived: the answer they belong to is final.
  void OnBody();

  // The transfer is done and no final answer is known yet. `connectStatus`
  // is the proxy's status for CONNECT (0 without a tunnel).
  Settlement Settle(TransferEnd end, std::uint32_t connectStatus);

  State state() const { return state_; }
  bool HaveFinal() const { return state_ == State::kFinal; }
  // The final answer's status and its header block (status line first);
  // meaningful in State::kFinal only.
  std::uint32_t FinalStatus() const { return finalStatus_; }
  const std::string& FinalHeaders() const { return finalHeaders_; }
  // kAuthScheme bits of the request's last 401 and 407.
  std::uint32_t OfferedServerSchemes() const { return offeredServerSchemes_; }
  std::uint32_t OfferedProxySchemes() const { return offeredProxySchemes_; }

 private:
  Event EndOfBlock();
  void MakeFinal(const std::string& block, std::uint32_t status);

  State state_ = State::kConnecting;
  std::string block_;  // the block being received; empty between blocks
  std::string lastResponse_;
  std::uint32_t lastResponseStatus_ = 0;
  std::string lastConnect_;
  std::string finalHeaders_;
  std::uint32_t finalStatus_ = 0;
  std::uint32_t offeredServerSchemes_ = 0;
  std::uint32_t offeredProxySchemes_ = 0;
};

// The status code of a block's status line; 0 when it has none.
std::uint32_t StatusOfBlock(std::string_view block);

}  // namespace platform::http
