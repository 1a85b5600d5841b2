#include "plugin/shell/workflows/save_to_online.h"

#include <memory>
#include <vector>

#include "platform/system/temp_directory.h"
#include "plugin/docs/checkout_checkin.h"
#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/doc_info_list.h"
#include "plugin/docs/list_queries.h"
#include "plugin/docs/save_operations.h"
#include "plugin/docs/server_discovery.h"
#include "plugin/docs/soap_call.h"
#include "plugin/docs/webdav_session.h"
#include "plugin/net/local_copies.h"
#include "plugin/net/request_failure.h"
#include "plugin/net/site_web_services.h"
#include "plugin/net/with_recovery.h"
#include "plugin/res/string_ids.h"
#include "plugin/ui/document_dialogs.h"
#include "plugin/util/messages.h"
#include "plugin/util/url_parts.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

namespace ps = platform::system;

constexpr std::size_t kCopyChunk = 5120;

struct LocalFile {
  std::u16string path;
  bool temporary = false;
};

// Deletes a temporary copy unless it was handed on.
class TemporaryCopy {
 public:
  explicit TemporaryCopy(LocalFile& file) : file_(file) {}
  ~TemporaryCopy() {
    if (file_.temporary && !file_.path.empty()) LocalCopies::Process().Discard(file_.path);
  }
  void Release() { file_.temporary = false; }
  TemporaryCopy(const TemporaryCopy&) = delete;
  TemporaryCopy& operator=(const TemporaryCopy&) = delete;

 private:
  LocalFile& file_;
};

std::u16string ServerPathOf(const std::u16string& url) {
  std::u16string path;
  CrackUrl(url, nullptr, &path, nullptr, nullptr);
  return path;
}

bool IsLocalFilePath(const std::u16string& path) {
  return path.find_first_of(u"/\\") != std::u16string::npos;
}

// The server is reached and the target's web is known.
bool ConnectSession(CSPDocInfo& session) {
  return WithRecovery(session.GetWebServices(), [&session] {
    session.GetWebServices().ProbeServer(session.GetRequestUrl());
    return ServerDiscovery(session).ResolveWebUrl();
  });
}

// A plain WebDAV place has no web to find: the probe tells its rules.
bool ConnectWebDavSession(CSPDocInfo& session) {
  return WithRecovery(session.GetWebServices(), [&session] {
    session.GetWebServices().ProbeServer(session.GetRequestUrl());
    WebDavLock(session).AdoptWebDavRules(session.GetWebServices().answerDavClasses());
    return true;
  });
}

// True when someone else holds the existing file; a failure of the test is
// handed to the browser's client as a transport failure and stops the save.
bool CheckedOutByOther(CSPDocInfo& session, CSiteWebServices& site, bool& failed) {
  try {
    return session.IsWebDav() ? WebDavLock(session).LockedByAnother()
                              : ServerDiscovery(session).HeldByAnotherUser();
  } catch (const RequestFailure&) {
    site.HandleRequestError(0);
    failed = true;
    return false;
  }
}

// The host writes the document shown when it has no file of its own.
bool WriteActiveDocument(const std::u16string& targetUrl, LocalFile& file) {
  host::DocumentHandle active = host::HostApp::GetActiveDocument();
  if (active == nullptr || !host::HostDoc::HasPdfDocument(active)) return false;
  std::uint32_t error = 0;
  // The user's document goes into it: a crash from here keeps it.
  const std::u16string path =
      LocalCopies::Process().NewCopyPath(RequestUrlOf(targetUrl), error, CopyState::kEdited);
  if (path.empty()) return false;
  // The host says why it could not write the copy.
  if (!host::HostPdfDoc::SaveAs(host::HostDoc::GetPdfDocument(active), path.c_str())) {
    LocalCopies::Process().Discard(path);
    return false;
  }
  file = LocalFile{path, true};
  return true;
}

// Whether the new file is to be checked in: a library that requires
// check-out holds every new file checked out to its author, others leave it
// checked in, and a check-in would only be refused. Held by a name not read
// as the user's, or not known, the check-in is tried: it says what is wrong.
bool NeedsFirstCheckIn(CSPDocInfo& session) {
  return ServerDiscovery(session).WhoHoldsTheCheckOut() != CheckOutOwner::kNobody;
}

// The file is on the server; its properties (and a new file's first
// check-in, where the server holds it checked out) are written after it.
bool CompleteUploadedFile(CSPDocInfo& session, const SaveAsChoice& choice) {
  const bool propertiesKnown = choice.overwrite || ListQueries(session).LoadItemIdentity();
  // Without its id the update could name no item.
  if (!propertiesKnown || session.GetItemId().empty()) return false;
  if (!ListQueries(session).UpdateItemMetadata(session.GetMetadata())) return false;
  if (choice.overwrite || !NeedsFirstCheckIn(session)) return true;
  return CheckOutOperations(session).CheckIn(CheckInType::kMinor, u"", true);
}

enum class UploadResult { kNotUploaded, kUploaded, kIncomplete };

UploadResult Upload(CSPDocInfo& session, const SaveAsChoice& choice, LocalFile& file) {
  if (!session.EnsureMetadata(!choice.overwrite)) return UploadResult::kNotUploaded;
  // Defaults only for a new file: a replaced file keeps its values.
  if (RunPropertiesBeforeUpload(session, nullptr, !choice.overwrite) != kIdOk)
    return UploadResult::kNotUploaded;
  if (!IsLocalFilePath(file.path) && !WriteActiveDocument(choice.targetUrl, file))
    return UploadResult::kNotUploaded;
  int uploaded = 0;
  {
    BusyCursor busy;
    uploaded = SaveOperations(session).PutFile(ServerPathOf(session.GetRequestUrl()), file.path);
  }
  if (!uploaded) return UploadResult::kNotUploaded;
  if (CompleteUploadedFile(session, choice)) return UploadResult::kUploaded;
  ShowMessageBox(FormatWithText(LoadMessage(choice.overwrite ? res::kStrSaveAsReplacedWithoutProperties
                                                             : res::kStrSaveAsNewFileIncomplete),
                                choice.fileName),
                 {}, kMbIconError, nullptr);
  return UploadResult::kIncomplete;
}

// Onto a plain WebDAV place: the file alone, with no properties to set and
// nothing to check in. A new name is only created, never put over a file
// someone made since the browser looked.
bool UploadToWebDav(CSPDocInfo& session, const SaveAsChoice& choice, LocalFile& file) {
  if (!IsLocalFilePath(file.path) && !WriteActiveDocument(choice.targetUrl, file)) return false;
  const std::u16string path = ServerPathOf(session.GetRequestUrl());
  bool appeared = false;
  int uploaded = 0;
  {
    BusyCursor busy;
    uploaded = SaveOperations(session).PutFile(path, file.path, {}, &appeared, !choice.overwrite);
  }
  if (appeared && AskWithText(res::kStrAskReplaceExistingFile, choice.fileName, true) == kIdYes) {
    BusyCursor busy;
    uploaded = SaveOperations(session).PutFile(path, file.path);
  }
  return uploaded != 0;
}

// A copy of `source` under the local-copy name of `targetUrl`.
std::u16string CopyForOpening(const std::u16string& source, const std::u16string& targetUrl) {
  std::uint32_t error = 0;
  const std::u16string copy = LocalCopies::Process().NewCopyPath(RequestUrlOf(targetUrl), error);
  if (copy.empty()) return {};
  auto in = ps::InputFile::Open(Utf8FromUtf16(source), error);
  auto out = in ? ps::OutputFile::Create(Utf8FromUtf16(copy), error) : nullptr;
  if (!out) {
    LocalCopies::Process().Discard(copy);
    return {};
  }
  std::vector<std::uint8_t> chunk(kCopyChunk);
  std::size_t got = 0;
  bool ok = true;
  while ((ok = in->Read(chunk.data(), chunk.size(), got)) && got > 0) {
    if (!(ok = out->Write(chunk.data(), got))) break;
  }
  if (!out->Close() || !ok) {
    LocalCopies::Process().Discard(copy);
    return {};
  }
  // What was just uploaded: the server has it.
  LocalCopies::Process().SetCopyState(copy, CopyState::kDownloaded);
  return copy;
}

void OpenSavedCopy(const SaveAsChoice& choice, LocalFile& file, TemporaryCopy& temporary, bool formsAuth,
                   bool secure, const ShellServices& shell) {
  std::u16string local = file.path;
  if (file.temporary) {
    temporary.Release();
  } else {
    local = CopyForOpening(file.path, choice.targetUrl);
    if (local.empty()) return;
  }
  auto opened = std::make_unique<CSPDocInfo>(choice.targetUrl, formsAuth, secure);
  opened->PresetLocalCopy(local);
  DocInfoList::Process().Register(std::move(opened));
  shell.openDocument(choice.targetUrl, formsAuth);
}

}  // namespace

SaveAsResult SaveToOnlineTarget(const SaveAsChoice& choice, CSiteWebServices& site,
                                const ShellServices& shell) {
  BusyCursor busy;
  DocInfoList& sessions = DocInfoList::Process();
  if (CSPDocInfo* open = sessions.FindByUrl(DecodedDocumentUrl(choice.targetUrl))) {
    const host::DocumentHandle active = host::HostApp::GetActiveDocument();
    if (active != nullptr && open->GetHostDocument() == active) {
      namespace told = host::upload_outcome;
      const bool uploaded = SaveOperations(*open).UploadChanges();
      // Taken, not read: a Don't Save here says nothing of the next save.
      const bool declined = open->TakeUploadDeclined();
      host::HostDoc::SetUploadOutcome(active, uploaded   ? told::kReached
                                              : declined ? told::kNothingSent
                                                         : told::kNotReached);
      return SaveAsResult::kSavedInPlace;
    }
    ShowWarning(res::kStrSaveRefusedAlreadyOpen);
    return SaveAsResult::kNotSaved;
  }
  auto session = std::make_shared<CSPDocInfo>(choice.targetUrl, site.formsSignIn(), site.secure());
  const bool webDav = IsKnownWebDavPlace(site.AuthorityUrl());
  if (!(webDav ? ConnectWebDavSession(*session) : ConnectSession(*session))) return SaveAsResult::kNotSaved;
  if (choice.overwrite) {
    bool failed = false;
    if (CheckedOutByOther(*session, site, failed)) {
      ShowWarning(res::kStrSaveRefusedCheckedOutByOther);
      return SaveAsResult::kNotSaved;
    }
    if (failed) return SaveAsResult::kNotSaved;
  }
  LocalFile file{choice.localPath, false};
  TemporaryCopy temporary(file);
  const UploadResult uploaded =
      webDav ? (UploadToWebDav(*session, choice, file) ? UploadResult::kUploaded : UploadResult::kNotUploaded)
             : Upload(*session, choice, file);
  switch (uploaded) {
    case UploadResult::kNotUploaded:
      return SaveAsResult::kNotSaved;
    case UploadResult::kIncomplete:
      return SaveAsResult::kIncomplete;
    case UploadResult::kUploaded:
      break;
  }
  shell.recordLocation(choice.targetUrl);
  if (AskWithText(res::kStrAskOpenSavedDocument, choice.fileName, false) == kIdYes) {
    OpenSavedCopy(choice, file, temporary, site.formsSignIn(), site.secure(), shell);
  }
  return SaveAsResult::kUploaded;
}

}  // namespace tarnwick
