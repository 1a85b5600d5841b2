// FrontPage RPC discovery: the author script, who holds the check-out,
// who the user is, and which library a folder belongs to.
#include <algorithm>

#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/metadata/column_readers.h"
#include "plugin/docs/soap_call.h"
#include "plugin/net/frontpage_readers.h"
#include "plugin/net/request_failure.h"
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

bool CSPDocInfo::FindAuthorUrl(std::u16string& authorPathOut) {
  // The probe's connection serves: a fresh one would only add a handshake.
  webServices.OpenSession(false);
  webServices.SetRawBody({});
  const std::u16string headers =
      webServices.BuildHeaders(u"\r\nAccept: */*\r\nX-FORMS_BASED_AUTH_ACCEPTED: t\r\n");
  if (!webServices.SendRequest(u"GET", headers, u"/_vti_inf.html"))
    throw RequestFailure(webServices.httpStatus());
  const std::u16string serverRoot = webServices.schemePrefix() + webServices.authority();
  std::u16string path;
  if (webUrl != serverRoot && webUrl.size() > serverRoot.size()) path = webUrl.substr(serverRoot.size());
  // The reader already drops the value's leading "_".
  webServices.SetFrontPageVersion(ReadFrontPageVersion(webServices.responseText()));
  path += u"/_" + ReadAuthorScriptUrl(webServices.responseText());
  authorPathOut = path;
  return true;
}

bool CSPDocInfo::GetDocsMetaInfo(std::u16string& checkoutUserOut, const std::u16string& authorPath) {
  // Decoded once; the form encoding below is the only encoding it gets.
  std::u16string file = WebRelativeFilePath();
  EscapeRpcValue(file);
  const std::u16string body = FormText(u"method=getDocsMetaInfo:12.0.0.0&url_list=[") +
                              PercentEncode(file, true, true) +
                              FormText(u"]&listHiddenDocs=false&listLinkInfo=false");
  PostRpc(webServices, body, authorPath);
  if (std::optional<std::u16string> owner = ReadCheckedOutBy(webServices.responseText()))
    checkoutUserOut = std::move(*owner);
  metaInfoListedFile_ = ReadListsDocument(webServices.responseText(), leafName);
  offerCheckOut = ReadCanMaybeEdit(webServices.responseText());
  return true;
}

bool CSPDocInfo::OpenService(std::u16string& userNameOut, const std::u16string& authorPath) {
  PostRpc(webServices, FormText(u"method=open service:12.0.0.0"), authorPath);
  if (std::optional<std::u16string> user = ReadUserName(webServices.responseText()))
    userNameOut = std::move(*user);
  return true;
}

bool CSPDocInfo::DetectCheckOutOwner() {
  std::u16string authorPath, checkoutUser;
  if (!FindAuthorUrl(authorPath) || !GetDocsMetaInfo(checkoutUser, authorPath)) return false;
  // The reader keeps the value's line break; the name shown goes without
  // it, and without a claim's encoding.
  checkoutUser = WithoutLineBreak(checkoutUser);
  checkOutUserName = checkoutUser.empty() ? std::u16string() : AccountOfLogin(checkoutUser);
  if (checkoutUser.empty()) {
    checkOutOwner = CheckOutOwner::kNobody;
    return false;
  }
  std::u16string userName;
  if (!OpenService(userName, authorPath)) return false;
  // The two answers may name the user in different forms.
  if (!SameLogin(checkoutUser, WithoutLineBreak(userName))) return true;
  checkOutOwner = CheckOutOwner::kMe;
  return false;
}

std::optional<CheckOutOwner> CSPDocInfo::WhoHoldsTheCheckOut() {
  bool another = false;
  try {
    another = DetectCheckOutOwner();
  } catch (const RequestFailure&) {
    return std::nullopt;
  }
  if (another) return CheckOutOwner::kAnotherUser;
  if (checkOutOwner == CheckOutOwner::kMe) return CheckOutOwner::kMe;
  // Nobody holds it only where the answer named the file.
  if (!metaInfoListedFile_) return std::nullopt;
  return CheckOutOwner::kNobody;
}

DocumentNotice CSPDocInfo::CheckedOutByOtherQuestion() const {
  DocumentNotice question =
      checkOutUserName.empty() ? PlainNotice(res::kStrCheckedOutByOtherAskLocalCopy)
                               : NoticeWithText(res::kStrCheckedOutByNamedUserAskLocalCopy, checkOutUserName);
  question.text.insert(0, fileUrl);
  return question;
}

int CSPDocInfo::LoadMetadataByFolder(host::ArrayHandle fields) {
  std::u16string unusedAuthorPath;
  FindAuthorUrl(unusedAuthorPath);
  // The RPC names the folder decoded (once), then form-encodes the whole body.
  std::u16string folder = PercentDecodeOnce(folderPath);
  folder.erase(0, std::min(folder.find_first_not_of(u'/'), folder.size()));
  while (!folder.empty() && folder.back() == u'/') folder.pop_back();
  const std::u16string serverRoot = webServices.schemePrefix() + webServices.authority();
  const std::u16string body = FormText(u"method=getDocsMetaInfo:12.0.0.0&url_list=[" + serverRoot + u"/" +
                                       folder + u"]&listHiddenDocs=false&listLinkInfo=false");
  std::u16string webPath;
  if (webServices.frontPageVersion() == 12) {
    // A request path: the segment as requested, not decoded.
    std::u16string requested = folderPath;
    requested.erase(0, std::min(requested.find_first_not_of(u'/'), requested.size()));
    const std::size_t slash = requested.find(u'/');
    const bool single = slash == std::u16string::npos || slash + 1 >= requested.size();
    webPath = single ? std::u16string() : requested.substr(0, slash);
  }
  std::u16string list;
  if (!webServices.PostFolderMetaInfoRpc(webPath, body, list)) return 0;
  listId = list;
  std::u16string typeId;
  // The list's web when it is known (a library of a subsite is unknown at
  // the server root); the server root otherwise.
  const std::u16string web = webUrl.empty() ? std::u16string() : WebServerPath();
  if (webServices.RequestContentTypeId(listId, typeId, web) &&
      RequestContentTypeFields(webServices, fields, typeId, listId, web)) {
    return 1;
  }
  // Said here: the two calls report nothing themselves.
  if (webServices.lastError() != 0 || (webServices.httpStatus() != 0 && webServices.httpStatus() != 200)) {
    ShowRequestFailure(webServices, res::kStrOperationNetworkError, res::kStrOperationServerError);
  } else {
    ShowAnswerFailure(webServices, res::kStrUnexpectedFailure);
  }
  return 0;
}

}  // namespace tarnwick
