// open, edit, save, save-as, close, reload, docs, activate, info.
#include <algorithm>

#include "host/commands.h"
#include "host/document_closing.h"
#include "platform/dialogs/dialog_action.h"
#include "platform/host/text_convert.h"
#include "platform/host/ui_actions.h"

namespace varnex {
namespace {

using platform::host::Document;
using platform::host::DocumentModel;
using platform::host::DocumentResult;

DocumentModel& Documents(HostSession& session) { return *session.state().documents; }

// The active document, or a report that there is none.
Document* ActiveOrReport(HostSession& session) {
  // Null means the error is already on the console, so callers just return without a second
  // message.
  Document* document = Documents(session).active();
  if (document == nullptr) session.console().WriteError("no document is open");
  return document;
}

// Only an empty argument is refused here; whether it makes sense is left to the command. False
// means the usage line has been written and the caller should return at once.
bool NeedArgument(HostSession& session, std::string_view args, const char* usage) {
  if (!args.empty()) return true;
  session.console().WriteError(std::string("usage: ") + usage);
  return false;
}

// The caller builds `success` before this function looks at result.ok. Commands that take the text
// from the result or the document therefore pass an empty string on failure, which is not printed.
void Report(HostSession& session, const DocumentResult& result, const std::string& success) {
  if (result.ok) {
    session.console().WriteLine(success);
  } else {
    session.console().WriteError(result.message);
  }
}

// `address` ("scheme://...") without a user name or password: those
// never reach the transcript.
std::string WithoutUserInfo(std::string_view address) {
  const std::size_t start = address.find("://") + 3;
  const std::size_t end = std::min(address.find_first_of("/?#", start), address.size());
  const std::size_t at = address.substr(start, end - start).rfind('@');
  if (at == std::string_view::npos) return std::string(address);
  return std::string(address.substr(0, start)) + std::string(address.substr(start + at + 1));
}

// "scheme://host:port" of an address without user information.
std::string OriginOf(std::string_view address) {
  return std::string(address.substr(0, address.find_first_of("/?#", address.find("://") + 3)));
}

// The module enables Check In for a document checked out to the user and
// Check Out for one that is not.
std::string CheckOutState(HostSession& session) {
  const platform::host::UiModel& ui = *session.state().ui;
  auto enabled = [&](std::string_view name) {
    // The name may resolve to a ribbon element, a menu item or a toolbar button, and the first
    // pointer that is set decides. A name that resolves to none of them counts as not enabled.
    const platform::host::Runnable found = platform::host::FindRunnable(ui, name, session.ribbonShown());
    if (found.element != nullptr) return platform::host::IsEnabled(*found.element);
    if (found.item != nullptr) return platform::host::IsEnabled(*found.item);
    return found.button != nullptr && platform::host::IsEnabled(*found.button);
  };
  // Check In is asked first, so it wins if both are enabled. The last line covers commands that
  // are disabled as well as ones that are not found.
  if (enabled("Check In")) return "yes";
  if (enabled("Check Out")) return "no";
  return "unknown (neither Check In nor Check Out is offered)";
}

// As the module told it when the save's upload ended.
std::string LastSaveText(platform::host::UploadOutcome upload) {
  using platform::host::UploadOutcome;
  // The four cases all return, so the empty string below is reached only by a value outside them.
  switch (upload) {
    case UploadOutcome::kNone:
      return "none in this run";
    case UploadOutcome::kNothingSent:
      return "sent nothing to the server";
    case UploadOutcome::kReached:
      return "reached the server";
    case UploadOutcome::kNotReached:
      return "did not reach the server (the changes are in the local copy)";
  }
  return {};
}

}  // namespace

std::optional<int> ParseNumber(std::string_view text) {
  // Nine digits at most keep the value at or below 999999999, which fits a 32-bit int, so the loop
  // cannot overflow. Signs and blanks are refused, leading zeros are accepted ("007" gives 7), and
  // a result of 0 is turned into nothing at the end.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value > 0 ? std::optional<int>(value) : std::nullopt;
}

void OpenCommand(HostSession& session, std::string_view args) {
  if (!NeedArgument(session, args, "open PATH")) return;
  DocumentResult result = Documents(session).Open(std::filesystem::path(std::string(args)));
  Report(session, result, result.ok ? "opened " + result.document->path.string() : "");
}

void EditCommand(HostSession& session, std::string_view args) {
  platform::dialogs::LineWords words(args);
  // Next must run before RestText, which then yields what follows the word "title". The word is
  // checked before the active document, so a wrong one gets the usage line even when nothing is
  // open.
  if (words.Next() != "title") {
    session.console().WriteError("usage: edit title TEXT");
    return;
  }
  const std::string text = words.RestText();
  Document* document = ActiveOrReport(session);
  if (document == nullptr) return;
  DocumentResult result = Documents(session).EditTitle(*document, platform::host::Utf16(text));
  Report(session, result, "title set");
}

void SaveCommand(HostSession& session, std::string_view) {
  Document* document = ActiveOrReport(session);
  if (document == nullptr) return;
  DocumentResult result = Documents(session).Save(*document);
  // SavedLine is evaluated after Save has returned, so it sees the modified flag the save left
  // behind.
  Report(session, result, result.ok ? SavedLine(*document) : "");
}

void SaveAsCommand(HostSession& session, std::string_view args) {
  if (!NeedArgument(session, args, "save-as PATH")) return;
  Document* document = ActiveOrReport(session);
  if (document == nullptr) return;
  DocumentResult result = Documents(session).SaveAs(*document, std::filesystem::path(std::string(args)));
  Report(session, result, result.ok ? "saved as " + document->path.string() : "");
}

void CloseCommand(HostSession& session, std::string_view) {
  Document* document = ActiveOrReport(session);
  if (document == nullptr) return;
  // The outcome can be ignored: CloseDocument writes its own lines, also when the document is kept
  // open.
  CloseDocument(session, *document);
}

void ReloadCommand(HostSession& session, std::string_view) {
  Document* document = ActiveOrReport(session);
  if (document == nullptr) return;
  DocumentResult result = Documents(session).Reload(*document);
  // The path comes from the document in the result, not from the pointer taken before the reload.
  Report(session, result, result.ok ? "reloaded " + result.document->path.string() : "");
}

void DocsCommand(HostSession& session, std::string_view) {
  const DocumentModel& documents = Documents(session);
  if (documents.documents().empty()) session.console().WriteLine("no documents");
  int number = 1;
  for (const auto& document : documents.documents()) {
    // Numbers start at 1 and follow the model's order, which ActivateCommand indexes with N - 1;
    // the two must stay in step.
    std::string line = std::to_string(number++) + (document.get() == documents.active() ? " * " : "   ") +
                       document->path.string() + (document->modified ? " +modified" : "");
    session.console().WriteLine(line);
  }
  // Frames carry no number because ActivateCommand can pick only from documents(). They are listed
  // even when no document is open.
  for (const auto& frame : documents.frames()) {
    session.console().WriteLine("  frame \"" + platform::host::Utf8(frame->title) + "\"");
  }
}

void InfoCommand(HostSession& session, std::string_view) {
  Document* document = ActiveOrReport(session);
  if (document == nullptr) return;
  platform::dialogs::Console& console = session.console();
  console.WriteLine("document " + document->path.string());
  console.WriteLine("  title " +
                    platform::dialogs::QuoteTranscriptText(platform::host::Utf8(document->pdf->Title())));
  console.WriteLine("  pages " + std::to_string(document->pdf->PageCount()));
  console.WriteLine(std::string("  modified ") + (document->modified ? "yes" : "no"));
  // The module names the server file it opened the document from.
  const std::string source = platform::host::Utf8(document->sourceAddress);
  // This check also guards the calls below: WithoutUserInfo and OriginOf both rely on "://" being
  // present.
  if (source.find("://") == std::string::npos) {
    console.WriteLine("  server none (a local file)");
    return;
  }
  // Both lines below print from the stripped address; printing `source` instead would put a user
  // name or password on the console.
  const std::string address = WithoutUserInfo(source);
  console.WriteLine("  server " + OriginOf(address));
  console.WriteLine("  address " + address);
  console.WriteLine("  checked out " + CheckOutState(session));
  console.WriteLine("  last save " + LastSaveText(document->lastUpload));
}

void ActivateCommand(HostSession& session, std::string_view args) {
  const auto& documents = Documents(session).documents();
  const std::optional<int> number = ParseNumber(args);
  // ParseNumber has already refused 0, so only the upper bound is left to check and the index N -
  // 1 cannot go below 0.
  if (!number || static_cast<std::size_t>(*number) > documents.size()) {
    session.console().WriteError("usage: activate N (1 to " + std::to_string(documents.size()) + ")");
    return;
  }
  Document& document = *documents[static_cast<std::size_t>(*number - 1)];
  Documents(session).Activate(document);
  session.console().WriteLine("active: " + document.path.string());
}

}  // namespace varnex
