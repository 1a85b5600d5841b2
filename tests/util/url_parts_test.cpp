/*
 * Covers splitting an address into host, path, port and authority, preparing an address for a
 * request, and cutting addresses down to a folder, a segment or a scheme with its authority. Most
 * tests are tables with one address per row. Splitting reports failure both by its result and by a
 * line on standard output, so that test captures the output around each call.
 */
#include "plugin/util/url_parts.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// Where ok is false the remaining columns are not compared; they only fill the row.
struct CrackCase {
  const char16_t* url;
  bool ok;
  const char16_t* host;
  const char16_t* path;
  std::uint16_t port;
  const char16_t* authority;
};

// The query is cut from the path and user information from the authority. A missing or empty port
// becomes the scheme's default, 80 or 443, and the authority then shows none. IPv6 hosts keep
// their brackets. 99999 is refused because a port ends at 65535.
TEST(CrackUrlTest, SplitsAddresses) {
  const CrackCase cases[] = {
      {u"http://sp.example.com:8080/sites/a/Docs/x.pdf", true, u"sp.example.com", u"/sites/a/Docs/x.pdf",
       8080, u"sp.example.com:8080"},
      {u"https://sp.example.com/Docs/a.pdf?web=1", true, u"sp.example.com", u"/Docs/a.pdf", 443,
       u"sp.example.com"},
      {u"HTTP://Host", true, u"Host", u"", 80, u"Host"},
      {u"http://host:/x", true, u"host", u"/x", 80, u"host"},
      {u"http://user@host:81/x", true, u"host", u"/x", 81, u"host:81"},
      {u"http://[::1]:9000/a", true, u"[::1]", u"/a", 9000, u"[::1]:9000"},
      {u"ftp://host/x", false, u"", u"", 0, u""},
      {u"sp.example.com/Docs", false, u"", u"", 0, u""},
      {u"http:///path", false, u"", u"", 0, u""},
      {u"http://host:99999/", false, u"", u"", 0, u""},
      {u"http://host:8x/", false, u"", u"", 0, u""},
  };
  for (const CrackCase& c : cases) {
    std::u16string host, path, authority;
    std::uint16_t port = 0;
    testing::internal::CaptureStdout();
    const bool ok = CrackUrl(c.url, &host, &path, &port, &authority);
    // The capture is ended before the first assertion, because ASSERT_EQ leaves the test on
    // failure and would otherwise leave standard output redirected.
    const std::string printed = testing::internal::GetCapturedStdout();
    SCOPED_TRACE(std::string(c.url, c.url + std::char_traits<char16_t>::length(c.url)));
    ASSERT_EQ(ok, c.ok);
    if (!ok) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix
      // check.
      EXPECT_EQ(printed.rfind("Error ", 0), 0u);
      EXPECT_NE(printed.find(" in WinHttpCrackUrl.\n"), std::string::npos);
      continue;
    }
    EXPECT_EQ(host, c.host);
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(port, c.port);
    EXPECT_EQ(authority, c.authority);
  }
}

// A well-formed escape passes through untouched, even in lower case, as with %c3%a9. A percent
// sign without two hex digits after it is taken literally: "%4x" becomes "%254x" because x is no
// hex digit. Dot segments and the query are left as they are.
TEST(RequestUrlTest, EscapesAreKeptAndWhatMayNotStandBareIsEscaped) {
  struct Case {
    const char16_t* address;
    const char16_t* requested;
  };
  const Case cases[] = {
      {u"http://sp/Shared%20Documents/..%2F..%2F..%2Fevil.pdf",
       u"http://sp/Shared%20Documents/..%2F..%2F..%2Fevil.pdf"},
      {u"http://sp/a/x%00y%FF%c3%a9.pdf", u"http://sp/a/x%00y%FF%c3%a9.pdf"},
      {u"http://sp/a/100%25%20Plan%20%232.pdf", u"http://sp/a/100%25%20Plan%20%232.pdf"},
      {u"http://sp/a/b\\c.pdf", u"http://sp/a/b%5Cc.pdf"},
      {u"http://sp/My Docs/R\u00e9sum\u00e9.pdf", u"http://sp/My%20Docs/R%C3%A9sum%C3%A9.pdf"},
      {u"http://sp/a/\U0001F4C4.pdf", u"http://sp/a/%F0%9F%93%84.pdf"},
      {u"http://sp/a/100% sure.pdf", u"http://sp/a/100%25%20sure.pdf"},
      {u"http://sp/a/%4x.pdf", u"http://sp/a/%254x.pdf"},
      {u"http://sp/a/{x}|[y]^`<\"z\">", u"http://sp/a/%7Bx%7D%7C%5By%5D%5E%60%3C%22z%22%3E"},
      {u"http://sp/a/x\ty", u"http://sp/a/x%09y"},
      {u"http://sp/a/../b/./c", u"http://sp/a/../b/./c"},
      {u"http://sp/a/b.pdf?web=1&x=%2F", u"http://sp/a/b.pdf?web=1&x=%2F"},
      {u"http://sp/a/Plan #2.pdf", u"http://sp/a/Plan%20"},  // a bare "#" starts the fragment
      {u"http://[::1]:8080/a b", u"http://[::1]:8080/a%20b"},
      {u"http://user@sp:81", u"http://user@sp:81"},
  };
  for (const Case& c : cases) EXPECT_EQ(RequestUrlOf(c.address), c.requested);
}

// A caller that only wants to know whether an address is valid may pass null for each output.
TEST(CrackUrlTest, OutputsAreOptional) {
  EXPECT_TRUE(CrackUrl(u"http://h/x", nullptr, nullptr, nullptr, nullptr));
}

struct TextCase {
  const char16_t* input;
  const char16_t* expected;
};

// The extension is matched without regard to case and the final slash is kept. A name that merely
// begins its extension with "pdf", or text without a slash, comes back unchanged.
TEST(UrlTrimTest, WithoutPdfFileName) {
  const TextCase cases[] = {
      {u"http://h/Docs/Report.PDF", u"http://h/Docs/"},
      {u"http://h/Docs/a.Pdf", u"http://h/Docs/"},
      {u"http://h/Docs/", u"http://h/Docs/"},
      {u"http://h/Docs/a.pdfx", u"http://h/Docs/a.pdfx"},
      {u"a.pdf", u"a.pdf"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(WithoutPdfFileName(c.input), c.expected);
}

// A trailing PDF name is skipped first, so ".../Docs/x.pdf" gives "Docs". Trailing slashes are
// ignored, and an address without a path gives its host.
TEST(UrlTrimTest, LastUrlSegment) {
  const TextCase cases[] = {
      {u"http://h/sites/a/Docs/x.pdf", u"Docs"},
      {u"http://h/sites/a/Docs//", u"Docs"},
      {u"http://sp.example.com", u"sp.example.com"},
      {u"http://sp.example.com/", u"sp.example.com"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(LastUrlSegment(c.input), c.expected);
}

// The port counts as part of the authority and is kept; text without a scheme gives an empty
// prefix.
TEST(UrlTrimTest, SchemePartsAndAuthority) {
  EXPECT_EQ(SchemePrefixOf(u"https://h/x"), u"https://");
  EXPECT_EQ(SchemePrefixOf(u"h/x"), u"");
  EXPECT_EQ(SchemeAndAuthority(u"https://h:8443/sites/a/x.pdf"), u"https://h:8443");
  EXPECT_EQ(SchemeAndAuthority(u"https://h"), u"https://h");
}

}  // namespace
}  // namespace tarnwick
