// Keeping both versions of a document that another person changed while
// the user edited it: the user's goes next to theirs under a name of its own.
#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/document_delegate.h"
#include "plugin/docs/progress_calculators.h"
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

ServerChangeAnswer CSPDocInfo::AskAboutServerChange(std::u16string& keepBothName) {
  keepBothName = FreeNameForMyVersion(true);
  return ProcessDocumentDelegate().AskAboutServerChange(leafName, keepBothName);
}

std::u16string CSPDocInfo::FreeNameForMyVersion(bool quiet) {
  std::u16string login;
  try {
    std::u16string authorPath;
    if (FindAuthorUrl(authorPath)) OpenService(login, authorPath);
  } catch (const RequestFailure&) {
    login.clear();
  }
  const std::u16string who = ShortLogin(login);
  if (who.empty()) {
    if (quiet) return {};
    if (webServices.lastError() != 0 || webServices.httpStatus() != 0) {
      ShowRequestFailure(webServices, res::kStrUploadNetworkError, res::kStrUploadServerError);
    } else {
      ProcessDocumentDelegate().Tell(PlainNotice(res::kStrKeepBothFailed));
    }
    return {};
  }
  const std::size_t dot = leafName.rfind(u'.');
  const std::u16string stem = dot == std::u16string::npos ? leafName : leafName.substr(0, dot);
  const std::u16string extension = dot == std::u16string::npos ? u"" : leafName.substr(dot);
  webServices.OpenSession(false);
  for (int number = 1; number <= kMaxNumberedNames; ++number) {
    const std::u16string name =
        stem + u" (" + who + u"'s changes)" + (number > 1 ? u" " + Decimal(number) : u"") + extension;
    webServices.SetRawBody({});
    if (webServices.SendRequest(u"HEAD", webServices.BuildHeaders({}),
                                folderPath + PercentEncode(name, false, true))) {
      continue;
    }
    if (webServices.lastError() == 0 && webServices.httpStatus() == kStatusNotFound) return name;
    if (!quiet) ShowRequestFailure(webServices, res::kStrUploadNetworkError, res::kStrUploadServerError);
    return {};
  }
  if (!quiet) ProcessDocumentDelegate().Tell(PlainNotice(res::kStrKeepBothFailed));
  return {};
}

int CSPDocInfo::KeepBothVersions(std::u16string name) {
  if (name.empty()) name = FreeNameForMyVersion(false);
  std::uint64_t uploaded = 0;
  FileVersionTags uploadedVersion;
  std::optional<ContentDigest> uploadedContent;
  // The copy passed the whole-PDF check before the question was asked.
  if (!name.empty()) {
    // The session stays with the document and its other version: what it
    // knows of the server copy must not move to the new file.
    const FileVersionTags known = webServices.fileVersion();
    const bool adopt = webServices.adoptNextFileVersion();
    BusyCursor busy;
    CHttpUploader uploader(folderPath + PercentEncode(name, false, true), GetLocalPath(), &webServices,
                           ProgressBarObserver());
    uploaded = uploader.Upload();
    uploadedVersion = webServices.answerVersion();
    uploadedContent = uploader.sentDigest();
    webServices.SetFileVersion(known, adopt);
  }
  if (uploaded == 0) {
    localCopyUnsaved = true;
    return 0;
  }
  localCopyUnsaved = false;
  NoteUploadOutcome();
  std::u16string mine = fileUrl;
  if (mine.ends_with(leafName)) mine.replace(mine.size() - leafName.size(), leafName.size(), name);
  DocumentNotice kept = NoticeWithText(res::kStrBothVersionsKept, leafName, NoticeIcon::kInformation);
  kept.text = FormatWithText(FormatWithText(kept.text, fileUrl), mine);
  FollowFileSavedAs(name);
  serverFileSize = uploaded;
  serverContent_ = uploadedContent;
  webServices.SetFileVersion(uploadedVersion, uploadedVersion.Empty());
  ProcessDocumentDelegate().Tell(kept);
  return 1;
}

void CSPDocInfo::FollowFileSavedAs(const std::u16string& name) {
  const std::size_t query = requestUrl.find(u'?');
  const std::size_t slash = requestUrl.rfind(u'/', query);
  if (slash == std::u16string::npos) return;
  requestUrl = requestUrl.substr(0, slash + 1) + PercentEncode(name, false, true);
  fileUrl = DecodedDocumentUrl(requestUrl);
  leafName = name;
  webServices.SetSubject(fileUrl);
  // Its item is another one, with values of its own.
  ReleaseMetadata();
  itemId.clear();
  urlItemId.clear();
  // A library that requires check-out holds the new file checked out to
  // its author; any other leaves it checked in.
  const std::optional<CheckOutOwner> holder = WhoHoldsTheCheckOut();
  const bool wasCheckedOut = checkedOut;
  checkedOut = holder == CheckOutOwner::kMe;
  // The user edits it as they edited the original: checked out.
  if (wasCheckedOut && !checkedOut && holder != CheckOutOwner::kAnotherUser && CheckOutDocument())
    checkedOut = true;
  changesPending = checkedOut;
  LocalCopies::Process().SetCopySource(GetLocalPath(), requestUrl);
  ProcessDocumentDelegate().NoteRecentFile(requestUrl);
  if (hostDocument != nullptr) host::HostDoc::SetSourceAddress(hostDocument, requestUrl.c_str());
}

}  // namespace tarnwick
