#include "platform/host/document_model.h"

#include <algorithm>
#include <system_error>

namespace platform::host {
namespace {

std::filesystem::path Normalised(const std::filesystem::path& path) {
  std::error_code error;
  // Resolves links and dot segments in the part of the path that exists, so different relative
  // spellings of one file compare equal in Open and SaveAs. The error_code overload reports
  // failure without throwing, and the plain absolute path is used then.
  std::filesystem::path full = std::filesystem::weakly_canonical(path, error);
  return error ? std::filesystem::absolute(path, error) : full;
}

DocumentResult Failure(std::string message) { return DocumentResult{false, std::move(message), nullptr}; }

// Marks a document as being saved for the scope; saves do not nest.
class SavingScope {
 public:
  // The old value is read into previous_ before the body overwrites the slot. The destructor puts
  // it back on the early returns of a save too.
  SavingScope(const Document*& slot, const Document& document) : slot_(slot), previous_(slot) {
    slot = &document;
  }
  ~SavingScope() { slot_ = previous_; }
  SavingScope(const SavingScope&) = delete;
  SavingScope& operator=(const SavingScope&) = delete;

 private:
  const Document*& slot_;
  const Document* previous_;
};

}  // namespace

DocumentResult DocumentModel::Open(const std::filesystem::path& requested) {
  const std::filesystem::path path = Normalised(requested);
  for (const auto& document : documents_) {
    if (document->path == path) {
      active_ = document.get();
      return DocumentResult{true, "already open", document.get()};
    }
  }
  std::string error;
  std::unique_ptr<PdfFile> pdf = OpenPdfFile(path, error);
  if (pdf == nullptr) return Failure("cannot open " + path.string() + ": " + error);
  auto document = std::make_unique<Document>();
  document->path = path;
  document->pdf = std::move(pdf);
  Document* opened = document.get();
  documents_.push_back(std::move(document));
  // The document is listed and active before the event, so a handler can already find it by its
  // handle.
  active_ = opened;
  events_.Opened(*opened);
  return DocumentResult{true, {}, opened};
}

DocumentResult DocumentModel::Save(Document& document) {
  SavingScope saving(saving_, document);
  if (!events_.BeforeSave(document)) return Failure("the save was stopped by a plug-in");
  std::string error;
  if (!document.pdf->WriteTo(document.path, error)) {
    // The plug-ins never hear of a save that wrote nothing.
    document.lastUpload = UploadOutcome::kNothingSent;
    return Failure("the document could not be saved: " + error);
  }
  document.modified = false;
  events_.Saved(document, 0);
  return DocumentResult{true, {}, &document};
}

DocumentResult DocumentModel::SaveAs(Document& document, const std::filesystem::path& requested) {
  const std::filesystem::path path = Normalised(requested);
  for (const auto& other : documents_) {
    if (other.get() != &document && other->path == path)
      return Failure(path.string() + " is open in another window");
  }
  SavingScope saving(saving_, document);
  std::string error;
  if (!document.pdf->WriteTo(path, error)) return Failure("the document could not be saved: " + error);
  document.path = path;
  document.modified = false;
  events_.Saved(document, 1);
  return DocumentResult{true, {}, &document};
}

void DocumentModel::Close(Document& document) {
  events_.BeforeClose(document);
  // Copied because the result of Take is discarded on the next line, which destroys the document;
  // the reference must not be used after that.
  const std::filesystem::path path = document.path;
  Take(document);
  events_.FileClosed(path);
}

DocumentResult DocumentModel::Reload(Document& document) {
  events_.WillReload(document);
  events_.BeforeClose(document);
  const std::filesystem::path path = document.path;
  const bool wasActive = active_ == &document;
  const std::size_t index = IndexOf(document);
  // The old document lives on, out of the list, until the new one exists:
  // the new document never gets the old one's handle.
  std::unique_ptr<Document> closed = Take(document);
  events_.FileClosed(path);

  std::string error;
  std::unique_ptr<PdfFile> pdf = OpenPdfFile(path, error);
  if (pdf == nullptr) return Failure("cannot reload " + path.string() + ": " + error);
  auto fresh = std::make_unique<Document>();
  fresh->path = path;
  fresh->pdf = std::move(pdf);
  Document* reopened = fresh.get();
  // The list may have shrunk while handlers ran, so the old index is capped: index 2 with one
  // document left inserts at 1, the end.
  documents_.insert(documents_.begin() + static_cast<std::ptrdiff_t>(std::min(index, documents_.size())),
                    std::move(fresh));
  // Take moved the active mark to another document, so it is given back here. If no document is
  // active, the reloaded one becomes active.
  if (wasActive || active_ == nullptr) active_ = reopened;
  events_.Opened(*reopened);
  return DocumentResult{true, {}, reopened};
}

DocumentResult DocumentModel::EditTitle(Document& document, std::u16string_view title) {
  std::string error;
  if (!document.pdf->SetTitle(title, error)) return Failure("cannot change the title: " + error);
  document.modified = true;
  return DocumentResult{true, {}, &document};
}

Document* DocumentModel::Find(const void* handle) const {
  for (const auto& document : documents_) {
    // Only addresses are compared and the handle is never dereferenced, so an unknown pointer
    // simply gives null.
    if (document.get() == handle) return document.get();
  }
  return nullptr;
}

Document* DocumentModel::FindByPdfView(const void* handle) const {
  for (const auto& document : documents_) {
    if (&document->pdfView == handle) return document.get();
  }
  return nullptr;
}

std::size_t DocumentModel::IndexOf(const Document& document) const {
  for (std::size_t i = 0; i < documents_.size(); ++i) {
    if (documents_[i].get() == &document) return i;
  }
  return documents_.size();
}

std::unique_ptr<Document> DocumentModel::Take(const Document& document) {
  const std::size_t index = IndexOf(document);
  if (index == documents_.size()) return nullptr;
  std::unique_ptr<Document> taken = std::move(documents_[index]);
  documents_.erase(documents_.begin() + static_cast<std::ptrdiff_t>(index));
  // Runs after the erase, so the back is a document that remains: taking the active A out of A, B,
  // C activates C, and taking the last one leaves null.
  if (active_ == &document) active_ = documents_.empty() ? nullptr : documents_.back().get();
  return taken;
}

DocumentFrame* DocumentModel::CreateFrame(std::u16string title, const FrameCompletionRecord* completion) {
  frames_.push_back(std::make_unique<DocumentFrame>(DocumentFrame{std::move(title), completion}));
  return frames_.back().get();
}

DocumentFrame* DocumentModel::FindFrame(const void* handle) const {
  for (const auto& frame : frames_) {
    if (frame.get() == handle) return frame.get();
  }
  return nullptr;
}

void DocumentModel::CloseFrame(DocumentFrame& frame) {
  // Read before the erase, which destroys the frame. The completion function then runs when
  // FindFrame no longer returns that frame.
  const FrameCompletionRecord* completion = frame.completion;
  frames_.erase(
      std::remove_if(frames_.begin(), frames_.end(), [&](const auto& f) { return f.get() == &frame; }),
      frames_.end());
  // The size is tested before the function pointer, so a record of another size is not read any
  // further.
  if (completion == nullptr || completion->size != FrameCompletionRecord::kDocumentedSize ||
      completion->complete == nullptr) {
    return;
  }
  completion->complete(completion->owner, 0);
}

}  // namespace platform::host
