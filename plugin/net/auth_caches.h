// What the process remembers about signing in, for its whole life and in
// memory only: entered credentials per authority, forms-authentication
// cookies per server and the authorities whose untrusted certificate the user
// accepted.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace tarnwick {

struct StoredCredentials {
  std::u16string user;
  std::u16string password;
  StoredCredentials() = default;
  StoredCredentials(std::u16string u, std::u16string p) : user(std::move(u)), password(std::move(p)) {}
  StoredCredentials(const StoredCredentials&) = default;
  StoredCredentials& operator=(const StoredCredentials&) = default;
  ~StoredCredentials();
};

// AuthorityUrl ("scheme://host[:port]") -> the pair the user entered.
class CredentialCache {
 public:
  bool Contains(const std::u16string& authorityUrl) const;
  std::optional<StoredCredentials> Find(const std::u16string& authorityUrl) const;
  void Store(const std::u16string& authorityUrl, std::u16string user, std::u16string password);
  void Clear();

 private:
  std::map<std::u16string, StoredCredentials> entries_;
};

// (ServerUrl, port) -> "Cookie: ...\r\n".
class CookieCache {
 public:
  bool Contains(const std::u16string& serverUrl, std::int32_t port) const;
  std::u16string Lookup(const std::u16string& serverUrl, std::int32_t port) const;
  void Store(const std::u16string& serverUrl, const std::u16string& line, std::int32_t port);
  void Clear();

 private:
  std::map<std::pair<std::u16string, std::int32_t>, std::u16string> lines_;
};

struct SignInMemory {
  CredentialCache credentials;
  CookieCache cookies;
  std::u16string cookieText;                       // raw cookies read from the browser store
  std::set<std::u16string> certificateExceptions;  // authorities
};

// The process-wide sign-in memory, created on first use.
SignInMemory& ProcessSignInMemory();

}  // namespace tarnwick
