#include "plugin/net/frontpage_readers.h"

#include <gtest/gtest.h>

#include "plugin/util/utf8_units.h"
#include "tests/soap/soap_fixture.h"

namespace tarnwick {
namespace {

class FrontPageReaderTest : public SoapEngineTest {
 protected:
  static std::u16string Page(const std::string& fixture) { return Utf16FromUtf8(Fixture(fixture)); }
};

TEST_F(FrontPageReaderTest, DocsMetaInfoGivesOwnerEditRightAndList) {
  const std::u16string page = Page("get_docs_meta_info.html");
  // The value is the rest of its line.
  EXPECT_EQ(ReadCheckedOutBy(page), u"CONTOSO\\ben");
  EXPECT_TRUE(ReadCanMaybeEdit(page));
  EXPECT_EQ(ReadListName(page), u"{6F2B1A7C-90D3-4C1E-8E55-3A6D2C9B0F41}");
}

TEST_F(FrontPageReaderTest, CanMaybeEditIsTrueWhenAbsentOrContainingTrue) {
  struct Case {
    const char16_t* text;
    bool editable;
  };
  // An absent key means editable, but a key with no value after it does not, because there is no
  // "true" to find.
  const Case cases[] = {
      {u"<li>vti_rtag\n<li>SW|x\n", true},
      {u"<li>vti_canmaybeedit\n<li>BX|true\n<li>vti_x\n", true},
      {u"<li>vti_canmaybeedit\n<li>BX|false\n<li>vti_x\n", false},
      {u"<li>vti_canmaybeedit\n<li>BX|true", true},  // the last item runs to the end
      {u"<li>vti_canmaybeedit", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadCanMaybeEdit(c.text), c.editable) << Utf8FromUtf16(c.text);
}

TEST_F(FrontPageReaderTest, MissingKeysGiveNothing) {
  EXPECT_EQ(ReadCheckedOutBy(u"<li>vti_sourcecontrolcheckedoutby\n<li>SR"), std::nullopt);  // no "|"
  EXPECT_EQ(ReadUserName(u"<li>vti_rtag\n<li>SW|x\n"), std::nullopt);
}

TEST_F(FrontPageReaderTest, UserNameSkipsTheLongerKey) {
  EXPECT_EQ(ReadUserName(Page("open_service.html")), u"CONTOSO\\ben");
}

// Servers escape characters of values as references, and the last value of
// a list is followed by the list's closing tags on lines of their own.
TEST_F(FrontPageReaderTest, ValuesAreOneLineWithTheirReferencesDecoded) {
  struct Case {
    const char16_t* text;
    const char16_t* owner;
  };
  const Case cases[] = {
      {u"<li>vti_sourcecontrolcheckedoutby\n<li>SR|TARNWICK&#92;bob\n<li>vti_x\n", u"TARNWICK\\bob"},
      {u"<li>vti_sourcecontrolcheckedoutby\n<li>SR|TARNWICK\\bob\n</ul>\n</ul>\n</body>\n", u"TARNWICK\\bob"},
      {u"<li>vti_sourcecontrolcheckedoutby\n<li>SR|i:0#.w&#124;tarnwick&#x5c;bob\r\n",
       u"i:0#.w|tarnwick\\bob"},
      {u"<li>vti_sourcecontrolcheckedoutby\n<li>SR|a&amp;b &#0; &#xD800; &#12\n", u"a&b &#0; &#xD800; &#12"},
      {u"<li>vti_sourcecontrolcheckedoutby\n<li>SR|", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadCheckedOutBy(c.text), c.owner) << Utf8FromUtf16(c.text);
  EXPECT_EQ(ReadUserName(u"<li>vti_username\n<li>SR|TARNWICK&#92;alice\n</ul>\n"), u"TARNWICK\\alice");
}

TEST_F(FrontPageReaderTest, ListNameRaisesWhenKeyPrefixOrEndIsMissing) {
  // In turn: the key is missing, the prefix is BX instead of SR, and no further item follows to
  // end the value.
  for (const char16_t* text : {u"<li>vti_rtag\n<li>SW|x\n<li>", u"<li>vti_listname\n<li>BX|true\n",
                               u"<li>vti_listname\n<li>SR|&#123;A&#125;\n"}) {
    EXPECT_THROW(ReadListName(text), FrontPageKeyMissing) << Utf8FromUtf16(text);
  }
  try {
    // Reaching the line after this call means that nothing was thrown, so it is recorded as a
    // failure.
    ReadListName(u"nothing");
    ADD_FAILURE() << "no code raised";
  } catch (const FrontPageKeyMissing& missing) {
    EXPECT_EQ(missing.code, 1001u);
  }
  // An empty value is allowed as long as the next item ends it.
  EXPECT_EQ(ReadListName(u"<li>vti_listname\n<li>SR|<li>"), u"");
}

TEST_F(FrontPageReaderTest, ServerInformationPageGivesVersionAndAuthorScript) {
  const std::u16string information = Page("vti_inf.html");
  EXPECT_EQ(ReadAuthorScriptUrl(information), u"vti_bin/_vti_aut/author.dll");
  EXPECT_EQ(ReadFrontPageVersion(information), 15);

  struct Case {
    const char16_t* page;
    std::int32_t version;
    const char16_t* script;
  };
  // The version is the number before the first dot, so "5.0.2.6790" gives 5, and 14 stands in when
  // there is none. The script address loses its first character, and neither value needs its
  // closing quote: "_x" left open gives "x".
  const Case cases[] = {
      {u"FPVersion=\"5.0.2.6790\"\nFPAuthorScriptUrl=\"_vti_bin/_vti_aut/author.exe\"", 5,
       u"vti_bin/_vti_aut/author.exe"},
      {u"<html></html>", 14, u""},
      {u"FPVersion=\"1", 1, u""},
      {u"FPAuthorScriptUrl=\"\"\nTPScriptUrl=\"_vti_bin/owssvr.dll\"", 14, u""},
      {u"FPAuthorScriptUrl=\"_x", 14, u"x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadAuthorScriptUrl(c.page), c.script) << Utf8FromUtf16(c.page);
    EXPECT_EQ(ReadFrontPageVersion(c.page), c.version) << Utf8FromUtf16(c.page);
  }
}

}  // namespace
}  // namespace tarnwick
