#include <gtest/gtest.h>

#include "plugin/util/utf8_units.h"
#include "tests/soap/soap_fixture.h"

namespace tarnwick {
namespace {

class FrontPageReaderTest : public SoapEngineTest {
 protected:
  CDocWebServices& AnsweredPage(const std::string& fixture) {
    return AnsweredText(Utf16FromUtf8(Fixture(fixture)));
  }
};

TEST_F(FrontPageReaderTest, DocsMetaInfoGivesOwnerEditRightAndList) {
  CDocWebServices& engine = AnsweredPage("get_docs_meta_info.html");
  std::u16string owner;
  engine.ReadCheckedOutBy(owner);
  EXPECT_EQ(owner, u"CONTOSO\\ben\n");  // the value runs to the next item, line break included
  EXPECT_TRUE(engine.ReadCanMaybeEdit());
  std::u16string list;
  engine.ReadListName(list);
  EXPECT_EQ(list, u"{6F2B1A7C-90D3-4C1E-8E55-3A6D2C9B0F41}");
}

TEST_F(FrontPageReaderTest, CanMaybeEditIsTrueWhenAbsentOrContainingTrue) {
  struct Case {
    const char16_t* text;
    bool editable;
  };
  const Case cases[] = {
      {u"<li>vti_rtag\n<li>SW|x\n", true},
      {u"<li>vti_canmaybeedit\n<li>BX|true\n<li>vti_x\n", true},
      {u"<li>vti_canmaybeedit\n<li>BX|false\n<li>vti_x\n", false},
      {u"<li>vti_canmaybeedit\n<li>BX|true", true},  // the last item runs to the end
      {u"<li>vti_canmaybeedit", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AnsweredText(c.text).ReadCanMaybeEdit(), c.editable) << Utf8FromUtf16(c.text);
}

TEST_F(FrontPageReaderTest, MissingKeysLeaveOutputsAlone) {
  CDocWebServices& engine = AnsweredText(u"<li>vti_sourcecontrolcheckedoutby\n<li>SR");
  std::u16string out = u"kept";
  engine.ReadCheckedOutBy(out);  // no "|"
  EXPECT_EQ(out, u"kept");
  AnsweredText(u"<li>vti_rtag\n<li>SW|x\n").ReadUserName(out);
  EXPECT_EQ(out, u"kept");
}

TEST_F(FrontPageReaderTest, UserNameSkipsTheLongerKey) {
  std::u16string user;
  AnsweredPage("open_service.html").ReadUserName(user);
  EXPECT_EQ(user, u"CONTOSO\\ben\n");
}

TEST_F(FrontPageReaderTest, ListNameRaisesWhenKeyPrefixOrEndIsMissing) {
  for (const char16_t* text : {u"<li>vti_rtag\n<li>SW|x\n<li>", u"<li>vti_listname\n<li>BX|true\n",
                               u"<li>vti_listname\n<li>SR|&#123;A&#125;\n"}) {
    std::u16string out = u"kept";
    EXPECT_THROW(AnsweredText(text).ReadListName(out), FrontPageKeyMissing) << Utf8FromUtf16(text);
    EXPECT_EQ(out, u"kept");
  }
  try {
    std::u16string out;
    AnsweredText(u"nothing").ReadListName(out);
    ADD_FAILURE() << "no code raised";
  } catch (const FrontPageKeyMissing& missing) {
    EXPECT_EQ(missing.code, 1001u);
  }
  std::u16string empty = u"kept";
  AnsweredText(u"<li>vti_listname\n<li>SR|<li>").ReadListName(empty);
  EXPECT_EQ(empty, u"");
}

TEST_F(FrontPageReaderTest, ServerInformationPageGivesVersionAndAuthorScript) {
  CDocWebServices& engine = AnsweredPage("vti_inf.html");
  EXPECT_EQ(engine.ReadAuthorScriptUrl(), u"vti_bin/_vti_aut/author.dll");
  EXPECT_EQ(engine.frontPageVersion, 15);

  struct Case {
    const char16_t* page;
    std::int32_t version;
    const char16_t* script;
  };
  const Case cases[] = {
      {u"FPVersion=\"5.0.2.6790\"\nFPAuthorScriptUrl=\"_vti_bin/_vti_aut/author.exe\"", 5,
       u"vti_bin/_vti_aut/author.exe"},
      {u"<html></html>", 14, u""},
      {u"FPVersion=\"1", 1, u""},
      {u"FPAuthorScriptUrl=\"\"\nTPScriptUrl=\"_vti_bin/owssvr.dll\"", 14, u""},
      {u"FPAuthorScriptUrl=\"_x", 14, u"x"},
  };
  for (const Case& c : cases) {
    CDocWebServices& page = AnsweredText(c.page);
    EXPECT_EQ(page.ReadAuthorScriptUrl(), c.script) << Utf8FromUtf16(c.page);
    EXPECT_EQ(page.frontPageVersion, c.version) << Utf8FromUtf16(c.page);
  }
}

}  // namespace
}  // namespace tarnwick
