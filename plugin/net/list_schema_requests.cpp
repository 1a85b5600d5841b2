// The requests the document engine builds itself: the two list-schema
// calls of a new file's library and the folder's getDocsMetaInfo post.
#include "plugin/net/doc_web_services.h"
#include "plugin/net/frontpage_readers.h"
#include "plugin/net/soap_envelope.h"
#include "plugin/net/soap_readers.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

// Appended directly to the web path, which must therefore not end with a slash: "/sites/a" gives
// "/sites/a/_vti_bin/_vti_aut/author.dll", and an empty path addresses the server root.
constexpr char16_t kAuthorScriptPath[] = u"/_vti_bin/_vti_aut/author.dll";
constexpr char16_t kRpcHeaders[] =
    u"Content-Type: application/x-www-form-urlencoded\r\n"
    u"X-Vermeer-Content-Type: application/x-www-form-urlencoded\r\n"
    u"Accept: */*\r\n"
    u"X-FORMS_BASED_AUTH_ACCEPTED: t\r\n"
    u"Cache-Control: no-cache\r\n";

// Builds the call with (contentTypeId, listName) and posts it to Lists.asmx
// of the web at `webPath` (the server root when empty). 1 when the request
// succeeded; 0 without a request when the host could not build the call.
int PostListSchemaCall(CDocWebServices& engine, SoapOperation operation, const std::u16string& contentTypeId,
                       const std::u16string& listName, const std::u16string& webPath) {
  const SoapParameter parameters[] = {{"contentTypeId", contentTypeId}, {"listName", listName}};
  const std::optional<SoapRequest> call = BuildSoapRequest(operation, parameters);
  if (!call) {
    engine.ClearFailure();
    return 0;
  }
  return engine.PostSoapRequest(*call, ServicePath(ServiceRoot{webPath + u"/"}, operation));
}

}  // namespace

// Asks with the content type "None" and reads the id out of the answer. Returns 0 when either the
// request or the reading fails, and idOut then keeps its old value.
int CDocWebServices::RequestContentTypeId(const std::u16string& listName, std::u16string& idOut,
                                          const std::u16string& webPath) {
  if (!PostListSchemaCall(*this, kGetListContentTypes, u"None", listName, webPath)) return 0;
  std::optional<std::u16string> id = ReadSoapAnswer(ReadContentTypeId);
  if (!id) return 0;
  idOut = std::move(*id);
  return 1;
}

// A 1 says only that the request succeeded; the answer is not read here.
int CDocWebServices::PostContentTypeCall(const std::u16string& contentTypeId, const std::u16string& listName,
                                         const std::u16string& webPath) {
  return PostListSchemaCall(*this, kGetListContentType, contentTypeId, listName, webPath);
}

int CDocWebServices::PostFolderMetaInfoRpc(const std::u16string& webPath, const std::u16string& body,
                                           std::u16string& listNameOut) {
  OpenSession(false);
  // The body is stored in the engine, so it must be set before SendRequest.
  SetRawBody(Utf8FromUtf16(body));
  const std::u16string path = webPath + kAuthorScriptPath;
  if (!SendRequest(u"POST", BuildHeaders(kRpcHeaders), path)) {
    ReportFailure(res::kStrOperationNetworkError, res::kStrOperationServerError, false, nullptr);
    return 0;
  }
  try {
    // An answer can arrive and still lack the key, which raises and becomes the cannot-save
    // message, with listNameOut unchanged. A value of "SR|&#123;AB&#125;", a line feed and then
    // the next "<li>" gives "{AB}".
    listNameOut = ReadListName(responseText());
  } catch (const FrontPageKeyMissing&) {
    ReportError(res::kStrCannotSaveToLocation);
    return 0;
  }
  return 1;
}

}  // namespace tarnwick
