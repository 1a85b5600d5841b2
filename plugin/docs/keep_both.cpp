// Keeping both versions of a document that another person changed while
// the user edited it: the user's goes next to theirs under a name of its own.
#include "plugin/docs/checkout_checkin.h"
#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/document_delegate.h"
#include "plugin/docs/progress_calculators.h"
#include "plugin/docs/save_operations.h"
#include "plugin/docs/server_discovery.h"
#include "plugin/docs/soap_call.h"
#include "plugin/net/http_uploader.h"
#include "plugin/net/local_copies.h"
#include "plugin/net/request_failure.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/busy_cursor.h"
#include "plugin/util/message_text.h"
#include "plugin/util/percent_codec.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

constexpr std::uint32_t kStatusNotFound = 404;
// Names tried before giving up: "(alice's changes)", then 2, 3, ...
constexpr int kMaxNumberedNames = 100;

// The short name of a login ("TARNWICK\alice", "i:0#.w|tarnwick\alice" ->
// "alice") without what a SharePoint file name may not hold.
std::u16string ShortLogin(const std::u16string& login) {
  std::u16string name = login.substr(0, login.find_last_not_of(u"\r\n") + 1);
  const std::size_t cut = name.find_last_of(u"\\|");
  if (cut != std::u16string::npos) name.erase(0, cut + 1);
  std::u16string clean;
  for (char16_t c : name) {
    if (c < 0x20 || c == 0x7f || std::u16string_view(u"\"*:<>?/\\|#%").find(c) != std::u16string_view::npos)
      continue;
    clean.push_back(c);
  }
  return clean;
}

std::u16string Decimal(int number) {
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

ServerChangeAnswer SaveOperations::AskAboutServerChange(std::u16string& keepBothName) {
  keepBothName = FreeNameForMyVersion(true);
  return ProcessDocumentDelegate().AskAboutServerChange(session_.GetLeafName(), keepBothName);
}

std::u16string SaveOperations::FreeNameForMyVersion(bool quiet) {
  CDocWebServices& engine = session_.GetWebServices();
  const DocumentAddress& address = session_.State().address;
  std::u16string login;
  try {
    ServerDiscovery discovery(session_);
    login = discovery.ReadUserName(discovery.FindAuthorPath());
  } catch (const RequestFailure&) {
    login.clear();
  }
  const std::u16string who = ShortLogin(login);
  if (who.empty()) {
    if (quiet) return {};
    if (engine.lastError() != 0 || engine.httpStatus() != 0) {
      ShowRequestFailure(engine, res::kStrUploadNetworkError, res::kStrUploadServerError);
    } else {
      ProcessDocumentDelegate().Tell(PlainNotice(res::kStrKeepBothFailed));
    }
    return {};
  }
  const std::u16string& leafName = address.leafName;
  const std::size_t dot = leafName.rfind(u'.');
  const std::u16string stem = dot == std::u16string::npos ? leafName : leafName.substr(0, dot);
  const std::u16string extension = dot == std::u16string::npos ? u"" : leafName.substr(dot);
  engine.OpenSession(false);
  for (int number = 1; number <= kMaxNumberedNames; ++number) {
    const std::u16string name =
        stem + u" (" + who + u"'s changes)" + (number > 1 ? u" " + Decimal(number) : u"") + extension;
    engine.SetRawBody({});
    if (engine.SendRequest(u"HEAD", engine.BuildHeaders({}),
                           address.folderPath + PercentEncode(name, false, true))) {
      continue;
    }
    if (engine.lastError() == 0 && engine.httpStatus() == kStatusNotFound) return name;
    if (!quiet) ShowRequestFailure(engine, res::kStrUploadNetworkError, res::kStrUploadServerError);
    return {};
  }
  if (!quiet) ProcessDocumentDelegate().Tell(PlainNotice(res::kStrKeepBothFailed));
  return {};
}

bool SaveOperations::KeepBothVersions(std::u16string name) {
  CDocWebServices& engine = session_.GetWebServices();
  SessionState& state = session_.State();
  if (name.empty()) name = FreeNameForMyVersion(false);
  std::uint64_t uploaded = 0;
  FileVersionTags uploadedVersion;
  std::optional<ContentDigest> uploadedContent;
  // The copy passed the whole-PDF check before the question was asked.
  if (!name.empty()) {
    // The session stays with the document and its other version: what it
    // knows of the server copy must not move to the new file.
    const FileVersionTags known = engine.fileVersion();
    const bool adopt = engine.adoptNextFileVersion();
    BusyCursor busy;
    CHttpUploader uploader(state.address.folderPath + PercentEncode(name, false, true),
                           session_.GetLocalPath(), &engine, ProgressBarObserver());
    uploaded = uploader.Upload();
    uploadedVersion = engine.answerVersion();
    uploadedContent = uploader.sentDigest();
    engine.SetFileVersion(known, adopt);
  }
  if (uploaded == 0) {
    state.serverCopy.localCopyUnsaved = true;
    return false;
  }
  state.serverCopy.localCopyUnsaved = false;
  NoteUploadOutcome();
  const std::u16string original = state.address.fileUrl;
  const std::u16string leafName = state.address.leafName;
  std::u16string mine = original;
  if (mine.ends_with(leafName)) mine.replace(mine.size() - leafName.size(), leafName.size(), name);
  DocumentNotice kept = NoticeWithText(res::kStrBothVersionsKept, leafName, NoticeIcon::kInformation);
  kept.text = FormatWithText(FormatWithText(kept.text, original), mine);
  FollowFileSavedAs(name);
  state.serverCopy.size = uploaded;
  state.serverCopy.content = uploadedContent;
  engine.SetFileVersion(uploadedVersion, uploadedVersion.Empty());
  ProcessDocumentDelegate().Tell(kept);
  return true;
}

void SaveOperations::FollowFileSavedAs(const std::u16string& name) {
  SessionState& state = session_.State();
  DocumentAddress& address = state.address;
  const std::size_t query = address.requestUrl.find(u'?');
  const std::size_t slash = address.requestUrl.rfind(u'/', query);
  if (slash == std::u16string::npos) return;
  address.requestUrl = address.requestUrl.substr(0, slash + 1) + PercentEncode(name, false, true);
  address.fileUrl = DecodedDocumentUrl(address.requestUrl);
  address.leafName = name;
  session_.GetWebServices().SetSubject(address.fileUrl);
  // Its item is another one, with values of its own.
  session_.ForgetItem();
  address.urlItemId.clear();
  // A library that requires check-out holds the new file checked out to
  // its author; any other leaves it checked in.
  const std::optional<CheckOutOwner> holder = ServerDiscovery(session_).WhoHoldsTheCheckOut();
  CheckOutState& checkOut = state.checkOut;
  const bool wasCheckedOut = checkOut.checkedOut;
  checkOut.checkedOut = holder == CheckOutOwner::kMe;
  // The user edits it as they edited the original: checked out.
  if (wasCheckedOut && !checkOut.checkedOut && holder != CheckOutOwner::kAnotherUser &&
      CheckOutOperations(session_).CheckOut())
    checkOut.checkedOut = true;
  checkOut.changesPending = checkOut.checkedOut;
  LocalCopies::Process().SetCopySource(session_.GetLocalPath(), address.requestUrl);
  ProcessDocumentDelegate().NoteRecentFile(address.requestUrl);
  if (session_.GetHostDocument() != nullptr)
    host::HostDoc::SetSourceAddress(session_.GetHostDocument(), address.requestUrl.c_str());
}

}  // namespace tarnwick
