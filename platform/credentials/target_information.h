// What the system knows about authenticating to a host. It exists once a
// server's authentication challenge has been seen for that host, so a
// prompt for credentials is only offered for servers that asked for them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform::credentials {

struct CredentialTargetInformation {
  std::string targetName;     // the host as the request named it
  std::string dnsServerName;  // the server's DNS name (the host here)
  std::string packageName;    // the scheme offered: "Negotiate", "NTLM", "Digest", ...
};

class TargetInformationStore {
 public:
  // Records that `host` challenged with `packageName` (replacing an earlier
  // record of the host). Host names compare case-insensitively.
  void RecordChallenge(std::string_view host, std::string_view packageName);

  // The information for `host`, or none when no challenge was seen.
  std::optional<CredentialTargetInformation> Find(std::string_view host) const;

  // Forgets everything (tests).
  void Clear();

  // The store shared by the whole process.
  static TargetInformationStore& Process();

 private:
  std::map<std::string, CredentialTargetInformation> byHost_;
};

}  // namespace platform::credentials
