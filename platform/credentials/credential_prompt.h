// The credential prompt: asks the user for a user name and password for a
// server. Callers see only this interface; how the question is drawn (a
// terminal form, a window, a test's script) lives behind it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform::credentials {

// Error numbers a prompt is told about (the previous attempt's outcome).
inline constexpr std::uint32_t kLogonFailure = 1326;

// Overwrites a secret before its memory is released.
void WipeSecret(std::string& secret);

// An identity as the user entered it. The password is wiped when the
// identity is destroyed; identities live in memory only.
struct CredentialIdentity {
  std::string user;
  std::string domain;
  std::string password;

  CredentialIdentity() = default;
  CredentialIdentity(std::string userName, std::string domainName, std::string secret);
  CredentialIdentity(const CredentialIdentity& other) = default;
  CredentialIdentity& operator=(const CredentialIdentity& other);
  ~CredentialIdentity();
};

struct CredentialPromptRequest {
  std::string target;                           // the server name shown to the user
  std::string message;                          // e.g. "Connecting to intranet.example."
  std::string packageName;                      // the scheme the server offered
  std::uint32_t authError = 0;                  // 0 on the first prompt, kLogonFailure after
  const CredentialIdentity* prefill = nullptr;  // shown pre-filled; not owned
};

enum class PromptOutcome { kOk, kCancelled, kError };

class CredentialPrompt {
 public:
  virtual ~CredentialPrompt() = default;

  // Asks for credentials for `request.target`. kOk fills `entered`;
  // kCancelled means the user declined; kError means the prompt could not be
  // shown or its input was unusable (`entered` may then hold what was typed,
  // so that the next prompt can be pre-filled with it).
  virtual PromptOutcome Prompt(const CredentialPromptRequest& request, CredentialIdentity& entered) = 0;
};

struct EncodedCredentials {
  std::string userName;  // user + "@" + domain ("user@" when the domain is empty)
  std::string password;
  ~EncodedCredentials();
};

// The user name and password to authenticate with, built from an entered
// identity: the user name is the user, "@" and the domain.
EncodedCredentials EncodeIdentityAsStrings(const CredentialIdentity& identity);

// The prompt the process uses. Until one is installed, every prompt is
// cancelled (there is no way to ask the user).
CredentialPrompt& ProcessCredentialPrompt();

// Installs `prompt` as the process prompt; returns the previous installed
// one (null for the built-in one).
std::unique_ptr<CredentialPrompt> InstallCredentialPrompt(std::unique_ptr<CredentialPrompt> prompt);

}  // namespace platform::credentials
