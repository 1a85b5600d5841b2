// The WebDAV requests of a document on a plain WebDAV server: its locks
// (LOCK, refresh, UNLOCK) and the discovery of a lock someone holds, with
// the readers of their answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

class CBaseWebServices;
class XmlResponseHolder;

// An active write lock as a server describes it.
struct DavLock {
  std::u16string token;              // "opaquelocktoken:...", without the angle brackets
  std::u16string owner;              // the owner's text as its locker gave it; may be empty
  std::uint32_t timeoutSeconds = 0;  // 0: infinite or not said
};

// The seconds of a Timeout value: "Second-600" -> 600, more than 32 bits
// -> 0xffffffff; "Infinite" or anything else -> 0.
std::uint32_t TimeoutSeconds(std::u16string_view text);

// Whether a DAV header ("1,2", "1, 2, access-control") offers class 2 (locks).
bool OffersDavLocks(std::u16string_view davHeader);

// The body of a LOCK asking for an exclusive write lock for `owner`, built
// with the XML service.
std::string LockRequestBody(const std::u16string& owner);

// The first active lock of a LOCK answer (a prop element) or of a
// PROPFIND answer (a multistatus). Nothing when the answer has no root or
// names no active lock.
std::optional<DavLock> ReadActiveLock(const XmlResponseHolder& answer);

// The header lines that make a request carry `token` (the If header), or
// nothing for an empty token or one that could end the header.
std::u16string LockConditionLine(const std::u16string& token);

// LOCK of `path` for `owner`, asking for `timeoutSeconds`. 1 when granted,
// with `granted` from the answer; 0 with the engine's httpStatus (423:
// someone else holds a lock) or lastError set.
int RequestLock(CBaseWebServices& engine, const std::u16string& path, const std::u16string& owner,
                std::uint32_t timeoutSeconds, DavLock& granted);

// Refreshes the lock `token` on `path` for another `timeoutSeconds`; 1 on
// success with `granted` updated (412: the lock is gone).
int RefreshLock(CBaseWebServices& engine, const std::u16string& path, const std::u16string& token,
                std::uint32_t timeoutSeconds, DavLock& granted);

// UNLOCK of `path`; 1 on success.
int ReleaseLock(CBaseWebServices& engine, const std::u16string& path, const std::u16string& token);

// PROPFIND (depth 0) of the lock discovery of `path`: 1 when the request
// succeeded; `held` is set when a lock is active.
int DiscoverLock(CBaseWebServices& engine, const std::u16string& path, bool& held, DavLock& lock);

}  // namespace tarnwick
