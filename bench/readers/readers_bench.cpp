// Times the answer readers against a bare pugixml parse-and-walk of the
// same bytes and prints the figures and their ratios.
//
//   readers_bench [rows] [columns] [rounds]     (default 5000 30 7)
//
// The goals: ReadListItem and ReadLookupValues on a GetListItems answer stay
// within 2x, and ReadFolderEntries on a PROPFIND answer of 10,000 entries
// within 1.5x, of parsing the same bytes with pugixml and visiting what they
// read. Each
// figure is the best of `rounds` runs; the listing and its baseline run in
// turn.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/function_tables.h"
#include "platform/host/plugin_host.h"
#include "plugin/docs/metadata/column_readers.h"
#include "plugin/docs/metadata/metadata.h"
#include "plugin/net/folder_reader.h"
#include "plugin/net/soap_readers.h"
#include "plugin/util/utf8_units.h"
#include "sdk/host_text.h"

using namespace tarnwick;

namespace {

constexpr double kGoal = 2.0;
// The listing of a large folder has a goal of its own.
constexpr double kListingGoal = 1.5;

std::u16string Wide(const std::string& text) { return Utf16FromUtf8(text); }

std::string ColumnName(int column) { return "Col" + std::to_string(column); }

// A GetListItems answer with `rows` z:row elements of `columns` ows_ columns
// (plus ows_ID), built with the XML service.
std::string ListItemsAnswer(int rows, int columns) {
  host::XmlElement envelope = host::HostXml::CreateElement("soap:Envelope");
  host::HostXml::SetAttribute(envelope, "xmlns:soap", u"http://schemas.xmlsoap.org/soap/envelope/");
  host::XmlElement body = host::HostXml::CreateElement("soap:Body");
  host::XmlElement response = host::HostXml::CreateElement("GetListItemsResponse");
  host::HostXml::SetAttribute(response, "xmlns", u"http://schemas.microsoft.com/sharepoint/soap/");
  host::XmlElement result = host::HostXml::CreateElement("GetListItemsResult");
  host::XmlElement listitems = host::HostXml::CreateElement("listitems");
  host::HostXml::SetAttribute(listitems, "xmlns:rs", u"urn:schemas-microsoft-com:rowset");
  host::HostXml::SetAttribute(listitems, "xmlns:z", u"#RowsetSchema");
  host::XmlElement data = host::HostXml::CreateElement("rs:data");
  host::HostXml::SetAttribute(data, "ItemCount", Wide(std::to_string(rows)).c_str());
  for (int row = 0; row < rows; ++row) {
    host::XmlElement element = host::HostXml::CreateElement("z:row");
    host::HostXml::SetAttribute(element, "ows_ID", Wide(std::to_string(row + 1)).c_str());
    for (int column = 0; column < columns; ++column) {
      const std::string value = std::to_string(row % 97) + ";#Value " + std::to_string(row) + " of column " +
                                std::to_string(column) + " & more";
      host::HostXml::SetAttribute(element, ("ows_" + ColumnName(column)).c_str(), Wide(value).c_str());
    }
    host::HostXml::AppendChild(data, element);
  }
  host::HostXml::AppendChild(listitems, data);
  host::HostXml::AppendChild(result, listitems);
  host::HostXml::AppendChild(response, result);
  host::HostXml::AppendChild(body, response);
  host::HostXml::AppendChild(envelope, body);
  host::HostByteText markup;
  host::HostXml::Serialize(envelope, markup.handle());
  host::HostXml::Release(envelope);
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + markup.Value();
}

// A PROPFIND multistatus answer listing `entries` files and folders (plus
// the folder itself first), in SharePoint's shape.
std::string PropfindAnswer(int entries) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?><D:multistatus xmlns:D=\"DAV:\" "
      "xmlns:Z=\"urn:schemas-microsoft-com:\"><D:response><D:href>http://sp/Docs</D:href>"
      "<D:propstat><D:prop><D:displayname>Docs</D:displayname><D:isFolder>t</D:isFolder>"
      "</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>";
  for (int i = 0; i < entries; ++i) {
    const bool folder = i % 10 == 0;
    const std::string name = (folder ? "Folder " : "Report ") + std::to_string(i) + (folder ? "" : ".pdf");
    xml += "<D:response><D:href>http://sp/Docs/" + name + "</D:href><D:propstat><D:prop><D:displayname>" +
           name + "</D:displayname><D:isFolder>" + (folder ? "t" : "f") +
           "</D:isFolder><Z:Win32FileAttributes>00000020</Z:Win32FileAttributes><D:getcontentlength>12345"
           "</D:getcontentlength><D:getlastmodified>Tue, 22 Dec 2026 10:00:00 GMT</D:getlastmodified>"
           "<D:resourcetype/></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>";
  }
  return xml + "</D:multistatus>";
}

// Best wall time of `rounds` runs, in milliseconds.
double BestOf(int rounds, const std::function<void()>& run) {
  double best = 1e300;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (ms < best) best = ms;
  }
  return best;
}

// The local part of an element name ("z:row" -> "row").
const char* LocalName(const char* name) {
  const char* colon = std::strchr(name, ':');
  return colon != nullptr ? colon + 1 : name;
}

// The first child element of `parent` with local name `name`.
pugi::xml_node ChildByLocalName(pugi::xml_node parent, const char* name) {
  for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
    if (node.type() == pugi::node_element && std::strcmp(LocalName(node.name()), name) == 0) return node;
  }
  return pugi::xml_node();
}

// pugixml alone: parse, find the rows by local name, touch every attribute.
std::size_t BarePugixmlWalk(const std::string& bytes) {
  pugi::xml_document document;
  if (!document.load_buffer(bytes.data(), bytes.size())) return 0;
  pugi::xml_node data = document.document_element();
  for (const char* name : {"Body", "GetListItemsResponse", "GetListItemsResult", "listitems", "data"}) {
    data = ChildByLocalName(data, name);
  }
  std::size_t total = 0;
  for (pugi::xml_node row = data.first_child(); row; row = row.next_sibling()) {
    if (std::strcmp(LocalName(row.name()), "row") != 0) continue;
    for (pugi::xml_attribute attribute : row.attributes()) total += std::strlen(attribute.value());
  }
  return total;
}

// pugixml alone on a multistatus answer: every response's href and the
// properties the reader takes (display name, folder flag, attributes,
// length, last change), by local name.
std::size_t BarePropfindWalk(const std::string& bytes) {
  pugi::xml_document document;
  if (!document.load_buffer(bytes.data(), bytes.size())) return 0;
  std::size_t total = 0;
  for (pugi::xml_node response = document.document_element().first_child(); response;
       response = response.next_sibling()) {
    pugi::xml_node prop = ChildByLocalName(ChildByLocalName(response, "propstat"), "prop");
    for (const char* name :
         {"displayname", "Win32FileAttributes", "isFolder", "getcontentlength", "getlastmodified"}) {
      total += std::strlen(ChildByLocalName(prop, name).child_value());
    }
    total += std::strlen(ChildByLocalName(response, "href").child_value());
  }
  return total;
}

// Best wall times of two runs taken in turn, so that both meet the same
// state of the allocator and the caches: a run right after a different
// workload pays for the pages that one returned to the system.
std::pair<double, double> BestOfInTurn(int rounds, const std::function<void()>& first,
                                       const std::function<void()>& second) {
  double best_first = 1e300, best_second = 1e300;
  for (int i = 0; i < rounds; ++i) {
    best_first = std::min(best_first, BestOf(1, first));
    best_second = std::min(best_second, BestOf(1, second));
  }
  return {best_first, best_second};
}

struct Figure {
  const char* name;
  double ms;
};

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 5000;
  const int columns = argc > 2 ? std::atoi(argv[2]) : 30;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 7;

  platform::host::HostFunctionTables tables;
  platform::host::RegisterAllHostFunctions(tables);
  platform::host::UseHostFunctionTables(&tables);
  host::BindHost(
      reinterpret_cast<host::HostFunctionTableManager*>(platform::host::HostFunctionTableManagerRecord()), 7);

  const std::string answer = ListItemsAnswer(rows, columns);
  std::printf("GetListItems answer: %d rows x %d columns, %zu bytes, best of %d\n", rows, columns,
              answer.size(), rounds);

  MetadataColumns fields;
  for (int column = 0; column < columns; ++column) {
    std::unique_ptr<CMetaData> field = CreateMetaData(kKindText);
    field->StaticName = Wide(ColumnName(column));
    fields.push_back(std::move(field));
  }

  std::size_t sink = 0;
  const double bare = BestOf(rounds, [&] { sink += BarePugixmlWalk(answer); });
  const double parseOnly = BestOf(rounds, [&] {
    pugi::xml_document document;
    sink += document.load_buffer(answer.data(), answer.size()) ? 1 : 0;
  });
  std::u16string itemId;
  const Figure figures[] = {
      {"ReadListItem (all columns of the first row)", BestOf(rounds,
                                                             [&] {
                                                               ListItemRequest request;
                                                               request.fields = &fields;
                                                               request.itemId = &itemId;
                                                               ReadListItemInto(ParseAnswer(answer), request);
                                                             })},
      {"ReadLookupValues (one column of every row)",
       BestOf(rounds,
              [&] {
                sink += ReadLookupValues(ParseAnswer(answer), u"ows_Col7")
                            .value_or(std::vector<std::u16string>{})
                            .size();
              })},
  };

  std::printf("  %-48s %9.2f ms\n", "pugixml parse only (for reference)", parseOnly);
  std::printf("  %-48s %9.2f ms\n", "pugixml parse + walk of every row attribute", bare);
  bool within = true;
  for (const Figure& figure : figures) {
    const double ratio = figure.ms / bare;
    within = within && ratio <= kGoal;
    std::printf("  %-48s %9.2f ms  ratio %.2f (goal <= %.1f) %s\n", figure.name, figure.ms, ratio, kGoal,
                ratio <= kGoal ? "ok" : "ABOVE GOAL");
  }
  const std::string listing = PropfindAnswer(10000);
  const auto [bareListing, folderEntries] = BestOfInTurn(
      rounds, [&] { sink += BarePropfindWalk(listing); },
      [&] {
        FolderTable table;
        if (std::optional<FolderEntries> entries = ReadFolderEntries(ParseAnswer(listing)))
          table.Merge(std::move(*entries));
        sink += table.size();
      });
  const double parseRelease = BestOf(rounds, [&] {
    host::XmlElement root = host::HostXml::Parse(listing.data(), listing.size(), nullptr, nullptr);
    sink += root != nullptr;
    host::HostXml::Release(root);
  });
  std::printf("  %-48s %9.2f ms\n", "XML service parse + release (for reference)", parseRelease);
  const double listingRatio = folderEntries / bareListing;
  within = within && listingRatio <= kListingGoal;
  std::printf("PROPFIND answer: 10000 entries, %zu bytes, best of %d\n", listing.size(), rounds);
  std::printf("  %-48s %9.2f ms\n", "pugixml parse + walk of every entry", bareListing);
  std::printf("  %-48s %9.2f ms  ratio %.2f (goal <= %.1f) %s\n", "ReadFolderEntries", folderEntries,
              listingRatio, kListingGoal, listingRatio <= kListingGoal ? "ok" : "ABOVE GOAL");
  std::printf("(checksum %zu)\n", sink);

  host::BindHost(nullptr, 0);
  return within ? 0 : 1;
}
