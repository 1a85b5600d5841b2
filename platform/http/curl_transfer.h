// One request's easy handle and its runs on the connection's multi handle:
// adding it, pausing and resuming a direction, and pumping the multi handle
// until a condition holds, the transfer ends, the peer stays silent past
// the time-out of what is awaited or sends too slowly, or the host cancels.
// Everything runs on the caller's thread, inside the pump; other requests
// of the connection move with it.
#pragma once

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string_view>

#include "platform/http/http_layer.h"
#include "platform/http/low_speed_watch.h"
#include "platform/http/request_cancellation.h"

namespace platform::http {

class CurlTransfer {
 public:
  enum class State {
    kIdle,        // not on the multi handle: never started, or the last start failed
    kConnecting,  // on the multi handle; no request has gone out yet
    kConnected,   // on the multi handle; a request went out
    kDraining,    // on the multi handle, reading the rest of an answer nobody wants
    kDone,        // off the multi handle; result() tells how it ended
  };
  // What a pump waits for; picks the idle time-out.
  enum class Phase { kConnect, kSend, kReceive };

  // Makes the easy handle (easy() is null when that failed) for runs on
  // `multi`, which must outlive this object, under the low-speed limit of
  // `timeouts`.
  CurlTransfer(CURLM* multi, const Timeouts& timeouts);
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  CURL* easy() const { return easy_; }
  State state() const { return state_; }
  bool Running() const { return state_ != State::kIdle && state_ != State::kDone; }
  bool Connected() const { return state_ == State::kConnected || state_ == State::kDraining; }
  bool Done() const { return state_ == State::kDone; }
  bool Failed() const { return Done() && result_ != CURLE_OK; }
  CURLcode result() const { return result_; }
  // The last run got as far as sending its request.
  bool RequestWentOut() const { return requestWentOut_; }
  // The run was ended by the low-speed limit (result() is a time-out).
  bool EndedTooSlow() const { return tooSlow_; }
  // libcurl's words about the last run's failure; may be empty.
  std::string_view ErrorText() const { return errorText_.data(); }

  // Takes the handle off the multi handle and forgets the last run; the
  // easy handle's options may be set after this.
  void Reset();
  // Adds the handle to the multi handle. False (State::kIdle) on failure.
  bool Start();
  // The run ended well after all: a failure that still left an answer.
  void TreatAsSucceeded() { result_ = CURLE_OK; }

  // Events of the easy handle's callbacks.
  void OnConnected();
  void NoteActivity() { lastActivity_ = Clock::now(); }
  // `bytes` of the request or the answer moved.
  void NoteBytes(std::size_t bytes) { speed_.Add(bytes); }
  // libcurl paused `direction` (CURLPAUSE_RECV or CURLPAUSE_SEND) because
  // a callback returned its pause value.
  void NotePaused(int direction) { pausedMask_ |= direction; }
  bool Paused(int direction) const { return (pausedMask_ & direction) != 0; }
  // Lets libcurl go on in `direction` if it is paused.
  void Resume(int direction);

  // The rest of the answer is read and dropped by the request's callbacks.
  void StartDraining();

  // Drives the multi handle until `ready()` holds or the run is done (then
  // true). A run that was connected and saw no progress for the phase's
  // time-out, or moved too few bytes (LowSpeedWatch), ends with
  // CURLE_OPERATION_TIMEDOUT; time spent by the caller between calls does
  // not count. A cancel ends it with CURLE_ABORTED_BY_CALLBACK.
  template <typename Ready>
  bool Pump(Ready ready, Phase phase, const Timeouts& timeouts);

 private:
  using Clock = std::chrono::steady_clock;
  // The longest wait in one poll: a cancel is seen within it.
  static constexpr int kPollSliceMs = 200;
  static constexpr auto kWaitHookEvery = std::chrono::milliseconds(100);

  // Looks at the cancel, the low-speed limit and the wait hook once per
  // turn of the pump; false when the run was ended.
  bool KeepGoing(Clock::time_point& lastTurn);
  void End(CURLcode result);
  void Leave();
  // Ends the runs of the multi handle that libcurl reports done.
  static void CollectFinished(CURLM* multi);
  static int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                        curl_off_t ulNow);

  CURLM* multi_;
  CURL* easy_;
  State state_ = State::kIdle;
  CURLcode result_ = CURLE_OK;
  int pausedMask_ = 0;  // CURLPAUSE_RECV | CURLPAUSE_SEND as libcurl holds them
  curl_off_t progressDown_ = 0;
  curl_off_t progressUp_ = 0;
  Clock::time_point lastActivity_;
  Clock::time_point lastWaitHook_;
  LowSpeedWatch speed_;
  bool tooSlow_ = false;
  bool requestWentOut_ = false;
  std::unique_ptr<TransferInProgress> underWay_;  // while on the multi handle
  std::array<char, CURL_ERROR_SIZE> errorText_{};
};

template <typename Ready>
bool CurlTransfer::Pump(Ready ready, Phase phase, const Timeouts& timeouts) {
  lastActivity_ = Clock::now();
  Clock::time_point lastTurn = lastActivity_;
  while (Running() && !ready()) {
    if (!KeepGoing(lastTurn)) break;
    int running = 0;
    if (curl_multi_perform(multi_, &running) != CURLM_OK) {
      End(CURLE_OUT_OF_MEMORY);
      break;
    }
    CollectFinished(multi_);
    if (Done() || ready()) break;
    int waitMs = kPollSliceMs;
    if (Connected() && phase != Phase::kConnect) {
      int limitMs = phase == Phase::kSend ? timeouts.sendMs : timeouts.receiveMs;
      auto idleMs =
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastActivity_).count();
      if (idleMs >= limitMs) {
        End(CURLE_OPERATION_TIMEDOUT);
        break;
      }
      waitMs = static_cast<int>(std::min<long long>(waitMs, limitMs - idleMs));
    }
    curl_multi_poll(multi_, nullptr, 0, waitMs, nullptr);
  }
  return Done();
}

}  // namespace platform::http
