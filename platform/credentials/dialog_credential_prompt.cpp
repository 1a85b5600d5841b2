/*
 * Turns a prompt request into form content, shows the form once and turns the answer back into an
 * identity. A prefilled identity goes out as one typed name and comes back through
 * IdentityFromTypedName, so both conversions must agree on the backslash form. The prefilled
 * password is not handed to the form; a flag says that there is one.
 */
#include "platform/credentials/dialog_credential_prompt.h"

#include <utility>

namespace platform::credentials {
namespace {

std::string TypedNameOf(const CredentialIdentity& identity) {
  if (identity.domain.empty()) return identity.user;
  return identity.domain + "\\" + identity.user;
}

std::string Trimmed(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

CredentialFormAnswer::~CredentialFormAnswer() { WipeSecret(password); }

CredentialIdentity IdentityFromTypedName(const std::string& typedName, const std::string& password) {
  std::string name = Trimmed(typedName);
  // The first backslash splits: "CORP\a\b" gives domain "CORP" and user "a\b", and "CORP\" gives
  // an empty user, which Prompt turns into kError.
  std::size_t backslash = name.find('\\');
  if (backslash == std::string::npos) return CredentialIdentity(name, "", password);
  return CredentialIdentity(name.substr(backslash + 1), name.substr(0, backslash), password);
}

DialogCredentialPrompt::DialogCredentialPrompt(std::unique_ptr<CredentialForm> form)
    : form_(std::move(form)) {}

PromptOutcome DialogCredentialPrompt::Prompt(const CredentialPromptRequest& request,
                                             CredentialIdentity& entered) {
  CredentialFormContent content;
  content.message = request.message;
  content.target = request.target;
  if (request.authError == kLogonFailure) content.errorText = kLogonFailureText;
  if (request.prefill != nullptr) {
    content.userName = TypedNameOf(*request.prefill);
    content.passwordPrefilled = !request.prefill->password.empty();
  }

  CredentialFormAnswer answer;
  switch (form_->Show(content, answer)) {
    case FormOutcome::kCancelled:
      return PromptOutcome::kCancelled;
    case FormOutcome::kFailed:
      return PromptOutcome::kError;
    case FormOutcome::kSubmitted:
      break;
  }
  // The form was not given the stored password, so an empty answer under the unchanged name means
  // that it still applies. Under a changed name the empty password is taken as typed.
  bool keptPrefill =
      request.prefill != nullptr && answer.password.empty() && Trimmed(answer.userName) == content.userName;
  // Both arms are existing strings, so this binds to one of them without making another copy of
  // the password.
  const std::string& password = keptPrefill ? request.prefill->password : answer.password;
  CredentialIdentity identity = IdentityFromTypedName(answer.userName, password);
  if (identity.user.empty()) {
    entered = CredentialIdentity(identity.user, identity.domain, "");
    return PromptOutcome::kError;
  }
  // identity is a separate copy by now, so entered may be the same object that prefill points to.
  entered = identity;
  return PromptOutcome::kOk;
}

}  // namespace platform::credentials
