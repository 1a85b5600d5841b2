// Several child texts read in one call (126:40): which child each name or
// path finds, how the texts and their lengths line up, and what is refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/xml/host_xml_api.h"

namespace xml_test {
namespace {

// One response of a listing: two propstats (the first is the one a path
// follows), an empty text, a prefixed name, mixed content, a wide letter.
constexpr char kResponse[] =
    "<D:response xmlns:D=\"DAV:\" xmlns:Z=\"urn:z\">"
    "<D:href>http://sp/Docs/a%20b.pdf</D:href>"
    "<D:propstat><D:prop>"
    "<D:displayname>Caf&#233; b.pdf</D:displayname>"
    "<D:isFolder>f</D:isFolder>"
    "<Z:Win32FileAttributes>00000020</Z:Win32FileAttributes>"
    "<D:getcontentlength></D:getcontentlength>"
    "<D:note>one<![CDATA[two]]><D:inner>not this</D:inner>three</D:note>"
    "</D:prop></D:propstat>"
    "<D:propstat><D:prop><D:displayname>second</D:displayname><D:other>x</D:other></D:prop></D:propstat>"
    "</D:response>";

using Texts = std::vector<std::optional<std::u16string>>;

class XmlChildTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = xml_.Parse(kResponse);
    // A fatal assertion, so that no test body runs on a tree that failed to parse.
    ASSERT_NE(root_, nullptr);
  }
  void TearDown() override { xml_.release(root_); }

  // The texts the names find (nothing for a missing child), cut from the
  // one text by the lengths; also checks the lengths add up to it.
  Texts Read(XmlElement element, const std::vector<const char*>& names) {
    HostWideString text;
    // The entry is expected to overwrite every slot. One it skipped would keep -7 and fail the
    // check for -1 below.
    std::vector<std::int32_t> lengths(names.size(), -7);
    EXPECT_EQ(xml_.get_child_texts(element, names.data(), static_cast<std::int32_t>(names.size()), &text,
                                   lengths.data()),
              1);
    Texts texts;
    // Marks where the next text starts. For isFolder, href, displayname and a missing name the
    // lengths are 1, 24, 10 and -1, so the cuts start at 0, 1 and 25 and the end is at 35.
    std::size_t at = 0;
    for (std::int32_t length : lengths) {
      if (length < 0) {
        EXPECT_EQ(length, -1);
        // A missing child adds an empty optional and leaves the position alone. A length of 0
        // takes the other branch and yields an empty string, which keeps an empty element distinct
        // from an absent one.
        texts.emplace_back();
        continue;
      }
      texts.emplace_back(text.value.substr(at, static_cast<std::size_t>(length)));
      at += static_cast<std::size_t>(length);
    }
    // Catches surplus text that no length accounts for.
    EXPECT_EQ(at, text.value.size());
    return texts;
  }

  HostXml xml_;
  XmlElement root_ = nullptr;
};

TEST_F(XmlChildTextsTest, NamesAndPathsFindWhatFindChildFinds) {
  struct Case {
    const char* what;
    std::vector<const char*> names;
    Texts expected;
  };
  // A name without a prefix matches whatever the prefix, as href finds D:href, while a name with
  // one must match it too. A path commits to the first match at each step and does not go back:
  // "other" exists just in the second propstat and so is not found. Asking for href twice gives
  // the same child again, since a search does not continue from the previous one.
  const std::vector<Case> cases = {
      {"a bare name", {"href"}, {u"http://sp/Docs/a%20b.pdf"}},
      {"paths into the first propstat",
       {"propstat/prop/displayname", "propstat/prop/isFolder"},
       {u"Caf\u00e9 b.pdf", u"f"}},
      {"only the first propstat is followed", {"propstat/prop/other"}, {std::nullopt}},
      {"an empty text is there, with length 0", {"propstat/prop/getcontentlength"}, {u""}},
      {"a prefixed name matches whole",
       {"propstat/prop/Z:Win32FileAttributes", "propstat/prop/D:Win32FileAttributes"},
       {u"00000020", std::nullopt}},
      {"a missing step finds nothing",
       {"nothere/prop/displayname", "propstat/nothere/isFolder"},
       {std::nullopt, std::nullopt}},
      {"paths and names interleaved keep their order",
       {"propstat/prop/isFolder", "href", "propstat/prop/displayname", "missing"},
       {u"f", u"http://sp/Docs/a%20b.pdf", u"Caf\u00e9 b.pdf", std::nullopt}},
      {"a name given twice reads twice",
       {"href", "href"},
       {u"http://sp/Docs/a%20b.pdf", u"http://sp/Docs/a%20b.pdf"}},
      {"the element's own text, CDATA included, not its children's",
       {"propstat/prop/note"},
       {u"onetwothree"}},
      {"a null name finds nothing", {nullptr, "href"}, {std::nullopt, u"http://sp/Docs/a%20b.pdf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Read(root_, c.names), c.expected);
  }
}

TEST_F(XmlChildTextsTest, ThirtyTwoNamesAtOnce) {
  // 32 is the largest count accepted; 33 is refused further down. The last name differs so that a
  // final slot that was skipped or repeated would show.
  std::vector<const char*> names(32, "propstat/prop/isFolder");
  names.back() = "href";
  Texts expected(32, u"f");
  expected.back() = u"http://sp/Docs/a%20b.pdf";
  EXPECT_EQ(Read(root_, names), expected);
}

TEST_F(XmlChildTextsTest, ANullElementHasNoChildrenAndNoNamesReadNothing) {
  // A null element is no error: the call still returns 1 and reports each name as missing.
  EXPECT_EQ(Read(nullptr, {"href", "propstat/prop/isFolder"}), (Texts{std::nullopt, std::nullopt}));
  const char* names[] = {"href"};
  HostWideString text;
  // Both outputs start with marks. With zero names the text has to be cleared, while the length
  // must stay untouched because no name owns it.
  text.value = u"left over";
  std::int32_t length = -7;
  EXPECT_EQ(xml_.get_child_texts(root_, names, 0, &text, &length), 1);
  EXPECT_EQ(text.value, u"");
  EXPECT_EQ(length, -7);
}

TEST_F(XmlChildTextsTest, BadArgumentsAreRefused) {
  // The arrays really hold 33 entries, so a count of 33 is refused for its size and not because
  // memory runs out.
  const char* names[33] = {};
  for (const char*& name : names) name = "href";
  HostWideString text;
  std::int32_t lengths[33] = {};
  // Each call spoils one argument and leaves the others valid, so a 0 can be traced to that
  // argument.
  EXPECT_EQ(xml_.get_child_texts(root_, names, 33, &text, lengths), 0);
  EXPECT_EQ(xml_.get_child_texts(root_, names, -1, &text, lengths), 0);
  EXPECT_EQ(xml_.get_child_texts(root_, nullptr, 1, &text, lengths), 0);
  EXPECT_EQ(xml_.get_child_texts(root_, names, 1, nullptr, lengths), 0);
  EXPECT_EQ(xml_.get_child_texts(root_, names, 1, &text, nullptr), 0);
}

}  // namespace
}  // namespace xml_test
