// FrontPage RPC discovery: the author script, who holds the check-out,
// who the user is, and which library a folder belongs to; the web and the
// list of the document.
#include "plugin/docs/server_discovery.h"

#include <algorithm>

#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/metadata/column_readers.h"
#include "plugin/docs/soap_call.h"
#include "plugin/net/frontpage_readers.h"
#include "plugin/net/request_failure.h"
#include "plugin/net/soap_readers.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/message_text.h"
#include "plugin/util/percent_codec.h"
#include "plugin/util/person_names.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

const char16_t kRpcHeaders[] =
    u"Content-Type: application/x-www-form-urlencoded\r\nX-Vermeer-Content-Type: "
    u"application/x-www-form-urlencoded\r\n"
    u"Accept: */*\r\nX-FORMS_BASED_AUTH_ACCEPTED: t\r\nCache-Control: no-cache\r\n";

std::u16string FormText(const std::u16string& text) { return PercentEncode(text, true, false); }

std::u16string WithoutLineBreak(const std::u16string& value) {
  return value.substr(0, value.find_last_not_of(u"\r\n") + 1);
}

}  // namespace

// Posts an RPC body to `path`; raises the request failure signal on failure.
static void PostRpc(CDocWebServices& engine, const std::u16string& body, const std::u16string& path) {
  engine.OpenSession(false);
  engine.SetRawBody(Utf8FromUtf16(body));
  if (!engine.SendRequest(u"POST", engine.BuildHeaders(kRpcHeaders), path))
    throw RequestFailure(engine.httpStatus());
}

ServerDiscovery::ServerDiscovery(CSPDocInfo& session)
    : ServerDiscovery(session.GetWebServices(), session.State()) {}

bool ServerDiscovery::ResolveWebUrl(bool quietWhenServicesAbsent) {
  DocumentAddress& address = state_.address;
  if (!address.webUrl.empty()) return true;
  engine_.OpenSession(false);
  if (!SendSoapCall(engine_, kWebUrlFromPageUrl, {{"pageUrl", address.fileUrl}},
                    address.FolderServiceRoot())) {
    if (engine_.lastError() != 0) {
      engine_.ReportNetworkFailure(res::kStrWebUrlNetworkError);
    } else if (quietWhenServicesAbsent && ServicesAbsent()) {
      // Perhaps no SharePoint at all: the caller looks further.
    } else {
      ProcessDocumentDelegate().Tell(PlainNotice(res::kStrUrlUnreachable));
    }
    return false;
  }
  const std::optional<std::u16string> found = engine_.ReadSoapAnswer(ReadWebUrl);
  if (!found || found->empty()) {
    ShowAnswerFailure(engine_, res::kStrWebUrlServerConfigError);
    return false;
  }
  address.webUrl = *found;
  return true;
}

bool ServerDiscovery::ResolveUrlSegments() {
  DocumentAddress& address = state_.address;
  if (!address.listId.empty()) return true;
  if (!ResolveWebUrl()) return false;
  if (!SendSoapCall(engine_, kGetURLSegments, {{"strURL", address.fileUrl}}, address.WebServiceRoot())) {
    ShowRequestFailure(engine_, res::kStrUrlSegmentsNetworkError, res::kStrUrlSegmentsServerError);
    return false;
  }
  const UrlSegments segments = engine_.ReadSoapAnswer(ReadUrlSegments);
  if (!segments.succeeded || segments.listId.value_or(u"").empty()) {
    ShowAnswerFailure(engine_, res::kStrUrlSegmentsUnknownError);
    return false;
  }
  address.listId = *segments.listId;
  address.urlItemId = segments.itemId.value_or(u"");
  return true;
}

bool ServerDiscovery::ServicesAbsent() const {
  const std::uint32_t status = engine_.httpStatus();
  return engine_.lastError() == 0 && (status == 404 || status == 405 || status == 501);
}

bool ServerDiscovery::HasNoSharePointServices() {
  engine_.SetRawBody({});
  const bool found = engine_.SendRequest(
      u"GET", engine_.BuildHeaders(u"\r\nAccept: */*\r\nX-FORMS_BASED_AUTH_ACCEPTED: t\r\n"),
      u"/_vti_inf.html");
  return !found && engine_.lastError() == 0 && engine_.httpStatus() == 404;
}

std::u16string ServerDiscovery::FindAuthorPath() {
  // The probe's connection serves: a fresh one would only add a handshake.
  engine_.OpenSession(false);
  engine_.SetRawBody({});
  const std::u16string headers =
      engine_.BuildHeaders(u"\r\nAccept: */*\r\nX-FORMS_BASED_AUTH_ACCEPTED: t\r\n");
  if (!engine_.SendRequest(u"GET", headers, u"/_vti_inf.html")) throw RequestFailure(engine_.httpStatus());
  const std::u16string serverRoot = engine_.schemePrefix() + engine_.authority();
  const std::u16string& webUrl = state_.address.webUrl;
  std::u16string path;
  if (webUrl != serverRoot && webUrl.size() > serverRoot.size()) path = webUrl.substr(serverRoot.size());
  // The reader already drops the value's leading "_".
  engine_.SetFrontPageVersion(ReadFrontPageVersion(engine_.responseText()));
  path += u"/_" + ReadAuthorScriptUrl(engine_.responseText());
  return path;
}

std::u16string ServerDiscovery::ReadCheckOutUser(const std::u16string& authorPath) {
  // Decoded once; the form encoding below is the only encoding it gets.
  std::u16string file = state_.address.WebRelativeFilePath();
  EscapeRpcValue(file);
  const std::u16string body = FormText(u"method=getDocsMetaInfo:12.0.0.0&url_list=[") +
                              PercentEncode(file, true, true) +
                              FormText(u"]&listHiddenDocs=false&listLinkInfo=false");
  PostRpc(engine_, body, authorPath);
  std::u16string checkoutUser;
  if (std::optional<std::u16string> owner = ReadCheckedOutBy(engine_.responseText()))
    checkoutUser = std::move(*owner);
  state_.checkOut.metaInfoListedFile = ReadListsDocument(engine_.responseText(), state_.address.leafName);
  state_.checkOut.offerCheckOut = ReadCanMaybeEdit(engine_.responseText());
  return checkoutUser;
}

std::u16string ServerDiscovery::ReadUserName(const std::u16string& authorPath) {
  PostRpc(engine_, FormText(u"method=open service:12.0.0.0"), authorPath);
  std::optional<std::u16string> user = tarnwick::ReadUserName(engine_.responseText());
  return user ? std::move(*user) : std::u16string();
}

bool ServerDiscovery::HeldByAnotherUser() {
  const std::u16string authorPath = FindAuthorPath();
  // The reader keeps the value's line break; the name shown goes without
  // it, and without a claim's encoding.
  const std::u16string checkoutUser = WithoutLineBreak(ReadCheckOutUser(authorPath));
  CheckOutState& checkOut = state_.checkOut;
  checkOut.userName = checkoutUser.empty() ? std::u16string() : AccountOfLogin(checkoutUser);
  if (checkoutUser.empty()) {
    checkOut.owner = CheckOutOwner::kNobody;
    return false;
  }
  // The two answers may name the user in different forms.
  if (!SameLogin(checkoutUser, WithoutLineBreak(ReadUserName(authorPath)))) return true;
  checkOut.owner = CheckOutOwner::kMe;
  return false;
}

std::optional<CheckOutOwner> ServerDiscovery::WhoHoldsTheCheckOut() {
  bool another = false;
  try {
    another = HeldByAnotherUser();
  } catch (const RequestFailure&) {
    return std::nullopt;
  }
  if (another) return CheckOutOwner::kAnotherUser;
  if (state_.checkOut.owner == CheckOutOwner::kMe) return CheckOutOwner::kMe;
  // Nobody holds it only where the answer named the file.
  if (!state_.checkOut.metaInfoListedFile) return std::nullopt;
  return CheckOutOwner::kNobody;
}

DocumentNotice ServerDiscovery::CheckedOutByOtherQuestion() const {
  const std::u16string& holder = state_.checkOut.userName;
  DocumentNotice question = holder.empty()
                                ? PlainNotice(res::kStrCheckedOutByOtherAskLocalCopy)
                                : NoticeWithText(res::kStrCheckedOutByNamedUserAskLocalCopy, holder);
  question.text.insert(0, state_.address.fileUrl);
  return question;
}

bool ServerDiscovery::LoadColumnsByFolder(MetadataColumns* fields) {
  // Read for the FrontPage version it notes.
  FindAuthorPath();
  DocumentAddress& address = state_.address;
  // The RPC names the folder decoded (once), then form-encodes the whole body.
  std::u16string folder = PercentDecodeOnce(address.folderPath);
  folder.erase(0, std::min(folder.find_first_not_of(u'/'), folder.size()));
  while (!folder.empty() && folder.back() == u'/') folder.pop_back();
  const std::u16string serverRoot = engine_.schemePrefix() + engine_.authority();
  const std::u16string body = FormText(u"method=getDocsMetaInfo:12.0.0.0&url_list=[" + serverRoot + u"/" +
                                       folder + u"]&listHiddenDocs=false&listLinkInfo=false");
  std::u16string webPath;
  if (engine_.frontPageVersion() == 12) {
    // A request path: the segment as requested, not decoded.
    std::u16string requested = address.folderPath;
    requested.erase(0, std::min(requested.find_first_not_of(u'/'), requested.size()));
    const std::size_t slash = requested.find(u'/');
    const bool single = slash == std::u16string::npos || slash + 1 >= requested.size();
    webPath = single ? std::u16string() : requested.substr(0, slash);
  }
  std::u16string list;
  if (!engine_.PostFolderMetaInfoRpc(webPath, body, list)) return false;
  address.listId = list;
  std::u16string typeId;
  // The list's web when it is known (a library of a subsite is unknown at
  // the server root); the server root otherwise.
  const std::u16string web = address.webUrl.empty() ? std::u16string() : address.WebServerPath();
  if (engine_.RequestContentTypeId(address.listId, typeId, web) &&
      RequestContentTypeFields(engine_, fields, typeId, address.listId, web)) {
    return true;
  }
  // Said here: the two calls report nothing themselves.
  if (engine_.lastError() != 0 || (engine_.httpStatus() != 0 && engine_.httpStatus() != 200)) {
    ShowRequestFailure(engine_, res::kStrOperationNetworkError, res::kStrOperationServerError);
  } else {
    ShowAnswerFailure(engine_, res::kStrUnexpectedFailure);
  }
  return false;
}

}  // namespace tarnwick
