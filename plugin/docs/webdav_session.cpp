// A document on a plain WebDAV server: how the place is recognised, and the
// lock that stands for a check-out where the server offers locks.
#include <chrono>
#include <set>

#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/document_delegate.h"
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

bool CSPDocInfo::ServicesAbsentStatus() const {
  // Nothing answers at the services' address, or nothing takes a POST there.
  const std::uint32_t status = webServices.httpStatus();
  return webServices.lastError() == 0 && (status == 404 || status == 405 || status == 501);
}

bool CSPDocInfo::HasNoSharePointServices() {
  webServices.SetRawBody({});
  const bool found = webServices.SendRequest(
      u"GET", webServices.BuildHeaders(u"\r\nAccept: */*\r\nX-FORMS_BASED_AUTH_ACCEPTED: t\r\n"),
      u"/_vti_inf.html");
  return !found && webServices.lastError() == 0 && webServices.httpStatus() == 404;
}

void CSPDocInfo::AdoptWebDavRules(const std::u16string& davClasses) {
  serverKind = ServerKind::kWebDav;
  webServices.AcceptNoContentAsTransferSuccess();
  davLocks = OffersDavLocks(davClasses);
  // Without locks there is nothing to check out: saves go straight to a
  // conditional PUT.
  offerCheckOut = davLocks;
}

bool CSPDocInfo::LockedByAnother() {
  if (!davLocks) return false;
  bool held = false;
  DavLock lock;
  return DiscoverLock(webServices, ServerPathOfFile(), held, lock) && held;
}

bool CSPDocInfo::SettleWebDavPlace(const std::u16string& davClasses) {
  AdoptWebDavRules(davClasses);
  if (!davLocks) return true;
  bool held = false;
  DavLock lock;
  if (!DiscoverLock(webServices, ServerPathOfFile(), held, lock)) {
    // A server that cannot tell its locks still serves the file.
    return true;
  }
  if (!held) return true;
  checkOutOwner = CheckOutOwner::kAnotherUser;
  checkOutUserName = lock.owner.empty() ? LoadMessage(res::kStrDavUnknownLockOwner) : lock.owner;
  return ProcessDocumentDelegate().ConfirmOpenHeldByOther(CheckedOutByOtherQuestion());
}

void CSPDocInfo::NoteLockGranted(const DavLock& granted) {
  lockToken = granted.token;
  lockSeconds = granted.timeoutSeconds != 0 ? granted.timeoutSeconds : kLockSeconds;
  lockRefreshDueMs = NowMs() + static_cast<std::int64_t>(lockSeconds) * 500;
}

int CSPDocInfo::LockDocument() {
  DavLock granted;
  if (RequestLock(webServices, ServerPathOfFile(), OwnerText(), kLockSeconds, granted)) {
    NoteLockGranted(granted);
    // The size the file has now is what a later save compares with.
    serverFileSize = QueryServerFileSize(false);
    return 1;
  }
  if (webServices.lastError() == 0 && webServices.httpStatus() == kStatusLocked) {
    bool held = false;
    DavLock lock;
    DiscoverLock(webServices, ServerPathOfFile(), held, lock);
    const std::u16string owner =
        held && !lock.owner.empty() ? lock.owner : LoadMessage(res::kStrDavUnknownLockOwner);
    checkOutOwner = CheckOutOwner::kAnotherUser;
    checkOutUserName = owner;
    DocumentNotice locked = NoticeWithText(res::kStrDavLockedByOther, owner, NoticeIcon::kInformation);
    locked.text.insert(0, fileUrl);
    ProcessDocumentDelegate().Tell(locked);
    return 0;
  }
  ShowRequestFailure(webServices, res::kStrDavLockNetworkError, res::kStrDavLockServerError);
  return 0;
}

int CSPDocInfo::UnlockDocument(bool quiet) {
  if (lockToken.empty()) return 1;
  const int released = ReleaseLock(webServices, ServerPathOfFile(), lockToken);
  // A lock that is gone already (ran out, removed by an administrator)
  // needs no release.
  const bool gone =
      !released && webServices.lastError() == 0 &&
      (webServices.httpStatus() == 409 || webServices.httpStatus() == kStatusPreconditionFailed);
  if (released || gone) {
    lockToken.clear();
    return 1;
  }
  if (!quiet) ShowRequestFailure(webServices, res::kStrDavUnlockNetworkError, res::kStrDavUnlockServerError);
  return 0;
}

bool CSPDocInfo::KeepLockAlive() {
  if (lockToken.empty() || NowMs() < lockRefreshDueMs) return true;
  DavLock granted;
  if (RefreshLock(webServices, ServerPathOfFile(), lockToken, kLockSeconds, granted)) {
    NoteLockGranted(granted);
    return true;
  }
  // The lock ran out or was removed: take a new one if nobody else did.
  if (RequestLock(webServices, ServerPathOfFile(), OwnerText(), kLockSeconds, granted)) {
    NoteLockGranted(granted);
    return true;
  }
  lockToken.clear();
  SetCheckedOut(false);
  ProcessDocumentDelegate().Tell(NoticeWithText(res::kStrDavLockLost, fileUrl, NoticeIcon::kWarning));
  return false;
}

std::u16string CSPDocInfo::LockCondition() const { return LockConditionLine(lockToken); }

}  // namespace tarnwick
