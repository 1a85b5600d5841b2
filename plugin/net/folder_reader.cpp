#include "plugin/net/folder_reader.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "plugin/net/xml_walk.h"
#include "plugin/util/percent_codec.h"

namespace tarnwick {
namespace {

// Win32 attributes of the hidden folders SharePoint lists (forms, _vti_*).
// Views, so that comparing one needs no length count of the literal.
constexpr std::u16string_view kHiddenDirectory = u"00000016";
constexpr std::u16string_view kHiddenSystemDirectory = u"00000012";

bool EndsWithPdf(const std::u16string& name) {
  constexpr std::u16string_view kPdf = u".pdf";
  if (name.size() < kPdf.size()) return false;
  const char16_t* tail = name.data() + name.size() - kPdf.size();
  for (std::size_t i = 0; i < kPdf.size(); ++i) {
    char16_t c = tail[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != kPdf[i]) return false;
  }
  return true;
}

// The last segment of an href, decoded once: the name a plain WebDAV
// server (Apache's mod_dav_fs) gives by its address only.
std::u16string NameOfHref(std::u16string href) {
  while (!href.empty() && href.back() == u'/') href.pop_back();
  const std::size_t slash = href.rfind(u'/');
  return PercentDecodeOnce(slash == std::u16string::npos ? href : href.substr(slash + 1));
}

// One `response` of the multistatus answer into `entries`; hidden folders
// and entries without a display name are left out.
void ReadEntry(host::XmlElement response, XmlTextReader& text, FolderEntries& entries) {
  host::XmlElement prop = FindPath(response, {"propstat", "prop"});
  host::XmlElement nameElement = FindPath(prop, {"displayname"});
  host::XmlElement isFolder = FindPath(prop, {"isFolder"});
  // Without a display name, an entry that tells its kind (resourcetype)
  // is named by its address; without isFolder (plain WebDAV servers) the
  // kind says what is a folder. SharePoint always sends both.
  host::XmlElement resourceType =
      nameElement == nullptr || isFolder == nullptr ? FindPath(prop, {"resourcetype"}) : nullptr;
  if (nameElement == nullptr && resourceType == nullptr) return;
  FolderEntry entry;
  host::XmlElement href = FindPath(response, {"href"});
  std::u16string displayName;
  if (nameElement != nullptr) {
    displayName = text.Text(nameElement);
  } else if (href != nullptr) {
    text.Text(href, entry.href);
    displayName = NameOfHref(entry.href);
  }
  if (displayName.empty()) return;
  if (host::XmlElement attributes = FindPath(prop, {"Win32FileAttributes"})) {
    const std::u16string_view value = text.TextView(attributes);
    if (value == kHiddenDirectory || value == kHiddenSystemDirectory) return;
  }
  if (nameElement != nullptr && href != nullptr) text.Text(href, entry.href);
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

std::optional<FolderEntries> ReadFolderEntries(const XmlResponseHolder& answer) {
  host::XmlElement root = answer.root();
  if (root == nullptr) return std::nullopt;
  // The first response is the listed folder itself. Counting first sizes
  // the listing once; the walk then reads each response through the
  // service's cursor.
  const std::int32_t count = host::HostXml::CountChildren(root, nullptr, "response");
  XmlTextReader text;
  FolderEntries entries;
  if (count > 1) entries.reserve(static_cast<std::size_t>(count - 1));
  for (std::int32_t i = 1; i < count; ++i) {
    host::XmlElement response = host::HostXml::GetChildAt(root, nullptr, "response", i);
    // A response the host could not hand back would drop an entry from
    // the listing without a word.
    if (response == nullptr) return std::nullopt;
    ReadEntry(response, text, entries);
  }
  // As would a name or an address it could not read.
  if (text.failed()) return std::nullopt;
  return entries;
}

}  // namespace tarnwick
