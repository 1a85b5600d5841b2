/*
 * Closes one document or all of them, settling unsaved changes first. For a modified document
 * CloseDocument gets a decision from AskToSave, then saves, drops the changes or stops; every path
 * that keeps the document open returns before the model's Close is called. CloseAllDocuments
 * repeats this on the front document until the list is empty or one is kept open. The console's
 * ended-input state is checked before and after the question, because it turns the answer into a
 * discard.
 */
#include "host/document_closing.h"

#include "platform/host/text_convert.h"

namespace varnex {
namespace {

using platform::host::Document;
using platform::host::MessageBoxRequest;

constexpr std::uint32_t kYesNoCancelQuestion = 0x03 | 0x20;
constexpr std::int32_t kAnswerYes = 6;
constexpr std::int32_t kAnswerNo = 7;

enum class SaveAnswer { kSave, kDiscard, kKeep };

SaveAnswer AskToSave(HostSession& session, const Document& document) {
  platform::host::HostState& state = session.state();
  const std::string name = document.path.filename().string();
  if (session.console().inputEnded() || !state.messageBox) return SaveAnswer::kDiscard;
  MessageBoxRequest request;
  request.text = platform::host::Utf16("Save the changes to " + name + " before closing?");
  request.caption = state.caption;
  request.style = kYesNoCancelQuestion;
  request.owner = state.mainWindow;
  const std::int32_t answer = state.messageBox(request);
  // The box was declined because nothing more can be read.
  if (session.console().inputEnded()) return SaveAnswer::kDiscard;
  // Only these two answers lead to a close; whatever else the box returns keeps the document open,
  // so an unexpected value loses nothing.
  if (answer == kAnswerYes) return SaveAnswer::kSave;
  if (answer == kAnswerNo) return SaveAnswer::kDiscard;
  return SaveAnswer::kKeep;
}

}  // namespace

// Call this after the save: it reads the modified flag as the save left it.
std::string SavedLine(const Document& document) {
  const std::string path = document.path.string();
  return document.modified ? "written to " + path + ", still changed" : "saved " + path;
}

CloseOutcome CloseDocument(HostSession& session, Document& document) {
  platform::dialogs::Console& console = session.console();
  platform::host::DocumentModel& documents = *session.state().documents;
  // Copied now because the last line still needs it after Close, when `document` may be gone.
  const std::string path = document.path.string();
  if (document.modified) {
    // Taken before the question, so that a plain No stays silent while a discard forced by ended
    // input is reported as a loss.
    const bool couldAsk = !console.inputEnded();
    switch (AskToSave(session, document)) {
      case SaveAnswer::kKeep:
        console.WriteLine("kept open " + path);
        return CloseOutcome::kKeptOpen;
      case SaveAnswer::kSave: {
        const platform::host::DocumentResult saved = documents.Save(document);
        if (!saved.ok) {
          console.WriteError(saved.message);
          console.WriteLine("kept open " + path);
          return CloseOutcome::kKeptOpen;
        }
        console.WriteLine(SavedLine(document));
        break;
      }
      case SaveAnswer::kDiscard:
        if (!couldAsk || console.inputEnded()) {
          console.WriteError("varnex: the changes to " + path +
                             " were not saved (nothing more could be asked)");
        }
        break;
    }
  }
  documents.Close(document);
  console.WriteLine("closed " + path);
  return CloseOutcome::kClosed;
}

bool CloseAllDocuments(HostSession& session) {
  platform::host::DocumentModel& documents = *session.state().documents;
  // Each close takes one document out; a handler may not add more than it
  // closes, so the count bounds the loop.
  std::size_t rounds = documents.documents().size() * 2 + 8;
  // The front is fetched anew each round. With 3 documents at most 14 closes run. Documents closed
  // before one is kept open stay closed.
  while (!documents.documents().empty() && rounds-- > 0) {
    Document& first = *documents.documents().front();
    if (CloseDocument(session, first) == CloseOutcome::kKeptOpen) return false;
  }
  return true;
}

}  // namespace varnex
