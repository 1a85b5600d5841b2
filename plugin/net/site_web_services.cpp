#include "plugin/net/site_web_services.h"

#include <cstdint>
#include <vector>

#include "plugin/net/folder_reader.h"
#include "plugin/net/request_failure.h"
#include "plugin/net/with_recovery.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/busy_cursor.h"
#include "plugin/util/percent_codec.h"
#include "plugin/util/url_parts.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {

namespace {

// Leaves a lone "/" standing: "/docs//" becomes "/docs" and "//" becomes "/". Empty text stays
// empty, so callers that need a root must put it in themselves.
void StripTrailingSlashes(std::u16string& path) {
  while (path.size() > 1 && path.back() == u'/') path.pop_back();
}

}  // namespace

CSiteWebServices::CSiteWebServices() = default;

CSiteWebServices::CSiteWebServices(platform::http::HttpTransport& transport) : CBaseWebServices(transport) {}
CSiteWebServices::~CSiteWebServices() = default;

void CSiteWebServices::SetUrlPath(const std::u16string& path) {
  if (path.empty()) return;
  urlPath_ = path;
  StripTrailingSlashes(urlPath_);
}

void CSiteWebServices::DeriveFolderPath() {
  folderPath_ = urlPath_;
  const std::size_t slash = folderPath_.rfind(u'/');
  // A dot in the last segment marks it as a file name: "/sites/a/page.aspx" is cut to "/sites/a/"
  // and then stripped to "/sites/a", while "/sites/a" stays whole.
  if (slash != std::u16string::npos && folderPath_.find(u'.', slash + 1) != std::u16string::npos) {
    folderPath_.erase(slash + 1);
  }
  StripTrailingSlashes(folderPath_);
  if (folderPath_.empty()) folderPath_ = u"/";
}

std::u16string CSiteWebServices::FolderUrl(bool decode) const {
  const std::u16string url = AuthorityUrl() + folderPath_;
  return decode ? PercentDecodeForDisplay(url) : url;
}

int CSiteWebServices::Propfind(const std::u16string& path, int depth, bool raiseOnFailure) {
  OpenSession(true);
  const std::u16string extra = u"Depth: " + Utf16FromUtf8(std::to_string(depth)) +
                               u"\r\nAccept: */*\r\nX-FORMS_BASED_AUTH_ACCEPTED: t\r\n";
  SetRawBody({});
  int ok = 0;
  {
    BusyCursor busy;
    ok = SendRequest(u"PROPFIND", BuildHeaders(extra), path);
  }
  if (ok) return 1;
  if (raiseOnFailure) throw RequestFailure(httpStatus());
  return 0;
}

bool CSiteWebServices::ListFolder(FolderTable& table, ProgressObserver& progress) {
  table.clear();
  std::unique_ptr<ProgressMeter> meter = progress.StartMeter(ProgressKind::kListing, 0);
  // The table is already empty here and nothing has been sent, so a refused meter costs no
  // request.
  if (!meter) return false;
  meter->Step(5);
  std::u16string title = host();
  // The root has no name of its own and is shown as the host; "/sites/team" is shown as
  // "sites/team".
  if (folderPath_ != u"/") {
    title = folderPath_;
    title.erase(0, title.find_first_not_of(u'/'));
  }
  meter->Name(title);
  const int ok = Propfind(folderPath_, 1, false);
  meter->Step(90);
  bool result = false;
  if (ok) {
    std::optional<FolderEntries> entries = ReadFolderEntries(ParseAnswer(responseBytes()));
    // Reached only after a successful request, so this note tells an unreadable answer from a
    // failed request, which both return false.
    NoteAnswerUnreadable(!entries);
    if (entries) table.Merge(std::move(*entries));
    result = entries.has_value();
  }
  meter->Step(100);
  return result;
}

bool CSiteWebServices::OpenFolderUrl(const std::u16string& url, FolderTable& table,
                                     ProgressObserver& progress) {
  std::u16string path;
  // Only the path is taken from the URL, so it must lie on the site the engine already targets. A
  // URL that cannot be cracked leaves folderPath_ and the table as they were.
  if (!CrackUrl(url, nullptr, &path, nullptr, nullptr)) return false;
  folderPath_ = path;
  StripTrailingSlashes(folderPath_);
  if (folderPath_.empty()) folderPath_ = u"/";
  return ListFolder(table, progress);
}

bool CSiteWebServices::LacksSharePointServices() {
  if (answerFromSharePoint()) return false;
  const std::u16string extra = u"\r\nAccept: */*\r\nX-FORMS_BASED_AUTH_ACCEPTED: t\r\n";
  SetRawBody({});
  if (SendRequest(u"GET", BuildHeaders(extra), u"/_vti_inf.html")) return false;
  // Only a clean 404 counts as absence. A transport error or a status such as 401 or 500 proves
  // nothing about SharePoint, so the answer is then false.
  if (lastError() != 0 || httpStatus() != 404) return false;
  std::u16string services = folderPath_;
  // Avoids a double slash at the root: "/" gives "/_vti_bin/Webs.asmx", "/docs" gives
  // "/docs/_vti_bin/Webs.asmx".
  if (services.empty() || services.back() != u'/') services += u'/';
  services += u"_vti_bin/Webs.asmx";
  SetRawBody({});
  if (SendRequest(u"POST", BuildHeaders(extra), services)) return false;
  // Nothing answers at the services' address, or nothing takes a POST there.
  return lastError() == 0 && (httpStatus() == 404 || httpStatus() == 405 || httpStatus() == 501);
}

bool ConnectSite(const std::u16string& url, std::u16string& siteUrlOut, bool probe, bool* webDavPlaceOut) {
  return ConnectSiteThrough(platform::http::ProcessTransport(), url, siteUrlOut, probe, webDavPlaceOut);
}

bool ConnectSiteThrough(platform::http::HttpTransport& transport, const std::u16string& url,
                        std::u16string& siteUrlOut, bool probe, bool* webDavPlaceOut) {
  CSiteWebServices engine(transport);
  std::u16string hostName, path, authority;
  std::uint16_t port = 0;
  if (!CrackUrl(url, &hostName, &path, &port, &authority)) {
    engine.ReportError(res::kStrInvalidUrl);
    return false;
  }
  StripPdfFileName(path);
  engine.SetTarget(hostName, authority, SchemePrefixOf(url), port);
  engine.SetUrlPath(path);
  engine.MarkTargetSet();
  siteUrlOut = engine.AuthorityUrl();
  if (!probe) return true;
  return WithRecovery(engine, [&] {
    if (!engine.targetSet()) throw RequestFailure(0);
    engine.Propfind(engine.urlPath(), 1, true);
    engine.DeriveFolderPath();
    if (webDavPlaceOut != nullptr) *webDavPlaceOut = engine.LacksSharePointServices();
    return true;
  });
}

}  // namespace tarnwick
