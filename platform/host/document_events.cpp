// Document events raised on the plug-ins' document-event records.
#include <type_traits>

#include "platform/host/host_state.h"
#include "platform/host/text_convert.h"

namespace platform::host {
namespace {

using DocumentHandler = void (*)(void* clientData, void* document);
using SavedHandler = void (*)(void* clientData, void* document, std::int32_t flag);
using PathHandler = void (*)(void* clientData, const char16_t* path);
using BeforeSaveHandler = int (*)(void* clientData, void* document);

// These select the event: each is passed to HandlerRecordView::Handler as the offset of that
// event's handler within a record.
constexpr std::size_t kOpened = doc_event::kDocumentOpened;
constexpr std::size_t kSaved = doc_event::kDocumentSaved;
constexpr std::size_t kBeforeClose = doc_event::kBeforeClose;
constexpr std::size_t kFileClosed = doc_event::kFileClosed;
constexpr std::size_t kBeforeSave = doc_event::kBeforeSave;
constexpr std::size_t kWillReload = doc_event::kWillReload;

// Calls `call` for each record holding a handler at `offset`. Indexes, not
// iterators: a handler may register another record.
template <typename Handler, typename Call>
void ForEachHandler(const std::vector<HandlerRecordView>& records, std::size_t offset, Call call) {
  // The size is read again on every round, so a record added by a handler is reached in the same
  // pass.
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Copied, because a vector that grows during the call would leave a reference into it
    // dangling.
    const HandlerRecordView record = records[i];
    // A record with no handler for this event is skipped. The lookup takes the bare function type,
    // hence the removed pointer.
    if (auto* handler = record.Handler<std::remove_pointer_t<Handler>>(offset))
      call(handler, record.ClientData());
  }
}

}  // namespace

void RegisteredDocumentEvents::Opened(Document& document) {
  // Handlers get the address of the Document itself as the handle, which is what
  // DocumentModel::Find compares against.
  ForEachHandler<DocumentHandler>(records_, kOpened,
                                  [&](auto handler, void* data) { handler(data, &document); });
}

bool RegisteredDocumentEvents::BeforeSave(Document& document) {
  bool allowed = true;
  ForEachHandler<BeforeSaveHandler>(records_, kBeforeSave, [&](auto handler, void* data) {
    // The walk itself cannot stop early, so the flag silences the rest: with results 1, 0, 1 the
    // third handler is not called and the save is refused.
    if (allowed && handler(data, &document) == 0) allowed = false;
  });
  return allowed;
}

void RegisteredDocumentEvents::Saved(Document& document, std::int32_t flag) {
  ForEachHandler<SavedHandler>(records_, kSaved,
                               [&](auto handler, void* data) { handler(data, &document, flag); });
}

void RegisteredDocumentEvents::BeforeClose(Document& document) {
  ForEachHandler<DocumentHandler>(records_, kBeforeClose,
                                  [&](auto handler, void* data) { handler(data, &document); });
}

void RegisteredDocumentEvents::FileClosed(const std::filesystem::path& path) {
  // Converted once and kept in a local across the loop, so the pointer a handler receives is good
  // only until this method returns.
  const std::u16string text = Utf16(path.string());
  ForEachHandler<PathHandler>(records_, kFileClosed,
                              [&](auto handler, void* data) { handler(data, text.c_str()); });
}

void RegisteredDocumentEvents::WillReload(Document& document) {
  ForEachHandler<DocumentHandler>(records_, kWillReload,
                                  [&](auto handler, void* data) { handler(data, &document); });
}

}  // namespace platform::host
