/*
 * Holds the process-wide credential prompt and the identity types that overwrite their passwords.
 * Installing swaps one owned pointer, and lookup falls back to a built-in prompt that cancels
 * while that pointer is null. Identities and encoded credentials wipe their own password member
 * when destroyed.
 */
#include "platform/credentials/credential_prompt.h"

#include <utility>

namespace platform::credentials {
namespace {

class UnavailablePrompt final : public CredentialPrompt {
 public:
  PromptOutcome Prompt(const CredentialPromptRequest&, CredentialIdentity&) override {
    return PromptOutcome::kCancelled;
  }
};

std::unique_ptr<CredentialPrompt>& InstalledPrompt() {
  static std::unique_ptr<CredentialPrompt> prompt;
  return prompt;
}

}  // namespace

void WipeSecret(std::string& secret) {
  // Volatile stores are not elided as dead writes.
  volatile char* bytes = secret.data();
  // Must run before clear(), which sets the size to zero and would leave this loop nothing to
  // cover.
  for (std::size_t i = 0; i < secret.size(); ++i) bytes[i] = '\0';
  secret.clear();
}

CredentialIdentity::CredentialIdentity(std::string userName, std::string domainName, std::string secret)
    : user(std::move(userName)), domain(std::move(domainName)), password(std::move(secret)) {}

CredentialIdentity& CredentialIdentity::operator=(const CredentialIdentity& other) {
  if (this == &other) return *this;
  // Wiped first, because the assignment below may release the old buffer with the old password
  // still in it. The self-assignment check has to precede this, or the source would be erased too.
  WipeSecret(password);
  user = other.user;
  domain = other.domain;
  password = other.password;
  return *this;
}

CredentialIdentity::~CredentialIdentity() { WipeSecret(password); }

EncodedCredentials::~EncodedCredentials() { WipeSecret(password); }

EncodedCredentials EncodeIdentityAsStrings(const CredentialIdentity& identity) {
  EncodedCredentials encoded;
  encoded.userName = identity.user + "@" + identity.domain;
  encoded.password = identity.password;
  return encoded;
}

CredentialPrompt& ProcessCredentialPrompt() {
  static UnavailablePrompt unavailable;
  std::unique_ptr<CredentialPrompt>& installed = InstalledPrompt();
  if (installed) return *installed;
  return unavailable;
}

std::unique_ptr<CredentialPrompt> InstallCredentialPrompt(std::unique_ptr<CredentialPrompt> prompt) {
  // References handed out by ProcessCredentialPrompt() stay valid only while the caller keeps the
  // returned prompt alive. Passing null brings the built-in prompt back.
  return std::exchange(InstalledPrompt(), std::move(prompt));
}

}  // namespace platform::credentials
