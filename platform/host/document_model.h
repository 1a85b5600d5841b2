// The host's open documents and document frames. Every change a user or a
// plug-in makes goes through here, and here the document events are raised
// in the order the plug-ins rely on:
//   open     opened
//   save     before-save; only when it allows: the write, then saved (0)
//   save-as  the write, then saved (1)
//   close    before-close, file-closed
//   reload   will-reload, before-close, file-closed, opened (new document)
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/pdf_file.h"
#include "platform/host/plugin_records.h"

namespace platform::host {

struct Document;

// The handle HostDoc.GetPdfDocument gives for a document.
struct PdfDocumentView {
  Document* document = nullptr;
};

// How the upload of a document's last save ended, as the plug-in that
// uploads it tells (HostDoc.SetUploadOutcome).
enum class UploadOutcome {
  kNone,         // no save of it was told in this run
  kReached,      // the file reached the server
  kNotReached,   // the upload failed, was refused or was cut short
  kNothingSent,  // the save was stopped or declined before any upload
};

struct Document {
  std::filesystem::path path;
  std::unique_ptr<PdfFile> pdf;
  bool modified = false;
  // The server file a plug-in opened it from (HostDoc.SetSourceAddress);
  // empty for a local file.
  std::u16string sourceAddress;
  UploadOutcome lastUpload = UploadOutcome::kNone;
  PdfDocumentView pdfView{this};
};

// Where the document events go; the host's implementation calls every
// registered document-event record.
class DocumentEvents {
 public:
  virtual ~DocumentEvents() = default;
  virtual void Opened(Document& document) = 0;
  // True when every handler lets the save go on.
  virtual bool BeforeSave(Document& document) = 0;
  virtual void Saved(Document& document, std::int32_t flag) = 0;
  virtual void BeforeClose(Document& document) = 0;
  virtual void FileClosed(const std::filesystem::path& path) = 0;
  virtual void WillReload(Document& document) = 0;
};

// A plug-in's progress frame (HostApp.CreateDocumentFrame). Its completion
// record is called when the frame is closed.
struct DocumentFrame {
  std::u16string title;
  const FrameCompletionRecord* completion = nullptr;
};

// What an operation did; `message` says why it failed.
struct DocumentResult {
  bool ok = false;
  std::string message;
  Document* document = nullptr;
};

class DocumentModel {
 public:
  explicit DocumentModel(DocumentEvents& events) : events_(events) {}

  // Opens and checks `path`; the new document becomes active and the
  // opened event follows. A file already open is only activated.
  DocumentResult Open(const std::filesystem::path& path);
  DocumentResult Save(Document& document);
  // Writes to `path`, which becomes the document's path.
  DocumentResult SaveAs(Document& document, const std::filesystem::path& path);
  void Close(Document& document);
  // Reads the file again into a new document in the same place; when the
  // file cannot be read any more, the document stays closed.
  DocumentResult Reload(Document& document);
  // Sets the document's title and marks it modified.
  DocumentResult EditTitle(Document& document, std::u16string_view title);

  // The live document behind a handle, or null.
  Document* Find(const void* handle) const;
  Document* FindByPdfView(const void* handle) const;
  Document* active() const { return active_; }
  // The document whose save (and the plug-ins' handlers of it) is running.
  const Document* saving() const { return saving_; }
  void Activate(Document& document) { active_ = &document; }
  const std::vector<std::unique_ptr<Document>>& documents() const { return documents_; }

  // Frames: a new one per call; Close calls the completion function with
  // the record's owner and 0 and forgets the frame.
  DocumentFrame* CreateFrame(std::u16string title, const FrameCompletionRecord* completion);
  DocumentFrame* FindFrame(const void* handle) const;
  void CloseFrame(DocumentFrame& frame);
  DocumentFrame* newestFrame() const { return frames_.empty() ? nullptr : frames_.back().get(); }
  const std::vector<std::unique_ptr<DocumentFrame>>& frames() const { return frames_; }

 private:
  std::size_t IndexOf(const Document& document) const;
  // Takes the document out of the list; the active one moves to the last.
  std::unique_ptr<Document> Take(const Document& document);

  DocumentEvents& events_;
  std::vector<std::unique_ptr<Document>> documents_;
  Document* active_ = nullptr;
  const Document* saving_ = nullptr;
  std::vector<std::unique_ptr<DocumentFrame>> frames_;
};

}  // namespace platform::host
