// A document on a plain WebDAV server: how the place is recognised, and the
// lock that stands for a check-out where the server offers locks.
#include "plugin/docs/webdav_session.h"

#include <chrono>
#include <set>

#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/document_delegate.h"
#include "plugin/docs/server_copy_probe.h"
#include "plugin/docs/server_discovery.h"
#include "plugin/docs/soap_call.h"
#include "plugin/net/dav_requests.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/message_text.h"
#include "plugin/util/url_parts.h"

namespace tarnwick {
namespace {

// Asked for at each lock; a server may grant less. The lock is refreshed
// when half of what was granted has passed.
constexpr std::uint32_t kLockSeconds = 3600;
constexpr std::uint32_t kStatusLocked = 423;
constexpr std::uint32_t kStatusPreconditionFailed = 412;

std::set<std::u16string>& WebDavPlaces() {
  static std::set<std::u16string> places;
  return places;
}

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The name a lock of ours carries, for other clients to show.
std::u16string OwnerText() { return u"Tarnwick 2.0"; }

}  // namespace

bool IsKnownWebDavPlace(const std::u16string& authorityUrl) {
  if (WebDavPlaces().count(authorityUrl) != 0) return true;
  return ProcessDocumentDelegate().IsWebDavSite(authorityUrl);
}

void RememberWebDavPlace(const std::u16string& authorityUrl) {
  WebDavPlaces().insert(authorityUrl);
  // A known site keeps the finding across restarts.
  ProcessDocumentDelegate().MarkWebDavSite(authorityUrl);
}

void ForgetWebDavPlace(const std::u16string& authorityUrl) { WebDavPlaces().erase(authorityUrl); }

WebDavLock::WebDavLock(CSPDocInfo& session) : WebDavLock(session.GetWebServices(), session.State()) {}

void WebDavLock::AdoptWebDavRules(const std::u16string& davClasses) {
  state_.lock.kind = ServerKind::kWebDav;
  engine_.AcceptNoContentAsTransferSuccess();
  state_.lock.offered = OffersDavLocks(davClasses);
  // Without locks there is nothing to check out: saves go straight to a
  // conditional PUT.
  state_.checkOut.offerCheckOut = state_.lock.offered;
}

bool WebDavLock::LockedByAnother() {
  if (!state_.lock.offered) return false;
  bool held = false;
  DavLock lock;
  return DiscoverLock(engine_, state_.address.ServerPathOfFile(), held, lock) && held;
}

bool WebDavLock::SettleWebDavPlace(const std::u16string& davClasses) {
  AdoptWebDavRules(davClasses);
  if (!state_.lock.offered) return true;
  bool held = false;
  DavLock lock;
  if (!DiscoverLock(engine_, state_.address.ServerPathOfFile(), held, lock)) {
    // A server that cannot tell its locks still serves the file.
    return true;
  }
  if (!held) return true;
  state_.checkOut.owner = CheckOutOwner::kAnotherUser;
  state_.checkOut.userName = lock.owner.empty() ? LoadMessage(res::kStrDavUnknownLockOwner) : lock.owner;
  return ProcessDocumentDelegate().ConfirmOpenHeldByOther(
      ServerDiscovery(engine_, state_).CheckedOutByOtherQuestion());
}

void WebDavLock::NoteLockGranted(const DavLock& granted) {
  DavLockState& held = state_.lock;
  held.token = granted.token;
  held.seconds = granted.timeoutSeconds != 0 ? granted.timeoutSeconds : kLockSeconds;
  held.refreshDueMs = NowMs() + static_cast<std::int64_t>(held.seconds) * 500;
}

bool WebDavLock::Lock() {
  const std::u16string path = state_.address.ServerPathOfFile();
  DavLock granted;
  if (RequestLock(engine_, path, OwnerText(), kLockSeconds, granted)) {
    NoteLockGranted(granted);
    // The size the file has now is what a later save compares with.
    state_.serverCopy.size = ServerCopyProbe(engine_, state_).QueryServerFileSize(false);
    return true;
  }
  if (engine_.lastError() == 0 && engine_.httpStatus() == kStatusLocked) {
    bool held = false;
    DavLock lock;
    DiscoverLock(engine_, path, held, lock);
    const std::u16string owner =
        held && !lock.owner.empty() ? lock.owner : LoadMessage(res::kStrDavUnknownLockOwner);
    state_.checkOut.owner = CheckOutOwner::kAnotherUser;
    state_.checkOut.userName = owner;
    DocumentNotice locked = NoticeWithText(res::kStrDavLockedByOther, owner, NoticeIcon::kInformation);
    locked.text.insert(0, state_.address.fileUrl);
    ProcessDocumentDelegate().Tell(locked);
    return false;
  }
  ShowRequestFailure(engine_, res::kStrDavLockNetworkError, res::kStrDavLockServerError);
  return false;
}

bool WebDavLock::Unlock(bool quiet) {
  std::u16string& token = state_.lock.token;
  if (token.empty()) return true;
  const bool released = ReleaseLock(engine_, state_.address.ServerPathOfFile(), token) != 0;
  // A lock that is gone already (ran out, removed by an administrator)
  // needs no release.
  const bool gone = !released && engine_.lastError() == 0 &&
                    (engine_.httpStatus() == 409 || engine_.httpStatus() == kStatusPreconditionFailed);
  if (released || gone) {
    token.clear();
    return true;
  }
  if (!quiet) ShowRequestFailure(engine_, res::kStrDavUnlockNetworkError, res::kStrDavUnlockServerError);
  return false;
}

bool WebDavLock::KeepAlive() {
  DavLockState& held = state_.lock;
  if (held.token.empty() || NowMs() < held.refreshDueMs) return true;
  const std::u16string path = state_.address.ServerPathOfFile();
  DavLock granted;
  if (RefreshLock(engine_, path, held.token, kLockSeconds, granted)) {
    NoteLockGranted(granted);
    return true;
  }
  // The lock ran out or was removed: take a new one if nobody else did.
  if (RequestLock(engine_, path, OwnerText(), kLockSeconds, granted)) {
    NoteLockGranted(granted);
    return true;
  }
  held.token.clear();
  state_.checkOut.checkedOut = false;
  state_.checkOut.owner = CheckOutOwner::kNobody;
  ProcessDocumentDelegate().Tell(
      NoticeWithText(res::kStrDavLockLost, state_.address.fileUrl, NoticeIcon::kWarning));
  return false;
}

std::u16string WebDavLock::Condition() const { return LockConditionLine(state_.lock.token); }

}  // namespace tarnwick
