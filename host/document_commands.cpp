// open, edit, save, save-as, close, reload, docs, activate, info.
#include "host/commands.h"
#include "host/document_closing.h"
#include "platform/dialogs/dialog_action.h"
#include "platform/host/text_convert.h"

namespace varnex {
namespace {

using platform::host::Document;
using platform::host::DocumentModel;
using platform::host::DocumentResult;

DocumentModel& Documents(HostSession& session) { return *session.state().documents; }

// The active document, or a report that there is none.
Document* ActiveOrReport(HostSession& session) {
  Document* document = Documents(session).active();
  if (document == nullptr) session.console().WriteError("no document is open");
  return document;
}

bool NeedArgument(HostSession& session, std::string_view args, const char* usage) {
  if (!args.empty()) return true;
  session.console().WriteError(std::string("usage: ") + usage);
  return false;
}

void Report(HostSession& session, const DocumentResult& result, const std::string& success) {
  if (result.ok) {
    session.console().WriteLine(success);
  } else {
    session.console().WriteError(result.message);
  }
}

}  // namespace

std::optional<int> ParseNumber(std::string_view text) {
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
  constexpr std::string_view kTitle = "title";
  if (args.substr(0, kTitle.size()) != kTitle ||
      (args.size() > kTitle.size() && args[kTitle.size()] != ' ')) {
    session.console().WriteError("usage: edit title TEXT");
    return;
  }
  std::string_view text = args.substr(kTitle.size());
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  Document* document = ActiveOrReport(session);
  if (document == nullptr) return;
  DocumentResult result = Documents(session).EditTitle(*document, platform::host::Utf16(text));
  Report(session, result, "title set");
}

void SaveCommand(HostSession& session, std::string_view) {
  Document* document = ActiveOrReport(session);
  if (document == nullptr) return;
  DocumentResult result = Documents(session).Save(*document);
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
  CloseDocument(session, *document);
}

void ReloadCommand(HostSession& session, std::string_view) {
  Document* document = ActiveOrReport(session);
  if (document == nullptr) return;
  DocumentResult result = Documents(session).Reload(*document);
  Report(session, result, result.ok ? "reloaded " + result.document->path.string() : "");
}

void DocsCommand(HostSession& session, std::string_view) {
  const DocumentModel& documents = Documents(session);
  if (documents.documents().empty()) session.console().WriteLine("no documents");
  int number = 1;
  for (const auto& document : documents.documents()) {
    std::string line = std::to_string(number++) + (document.get() == documents.active() ? " * " : "   ") +
                       document->path.string() + (document->modified ? " +modified" : "");
    session.console().WriteLine(line);
  }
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
}

void ActivateCommand(HostSession& session, std::string_view args) {
  const auto& documents = Documents(session).documents();
  const std::optional<int> number = ParseNumber(args);
  if (!number || static_cast<std::size_t>(*number) > documents.size()) {
    session.console().WriteError("usage: activate N (1 to " + std::to_string(documents.size()) + ")");
    return;
  }
  Document& document = *documents[static_cast<std::size_t>(*number - 1)];
  Documents(session).Activate(document);
  session.console().WriteLine("active: " + document.path.string());
}

}  // namespace varnex
