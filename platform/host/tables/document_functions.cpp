// Categories 26 (HostDoc) and 118 (HostPdfDoc): open documents. Saving and
// opening raise the document events like the host's own commands do.
#include "platform/host/function_tables.h"
#include "platform/host/host_state.h"
#include "platform/host/host_strings.h"
#include "platform/host/tables/table_registrars.h"
#include "platform/host/text_convert.h"
#include "sdk/host_records.h"

namespace platform::host {
namespace {

DocumentModel& Documents() { return *CurrentHostState().documents; }

std::filesystem::path PathArg(const char16_t* path) { return std::filesystem::path(Utf8(WideArg(path))); }

// 1 when the document was written; a save a plug-in stopped answers 0.
int Save(Document* handle) {
  Document* document = Documents().Find(handle);
  if (document == nullptr) return 0;
  DocumentResult result = Documents().Save(*document);
  if (!result.ok) CurrentHostState().Notify(result.message);
  return result.ok ? 1 : 0;
}

int IsModified(Document* handle) {
  const Document* document = Documents().Find(handle);
  return document != nullptr && document->modified ? 1 : 0;
}

void SetChangeMark(Document* handle, std::int32_t changed) {
  if (Document* document = Documents().Find(handle)) document->modified = changed != 0;
}

void SetSourceAddress(Document* handle, const char16_t* address) {
  if (Document* document = Documents().Find(handle))
    document->sourceAddress = std::u16string(WideArg(address));
}

// An outcome the host does not know leaves the one told before.
void SetUploadOutcome(Document* handle, std::int32_t outcome) {
  namespace told = tarnwick::host::upload_outcome;
  Document* document = Documents().Find(handle);
  if (document == nullptr) return;
  switch (outcome) {
    case told::kNone:
      document->lastUpload = UploadOutcome::kNone;
      break;
    case told::kReached:
      document->lastUpload = UploadOutcome::kReached;
      break;
    case told::kNotReached:
      document->lastUpload = UploadOutcome::kNotReached;
      break;
    case told::kNothingSent:
      document->lastUpload = UploadOutcome::kNothingSent;
      break;
    default:
      break;
  }
}

int GetFilePath(Document* handle, HostWideString* out) {
  const Document* document = Documents().Find(handle);
  if (document == nullptr) return 0;
  AssignOut(out, Utf16(document->path.string()));
  return 1;
}

PdfDocumentView* GetPdfDocument(Document* handle) {
  Document* document = Documents().Find(handle);
  return document ? &document->pdfView : nullptr;
}

int HasPdfDocument(Document* handle) { return Documents().Find(handle) != nullptr ? 1 : 0; }

// The host reports its own failure; the plug-in only sees null.
Document* OpenFile(const char16_t* path, const char16_t* /*password*/, std::int32_t /*one*/,
                   std::int32_t /*zero*/) {
  if (path == nullptr || *path == u'\0') return nullptr;
  DocumentResult result = Documents().Open(PathArg(path));
  if (!result.ok) CurrentHostState().Notify(result.message);
  return result.document;
}

// As the host's own reload: unsaved changes are dropped.
int Reload(Document* handle) {
  Document* document = Documents().Find(handle);
  if (document == nullptr) return 0;
  DocumentResult result = Documents().Reload(*document);
  if (!result.ok) CurrentHostState().Notify(result.message);
  return result.ok ? 1 : 0;
}

// Writes a copy; the document keeps its path and its modified mark.
int PdfSaveAs(PdfDocumentView* handle, const char16_t* path) {
  Document* document = Documents().FindByPdfView(handle);
  if (document == nullptr || path == nullptr || *path == u'\0') return 0;
  std::string error;
  if (document->pdf->WriteTo(PathArg(path), error)) return 1;
  CurrentHostState().Notify("the document could not be saved: " + error);
  return 0;
}

}  // namespace

void RegisterDocumentFunctions(HostFunctionTables& tables) {
  tables.Add<operations::HostDoc::Save>(Save);
  tables.Add<operations::HostDoc::IsModified>(IsModified);
  tables.Add<operations::HostDoc::SetChangeMark>(SetChangeMark);
  tables.Add<operations::HostDoc::GetFilePath>(GetFilePath);
  tables.Add<operations::HostDoc::GetPdfDocument>(GetPdfDocument);
  tables.Add<operations::HostDoc::HasPdfDocument>(HasPdfDocument);
  tables.Add<operations::HostDoc::OpenFile>(OpenFile);
  tables.Add<operations::HostDoc::Reload>(Reload);
  tables.Add<operations::HostDoc::SetSourceAddress>(SetSourceAddress);
  tables.Add<operations::HostDoc::SetUploadOutcome>(SetUploadOutcome);
  tables.Add<operations::HostPdfDoc::SaveAs>(PdfSaveAs);
}

}  // namespace platform::host
