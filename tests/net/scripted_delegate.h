// A RequestDelegate that answers from a script and records, in order, what
// the engine asked and told.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "plugin/net/request_delegate.h"

namespace tarnwick {

// Each call first adds its line to `calls`, which gives the order across all kinds of question.
// The answers come from one queue per kind, and an empty queue gives the refusing answer, so a
// test scripts only what it wants granted.
class ScriptedDelegate final : public RequestDelegate {
 public:
  // One line per call: "ask <host>", "certificate <authority> [for <names>]",
  // "sign-in <server> <port> fresh|stored", "tell <kind>".
  std::vector<std::string> calls;
  std::vector<FailureNotice> told;
  // Keeps the whole request, since the line in `calls` holds only its address, port and freshness.
  std::vector<FormsSignInRequest> signIns;

  // A queued nullopt declines just as an empty queue does, which lets a test refuse one question
  // and answer a later one.
  std::deque<std::optional<StoredCredentials>> credentials;  // empty: declined
  // Both certificate questions draw from this queue, so answers must be queued in the order the
  // questions come, whichever kind they are.
  std::deque<bool> certificateAnswers;                       // empty: no
  std::deque<std::optional<std::u16string>> cookies;         // empty: not completed

  std::optional<StoredCredentials> AskCredentials(const std::u16string& host) override {
    calls.push_back("ask " + Narrow(host));
    return Next(credentials, std::optional<StoredCredentials>());
  }
  bool ConfirmUntrustedCertificate(const std::u16string& authority) override {
    calls.push_back("certificate " + Narrow(authority));
    return Next(certificateAnswers, false);
  }
  bool ConfirmCertificateForOtherServer(const std::u16string& authority,
                                        const std::u16string& names) override {
    calls.push_back("certificate " + Narrow(authority) + " for " + Narrow(names));
    return Next(certificateAnswers, false);
  }
  std::optional<std::u16string> RunFormsSignIn(const FormsSignInRequest& request) override {
    calls.push_back("sign-in " + Narrow(request.serverUrl) + " " + std::to_string(request.port) +
                    (request.freshSignIn ? " fresh" : " stored"));
    signIns.push_back(request);
    return Next(cookies, std::optional<std::u16string>());
  }
  void TellFailure(const FailureNotice& notice) override {
    calls.push_back("tell " + KindName(notice.kind));
    told.push_back(notice);
  }

  static std::string KindName(FailureKind kind) {
    switch (kind) {
      case FailureKind::kBasicSignInOnly:
        return "basic-only";
      case FailureKind::kCredentialsRefused:
        return "refused";
      case FailureKind::kAccessDenied:
        return "access-denied";
      case FailureKind::kCannotConnect:
        return "cannot-connect";
      case FailureKind::kNetworkError:
        return "network";
      case FailureKind::kServerError:
        return "server";
      case FailureKind::kMessage:
        return "message";
    }
    // Reached only for a value outside the listed kinds. Without a default label the compiler can
    // warn when a new kind has no name here.
    return "?";
  }

 private:
  // T is deduced from both arguments and must agree, which is why callers pass a typed empty
  // optional and not a bare nullopt.
  template <typename T>
  static T Next(std::deque<T>& queue, T otherwise) {
    if (queue.empty()) return otherwise;
    // The value is moved out first because pop_front destroys the element and returns nothing.
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
  }
  // Cuts each UTF-16 unit to one char, so it keeps only ASCII text intact; test hosts and
  // addresses should stay within that.
  static std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }
};

}  // namespace tarnwick
