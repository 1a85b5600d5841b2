#include <gtest/gtest.h>

#include "plugin/ui/online_file_browser_dlg.h"
#include "plugin/ui/saveto_online_browser_dlg.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

// The name box of the save variant: the case-sensitive ".pdf" test keeps
// what users of the product see ("report.PDF" saved as "report.PDF.pdf").
TEST(SaveAsFileNameTest, TrimsAndAppendsPdfCaseSensitively) {
  struct Case {
    const char16_t* typed;
    const char16_t* saved;
  };
  const Case cases[] = {
      {u"report", u"report.pdf"},
      {u"report.pdf", u"report.pdf"},
      {u"report.PDF", u"report.PDF.pdf"},
      {u"  spaced name \t", u"spaced name.pdf"},
      {u"a.pdf.txt", u"a.pdf.txt.pdf"},
      {u".pdf", u".pdf"},
      {u"   ", u""},
      {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8FromUtf16(c.typed));
    EXPECT_EQ(SaveAsFileName(c.typed), c.saved);
  }
}

TEST(BrowserAddressesTest, EntriesNamesAndLocalFiles) {
  const std::u16string site = u"http://sp:8080";
  EXPECT_EQ(EntryAddress(u"/sites/a/Shared%20Documents/x.pdf", site),
            u"http://sp:8080/sites/a/Shared%20Documents/x.pdf");
  EXPECT_EQ(EntryAddress(u"http://other/x.pdf", site), u"http://other/x.pdf");
  // Decoded once: a "%25" stays a "%", never a second escape.
  EXPECT_EQ(FileNameOfAddress(u"http://sp/lib/my%20file.pdf"), u"my file.pdf");
  EXPECT_EQ(FileNameOfAddress(u"http://sp/lib/100%2541%20%232.pdf"), u"100%41 #2.pdf");
  EXPECT_EQ(FileNameOfAddress(u"http://sp/lib/Folder/"), u"Folder");
  EXPECT_EQ(LocalFileNameOf(u"/home/u/Documents/Report.pdf"), u"Report.pdf");
  EXPECT_EQ(LocalFileNameOf(u"C:\\Users\\u\\Report.pdf"), u"Report.pdf");
  EXPECT_EQ(LocalFileNameOf(u"Report.pdf"), u"Report.pdf");
}

}  // namespace
}  // namespace tarnwick
