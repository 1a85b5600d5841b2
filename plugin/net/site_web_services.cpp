#include "plugin/net/site_web_services.h"

#include <cstdint>
#include <vector>

#include "plugin/net/request_failure.h"
#include "plugin/net/xml_walk.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"
#include "plugin/util/percent_codec.h"
#include "plugin/util/url_parts.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {

namespace {

// Win32 attributes of the hidden folders SharePoint lists (forms, _vti_*).
constexpr char16_t kHiddenDirectory[] = u"00000016";
constexpr char16_t kHiddenSystemDirectory[] = u"00000012";

class ListingCursor {
 public:
  ListingCursor() { host::HostCursor::Set(host::HostCursor::Load(host::HostCursor::kBusyCursor)); }
  ~ListingCursor() { host::HostCursor::Set(host::HostCursor::Load(host::HostCursor::kNormalCursor)); }
  ListingCursor(const ListingCursor&) = delete;
  ListingCursor& operator=(const ListingCursor&) = delete;
};

void StripTrailingSlashes(std::u16string& path) {
  while (path.size() > 1 && path.back() == u'/') path.pop_back();
}

bool EndsWithPdf(const std::u16string& name) {
  if (name.size() < 4) return false;
  std::u16string tail = name.substr(name.size() - 4);
  for (char16_t& c : tail) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return tail == u".pdf";
}

// One `response` of the multistatus answer into `table`; hidden folders and
// entries without a display name are left out.
using NamedEntry = FolderTable::value_type;

// The last segment of an href, decoded once: the name a plain WebDAV
// server (Apache's mod_dav_fs) gives by its address only.
std::u16string NameOfHref(std::u16string href) {
  while (!href.empty() && href.back() == u'/') href.pop_back();
  const std::size_t slash = href.rfind(u'/');
  return PercentDecodeOnce(slash == std::u16string::npos ? href : href.substr(slash + 1));
}

void ReadEntry(host::XmlElement response, XmlTextReader& text, std::vector<NamedEntry>& entries) {
  host::XmlElement prop = FindPath(response, {"propstat", "prop"});
  host::XmlElement nameElement = FindPath(prop, {"displayname"});
  host::XmlElement isFolder = FindPath(prop, {"isFolder"});
  // Without a display name, an entry that tells its kind (resourcetype)
  // is named by its address; without isFolder (plain WebDAV servers) the
  // kind says what is a folder. SharePoint always sends both.
  host::XmlElement resourceType =
      nameElement == nullptr || isFolder == nullptr ? FindPath(prop, {"resourcetype"}) : nullptr;
  if (nameElement == nullptr && resourceType == nullptr) return;
  std::u16string displayName;
  if (nameElement != nullptr) {
    displayName = text.Text(nameElement);
  } else if (host::XmlElement href = FindPath(response, {"href"})) {
    displayName = NameOfHref(text.Text(href));
  }
  if (displayName.empty()) return;
  if (host::XmlElement attributes = FindPath(prop, {"Win32FileAttributes"})) {
    const std::u16string_view value = text.TextView(attributes);
    if (value == kHiddenDirectory || value == kHiddenSystemDirectory) return;
  }
  FolderEntry entry;
  if (host::XmlElement href = FindPath(response, {"href"})) text.Text(href, entry.href);
  if (isFolder != nullptr) {
    entry.isFolder = text.TextEquals(isFolder, u"t");
  } else if (resourceType != nullptr) {
    entry.isFolder = FindPath(resourceType, {"collection"}) != nullptr;
  }
  // SharePoint sends isFolder "f" for every file: a file is a PDF by its name.
  entry.isPdf = !entry.isFolder && EndsWithPdf(displayName);
  entries.emplace_back(std::move(displayName), std::move(entry));
}

}  // namespace

CSiteWebServices::CSiteWebServices() = default;
CSiteWebServices::~CSiteWebServices() = default;

void CSiteWebServices::SetUrlPath(const std::u16string& path) {
  if (path.empty()) return;
  urlPath = path;
  StripTrailingSlashes(urlPath);
}

void CSiteWebServices::DeriveFolderPath() {
  folderPath = urlPath;
  const std::size_t slash = folderPath.rfind(u'/');
  if (slash != std::u16string::npos && folderPath.find(u'.', slash + 1) != std::u16string::npos) {
    folderPath.erase(slash + 1);
  }
  StripTrailingSlashes(folderPath);
  if (folderPath.empty()) folderPath = u"/";
}

std::u16string CSiteWebServices::FolderUrl(bool decode) const {
  const std::u16string url = AuthorityUrl() + folderPath;
  return decode ? PercentDecodeForDisplay(url) : url;
}

int CSiteWebServices::Propfind(const std::u16string& path, int depth, bool raiseOnFailure) {
  OpenSession(1);
  const std::u16string extra = u"Depth: " + Utf16FromUtf8(std::to_string(depth)) +
                               u"\r\nAccept: */*\r\nX-FORMS_BASED_AUTH_ACCEPTED: t\r\n";
  SetRawBody({});
  int ok = 0;
  {
    ListingCursor busy;
    ok = SendRequest(u"PROPFIND", BuildHeaders(extra), path);
  }
  if (ok) return 1;
  if (raiseOnFailure) throw RequestFailure(httpStatus);
  return 0;
}

int CSiteWebServices::ReadFolderEntries(FolderTable& table) {
  host::XmlElement root = host::HostXml::Parse(responseBytes.data(), responseBytes.size(), nullptr, nullptr);
  if (root == nullptr) {
    answerUnreadable = true;
    return 0;
  }
  XmlTextReader text;
  std::vector<NamedEntry> entries;
  // The first response is the listed folder itself. Walking until the
  // service has no further response visits the answer once, where
  // counting first would visit it twice.
  std::int32_t i = 1;
  for (;; ++i) {
    host::XmlElement response = host::HostXml::GetChildAt(root, nullptr, "response", i);
    if (response == nullptr) break;
    ReadEntry(response, text, entries);
  }
  // A response the host could not hand back, or a name or address it could
  // not read, would drop an entry from the listing without a word.
  const bool whole = !text.failed() && i >= host::HostXml::CountChildren(root, nullptr, "response");
  host::HostXml::Release(root);
  if (!whole) {
    answerUnreadable = true;
    return 0;
  }
  table.Merge(std::move(entries));
  return 1;
}

bool CSiteWebServices::ListFolder(FolderTable& table, ProgressObserver& progress) {
  table.clear();
  std::unique_ptr<ProgressMeter> meter = progress.StartMeter(ProgressKind::kListing, 0);
  if (!meter) return false;
  meter->Step(5);
  std::u16string title = host;
  if (folderPath != u"/") {
    title = folderPath;
    title.erase(0, title.find_first_not_of(u'/'));
  }
  meter->Name(title);
  const int ok = Propfind(folderPath, 1, false);
  meter->Step(90);
  const bool result = ok && ReadFolderEntries(table);
  meter->Step(100);
  return result;
}

bool CSiteWebServices::OpenFolderUrl(const std::u16string& url, FolderTable& table,
                                     ProgressObserver& progress) {
  std::u16string path;
  if (!CrackUrl(url, nullptr, &path, nullptr, nullptr)) return false;
  folderPath = path;
  StripTrailingSlashes(folderPath);
  if (folderPath.empty()) folderPath = u"/";
  return ListFolder(table, progress);
}

bool CSiteWebServices::LacksSharePointServices() {
  if (answerFromSharePoint) return false;
  const std::u16string extra = u"\r\nAccept: */*\r\nX-FORMS_BASED_AUTH_ACCEPTED: t\r\n";
  SetRawBody({});
  if (SendRequest(u"GET", BuildHeaders(extra), u"/_vti_inf.html")) return false;
  if (lastError != 0 || httpStatus != 404) return false;
  std::u16string services = folderPath;
  if (services.empty() || services.back() != u'/') services += u'/';
  services += u"_vti_bin/Webs.asmx";
  SetRawBody({});
  if (SendRequest(u"POST", BuildHeaders(extra), services)) return false;
  // Nothing answers at the services' address, or nothing takes a POST there.
  return lastError == 0 && (httpStatus == 404 || httpStatus == 405 || httpStatus == 501);
}

bool ConnectSite(const std::u16string& url, std::u16string& siteUrlOut, bool probe, bool* webDavPlaceOut) {
  CSiteWebServices engine;
  std::u16string hostName, path, authority;
  std::uint16_t port = 0;
  if (!CrackUrl(url, &hostName, &path, &port, &authority)) {
    ShowError(res::kStrInvalidUrl);
    return false;
  }
  StripPdfFileName(path);
  engine.SetTarget(hostName, authority, SchemePrefixOf(url), port);
  engine.SetUrlPath(path);
  engine.targetSet = true;
  siteUrlOut = engine.AuthorityUrl();
  if (!probe) return true;
  for (;;) {
    try {
      if (!engine.targetSet) throw RequestFailure(0);
      engine.Propfind(engine.urlPath, 1, true);
      engine.DeriveFolderPath();
      if (webDavPlaceOut != nullptr) *webDavPlaceOut = engine.LacksSharePointServices();
      return true;
    } catch (const RequestFailure& failure) {
      if (!engine.HandleRequestError(failure.status())) return false;
    }
  }
}

}  // namespace tarnwick
