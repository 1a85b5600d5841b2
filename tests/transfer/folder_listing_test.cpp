// The site engine: PROPFIND listings and the site check.
#include "plugin/net/folder_reader.h"
#include "plugin/net/site_web_services.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"
#include "tests/transfer/transfer_fixture.h"

namespace tarnwick {
namespace {

// A multistatus answer in SharePoint's shape: DAV: elements under one
// prefix, SharePoint's own properties under another.
std::string Multistatus(const std::string& responses) {
  // The first response describes the listed folder itself, which must not turn up as an entry.
  // `Multistatus("")` is therefore a valid answer for an empty folder.
  return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>"
         "<D:multistatus xmlns:D=\"DAV:\" xmlns:Z=\"urn:schemas-microsoft-com:\">"
         "<D:response><D:href>http://sp.example.com/sites/demo/Shared Documents</D:href>"
         "<D:propstat><D:prop><D:displayname>Shared Documents</D:displayname><D:isFolder>t</D:isFolder>"
         "</D:prop></D:propstat></D:response>" +
         responses + "</D:multistatus>";
}

// `href` and `props` go into the XML unescaped, so callers pass text that is already valid markup.
// Empty `props` make a response that has neither a name nor a kind.
std::string Entry(const std::string& href, const std::string& props) {
  return "<D:response><D:href>" + href + "</D:href><D:propstat><D:prop>" + props +
         "</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>";
}

std::string Named(const std::string& name, const std::string& more = {}) {
  return "<D:displayname>" + name + "</D:displayname>" + more;
}

// Works at two levels. Some tests parse answer text directly through `Read`; the others let
// `site_` send requests that the scripted transport answers.
class SiteTest : public TransferTest {
 protected:
  // An answer that does not parse and an empty folder both leave the table empty. `result` tells
  // them apart: 0 for the first, 1 for the second.
  FolderTable Read(const std::string& answer, int* result = nullptr) {
    std::optional<FolderEntries> entries = ReadFolderEntries(ParseAnswer(answer));
    if (result != nullptr) *result = entries ? 1 : 0;
    FolderTable table;
    if (entries) table.Merge(std::move(*entries));
    return table;
  }

  void SetUp() override {
    TransferTest::SetUp();
    // The host is given without and with its port. Folder URLs are built from the form with the
    // port, as the checks on `FolderUrl` show. Setting the target here lets a test call
    // `ListFolder` without opening a URL first.
    site_.SetTarget(u"sp.example.com", u"sp.example.com:8080", u"http://", 8080);
    site_.MarkTargetSet();
  }

  CSiteWebServices site_{relay_};
};

TEST_F(SiteTest, MultistatusEdgeCases) {
  // Starts at a value `Read` never stores, so the first check cannot pass on a leftover.
  int result = -1;
  EXPECT_TRUE(Read(Multistatus(""), &result).empty()) << "the folder itself is not an entry";
  EXPECT_EQ(result, 1);

  Read("<D:multistatus xmlns:D=\"DAV:\"><D:response>", &result);
  EXPECT_EQ(result, 0) << "an answer that does not parse";

  // Twelve responses go in and six entries come out. Forms (0x16) and _vti (0x12) share the bit
  // 0x02, the Win32 hidden attribute, and are dropped, while Shown (0x10) stays. The entries with
  // no name, an empty name or no properties are dropped, and the two named Twice.pdf become one.
  FolderTable table = Read(Multistatus(
      Entry("/a/Report.PDF", Named("Report.PDF")) + Entry("/a/notes.txt", Named("notes.txt")) +
      Entry("/a/Archive", Named("Archive", "<D:isFolder>t</D:isFolder>")) +
      Entry("/a/Scan.pdf", Named("Scan.pdf", "<D:isFolder>f</D:isFolder>")) +
      Entry("/a/Forms",
            Named("Forms",
                  "<D:isFolder>t</D:isFolder><Z:Win32FileAttributes>00000016</Z:Win32FileAttributes>")) +
      Entry("/a/_vti", Named("_vti", "<Z:Win32FileAttributes>00000012</Z:Win32FileAttributes>")) +
      Entry("/a/Shown", Named("Shown", "<Z:Win32FileAttributes>00000010</Z:Win32FileAttributes>")) +
      Entry("/a/unnamed", "") + Entry("/a/empty", Named("")) +
      "<D:response><D:href>/a/noprop</D:href></D:response>" +
      Entry("/a/first/Twice.pdf", Named("Twice.pdf")) + Entry("/a/second/Twice.pdf", Named("Twice.pdf"))));

  struct Expected {
    const char16_t* name;
    const char16_t* href;
    bool isFolder, isPdf;
  };
  // Listed in the table's own order, where upper case sorts before lower case, so `notes.txt`
  // comes last. Shown is not a folder although its attributes hold 0x10, the Win32 directory bit:
  // that bit does not decide the kind.
  const Expected expected[] = {
      {u"Archive", u"/a/Archive", true, false},
      {u"Report.PDF", u"/a/Report.PDF", false, true},
      {u"Scan.pdf", u"/a/Scan.pdf", false, true},  // isFolder "f", as SharePoint sends for files
      {u"Shown", u"/a/Shown", false, false},
      {u"Twice.pdf", u"/a/second/Twice.pdf", false, true},  // the later one wins
      {u"notes.txt", u"/a/notes.txt", false, false},
  };
  // Stops the test on a wrong size, because the loop below advances `it` once per expected row and
  // would run past the end of a shorter table.
  ASSERT_EQ(table.size(), std::size(expected));
  auto it = table.begin();
  for (const Expected& e : expected) {
    SCOPED_TRACE(Utf8FromUtf16(e.name));
    EXPECT_EQ(it->first, e.name);
    EXPECT_EQ(it->second.href, e.href);
    EXPECT_EQ(it->second.isFolder, e.isFolder);
    // The extension is matched without regard to case, so `Report.PDF` counts as a PDF, yet the
    // name keeps the case the server sent.
    EXPECT_EQ(it->second.isPdf, e.isPdf);
    ++it;
  }
}

// Apache's mod_dav_fs sends no display name: entries that tell their kind
// are named by their address, decoded once.
TEST_F(SiteTest, PlainWebDavEntriesAreNamedByTheirAddress) {
  // The name is the last segment of the address without a trailing slash: `/dav/Archive/` gives
  // `Archive`. `100%25.txt` becomes `100%.txt`. The `nameless` entry has no `resourcetype` either,
  // so it is left out and three of four remain.
  FolderTable table = Read(Multistatus(
      Entry("/dav/Quarterly%20Plan.pdf", "<D:resourcetype/><D:getcontentlength>10</D:getcontentlength>") +
      Entry("/dav/Archive/", "<D:resourcetype><D:collection/></D:resourcetype>") +
      Entry("/dav/100%25.txt", "<D:resourcetype/>") + Entry("/dav/nameless", "")));
  ASSERT_EQ(table.size(), 3u);
  const FolderEntry* plan = table.Find(u"Quarterly Plan.pdf");
  ASSERT_NE(plan, nullptr);
  // Only the name is decoded. The address keeps its escapes, so it can be requested again exactly
  // as the server gave it.
  EXPECT_EQ(plan->href, u"/dav/Quarterly%20Plan.pdf");
  EXPECT_TRUE(plan->isPdf);
  EXPECT_FALSE(plan->isFolder);
  const FolderEntry* archive = table.Find(u"Archive");
  ASSERT_NE(archive, nullptr);
  EXPECT_TRUE(archive->isFolder);
  EXPECT_FALSE(archive->isPdf);
  EXPECT_NE(table.Find(u"100%.txt"), nullptr);
}

// nginx names its entries but tells a folder only by its resourcetype.
TEST_F(SiteTest, NamedWebDavEntriesAreFoldersByTheirKind) {
  // Neither entry has an `isFolder` property. A `collection` inside `resourcetype` makes a folder,
  // and an empty `resourcetype` makes a file.
  FolderTable table = Read(Multistatus(
      Entry("/dav/Sub/",
            "<D:displayname>Sub</D:displayname><D:resourcetype><D:collection/></D:resourcetype>") +
      Entry("/dav/Report.pdf", "<D:displayname>Report.pdf</D:displayname><D:resourcetype/>")));
  ASSERT_EQ(table.size(), 2u);
  ASSERT_NE(table.Find(u"Sub"), nullptr);
  EXPECT_TRUE(table.Find(u"Sub")->isFolder);
  ASSERT_NE(table.Find(u"Report.pdf"), nullptr);
  EXPECT_FALSE(table.Find(u"Report.pdf")->isFolder);
  EXPECT_TRUE(table.Find(u"Report.pdf")->isPdf);
}

// The columns the browser shows come as the server sent them: a file's
// date and length, a folder's date only; an entry without them has none.
TEST_F(SiteTest, EntriesCarryTheirDateAndLength) {
  const std::string date = "<D:getlastmodified>Mon, 06 May 2024 10:11:00 GMT</D:getlastmodified>";
  // The folder is sent with a length of 0 but must end up with an empty size, so that a folder
  // does not look like a file of zero bytes.
  FolderTable table = Read(Multistatus(
      Entry("/a/Report.pdf", Named("Report.pdf", date + "<D:getcontentlength>12288</D:getcontentlength>")) +
      Entry("/a/Archive", Named("Archive", "<D:isFolder>t</D:isFolder>" + date +
                                               "<D:getcontentlength>0</D:getcontentlength>")) +
      Entry("/a/bare.pdf", Named("bare.pdf"))));
  struct Expected {
    const char16_t* name;
    const char16_t* modified;
    const char16_t* size;
  };
  const Expected expected[] = {
      {u"Archive", u"Mon, 06 May 2024 10:11:00 GMT", u""},
      {u"Report.pdf", u"Mon, 06 May 2024 10:11:00 GMT", u"12288"},
      {u"bare.pdf", u"", u""},
  };
  ASSERT_EQ(table.size(), std::size(expected));
  // Rows are looked up by name, so their order here does not matter. The size check above is what
  // catches an extra entry.
  for (const Expected& e : expected) {
    SCOPED_TRACE(Utf8FromUtf16(e.name));
    const FolderEntry* entry = table.Find(e.name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->modified, e.modified);
    EXPECT_EQ(entry->size, e.size);
  }
}

// Reading into a table that holds entries replaces those of the same name
// and keeps the rest, in code-unit order (upper case before lower case).
TEST_F(SiteTest, ReadingMergesByNameInCodeUnitOrder) {
  // `b.pdf` will be replaced and `kept` has no counterpart in the answer, so the two entries show
  // both sides of the merge.
  FolderTable table = {{u"kept", {u"/old/kept", false, false, {}, {}}},
                       {u"b.pdf", {u"/old/b.pdf", false, true, {}, {}}}};
  std::optional<FolderEntries> entries = ReadFolderEntries(
      ParseAnswer(Multistatus(Entry("/new/b.pdf", Named("b.pdf")) + Entry("/new/B.pdf", Named("B.pdf")) +
                              Entry("/new/\xC3\xA9", Named("\xC3\xA9")))));
  ASSERT_TRUE(entries);
  table.Merge(std::move(*entries));

  std::vector<std::u16string> names;
  for (const auto& [name, entry] : table) names.push_back(name);
  // The UTF-8 bytes C3 A9 arrive as the single unit U+00E9, which sorts after every ASCII letter
  // and so after `kept`.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"B.pdf", u"b.pdf", u"kept", u"\u00e9"}));
  ASSERT_NE(table.Find(u"b.pdf"), nullptr);
  EXPECT_EQ(table.Find(u"b.pdf")->href, u"/new/b.pdf");
  EXPECT_EQ(table.Find(u"kept")->href, u"/old/kept");
  // Lookup is case-sensitive: `B.pdf` is in the table, `B.PDF` is not.
  EXPECT_EQ(table.Find(u"B.PDF"), nullptr);
}

TEST_F(SiteTest, UrlPathAndFolderPath) {
  struct Case {
    const char16_t* given;
    const char16_t* urlPath;
    const char16_t* folderPath;
  };
  // Trailing slashes are dropped, but the root stays `/`, even when given as `///`. The folder
  // path then cuts off a last segment that names a file: `/sites/demo/lib/Report.pdf` gives
  // `/sites/demo/lib`, while `Shared Documents` is left whole.
  const Case cases[] = {
      {u"/sites/demo/Shared Documents/", u"/sites/demo/Shared Documents", u"/sites/demo/Shared Documents"},
      {u"/sites/demo/lib/Report.pdf", u"/sites/demo/lib/Report.pdf", u"/sites/demo/lib"},
      {u"/Report.pdf", u"/Report.pdf", u"/"},
      {u"/", u"/", u"/"},
      {u"///", u"/", u"/"},
      {u"", u"/", u"/"},  // ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8FromUtf16(c.given));
    // A new object for each row, so the row with the empty path reads the starting value `/` and
    // not what an earlier row set.
    CSiteWebServices site;
    site.SetUrlPath(c.given);
    EXPECT_EQ(site.urlPath(), c.urlPath);
    site.DeriveFolderPath();
    EXPECT_EQ(site.folderPath(), c.folderPath);
  }
  site_.SetFolderPath(u"/sites/demo/R%C3%A9sum%C3%A9s");
  // Without decoding the escapes stay as they were set; with it, `%C3%A9` becomes the one
  // character U+00E9. Both forms include the port.
  EXPECT_EQ(site_.FolderUrl(false), u"http://sp.example.com:8080/sites/demo/R%C3%A9sum%C3%A9s");
  EXPECT_EQ(site_.FolderUrl(true), u"http://sp.example.com:8080/sites/demo/R\u00e9sum\u00e9s");
}

TEST_F(SiteTest, ListingSendsPropfindAndRunsTheBarToItsEnd) {
  transport_->Enqueue(Answer(207, {}, Multistatus(Entry("/s/Report.pdf", Named("Report.pdf")))));
  // The old entry shows that a listing starts from an empty table, where a plain merge would have
  // kept `stale` beside the new file.
  FolderTable table = {{u"stale", {}}};
  EXPECT_TRUE(site_.OpenFolderUrl(u"http://sp.example.com:8080/sites/demo/Shared%20Documents/", table,
                                  ProgressBarObserver()));

  ASSERT_EQ(Sends().size(), 1u);
  EXPECT_EQ(Sends()[0].verb, "PROPFIND");
  // The trailing slash of the opened URL is gone from the request, and the escaped space is sent
  // as it was.
  EXPECT_EQ(Sends()[0].path, "/sites/demo/Shared%20Documents");
  EXPECT_EQ(Sends()[0].headers,
            (std::vector<std::string>{"Depth: 1", "Accept: */*", "X-FORMS_BASED_AUTH_ACCEPTED: t"}));
  EXPECT_TRUE(Sends()[0].body.empty());
  ASSERT_EQ(table.size(), 1u);
  EXPECT_TRUE(table.begin()->second.isPdf);
  // The exact list of positions is checked, so an extra step in the listing fails here as well.
  EXPECT_EQ(progress_.positions, (std::vector<std::int32_t>{5, 95, 100}));
  EXPECT_FALSE(progress_.open);
  // The folder is shown without its leading slash and still escaped.
  EXPECT_EQ(progress_.text, FormatWithText(LoadMessage(res::kStrEnumeratingFolderProgress),
                                           u"sites/demo/Shared%20Documents"));
  EXPECT_EQ(state().cursor, host::HostCursor::kNormalCursor);
}

TEST_F(SiteTest, FailedListingIsQuietAndClosesTheBar) {
  transport_->Enqueue(Answer(404));
  FolderTable table = {{u"stale", {}}};
  // The root has no path worth showing, so the progress text checked below names the server
  // instead, without its port.
  site_.SetFolderPath(u"/");
  EXPECT_FALSE(site_.ListFolder(table, ProgressBarObserver()));
  // The table is emptied even when the listing fails, so entries of an earlier folder do not pass
  // for the contents of this one.
  EXPECT_TRUE(table.empty());
  EXPECT_TRUE(shown_.empty());
  EXPECT_FALSE(progress_.open);
  EXPECT_EQ(progress_.text,
            FormatWithText(LoadMessage(res::kStrEnumeratingFolderProgress), u"sp.example.com"));
}

TEST_F(SiteTest, ConnectSiteChecksTheUrlAndProbesTheLibrary) {
  std::u16string siteUrl;
  // With `false` as the last argument the URL is only taken apart: the result is scheme, host and
  // port, and nothing is sent.
  EXPECT_TRUE(
      ConnectSiteThrough(relay_, u"http://sp.example.com:8080/sites/demo/lib/Report.pdf", siteUrl, false));
  EXPECT_EQ(siteUrl, u"http://sp.example.com:8080");
  EXPECT_TRUE(Sends().empty());

  transport_->Enqueue(Answer(207, {}, Multistatus("")));
  // With `true` the folder is asked for on the server. The file name is cut off, so
  // `/sites/demo/lib` is requested, and a URL without a port goes to 80.
  EXPECT_TRUE(ConnectSiteThrough(relay_, u"http://sp.example.com/sites/demo/lib/Report.pdf", siteUrl, true));
  ASSERT_EQ(Sends().size(), 1u);
  EXPECT_EQ(Sends()[0].path, "/sites/demo/lib");
  EXPECT_EQ(Sends()[0].port, 80);

  // No answer is queued for this call: the text is refused as a URL before anything would have to
  // be sent.
  EXPECT_FALSE(ConnectSite(u"not a url", siteUrl, true));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, LoadMessage(res::kStrInvalidUrl));

  shown_.clear();
  transport_->Enqueue(Answer(404));
  // The same 404 that a folder listing passes over in silence is told to the user here.
  EXPECT_FALSE(ConnectSiteThrough(relay_, u"http://sp.example.com/sites/missing", siteUrl, true));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, LoadMessage(res::kStrNetworkResourceNotFound));
}

}  // namespace
}  // namespace tarnwick
