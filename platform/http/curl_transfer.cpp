/*
 * Moves one easy handle through its states on a shared multi handle. Start puts it on, End and
 * Reset take it off through Leave, and the pump drives it, with KeepGoing checking for a cancel
 * and low speed each turn. One pump advances other transfers too, so CollectFinished finds each
 * result's owner through CURLOPT_PRIVATE.
 */
#include "platform/http/curl_transfer.h"

namespace platform::http {

CurlTransfer::CurlTransfer(CURLM* multi, const Timeouts& timeouts)
    : multi_(multi), easy_(curl_easy_init()), speed_(timeouts.lowSpeedBytes, timeouts.lowSpeedSeconds) {}

CurlTransfer::~CurlTransfer() {
  Leave();
  if (easy_ != nullptr) curl_easy_cleanup(easy_);
}

void CurlTransfer::Reset() {
  Leave();
  state_ = State::kIdle;
  result_ = CURLE_OK;
  pausedMask_ = 0;
  progressDown_ = progressUp_ = 0;
  speed_.Restart();
  tooSlow_ = false;
  requestWentOut_ = false;
  errorText_[0] = '\0';
}

bool CurlTransfer::Start() {
  curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
  curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::OnProgress);
  curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_.data());
  // state_ changes only after this succeeds, so Leave removes the handle only if it was added.
  if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) return false;
  state_ = State::kConnecting;
  underWay_ = std::make_unique<TransferInProgress>();
  return true;
}

void CurlTransfer::OnConnected() {
  requestWentOut_ = true;
  if (state_ == State::kConnecting) state_ = State::kConnected;
}

void CurlTransfer::Resume(int direction) {
  if (!Paused(direction)) return;
  // Cleared before the call, because curl_easy_pause may run callbacks at once and these can pause
  // again. It takes the directions that stay paused, so the other one is kept.
  pausedMask_ &= ~direction;
  if (Running()) curl_easy_pause(easy_, pausedMask_);
}

void CurlTransfer::StartDraining() {
  if (Running()) state_ = State::kDraining;
}

bool CurlTransfer::KeepGoing(Clock::time_point& lastTurn) {
  if (RequestCancellation::Requested()) {
    End(CURLE_ABORTED_BY_CALLBACK);
    return false;
  }
  const Clock::time_point now = Clock::now();
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastTurn);
  // Whole milliseconds only: the rest counts with the next turn.
  lastTurn += elapsed;
  if (Connected() && speed_.Advance(elapsed)) {
    tooSlow_ = true;
    End(CURLE_OPERATION_TIMEDOUT);
    return false;
  }
  if (now - lastWaitHook_ >= kWaitHookEvery) {
    lastWaitHook_ = now;
    RunTransferWaitHook();
  }
  return true;
}

void CurlTransfer::End(CURLcode result) {
  // Comes before the state change, since Leave removes the handle only while Running() holds.
  Leave();
  state_ = State::kDone;
  result_ = result;
  pausedMask_ = 0;
}

void CurlTransfer::Leave() {
  if (Running()) curl_multi_remove_handle(multi_, easy_);
  underWay_.reset();
}

void CurlTransfer::CollectFinished(CURLM* multi) {
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CurlTransfer* owner = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
    if (owner != nullptr) owner->End(message->data.result);
  }
}

int CurlTransfer::OnProgress(void* self, curl_off_t, curl_off_t dlNow, curl_off_t, curl_off_t ulNow) {
  auto* transfer = static_cast<CurlTransfer*>(self);
  // libcurl also calls this when nothing moved; counting that as activity would keep the idle
  // time-out from ever striking.
  if (dlNow != transfer->progressDown_ || ulNow != transfer->progressUp_) {
    transfer->progressDown_ = dlNow;
    transfer->progressUp_ = ulNow;
    transfer->NoteActivity();
  }
  return 0;
}

}  // namespace platform::http
