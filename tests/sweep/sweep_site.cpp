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

}  // namespace

SweepSite::SweepSite(std::string pdf) : pdf_(std::move(pdf)) {}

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
  if (action == "GetListCollection") {
    return Soap(action, std::string("<GetListCollectionResult><Lists><List ID=\"") + kListId +
                            "\" Title=\"Docs\" EnableVersioning=\"True\" EnableMinorVersion=\"True\" />"
                            "</Lists></GetListCollectionResult>");
  }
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

}  // namespace sweep
