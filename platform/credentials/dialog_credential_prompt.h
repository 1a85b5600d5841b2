// The credential prompt as a form: a message, a user name field (pre-filled
// from the last identity) and a password field. The form's drawing is the
// CredentialForm interface; this class holds what the form means.
#pragma once

#include <memory>
#include <string>

#include "platform/credentials/credential_prompt.h"

namespace platform::credentials {

struct CredentialFormContent {
  std::string message;    // the caller's message
  std::string target;     // the server asked for
  std::string errorText;  // empty, or why the last attempt failed
  std::string userName;   // pre-filled user name ("DOMAIN\user" or "user")
  bool passwordPrefilled = false;
};

struct CredentialFormAnswer {
  std::string userName;  // as typed: "user", "DOMAIN\user" or "user@realm"
  std::string password;
  ~CredentialFormAnswer();
};

enum class FormOutcome { kSubmitted, kCancelled, kFailed };

class CredentialForm {
 public:
  virtual ~CredentialForm() = default;

  // Shows `content` and waits for the user. kSubmitted fills `answer`;
  // kCancelled means the user closed the form; kFailed that it could not be
  // shown.
  virtual FormOutcome Show(const CredentialFormContent& content, CredentialFormAnswer& answer) = 0;
};

// Text shown after a failed logon.
inline constexpr const char* kLogonFailureText = "The user name or password is incorrect.";

// Splits a typed user name: "DOMAIN\user" gives user and domain; anything
// else (a plain or "user@realm" name) is the user with an empty domain.
CredentialIdentity IdentityFromTypedName(const std::string& typedName, const std::string& password);

class DialogCredentialPrompt final : public CredentialPrompt {
 public:
  explicit DialogCredentialPrompt(std::unique_ptr<CredentialForm> form);

  // Shows the form once. An empty user name is kError, with the typed
  // password dropped. When the pre-filled user name is submitted with an
  // empty password, the pre-filled password is kept.
  PromptOutcome Prompt(const CredentialPromptRequest& request, CredentialIdentity& entered) override;

 private:
  std::unique_ptr<CredentialForm> form_;
};

}  // namespace platform::credentials
