/*
 * Keeps sign-in data in maps owned by one process-wide object. Lookups hand out copies, and each
 * stored pair or copy overwrites its own password when destroyed, so clearing the credential cache
 * wipes as well. A missing cookie line comes back as empty text, which callers can join to other
 * headers without a test.
 */
#include "plugin/net/auth_caches.h"

namespace tarnwick {
namespace {

void Wipe(std::u16string& secret) {
  // The volatile pointer keeps the compiler from dropping these writes as useless just before the
  // string is freed.
  volatile char16_t* data = secret.data();
  for (std::size_t i = 0; i < secret.size(); ++i) data[i] = 0;
}

}  // namespace

StoredCredentials::~StoredCredentials() { Wipe(password); }

bool CredentialCache::Contains(const std::u16string& authorityUrl) const {
  return entries_.count(authorityUrl) != 0;
}

std::optional<StoredCredentials> CredentialCache::Find(const std::u16string& authorityUrl) const {
  auto found = entries_.find(authorityUrl);
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

void CredentialCache::Store(const std::u16string& authorityUrl, std::u16string user,
                            std::u16string password) {
  // A later entry for the same authority replaces the earlier one.
  entries_.insert_or_assign(authorityUrl, StoredCredentials(std::move(user), std::move(password)));
}

void CredentialCache::Clear() { entries_.clear(); }

bool CookieCache::Contains(const std::u16string& serverUrl, std::int32_t port) const {
  return lines_.count({serverUrl, port}) != 0;
}

std::u16string CookieCache::Lookup(const std::u16string& serverUrl, std::int32_t port) const {
  auto found = lines_.find({serverUrl, port});
  return found == lines_.end() ? std::u16string() : found->second;
}

void CookieCache::Store(const std::u16string& serverUrl, const std::u16string& line, std::int32_t port) {
  lines_.insert_or_assign({serverUrl, port}, line);
}

void CookieCache::Clear() { lines_.clear(); }

SignInMemory& ProcessSignInMemory() {
  static SignInMemory memory;
  return memory;
}

}  // namespace tarnwick
