// WebDavLock: a document on a plain WebDAV server. The rules such a server
// plays by, and the exclusive write lock that stands for a check-out where
// it offers locks (class 2).
#pragma once

#include <string>

#include "plugin/docs/session_state.h"
#include "plugin/net/doc_web_services.h"

namespace tarnwick {

class CSPDocInfo;
struct DavLock;

class WebDavLock {
 public:
  // Locks through `engine` the file of `state`; both outlive it.
  WebDavLock(CDocWebServices& engine, SessionState& state) : engine_(engine), state_(state) {}
  // The session's engine and state.
  explicit WebDavLock(CSPDocInfo& session);

  // Takes a plain WebDAV server's rules (204 is a success, check-out is a
  // lock where `davClasses` offers class 2) without asking about locks.
  void AdoptWebDavRules(const std::u16string& davClasses);
  // AdoptWebDavRules, then, with locks offered, whether someone holds one:
  // if so the holder is noted and the user asked whether to open anyway.
  // False when the user declines.
  bool SettleWebDavPlace(const std::u16string& davClasses);
  // Whether someone else holds a lock on the file; false when the server
  // offers no locks or cannot tell.
  bool LockedByAnother();
  // Takes the lock. False after telling the user: who holds it when
  // someone else does, else why the server refused.
  bool Lock();
  // Releases the lock held, if any (one that is gone already needs no
  // release). False when the server refused, told unless `quiet`.
  bool Unlock(bool quiet);
  // Refreshes the lock once half its time has passed, or takes a new one
  // when it ran out. False (after saying so) when it is lost: the session
  // is then checked out no more.
  bool KeepAlive();
  // The If header that makes a request carry the lock; empty without one.
  std::u16string Condition() const;

 private:
  CDocWebServices& engine_;
  SessionState& state_;

  void NoteLockGranted(const DavLock& granted);
};

}  // namespace tarnwick
