// RequestDelegate: what the request engine asks of the code that drives it
// when a request needs the user. The engine decides when to ask and what to
// do with the answer; how the question is put (a prompt, a message box, a
// browser window, a test's script) lives behind this interface, so the
// engine itself never shows anything.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "plugin/net/auth_caches.h"
#include "sdk/host_api.h"

namespace tarnwick {

// What a failure notice is about; each kind has its own text.
enum class FailureKind {
  kBasicSignInOnly,     // the server offers only Basic sign-in, which is never answered
  kCredentialsRefused,  // the server refused the credentials entered; a prompt follows
  kAccessDenied,        // a plain 403: nothing to sign in to
  kCannotConnect,       // a failure no recovery applies to
  kNetworkError,        // `messageId` with the transport error `code`
  kServerError,         // `messageId` with the HTTP status `code`
  kMessage,             // `messageId` alone
};

// One failure to tell the user about, with what its text names.
struct FailureNotice {
  FailureKind kind = FailureKind::kMessage;
  std::uint32_t messageId = 0;         // the string of kNetworkError, kServerError and kMessage
  std::uint32_t code = 0;              // the number those texts name
  std::u16string server;               // the host name, for kBasicSignInOnly and kCredentialsRefused
  std::u16string denied;               // kAccessDenied: the address refused, ready for display
  std::u16string authority;            // kAccessDenied: "scheme://host[:port]" of the server
  std::u16string detail;               // a line under the text (why, in words); empty for none
  host::WindowHandle owner = nullptr;  // null: the host's main window
};

// The notice of message `messageId` alone.
FailureNotice MessageNotice(std::uint32_t messageId, host::WindowHandle owner = nullptr);

// A forms sign-in the engine needs a cookie for.
struct FormsSignInRequest {
  std::u16string serverUrl;     // "scheme://host"
  std::u16string authorityUrl;  // "scheme://host[:port]"
  std::int32_t port = 0;
  // True when the last cookie was refused: the user's own browser cookies
  // are not tried and the sign-in page is shown.
  bool freshSignIn = false;
};

class RequestDelegate {
 public:
  virtual ~RequestDelegate() = default;

  // Asks the user for a user name and password to sign in to `host`. The
  // pair to send, or nothing when the user cancelled, no prompt can be put
  // for the host (its challenge was never seen) or every attempt failed.
  // Each call is one question; the engine bounds how often it asks.
  virtual std::optional<StoredCredentials> AskCredentials(const std::u16string& host) = 0;

  // Asks whether to trust the untrusted certificate of the server; true to
  // send again ignoring it for `authority` for the rest of the process.
  virtual bool ConfirmUntrustedCertificate(const std::u16string& authority) = 0;

  // The same question when the certificate is trusted but names another
  // server: `names` are the names it is for (may be empty when unknown).
  // The default asks ConfirmUntrustedCertificate.
  virtual bool ConfirmCertificateForOtherServer(const std::u16string& authority, const std::u16string& names);

  // Runs the forms sign-in. The site's cookie text ("name=value; ...",
  // never empty), or nothing when the sign-in was not completed, was
  // cancelled or could not start (which the delegate tells itself).
  virtual std::optional<std::u16string> RunFormsSignIn(const FormsSignInRequest& request) = 0;

  // Tells the user about a failure; returns when the user has seen it.
  virtual void TellFailure(const FailureNotice& notice) = 0;

  // Waits `seconds` for a busy server before the request is sent again.
  // The default waits without showing anything.
  virtual void WaitForBusyServer(std::int64_t seconds);
};

// The delegate engines use unless given their own. Until one is installed
// nothing is asked (every question is declined) and nothing is told.
RequestDelegate& ProcessRequestDelegate();

// Installs `delegate` as the process delegate; returns the previously
// installed one (null for the built-in one).
std::unique_ptr<RequestDelegate> InstallRequestDelegate(std::unique_ptr<RequestDelegate> delegate);

}  // namespace tarnwick
