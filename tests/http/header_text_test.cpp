// The pure header helpers every backend shares.
#include "platform/http/header_text.h"

#include <gtest/gtest.h>

#include "platform/http/http_layer.h"

namespace platform::http {
namespace {

struct BlockCase {
  const char* block;
  bool ok;
  std::vector<std::string> lines;
};

TEST(HeaderBlocks, SplitIntoLines) {
  // Empty lines are skipped wherever they stand. One bad line, without a colon or without a name
  // before it, rejects the whole block, and `lines` stays empty even when a good "A: 1" came
  // first.
  const BlockCase cases[] = {
      {"", true, {}},
      {"\r\nAccept: */*\r\nDepth: 1\r\n", true, {"Accept: */*", "Depth: 1"}},
      {"A: 1\r\n\r\n\r\nB: 2", true, {"A: 1", "B: 2"}},  // last line without CRLF
      {"Cookie:\r\n", true, {"Cookie:"}},
      {"SOAPAction: \"urn:x:y\"", true, {"SOAPAction: \"urn:x:y\""}},
      {"A: 1\r\nno colon here\r\n", false, {}},
      {": value\r\n", false, {}},
  };
  for (const BlockCase& c : cases) {
    std::vector<std::string> lines;
    EXPECT_EQ(SplitHeaderBlock(c.block, lines), c.ok) << c.block;
    EXPECT_EQ(lines, c.lines) << c.block;
  }
}

TEST(ResponseHeaders, FirstValueByNameIgnoringCase) {
  // The length has blanks on both sides, which the lookup trims. Of the two cookies the first
  // wins, and the status line is not taken for a header.
  const char* raw =
      "HTTP/1.1 200 OK\r\ncontent-length:  5368709120 \r\nSet-Cookie: a=1\r\nSet-Cookie: b=2\r\n\r\n";
  EXPECT_EQ(FindHeaderValue(raw, "Content-Length"), "5368709120");
  EXPECT_EQ(FindHeaderValue(raw, "set-cookie"), "a=1");
  EXPECT_EQ(FindHeaderValue(raw, "HTTP/1.1 200 OK"), std::nullopt);
  EXPECT_EQ(FindHeaderValue(raw, "Location"), std::nullopt);
}

TEST(ResponseHeaders, ContentLengthIsSixtyFourBits) {
  // Cut to 32 bits, this would come out as 1073741824, just 1 GiB.
  EXPECT_EQ(ParseContentLength("5368709120"), 5368709120u);  // 5 GiB
  EXPECT_EQ(ParseContentLength("18446744073709551615"), UINT64_MAX);
  // One more than the largest 64-bit value: it is refused instead of wrapping round to 0.
  EXPECT_EQ(ParseContentLength("18446744073709551616"), std::nullopt);
  EXPECT_EQ(ParseContentLength("12x"), std::nullopt);
  EXPECT_EQ(ParseContentLength(""), std::nullopt);
}

TEST(AuthOffers, SchemesFromEveryChallengeHeader) {
  // The commas inside the quoted realm and qop must not start a new challenge. Negotiate counts
  // with a token after it, while Bearer sets no bit. `first` follows the order of the headers, and
  // the proxy's offer is kept apart from the server's.
  const char* raw =
      "HTTP/1.1 401 Unauthorized\r\n"
      "WWW-Authenticate: Digest realm=\"Docs, Inc\", nonce=\"abc==\", qop=\"auth,auth-int\"\r\n"
      "WWW-Authenticate: NTLM\r\n"
      "WWW-Authenticate: Negotiate oYH1MIHyoAMKAQ==\r\n"
      "WWW-Authenticate: Bearer realm=\"x\"\r\n"
      "Proxy-Authenticate: Basic realm=\"p\"\r\n\r\n";
  AuthOffer server = ParseAuthOffer(raw, "WWW-Authenticate");
  EXPECT_EQ(server.supported, kAuthSchemeDigest | kAuthSchemeNtlm | kAuthSchemeNegotiate);
  EXPECT_EQ(server.first, kAuthSchemeDigest);
  AuthOffer proxy = ParseAuthOffer(raw, "Proxy-Authenticate");
  EXPECT_EQ(proxy.supported, kAuthSchemeBasic);
}

TEST(ObjectPaths, UnsafeBytesAreEscapedAndEscapesKept) {
  // Each é is two UTF-8 bytes and so gives two escapes. The %20 already there doesn't turn into
  // %2520, and the query's "?" and "=" pass through.
  EXPECT_EQ(EscapeObjectPath("/Shared Documents/r\xc3\xa9sum\xc3\xa9%20x.pdf?a=b"),
            "/Shared%20Documents/r%C3%A9sum%C3%A9%20x.pdf?a=b");
  struct Case {
    const char* path;
    const char* target;
  };
  // A "%" counts as an escape only with two hex digits after it, so "%4." becomes "%254." while
  // "%c3" keeps its lower case. "#" is escaped because it would otherwise begin a fragment.
  const Case cases[] = {
      {"/a/..%2F..%2Fevil%00%FF.pdf", "/a/..%2F..%2Fevil%00%FF.pdf"},  // escapes kept as given
      {"/a/../b/./c", "/a/../b/./c"},                                  // dot segments kept
      {"/a/b\\c.pdf", "/a/b%5Cc.pdf"},
      {"/a/Plan #2.pdf", "/a/Plan%20%232.pdf"},
      {"/a/100% x%4.pdf", "/a/100%25%20x%254.pdf"},
      {"/a/{x}|[y]^`<\"z\">", "/a/%7Bx%7D%7C%5By%5D%5E%60%3C%22z%22%3E"},
      {"/a/%c3%a9", "/a/%c3%a9"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeObjectPath(c.path), c.target) << c.path;
}

}  // namespace
}  // namespace platform::http
