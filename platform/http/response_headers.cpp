#include "platform/http/response_headers.h"

#include "platform/http/header_text.h"

namespace platform::http {
namespace {

bool IsInterim(std::uint32_t status) { return status >= 100 && status < 200; }
bool IsRedirect(std::uint32_t status) { return status >= 300 && status < 400; }

// Redirects and challenges may be answered by libcurl itself; whether such
// an answer is final shows when its body arrives or the transfer ends.
bool MayBeFollowed(std::uint32_t status) { return IsRedirect(status) || status == 401 || status == 407; }

}  // namespace

std::uint32_t StatusOfBlock(std::string_view block) {
  // A header line such as "X-Note: 407 later" is no status line.
  if (!block.starts_with("HTTP/")) return 0;
  std::size_t space = block.find(' ');
  if (space == std::string_view::npos || space + 4 > block.size()) return 0;
  std::uint32_t status = 0;
  for (std::size_t i = space + 1; i < space + 4; ++i) {
    if (block[i] < '0' || block[i] > '9') return 0;
    status = status * 10 + static_cast<std::uint32_t>(block[i] - '0');
  }
  return status;
}

void ResponseHeaders::BeginTransfer() {
  state_ = State::kConnecting;
  block_.clear();
  lastResponse_.clear();
  lastResponseStatus_ = 0;
  lastConnect_.clear();
  finalHeaders_.clear();
  finalStatus_ = 0;
}

void ResponseHeaders::OnRequestSent() {
  // libcurl sends nothing more once an answer is final: it follows only the
  // answers whose bodies it skips.
  if (state_ != State::kFinal) state_ = State::kAwaiting;
}

ResponseHeaders::Event ResponseHeaders::OnHeaderLine(std::string_view line) {
  if (line.starts_with("HTTP/")) {
    block_.assign(line);
  } else {
    block_.append(line);
  }
  if (line == "\r\n" || line == "\n") return EndOfBlock();
  return Event::kNone;
}

void ResponseHeaders::OnBody() {
  if (state_ != State::kFinal) MakeFinal(lastResponse_, lastResponseStatus_);
}

ResponseHeaders::Event ResponseHeaders::EndOfBlock() {
  std::string block = std::move(block_);
  block_.clear();
  // After the final answer only its trailers come (chunked entities): they
  // answer nothing and offer nothing.
  if (state_ == State::kFinal) return Event::kNone;
  std::uint32_t status = StatusOfBlock(block);
  if (status == 407) offeredProxySchemes_ = ParseAuthOffer(block, "Proxy-Authenticate").supported;
  if (state_ != State::kAwaiting) {
    // No request is out: the proxy's answer to CONNECT.
    lastConnect_ = std::move(block);
    return Event::kNone;
  }
  if (IsInterim(status)) return Event::kNone;
  Event event = Event::kNone;
  if (status == 401) {
    offeredServerSchemes_ = ParseAuthOffer(block, "WWW-Authenticate").supported;
    if (offeredServerSchemes_ != 0) event = Event::kServerChallenge;
  }
  lastResponse_ = std::move(block);
  lastResponseStatus_ = status;
  if (MayBeFollowed(status)) {
    state_ = State::kFollowing;
  } else {
    MakeFinal(lastResponse_, status);
  }
  return event;
}

Settlement ResponseHeaders::Settle(TransferEnd end, std::uint32_t connectStatus) {
  // libcurl ends well when the connection closes inside a block. That
  // beats an earlier answer of the transfer: a challenge whose follow-up
  // was cut off is no answer to read.
  if ((end == TransferEnd::kOk || end == TransferEnd::kWeirdReply) && !block_.empty())
    return Settlement::kClosedInHeaders;
  bool refusedRedirect = end == TransferEnd::kProtocolRefused && IsRedirect(lastResponseStatus_);
  if ((end == TransferEnd::kOk || refusedRedirect) && !lastResponse_.empty()) {
    MakeFinal(lastResponse_, lastResponseStatus_);
    return Settlement::kAnswered;
  }
  if (connectStatus == 407 && !lastConnect_.empty()) {
    MakeFinal(lastConnect_, 407);
    return Settlement::kAnswered;
  }
  if (end == TransferEnd::kBrokeOff && !lastResponse_.empty() && block_.empty() &&
      lastResponseStatus_ >= 200) {
    // The answer's headers are in; its entity broke off before any of it
    // arrived (a reset may drop what was buffered). Reading the entity
    // reports the failure, as it does when part of it came.
    MakeFinal(lastResponse_, lastResponseStatus_);
    return Settlement::kAnsweredBodyLost;
  }
  return end == TransferEnd::kOk ? Settlement::kNoAnswer : Settlement::kFailed;
}

void ResponseHeaders::MakeFinal(const std::string& block, std::uint32_t status) {
  state_ = State::kFinal;
  finalHeaders_ = block;
  finalStatus_ = status;
}

}  // namespace platform::http
