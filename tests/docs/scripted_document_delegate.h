// A DocumentDelegate and a RequestDelegate that answer from a script and
// write, in order and into one log, what a session asked and told.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "plugin/docs/document_delegate.h"
#include "plugin/net/request_delegate.h"

namespace tarnwick {

class ScriptedDocumentDelegate final : public DocumentDelegate {
 public:
  // One line per call: "tell <messageId> <icon>", "held-by-other
  // <messageId>", "kept-copy <file>", "server-change <file> [<keep both
  // name>]", "check-out-prompt <file>", "edit-properties", "open-local",
  // "recent <address>", "unexpected"; the store's look-ups are not logged.
  std::vector<std::string>* log = nullptr;
  std::vector<DocumentNotice> told;

  std::deque<bool> heldByOtherAnswers;                 // empty: no
  std::deque<KeptCopyAnswer> keptCopyAnswers;          // empty: cancel
  std::deque<ServerChangeAnswer> serverChangeAnswers;  // empty: save nothing
  std::deque<std::optional<OpenChoice>> openChoices;   // empty: cancel
  std::deque<bool> propertiesAnswers;                  // empty: cancelled

  void Tell(const DocumentNotice& notice) override {
    Log("tell " + std::to_string(notice.messageId) + " " + IconName(notice.icon));
    told.push_back(notice);
  }
  bool ConfirmOpenHeldByOther(const DocumentNotice& question) override {
    Log("held-by-other " + std::to_string(question.messageId));
    told.push_back(question);
    return Next(heldByOtherAnswers, false);
  }
  KeptCopyAnswer AskAboutKeptCopy(const std::u16string& fileName, const std::u16string&) override {
    Log("kept-copy " + Narrow(fileName));
    return Next(keptCopyAnswers, KeptCopyAnswer::kCancel);
  }
  ServerChangeAnswer AskAboutServerChange(const std::u16string& fileName,
                                          const std::u16string& keepBothName) override {
    Log("server-change " + Narrow(fileName) + (keepBothName.empty() ? "" : " " + Narrow(keepBothName)));
    return Next(serverChangeAnswers, ServerChangeAnswer::kDontSave);
  }
  std::optional<OpenChoice> AskCheckOutAtOpen(const std::u16string& fileName,
                                              const std::u16string&) override {
    Log("check-out-prompt " + Narrow(fileName));
    return Next(openChoices, std::optional<OpenChoice>());
  }
  bool EditProperties(CSPDocInfo&) override {
    Log("edit-properties");
    return Next(propertiesAnswers, false);
  }
  void OpenLocalCopy(CSPDocInfo&) override { Log("open-local"); }
  void NoteRecentFile(const std::u16string& address) override { Log("recent " + Narrow(address)); }
  bool IsWebDavSite(const std::u16string&) override { return false; }
  void MarkWebDavSite(const std::u16string&) override {}
  void TellUnexpectedFailure() noexcept override { Log("unexpected"); }

  static std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

 private:
  static std::string IconName(NoticeIcon icon) {
    switch (icon) {
      case NoticeIcon::kError:
        return "error";
      case NoticeIcon::kWarning:
        return "warning";
      case NoticeIcon::kInformation:
        return "information";
    }
    return "?";
  }
  template <typename T>
  static T Next(std::deque<T>& queue, T otherwise) {
    if (queue.empty()) return otherwise;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
  }
  void Log(std::string line) {
    if (log != nullptr) log->push_back(std::move(line));
  }
};

// What the engine tells goes to the same log: "request <kind> <messageId>".
// Every question of the engine is declined.
class LoggingRequestDelegate final : public RequestDelegate {
 public:
  std::vector<std::string>* log = nullptr;

  std::optional<StoredCredentials> AskCredentials(const std::u16string&) override { return std::nullopt; }
  bool ConfirmUntrustedCertificate(const std::u16string&) override { return false; }
  std::optional<std::u16string> RunFormsSignIn(const FormsSignInRequest&) override { return std::nullopt; }
  void TellFailure(const FailureNotice& notice) override {
    if (log == nullptr) return;
    const char* kind = notice.kind == FailureKind::kNetworkError  ? "network"
                       : notice.kind == FailureKind::kServerError ? "server"
                                                                  : "other";
    log->push_back(std::string("request ") + kind + " " + std::to_string(notice.messageId));
  }
  void WaitForBusyServer(std::int64_t) override {}
};

}  // namespace tarnwick
