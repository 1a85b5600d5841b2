/*
 * Plays a small SharePoint site in memory for the sweep's scripted transport. Answer receives each
 * recorded request and picks a reply by verb, path and SOAPAction name, passing WebDAV listings,
 * RPC posts, list calls and calls on other files to helpers. The main PDF is item 7 and lives in
 * pdf_ and effects_; the library's other files live in others_, keyed by decoded file name. An
 * upload takes effect late: Answer notes only its index, and SettlePendingUpload applies it at the
 * next request or when Effects is read. Serve must come first, because uploads are read back
 * through the transport it stores.
 */
#include "tests/sweep/sweep_site.h"

#include <string_view>
#include <utility>

namespace sweep {
namespace {

using platform::http::RecordedSend;
using platform::http::ScriptedResponse;

constexpr char kSoapStart[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
    "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>";
constexpr char kSoapEnd[] = "</soap:Body></soap:Envelope>";
constexpr char kListId[] = "{6F2B1A7C-90D3-4C1E-8E55-3A6D2C9B0F41}";
// Must stay the same text as the List attribute of the Project field in kLibraryFields:
// GetListItems compares the requested list with this string exactly, and a differing id would get
// a fault instead of the project rows.
constexpr char kProjectsListId[] = "{0B7E4D21-5A3C-4F8E-9D16-7C2A8E3B5F90}";

// The library's columns: the three editable ones and two the module must
// leave out (hidden, read-only).
constexpr char kLibraryFields[] =
    "<Fields>"
    "<Field Type=\"Text\" DisplayName=\"Document Code\" Required=\"TRUE\" StaticName=\"Document_x0020_Code\" "
    "Name=\"Document_x0020_Code\" MaxLength=\"32\" />"
    "<Field Type=\"Choice\" DisplayName=\"Status\" Required=\"FALSE\" StaticName=\"Status\" Name=\"Status\">"
    "<Default>Draft</Default><CHOICES><CHOICE>Draft</CHOICE><CHOICE>Review</CHOICE><CHOICE>Final</CHOICE></"
    "CHOICES>"
    "</Field>"
    "<Field Type=\"Lookup\" DisplayName=\"Project\" Required=\"FALSE\" StaticName=\"Project\" "
    "Name=\"Project\" "
    "List=\"{0B7E4D21-5A3C-4F8E-9D16-7C2A8E3B5F90}\" ShowField=\"Title\" />"
    "<Field Type=\"Counter\" DisplayName=\"ID\" ReadOnly=\"TRUE\" StaticName=\"ID\" Name=\"ID\" />"
    "<Field Type=\"Text\" DisplayName=\"Hidden Note\" Hidden=\"TRUE\" StaticName=\"HiddenNote\" "
    "Name=\"HiddenNote\" />"
    "</Fields>";

struct Project {
  const char* id;
  const char* title;
};
// The ids are the number part of a lookup value, so a Project cell of "3;#Gamma" points at the
// third row here. The ItemCount of 3 in the GetListCollection reply has to follow when a row is
// added or removed.
constexpr Project kProjects[] = {{"1", "Alpha"}, {"2", "Beta"}, {"3", "Gamma"}};

ScriptedResponse Reply(std::string body, std::string contentType = "text/xml; charset=utf-8") {
  ScriptedResponse response;
  response.headers =
      "Content-Type: " + contentType + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  // Moved only now, after the headers have taken the length; moving it earlier would announce the
  // size of a moved-from string.
  response.body = std::move(body);
  return response;
}

// The action names the wrapper element, so "GetList" puts `inner` inside GetListResponse. `inner`
// goes in as it is, which means callers must escape values themselves.
ScriptedResponse Soap(std::string_view action, std::string_view inner) {
  std::string body = kSoapStart;
  body += "<" + std::string(action) + "Response xmlns=\"http://schemas.microsoft.com/sharepoint/soap/\">";
  body += inner;
  body += "</" + std::string(action) + "Response>";
  body += kSoapEnd;
  return Reply(std::move(body));
}

// Says yes or no in the result element, as for check-outs and check-ins: "CheckInFile" with false
// gives a CheckInFileResult holding "false". A refusal that needs a reason goes through SoapFault
// instead.
ScriptedResponse SoapResult(std::string_view action, bool ok) {
  return Soap(action, "<" + std::string(action) + "Result>" + (ok ? "true" : "false") + "</" +
                          std::string(action) + "Result>");
}

ScriptedResponse Status(std::uint32_t status, std::string reason) {
  ScriptedResponse response;
  response.status = status;
  response.reason = std::move(reason);
  response.headers = "Content-Length: 0\r\n";
  return response;
}

// The operation named by the request's SOAPAction line; empty for others.
std::string SoapActionOf(const RecordedSend& send) {
  constexpr std::string_view kPrefix = "SOAPAction: \"http://schemas.microsoft.com/sharepoint/soap/";
  for (const std::string& line : send.headers) {
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix. What follows it, less the closing quote, is the bare operation name, such as
    // GetListItems.
    if (line.rfind(kPrefix, 0) != 0) continue;
    std::string action = line.substr(kPrefix.size());
    if (!action.empty() && action.back() == '"') action.pop_back();
    return action;
  }
  return {};
}

std::string RpcPacket(std::string_view method, std::string_view inner) {
  return "<html><head><title>vermeer RPC packet</title></head>\n<body>\n<p>method=" + std::string(method) +
         ":16.0.0.0\n" + std::string(inner) + "</body>\n</html>\n";
}

std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Decodes in a single pass, so text produced by one entity is not decoded again: "&amp;lt;"
// becomes "&lt;" and not "<". An ampersand that starts none of the five entities is copied
// unchanged.
std::string XmlUnescaped(std::string_view text) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [entity, c] : kEntities) {
      if (text.substr(i, entity.size()) == entity) {
        out += c;
        i += entity.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

// The text of the request's parameter element `name`; empty when absent.
std::string ParameterOf(const RecordedSend& send, std::string_view name) {
  // Matches the opening tag only when it has no prefix and no attributes. The text comes back
  // still XML-escaped, so a caller that needs an address or a name runs XmlUnescaped over it.
  const std::string open = "<" + std::string(name) + ">";
  const std::size_t start = send.body.find(open);
  if (start == std::string::npos) return {};
  const std::size_t end = send.body.find("</" + std::string(name) + ">", start);
  if (end == std::string::npos) return {};
  return send.body.substr(start + open.size(), end - start - open.size());
}

// The text between `open` and the next `close` in `body`; empty when absent.
std::string TextBetween(const std::string& body, std::string_view open, std::string_view close) {
  const std::size_t start = body.find(open);
  if (start == std::string::npos) return {};
  const std::size_t end = body.find(close, start + open.size());
  if (end == std::string::npos) return {};
  return body.substr(start + open.size(), end - start - open.size());
}

// Gives the writable cell for a column, or null for a name the site does not store. ApplyUpdate
// relies on that null to pass over identity cells. A new column has to be added here, in
// ColumnValue, in kLibraryFields and in the row built by GetListItems.
std::string* ColumnCell(ItemValues& values, std::string_view staticName) {
  if (staticName == "Document_x0020_Code") return &values.code;
  if (staticName == "Status") return &values.status;
  if (staticName == "Project") return &values.project;
  return nullptr;
}

// Status 500 is what SOAP 1.1 over HTTP requires for a fault, so the caller meets an HTTP error
// whose body still carries the reason.
ScriptedResponse SoapFault(std::string_view text) {
  ScriptedResponse response =
      Reply(std::string(kSoapStart) + "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>" +
            std::string(text) + "</faultstring></soap:Fault>" + kSoapEnd);
  response.status = 500;
  response.reason = "Internal Server Error";
  return response;
}

// The file name a path or address ends in, its escapes decoded.
std::string PercentDecoded(std::string_view text, bool plusIsBlank) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The bound makes sure two characters follow the percent sign, and they are expected to be hex
    // digits. "Plan%20A" gives "Plan A", while a text ending in "%2" keeps those characters as
    // they are. The step of 2 and the loop's own increment together pass the three characters of
    // the escape.
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      // A plus sign means a blank only in form-encoded bodies; in a path it is an ordinary
      // character, so the path helpers pass false.
      out += plusIsBlank && text[i] == '+' ? ' ' : text[i];
    }
  }
  return out;
}

std::string LeafOf(std::string_view path) {
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  // Without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole text is the name. The
  // name is cut out before decoding, so an escaped slash does not split it.
  return PercentDecoded(path.substr(path.rfind('/') + 1), false);
}

// The library's own folder path, its escapes decoded, without a trailing "/".
bool IsLibraryPath(std::string_view path) {
  std::string decoded = PercentDecoded(path, false);
  while (!decoded.empty() && decoded.back() == '/') decoded.pop_back();
  return decoded == kLibraryPath;
}

// True only for direct children of the library: the decoded path must start with the library path
// and a slash, and no further slash may follow. A file inside a subfolder is therefore not in the
// library.
bool IsInLibrary(std::string_view path) {
  const std::string decoded = PercentDecoded(path, false);
  return decoded.rfind(std::string(kLibraryPath) + "/", 0) == 0 &&
         decoded.find('/', sizeof(kLibraryPath)) == std::string::npos;
}

std::string PropfindEntry(std::string_view href, std::string_view name, bool folder, std::size_t size) {
  return "<D:response><D:href>" + XmlEscaped(href) + "</D:href><D:propstat><D:prop><D:displayname>" +
         XmlEscaped(name) + "</D:displayname><D:isFolder>" + (folder ? "t" : "f") +
         "</D:isFolder><D:getcontentlength>" + std::to_string(size) +
         "</D:getcontentlength><Z:Win32FileAttributes>" + (folder ? "00000010" : "00000020") +
         "</Z:Win32FileAttributes></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>";
}

constexpr char kFolderName[] = "Archive";
constexpr char kUser[] = "SWEEP\\user";

}  // namespace

// The read-only counterpart of ColumnCell for callers outside the site; null means the site has no
// such column, which differs from a column whose value is empty.
const std::string* ColumnValue(const ItemValues& values, std::string_view staticName) {
  if (staticName == "Document_x0020_Code") return &values.code;
  if (staticName == "Status") return &values.status;
  if (staticName == "Project") return &values.project;
  return nullptr;
}

// Sets up two neighbours of the main PDF with the same bytes: item 8, which anyone may replace,
// and item 9, which another user holds. New uploads take their ids from nextItemId_, and these
// must not meet 7, 8 or 9, since ApplyUpdate finds a file by its id.
SweepSite::SweepSite(std::string pdf, ItemValues values) : pdf_(std::move(pdf)) {
  effects_.values = std::move(values);
  others_[kReplaceableFile] = {"8", pdf_, "", {false, 0, 0, 0, {"RP-1", "Final", "3;#Gamma"}}};
  others_[kLockedFile] = {"9", pdf_, "SWEEP\\bob", {false, 0, 0, 0, {"LK-1", "Review", "1;#Alpha"}}};
  // Taken after both files are in place, as the baseline that Effects compares with. A file added
  // to others_ below this loop would be reported as a change made by the run.
  for (const auto& [name, file] : others_) othersAtStart_[name] = file.effects;
}

SweepSite::OtherFile* SweepSite::FindOther(const std::string& name) {
  auto found = others_.find(name);
  return found == others_.end() ? nullptr : &found->second;
}

void SweepSite::Serve(platform::http::ScriptedTransport& transport) {
  transport_ = &transport;
  // The responder holds a plain pointer to this site, so the site must stay alive and in place for
  // as long as the transport may still call it.
  transport.SetResponder([this](const RecordedSend& send) { return Answer(send); });
}

// An upload cut short keeps its header but loses its end, so both are needed: "%PDF-" at the first
// byte and "%%EOF" within the last 1024 bytes. For 5000 bytes the search starts at 3976. Shorter
// input is searched from 0, because the tail is capped at the size, which also keeps the
// subtraction from wrapping.
bool LooksLikeWholePdf(const std::string& bytes) {
  const std::size_t tail = std::min<std::size_t>(bytes.size(), 1024);
  return bytes.rfind("%PDF-", 0) == 0 && bytes.find("%%EOF", bytes.size() - tail) != std::string::npos;
}

// Applies the last accepted PUT, if one is waiting. It runs before each answer and each reading of
// the effects, so a request that follows an upload sees the new bytes.
void SweepSite::SettlePendingUpload() {
  if (!pendingUpload_ || transport_ == nullptr) return;
  const RecordedSend& put = transport_->Sends()[*pendingUpload_];
  // Cleared before the checks below, so an upload they turn down is dropped for good and not
  // judged again at the next request.
  pendingUpload_.reset();
  // Only a whole entity replaces the file.
  if (put.streamed && put.body.size() != put.declaredLength) return;
  // A PUT that the transport does not mark as received changes nothing, even if its whole body is
  // on record.
  if (!put.received) return;
  // A broken PDF is only noted here and still replaces the file, so a later GET returns the same
  // broken bytes, as a server that does not look into its files would.
  if (!LooksLikeWholePdf(put.body))
    brokenUploads_.push_back("PUT " + put.path + " of " + std::to_string(put.body.size()) + " bytes");
  const std::string name = LeafOf(put.path);
  if (put.path == kFilePath) {
    pdf_ = put.body;
    ++effects_.uploads;
    return;
  }
  OtherFile* file = FindOther(name);
  if (file == nullptr) {
    // A new file stays checked out to its author until its first check-in,
    // its columns empty but for the choice's default.
    file = &others_[name];
    // The document code stays empty, so AnswerOtherFile refuses to check this file in until an
    // UpdateListItems call has filled it.
    file->id = std::to_string(nextItemId_++);
    file->effects.checkedOut = true;
    file->effects.values.status = "Draft";
  }
  file->bytes = put.body;
  ++file->effects.uploads;
}

// Settles first, because a PUT that was the run's last request has no later request to apply it.
SiteEffects SweepSite::Effects() {
  SettlePendingUpload();
  SiteEffects effects = effects_;
  for (const auto& [name, file] : others_) {
    auto start = othersAtStart_.find(name);
    // Reports a neighbour only if it is new or differs from its state at the start. A check-out
    // followed by an undo brings item 8 back to that state, so it is left out.
    if (start == othersAtStart_.end() || !(start->second == file.effects))
      effects.otherFiles[name] = file.effects;
  }
  return effects;
}

std::optional<ScriptedResponse> SweepSite::Answer(const RecordedSend& send) {
  SettlePendingUpload();
  const std::string action = SoapActionOf(send);
  if (send.verb == "OPTIONS") return Status(200, "OK");
  if (send.verb == "PROPFIND") return AnswerPropfind(send);
  if (send.verb == "GET" && send.path == "/_vti_inf.html") {
    return Reply(
        "<!-- FrontPage Configuration Information\nFPVersion=\"16.00.0.000\"\n"
        "FPAuthorScriptUrl=\"_vti_bin/_vti_aut/author.dll\"\n-->\n",
        "text/html");
  }
  if (send.verb == "GET" && send.path == kFilePath) {
    return Reply(pdf_, "application/pdf");
  }
  if (send.verb == "HEAD" && send.path == kFilePath) {
    ScriptedResponse response = Status(200, "OK");
    response.headers = "Content-Length: " + std::to_string(pdf_.size()) + "\r\n";
    return response;
  }
  // The main PDF takes an upload only while it is checked out. The 200 is given before the body is
  // judged; SettlePendingUpload decides afterwards whether the file changes.
  if (send.verb == "PUT" && send.path == kFilePath) {
    if (!effects_.checkedOut) return Status(409, "Conflict");
    // The request being answered is already the last one recorded, hence size minus 1. The index
    // lets SettlePendingUpload read the finished record later, with whatever body and received
    // mark it has by then.
    pendingUpload_ = transport_->Sends().size() - 1;
    return Status(200, "OK");
  }
  // Covers the neighbours and names not in the library yet. Unlike the main PDF, these need no
  // check-out before a PUT: only a file held by another user is refused, with 423, and an unknown
  // name is accepted and becomes a new file once the upload is settled.
  if (send.path != kFilePath && IsInLibrary(send.path) && send.verb != "POST") {
    const std::string name = LeafOf(send.path);
    OtherFile* file = FindOther(name);
    if (send.verb == "PUT") {
      if (file != nullptr && !file->otherOwner.empty()) return Status(423, "Locked");
      pendingUpload_ = transport_->Sends().size() - 1;
      return Status(200, "OK");
    }
    if (file == nullptr) return Status(404, "Not Found");
    if (send.verb == "GET") return Reply(file->bytes, "application/pdf");
    if (send.verb == "HEAD") {
      ScriptedResponse response = Status(200, "OK");
      // Replaces the zero length set by Status, so that HEAD tells the file's real size without
      // sending a body.
      response.headers = "Content-Length: " + std::to_string(file->bytes.size()) + "\r\n";
      return response;
    }
  }
  if (send.verb == "POST" && send.path.ends_with("/author.dll")) {
    if (send.body.find("getDocsMetaInfo") != std::string::npos) return AnswerDocsMetaInfo(send);
    return Reply(
        RpcPacket(
            "open service",
            "<p>service=\n<ul>\n<li>meta_info=\n<ul>\n<li>vti_username\n<li>SR|SWEEP\\user\n</ul>\n</ul>\n"),
        "text/html");
  }
  if (action == "WebUrlFromPageUrl") {
    return Soap(action, "<WebUrlFromPageUrlResult>http://sp.sweep.test/sites/team</WebUrlFromPageUrlResult>");
  }
  // Has to come before the branches below, which act on the main PDF without looking at the
  // address. Placed after them, a check-out of item 8 would mark item 7 as checked out.
  if (auto answer = AnswerOtherFile(action, send)) return answer;
  if (action == "GetURLSegments") {
    return Soap(action, std::string("<GetURLSegmentsResult>true</GetURLSegmentsResult><strListID>") +
                            kListId + "</strListID><strItemID>7</strItemID>");
  }
  if (auto answer = AnswerLists(action, send)) return answer;
  if (action == "GetVersions") {
    return Soap(action,
                "<GetVersionsResult><results><list id=\"{x}\" /><versioning enabled=\"1\" />"
                "<result version=\"@1.0\" url=\"http://sp.sweep.test/sites/team/Docs/Plan.pdf\" size=\"1\" />"
                "</results></GetVersionsResult>");
  }
  // Granted even when the file is already checked out, and counted each time, so checkOutsGranted_
  // counts grants and not files held.
  if (action == "CheckOutFile") {
    effects_.checkedOut = true;
    ++checkOutsGranted_;
    return SoapResult(action, true);
  }
  if (action == "CheckInFile") {
    // Checking in a file that is not checked out gives the result "false", while an empty document
    // code gives a fault. In both cases the state and the counters stay as they were.
    if (!effects_.checkedOut) return SoapResult(action, false);
    // As SharePoint does: no check-in while a required column is empty.
    if (effects_.values.code.empty()) return SoapFault("The file has required properties without a value.");
    effects_.checkedOut = false;
    ++effects_.checkIns;
    return SoapResult(action, true);
  }
  if (action == "UndoCheckOut") {
    if (!effects_.checkedOut) return SoapResult(action, false);
    effects_.checkedOut = false;
    ++effects_.discards;
    return SoapResult(action, true);
  }
  return Status(404, "Not Found");
}

// Answers the operations that work on lists, and returns nothing for other actions so that Answer
// goes on to its remaining branches. An id other than the expected one gets a fault.
std::optional<ScriptedResponse> SweepSite::AnswerLists(const std::string& action, const RecordedSend& send) {
  const std::string list = ParameterOf(send, "listName");
  if (action == "GetListCollection") {
    return Soap(action, std::string("<GetListCollectionResult><Lists><List ID=\"") + kListId +
                            "\" Title=\"Docs\" EnableVersioning=\"True\" EnableMinorVersion=\"True\" "
                            "ItemCount=\"1\" /><List ID=\"" +
                            kProjectsListId +
                            "\" Title=\"Projects\" ItemCount=\"3\" /></Lists></GetListCollectionResult>");
  }
  if (action == "GetList") {
    if (list != kListId) return SoapFault("List does not exist.");
    return Soap(action, std::string("<GetListResult><List ID=\"") + kListId + "\" Title=\"Docs\">" +
                            kLibraryFields + "</List></GetListResult>");
  }
  if (action == "GetListItems") {
    std::string rows;
    if (list == kListId) {
      // The query names the wanted file in its File value, escaped for XML. A query without one
      // means the main PDF.
      std::string leaf = XmlUnescaped(TextBetween(send.body, "<Value Type=\"File\">", "</Value>"));
      if (leaf.empty()) leaf = "Plan.pdf";
      const OtherFile* other = leaf == "Plan.pdf" ? nullptr : FindOther(leaf);
      if (leaf != "Plan.pdf" && other == nullptr) {
        // An unknown name still gets a regular reply, only with no rows in it; the note kept here
        // lets the run report that the module asked for a file that is not there.
        requestsForMissingFiles_.push_back("GetListItems for " + leaf);
      } else {
        const ItemValues& values = other != nullptr ? other->effects.values : effects_.values;
        const std::string id = other != nullptr ? other->id : "7";
        // The leaf name is sent in the form id, ";#", text, so item 8 gives "8;#" followed by its
        // name. Every stored value is escaped, since updates may have put any character into it.
        rows = "<z:row ows_ID=\"" + id +
               "\" ows_ContentType=\"Document\" ows_ContentTypeId=\"0x0101\" "
               "ows_FileLeafRef=\"" +
               id + ";#" + XmlEscaped(leaf) + "\" ows_Document_x0020_Code=\"" + XmlEscaped(values.code) +
               "\" ows_Status=\"" + XmlEscaped(values.status) + "\" ows_Project=\"" +
               XmlEscaped(values.project) + "\" />";
      }
    } else if (list == kProjectsListId) {
      for (const Project& project : kProjects) {
        rows += std::string("<z:row ows_ID=\"") + project.id + "\" ows_Title=\"" + project.title + "\" />";
      }
    } else {
      return SoapFault("List does not exist.");
    }
    return Soap(action,
                "<GetListItemsResult><listitems xmlns:s=\"uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882\" "
                "xmlns:rs=\"urn:schemas-microsoft-com:rowset\" xmlns:z=\"#RowsetSchema\"><rs:data>" +
                    rows + "</rs:data></listitems></GetListItemsResult>");
  }
  if (action == "GetListContentTypes") {
    if (list != kListId) return SoapFault("List does not exist.");
    return Soap(action,
                "<GetListContentTypesResult><ContentTypes ContentTypeOrder=\"0x0101\"><ContentType "
                "Name=\"Document\" ID=\"0x0101\" BestMatch=\"TRUE\" /><ContentType Name=\"Folder\" "
                "ID=\"0x0120\" /></ContentTypes></GetListContentTypesResult>");
  }
  if (action == "GetListContentType") {
    if (list != kListId || ParameterOf(send, "contentTypeId") != "0x0101")
      return SoapFault("The content type does not exist in this list.");
    return Soap(action,
                std::string("<GetListContentTypeResult><ContentType ID=\"0x0101\" Name=\"Document\">") +
                    kLibraryFields + "</ContentType></GetListContentTypeResult>");
  }
  if (action == "UpdateListItems") {
    if (list != kListId) return SoapFault("List does not exist.");
    if (!ApplyUpdate(send.body)) {
      return Soap(action,
                  "<UpdateListItemsResult><Results><Result ID=\"1,Update\"><ErrorCode>0x81020016</ErrorCode>"
                  "<ErrorText>Item does not exist.</ErrorText></Result></Results></UpdateListItemsResult>");
    }
    return Soap(action,
                "<UpdateListItemsResult><Results><Result ID=\"1,Update\"><ErrorCode>0x00000000</ErrorCode>"
                "</Result></Results></UpdateListItemsResult>");
  }
  return std::nullopt;
}

// Stores the batch's cells of the site's columns; the identity cells
// (FileRef, ID, content type) change nothing.
bool SweepSite::ApplyUpdate(const std::string& body) {
  constexpr std::string_view kCell = "<Field Name=\"";
  const std::string id = TextBetween(body, "<Field Name=\"ID\">", "</Field>");
  OtherFile* other = nullptr;
  // Item 7 is the main PDF and is not in others_, so only other ids are looked up there. An
  // unknown id is noted as a request for a missing file, while a batch without an id is refused
  // without a note.
  if (id != "7") {
    for (auto& [name, file] : others_) {
      if (file.id == id) other = &file;
    }
    // A batch naming no item is refused, as SharePoint does.
    if (other == nullptr) {
      if (!id.empty()) requestsForMissingFiles_.push_back("UpdateListItems for item " + id);
      return false;
    }
  }
  // The cells are written to a copy that is stored once after the loop, and the batch counts as
  // one update however many cells it holds. A column the batch does not name keeps its value; one
  // named twice ends with the later value.
  ItemValues values = other != nullptr ? other->effects.values : effects_.values;
  for (std::size_t at = body.find(kCell); at != std::string::npos; at = body.find(kCell, at)) {
    at += kCell.size();
    const std::size_t nameEnd = body.find('"', at);
    if (nameEnd == std::string::npos) break;
    const std::string name = body.substr(at, nameEnd - at);
    std::string value;
    // A self-closed cell clears its column. Without this test the search for the closing tag would
    // run into the next cell: an empty Status followed by a Project cell would store the Project
    // cell's markup as the status.
    if (body.compare(nameEnd, 3, "\"/>") != 0 && body.compare(nameEnd, 4, "\" />") != 0) {
      const std::size_t valueStart = body.find('>', nameEnd) + 1;
      const std::size_t valueEnd = body.find("</Field>", valueStart);
      if (valueEnd == std::string::npos) break;
      value = XmlUnescaped(body.substr(valueStart, valueEnd - valueStart));
    }
    if (std::string* cell = ColumnCell(values, name)) *cell = value;
  }
  if (other != nullptr) {
    other->effects.values = std::move(values);
    ++other->effects.itemUpdates;
    return true;
  }
  effects_.values = std::move(values);
  ++effects_.itemUpdates;
  return true;
}

ScriptedResponse SweepSite::AnswerPropfind(const RecordedSend& send) {
  // WebDAV takes a missing Depth header to mean infinity. Here any depth but "0" lists the
  // library's direct children.
  std::string depth = "infinity";
  for (const std::string& line : send.headers) {
    if (line.rfind("Depth: ", 0) == 0) depth = line.substr(7);
  }
  while (!depth.empty() && (depth.back() == '\r' || depth.back() == ' ')) depth.pop_back();
  const std::string base = std::string("http://") + kSiteHost;
  std::string entries;
  if (IsLibraryPath(send.path)) {
    entries = PropfindEntry(base + kLibraryPath, "Docs", true, 0);
    if (depth != "0") {
      entries += PropfindEntry(base + kLibraryPath + "/" + kFolderName, kFolderName, true, 0);
      entries += PropfindEntry(base + kFilePath, "Plan.pdf", false, pdf_.size());
      for (const auto& [name, file] : others_)
        entries += PropfindEntry(base + kLibraryPath + "/" + name, name, false, file.bytes.size());
    }
  } else if (PercentDecoded(send.path, false) == std::string(kLibraryPath) + "/" + kFolderName) {
    // The folder is always empty, so its listing is its own entry alone, whatever the depth.
    entries = PropfindEntry(base + kLibraryPath + "/" + kFolderName, kFolderName, true, 0);
  } else if (send.path == kFilePath) {
    entries = PropfindEntry(base + kFilePath, "Plan.pdf", false, pdf_.size());
  } else if (const OtherFile* file = IsInLibrary(send.path) ? FindOther(LeafOf(send.path)) : nullptr) {
    entries = PropfindEntry(base + kLibraryPath + "/" + LeafOf(send.path), LeafOf(send.path), false,
                            file->bytes.size());
  } else {
    return Status(404, "Not Found");
  }
  ScriptedResponse response = Reply(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><D:multistatus xmlns:D=\"DAV:\" "
      "xmlns:Z=\"urn:schemas-microsoft-com:\">" +
      entries + "</D:multistatus>");
  response.status = 207;
  response.reason = "Multi-Status";
  return response;
}

// The folder's meta-information names its list; a file's says who holds it.
ScriptedResponse SweepSite::AnswerDocsMetaInfo(const RecordedSend& send) {
  // The body is form-encoded, so it is decoded with plus signs as blanks before the url_list is
  // looked for; in the raw body the bracket may still be an escape.
  const std::string body = PercentDecoded(send.body, true);
  std::string url;
  if (const std::size_t start = body.find("url_list=["); start != std::string::npos) {
    const std::size_t end = body.find(']', start);
    // The 10 is the length of "url_list=[". For "url_list=[Docs/Plan.pdf]" this leaves
    // "Docs/Plan.pdf".
    url = body.substr(start + 10, end == std::string::npos ? std::string::npos : end - start - 10);
  }
  const std::string path = url.rfind("http://", 0) == 0 ? url.substr(url.find('/', 7)) : url;
  if (IsLibraryPath(path)) {
    return Reply(
        RpcPacket("getDocsMetaInfo", std::string("<p>document_list=\n<ul>\n</ul>\n<p>urldirs=\n<ul>\n<ul>\n"
                                                 "<li>url=sites/team/Docs\n<li>meta_info=\n<ul>\n"
                                                 "<li>vti_listname\n<li>SR|") +
                                         kListId + "\n<li>vti_listbasetype\n<li>IR|1\n</ul>\n</ul>\n</ul>\n"),
        "text/html");
  }
  const std::string name = url.empty() ? "Plan.pdf" : LeafOf(url);
  std::string meta = "<li>vti_canmaybeedit\n<li>BX|true\n";
  std::string holder;
  if (name == "Plan.pdf") {
    if (effects_.checkedOut) holder = kUser;
  } else if (const OtherFile* file = FindOther(name)) {
    // Another user's hold comes first, then the sweep user's own check-out. An empty holder leaves
    // the checked-out-by property out of the reply, and that absence is how a free file shows.
    holder = !file->otherOwner.empty() ? file->otherOwner : file->effects.checkedOut ? kUser : "";
  }
  if (!holder.empty()) meta += "<li>vti_sourcecontrolcheckedoutby\n<li>SR|" + holder + "\n";
  return Reply(RpcPacket("getDocsMetaInfo", "<p>document_list=\n<ul>\n<ul>\n<li>document_name=Docs/" + name +
                                                "\n<li>meta_info=\n<ul>\n" + meta + "</ul>\n</ul>\n</ul>\n"),
               "text/html");
}

// The calls naming a file other than the scenarios' PDF by its address.
std::optional<ScriptedResponse> SweepSite::AnswerOtherFile(const std::string& action,
                                                           const RecordedSend& send) {
  // GetURLSegments carries the file's address in strURL, and the check-out calls carry it in
  // pageUrl. An absent address or the main PDF's own gives no answer here, which sends the call
  // back to the branches in Answer.
  const std::string address =
      XmlUnescaped(ParameterOf(send, action == "GetURLSegments" ? "strURL" : "pageUrl"));
  if (address.empty() || address == kFileAddress) return std::nullopt;
  if (action != "GetURLSegments" && action != "CheckInFile" && action != "CheckOutFile" &&
      action != "UndoCheckOut")
    return std::nullopt;
  const std::string name = LeafOf(address);
  OtherFile* file = FindOther(name);
  if (file == nullptr) {
    requestsForMissingFiles_.push_back(action + " for " + name);
    return SoapFault("The file does not exist.");
  }
  FileEffects& effects = file->effects;
  if (action == "GetURLSegments") {
    return Soap(action, std::string("<GetURLSegmentsResult>true</GetURLSegmentsResult><strListID>") +
                            kListId + "</strListID><strItemID>" + file->id + "</strItemID>");
  }
  // Stands after GetURLSegments, so a file held by another user can still be looked up, but
  // checking it out, checking it in or undoing its check-out is refused.
  if (!file->otherOwner.empty()) return SoapFault("The file is checked out by another user.");
  if (action == "CheckOutFile") {
    effects.checkedOut = true;
    ++checkOutsGranted_;
    return SoapResult(action, true);
  }
  if (!effects.checkedOut) return SoapResult(action, false);
  if (action == "UndoCheckOut") {
    effects.checkedOut = false;
    return SoapResult(action, true);
  }
  // By now only CheckInFile is left, since the other three actions have returned. A newly uploaded
  // file stops here until its document code is filled, and stays checked out.
  if (effects.values.code.empty()) return SoapFault("The file has required properties without a value.");
  effects.checkedOut = false;
  ++effects.checkIns;
  return SoapResult(action, true);
}

}  // namespace sweep
