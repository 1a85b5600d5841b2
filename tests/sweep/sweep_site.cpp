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
constexpr Project kProjects[] = {{"1", "Alpha"}, {"2", "Beta"}, {"3", "Gamma"}};

ScriptedResponse Reply(std::string body, std::string contentType = "text/xml; charset=utf-8") {
  ScriptedResponse response;
  response.headers =
      "Content-Type: " + contentType + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  response.body = std::move(body);
  return response;
}

ScriptedResponse Soap(std::string_view action, std::string_view inner) {
  std::string body = kSoapStart;
  body += "<" + std::string(action) + "Response xmlns=\"http://schemas.microsoft.com/sharepoint/soap/\">";
  body += inner;
  body += "</" + std::string(action) + "Response>";
  body += kSoapEnd;
  return Reply(std::move(body));
}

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
  const std::string open = "<" + std::string(name) + ">";
  const std::size_t start = send.body.find(open);
  if (start == std::string::npos) return {};
  const std::size_t end = send.body.find("</" + std::string(name) + ">", start);
  if (end == std::string::npos) return {};
  return send.body.substr(start + open.size(), end - start - open.size());
}

std::string* ColumnCell(ItemValues& values, std::string_view staticName) {
  if (staticName == "Document_x0020_Code") return &values.code;
  if (staticName == "Status") return &values.status;
  if (staticName == "Project") return &values.project;
  return nullptr;
}

ScriptedResponse SoapFault(std::string_view text) {
  ScriptedResponse response =
      Reply(std::string(kSoapStart) + "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>" +
            std::string(text) + "</faultstring></soap:Fault>" + kSoapEnd);
  response.status = 500;
  response.reason = "Internal Server Error";
  return response;
}

}  // namespace

const std::string* ColumnValue(const ItemValues& values, std::string_view staticName) {
  if (staticName == "Document_x0020_Code") return &values.code;
  if (staticName == "Status") return &values.status;
  if (staticName == "Project") return &values.project;
  return nullptr;
}

SweepSite::SweepSite(std::string pdf, ItemValues values) : pdf_(std::move(pdf)) {
  effects_.values = std::move(values);
}

void SweepSite::Serve(platform::http::ScriptedTransport& transport) {
  transport_ = &transport;
  transport.SetResponder([this](const RecordedSend& send) { return Answer(send); });
}

void SweepSite::SettlePendingUpload() {
  if (!pendingUpload_ || transport_ == nullptr) return;
  const RecordedSend& put = transport_->Sends()[*pendingUpload_];
  pendingUpload_.reset();
  // Only a whole entity replaces the file.
  if (put.streamed && put.body.size() != put.declaredLength) return;
  if (!put.received) return;
  pdf_ = put.body;
  ++effects_.uploads;
}

SiteEffects SweepSite::Effects() {
  SettlePendingUpload();
  return effects_;
}

std::optional<ScriptedResponse> SweepSite::Answer(const RecordedSend& send) {
  SettlePendingUpload();
  const std::string action = SoapActionOf(send);
  if (send.verb == "OPTIONS") return Status(200, "OK");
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
  if (send.verb == "PUT" && send.path == kFilePath) {
    if (!effects_.checkedOut) return Status(409, "Conflict");
    pendingUpload_ = transport_->Sends().size() - 1;
    return Status(200, "OK");
  }
  if (send.verb == "POST" && send.path.ends_with("/author.dll")) {
    if (send.body.find("getDocsMetaInfo") != std::string::npos) {
      std::string meta = "<li>vti_canmaybeedit\n<li>BX|true\n";
      if (effects_.checkedOut) meta += "<li>vti_sourcecontrolcheckedoutby\n<li>SR|SWEEP\\user\n";
      return Reply(
          RpcPacket("getDocsMetaInfo",
                    "<p>document_list=\n<ul>\n<ul>\n<li>document_name=Docs/Plan.pdf\n<li>meta_info=\n<ul>\n" +
                        meta + "</ul>\n</ul>\n</ul>\n"),
          "text/html");
    }
    return Reply(
        RpcPacket(
            "open service",
            "<p>service=\n<ul>\n<li>meta_info=\n<ul>\n<li>vti_username\n<li>SR|SWEEP\\user\n</ul>\n</ul>\n"),
        "text/html");
  }
  if (action == "WebUrlFromPageUrl") {
    return Soap(action, "<WebUrlFromPageUrlResult>http://sp.sweep.test/sites/team</WebUrlFromPageUrlResult>");
  }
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
  if (action == "CheckOutFile") {
    effects_.checkedOut = true;
    ++checkOutsGranted_;
    return SoapResult(action, true);
  }
  if (action == "CheckInFile") {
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
      const ItemValues& values = effects_.values;
      rows =
          "<z:row ows_ID=\"7\" ows_ContentType=\"Document\" ows_ContentTypeId=\"0x0101\" "
          "ows_FileLeafRef=\"7;#Plan.pdf\" ows_Document_x0020_Code=\"" +
          XmlEscaped(values.code) + "\" ows_Status=\"" + XmlEscaped(values.status) + "\" ows_Project=\"" +
          XmlEscaped(values.project) + "\" />";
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
  if (action == "UpdateListItems") {
    if (list != kListId) return SoapFault("List does not exist.");
    ApplyUpdate(send.body);
    return Soap(action,
                "<UpdateListItemsResult><Results><Result ID=\"1,Update\"><ErrorCode>0x00000000</ErrorCode>"
                "</Result></Results></UpdateListItemsResult>");
  }
  return std::nullopt;
}

// Stores the batch's cells of the site's columns; the identity cells
// (FileRef, ID, content type) change nothing.
void SweepSite::ApplyUpdate(const std::string& body) {
  constexpr std::string_view kCell = "<Field Name=\"";
  ItemValues values = effects_.values;
  for (std::size_t at = body.find(kCell); at != std::string::npos; at = body.find(kCell, at)) {
    at += kCell.size();
    const std::size_t nameEnd = body.find('"', at);
    if (nameEnd == std::string::npos) break;
    const std::string name = body.substr(at, nameEnd - at);
    std::string value;
    if (body.compare(nameEnd, 3, "\"/>") != 0 && body.compare(nameEnd, 4, "\" />") != 0) {
      const std::size_t valueStart = body.find('>', nameEnd) + 1;
      const std::size_t valueEnd = body.find("</Field>", valueStart);
      if (valueEnd == std::string::npos) break;
      value = XmlUnescaped(body.substr(valueStart, valueEnd - valueStart));
    }
    if (std::string* cell = ColumnCell(values, name)) *cell = value;
  }
  effects_.values = std::move(values);
  ++effects_.itemUpdates;
}

}  // namespace sweep
