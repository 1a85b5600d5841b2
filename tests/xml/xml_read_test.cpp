// Reading parsed answers: local-name walks, attributes, numbers, text.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "tests/xml/host_xml_api.h"

namespace xml_test {
namespace {

// A WebUrlFromPageUrl answer as SharePoint sends it.
constexpr char kWebUrlAnswer[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
    "<soap:Body><WebUrlFromPageUrlResponse xmlns=\"http://schemas.microsoft.com/sharepoint/soap/\">"
    "<WebUrlFromPageUrlResult>http://server/sites/team</WebUrlFromPageUrlResult>"
    "</WebUrlFromPageUrlResponse></soap:Body></soap:Envelope>";

// A GetListItems answer, indented, with rows between other children.
constexpr char kListItemsAnswer[] = R"(<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">
  <soap:Body>
    <GetListItemsResponse xmlns="http://schemas.microsoft.com/sharepoint/soap/">
      <GetListItemsResult>
        <listitems xmlns:rs="urn:schemas-microsoft-com:rowset" xmlns:z="#RowsetSchema">
          <rs:data ItemCount="3">
            <z:row ows_ID="1" ows_Title="First &amp; best" />
            <!-- a comment between rows -->
            <z:other ows_ID="x" />
            <z:row ows_ID="2" ows_Title="" />
            text between rows
            <z:row ows_ID="3" ows_Title="Caf&#233; &#x1F600;" ows_Note="line1&#10;line2" />
          </rs:data>
        </listitems>
      </GetListItemsResult>
    </GetListItemsResponse>
  </soap:Body>
</soap:Envelope>)";

class XmlReadTest : public ::testing::Test {
 protected:
  // Follows five child steps down from the envelope. The root is not named in the list because a
  // lookup searches only below the element it is given. A step that is not found gives null, which
  // callers must check; the element returned belongs to the root's tree and must not be used after
  // that tree is released.
  XmlElement RowData(XmlElement root) {
    XmlElement node = root;
    for (const char* step : {"Body", "GetListItemsResponse", "GetListItemsResult", "listitems", "data"}) {
      node = xml_.Child(node, step);
      if (node == nullptr) return nullptr;
    }
    return node;
  }

  // The test framework builds a new fixture for each test, so no test sees service state left by
  // another. Trees held as locals in a test body are gone before this member is destroyed.
  HostXml xml_;
};

// The same answer comes in three spellings: a soap prefix with a default namespace inside, no
// prefixes at all, and the prefixes s and m. One chain of unprefixed lookups has to work for all
// three.
TEST_F(XmlReadTest, ChildrenAreFoundByLocalNameWhateverThePrefix) {
  for (const char* answer :
       {kWebUrlAnswer,
        "<Envelope><Body><WebUrlFromPageUrlResponse><WebUrlFromPageUrlResult>"
        "http://server/sites/team</WebUrlFromPageUrlResult></WebUrlFromPageUrlResponse></Body></Envelope>",
        "<s:Envelope "
        "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><m:WebUrlFromPageUrlResponse "
        "xmlns:m=\"x\"><m:WebUrlFromPageUrlResult>http://server/sites/team</m:WebUrlFromPageUrlResult>"
        "</m:WebUrlFromPageUrlResponse></s:Body></s:Envelope>"}) {
    SCOPED_TRACE(answer);
    ScopedTree root(xml_, xml_.Parse(answer));
    ASSERT_NE(root.get(), nullptr);
    XmlElement body = xml_.Child(root.get(), "Body");
    XmlElement response = xml_.Child(body, "WebUrlFromPageUrlResponse");
    // Only the end of the chain is asserted. If an earlier step fails, its null is passed on to
    // the next lookup, which must answer null too.
    XmlElement result = xml_.Child(response, "WebUrlFromPageUrlResult");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(xml_.Text(result), u"http://server/sites/team");
    EXPECT_EQ(xml_.Child(root.get(), "Envelope"), nullptr);  // only children are searched
    EXPECT_EQ(xml_.Child(body, "Bod"), nullptr);
  }
}

// A wanted name that contains a colon is compared with the whole name as written in the document.
// Having the same local part, Body, is not enough when the prefix differs.
TEST_F(XmlReadTest, APrefixedNameMustMatchWhole) {
  ScopedTree root(xml_, xml_.Parse(kWebUrlAnswer));
  ASSERT_NE(root.get(), nullptr);
  EXPECT_NE(xml_.Child(root.get(), "soap:Body"), nullptr);
  EXPECT_EQ(xml_.Child(root.get(), "s:Body"), nullptr);
}

// A name that merely ends with the wanted one is another name.
TEST_F(XmlReadTest, LocalNamesMatchWholeAfterThePrefix) {
  ScopedTree root(xml_, xml_.Parse("<d><arow n=\"1\"/><z:row n=\"2\" xmlns:z=\"r\"/><xz:row n=\"3\" "
                                   "xmlns:xz=\"r\"/><row n=\"4\"/><rowx n=\"5\"/></d>"));
  ASSERT_NE(root.get(), nullptr);
  // The matches are z:row, xz:row and the bare row, with n of 2, 3 and 4. Indexes count matches
  // only, so index 2 is the element with n="4" although it is the fourth child.
  EXPECT_EQ(xml_.count_children(root.get(), nullptr, "row"), 3);
  EXPECT_EQ(xml_.Attribute(xml_.Child(root.get(), "row"), "n"), u"2");
  EXPECT_EQ(xml_.Attribute(xml_.get_child_at(root.get(), nullptr, "row", 2), "n"), u"4");
  EXPECT_EQ(xml_.Attribute(xml_.Child(root.get(), "arow"), "n"), u"1");
}

TEST_F(XmlReadTest, RowsAreCountedAndIndexedAmongOtherChildren) {
  ScopedTree root(xml_, xml_.Parse(kListItemsAnswer));
  XmlElement data = RowData(root.get());
  ASSERT_NE(data, nullptr);
  // The comment, the text and z:other between the rows must neither be counted nor shift the row
  // indexes. The assertion is fatal because the lookups below rely on three rows.
  ASSERT_EQ(xml_.count_children(data, nullptr, "row"), 3);
  EXPECT_EQ(xml_.count_children(data, "", "other"), 1);
  EXPECT_EQ(xml_.count_children(data, nullptr, "missing"), 0);

  const std::u16string ids[] = {u"1", u"2", u"3"};
  for (int index = 0; index < 3; ++index) {
    EXPECT_EQ(xml_.Attribute(xml_.get_child_at(data, nullptr, "row", index), "ows_ID"), ids[index]);
  }
  // Out of order and out of range.
  EXPECT_EQ(xml_.Attribute(xml_.get_child_at(data, nullptr, "row", 1), "ows_ID"), u"2");
  // Asking for index 0 right after index 1 means going backwards, so a walk that can only continue
  // from its last position would fail here.
  EXPECT_EQ(xml_.Attribute(xml_.get_child_at(data, nullptr, "row", 0), "ows_ID"), u"1");
  EXPECT_EQ(xml_.Attribute(xml_.get_child_at(data, nullptr, "row", 2), "ows_ID"), u"3");
  EXPECT_EQ(xml_.get_child_at(data, nullptr, "row", 3), nullptr);
  EXPECT_EQ(xml_.get_child_at(data, nullptr, "row", -1), nullptr);
  // Both ways of finding the first row must give the same handle, not two handles to equal
  // elements.
  EXPECT_EQ(xml_.get_child_at(data, nullptr, "row", 0), xml_.Child(data, "row"));
}

// The walk over the b children runs inside the unfinished walk over the a children, and both loop
// conditions count again on each pass. A position kept for one parent must therefore survive, or
// be recognised as unusable, after calls on another.
TEST_F(XmlReadTest, InterleavedWalksKeepTheirPlaces) {
  ScopedTree outer(xml_, xml_.Parse("<r><a n='0'><b n='00'/><b n='01'/></a><a n='1'><b n='10'/>"
                                    "<b n='11'/></a><a n='2'/></r>"));
  ASSERT_NE(outer.get(), nullptr);
  std::u16string seen;
  for (int i = 0; i < xml_.count_children(outer.get(), nullptr, "a"); ++i) {
    XmlElement a = xml_.get_child_at(outer.get(), nullptr, "a", i);
    seen += xml_.Attribute(a, "n") + u":";
    for (int j = 0; j < xml_.count_children(a, nullptr, "b"); ++j) {
      seen += xml_.Attribute(xml_.get_child_at(a, nullptr, "b", j), "n") + u",";
      xml_.Child(outer.get(), "a");  // a lookup in between
    }
  }
  // The first a gives "0:" and then "00,01,", the second "1:" and then "10,11,". The last has no b
  // children, so its inner loop adds nothing after "2:".
  EXPECT_EQ(seen, u"0:00,01,1:10,11,2:");
}

TEST_F(XmlReadTest, AWalkIsNotMisledByAnEarlierTreeAtTheSameAddress) {
  // Trees freed and parsed again may reuse addresses; positions remembered
  // for the old tree must not leak into the new one.
  for (int round = 0; round < 20; ++round) {
    // The round number goes into every value, so an element left over from an earlier round cannot
    // be mistaken for the right one.
    const std::string tag = std::to_string(round);
    XmlElement root = xml_.Parse("<r><x i='" + tag + "a'/><x i='" + tag + "b'/><x i='" + tag + "c'/></r>");
    ASSERT_NE(root, nullptr);
    // Even rounds ask for index 2 and odd ones for index 1. Round 0 expects "0c" and round 1
    // expects "1b", so a position carried over from the previous round would be the wrong one.
    const bool odd = round % 2 != 0;
    const std::string expected = tag + (odd ? "b" : "c");
    EXPECT_EQ(xml_.Attribute(xml_.get_child_at(root, nullptr, "x", odd ? 1 : 2), "i"),
              std::u16string(expected.begin(), expected.end()));
    // The tree is released inside the loop, before the next parse, since only then can the next
    // tree be given the same addresses.
    xml_.release(root);
  }
}

TEST_F(XmlReadTest, AWalkSeesChildrenAppendedMeanwhile) {
  // Only the parent is put in a ScopedTree. The two children are reached through it once they are
  // appended, so they are not held separately.
  ScopedTree parent(xml_, xml_.create_element("p"));
  XmlElement first = xml_.create_element("c");
  xml_.append_child(parent.get(), first);
  EXPECT_EQ(xml_.get_child_at(parent.get(), nullptr, "c", 0), first);
  // This lookup runs off the end of the list on purpose. The null it gives must not be remembered
  // as the answer for index 1, because the next append makes that index valid.
  EXPECT_EQ(xml_.get_child_at(parent.get(), nullptr, "c", 1), nullptr);
  XmlElement second = xml_.create_element("c");
  xml_.append_child(parent.get(), second);
  EXPECT_EQ(xml_.get_child_at(parent.get(), nullptr, "c", 1), second);
}

TEST_F(XmlReadTest, AttributesDecodeToUtf16AndAbsentOnesReadEmpty) {
  ScopedTree root(xml_, xml_.Parse(kListItemsAnswer));
  XmlElement data = RowData(root.get());
  XmlElement third = xml_.get_child_at(data, nullptr, "row", 2);
  XmlElement first = xml_.get_child_at(data, nullptr, "row", 0);

  HostWideString out;  // reused, as the readers do
  xml_.get_attribute(third, "ows_Title", &out);
  // The title mixes a predefined range of sizes: &#233; becomes one UTF-16 unit and &#x1F600;
  // becomes a surrogate pair, so the value is seven units long.
  EXPECT_EQ(out.value, u"Caf\u00e9 \U0001F600");
  xml_.get_attribute(third, "ows_Note", &out);
  // A line break written as &#10; stays a line break. XML turns a literal one inside an attribute
  // into a space, so this shows that the reference is decoded after that step.
  EXPECT_EQ(out.value, u"line1\nline2");
  xml_.get_attribute(third, "ows_Missing", &out);
  // The string still holds the note from the call before, so an absent attribute has to overwrite
  // it with nothing and not just leave it alone. The call with a null element below is held to the
  // same rule.
  EXPECT_EQ(out.value, u"");
  xml_.get_attribute(first, "ows_Title", &out);
  EXPECT_EQ(out.value, u"First & best");
  xml_.get_attribute(nullptr, "ows_Title", &out);
  EXPECT_EQ(out.value, u"");

  EXPECT_EQ(xml_.has_attribute(first, "ows_Title"), 1);
  EXPECT_EQ(xml_.has_attribute(xml_.get_child_at(data, nullptr, "row", 1), "ows_Title"), 1);  // empty value
  // Attribute names are matched with regard to case.
  EXPECT_EQ(xml_.has_attribute(first, "ows_title"), 0);
  EXPECT_EQ(xml_.has_attribute(nullptr, "ows_Title"), 0);
  EXPECT_EQ(xml_.Attribute(data, "ItemCount"), u"3");
}

TEST_F(XmlReadTest, InvalidUtf8BecomesReplacementCharacters) {
  ScopedTree root(xml_, xml_.Parse("<a v=\"x\xC3(\xE2\x82\xFFy\xED\xA0\x80z\xF4\x90\x80\x80\xC0\xAF\">"
                                   "\xF0\x9F\x98</a>"));
  ASSERT_NE(root.get(), nullptr);
  // A sequence that starts well but is cut short becomes one replacement character: E2 82 gives
  // one, and the FF after it another. Bytes that cannot begin or continue a valid sequence count
  // singly, so the surrogate ED A0 80 gives three, F4 90 80 80, which lies above U+10FFFF, gives
  // four, and the overlong C0 AF gives two.
  EXPECT_EQ(xml_.Attribute(root.get(), "v"),
            u"x\uFFFD(\uFFFD\uFFFDy\uFFFD\uFFFD\uFFFDz\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD");
  // F0 9F 98 is a valid start of a four-byte character with its last byte gone, so the three bytes
  // together give one replacement character.
  EXPECT_EQ(xml_.Text(root.get()), u"\uFFFD");
}

// Long ASCII runs are widened in blocks; what follows them must not shift.
TEST_F(XmlReadTest, AsciiRunsFollowedByWideCharactersDecodeExactly) {
  struct Case {
    const char* utf8;
    const char16_t* utf16;
  };
  // The ASCII runs before the first other byte are 8, 17, 7 and 9 characters long, which puts that
  // byte on, just before or just after a multiple of eight. The literal is split after \x84
  // because a hexadecimal escape would otherwise swallow the digits and letters that follow it.
  for (const Case& c : {Case{"abcdefgh\xC3\xA9", u"abcdefgh\u00e9"},
                        Case{"abcdefghijklmnopq\xE4\xB8\xAD.pdf", u"abcdefghijklmnopq\u4e2d.pdf"},
                        Case{"1234567\xF0\x9F\x93\x84"
                             "89abcdefg",
                             u"1234567\U0001F4C489abcdefg"},
                        Case{"abcdefghi\xFF"
                             "jklmnopqr",
                             u"abcdefghi\uFFFDjklmnopqr"}}) {
    // The same bytes go in as attribute value and as element text, so both ways of reading are
    // checked against one expected string.
    ScopedTree root(xml_, xml_.Parse(std::string("<a v=\"") + c.utf8 + "\">" + c.utf8 + "</a>"));
    ASSERT_NE(root.get(), nullptr) << c.utf8;
    EXPECT_EQ(xml_.Attribute(root.get(), "v"), c.utf16) << c.utf8;
    EXPECT_EQ(xml_.Text(root.get()), c.utf16) << c.utf8;
  }
}

// Surrounding spaces, a plus sign and leading zeros are accepted, and 007 is decimal. The whole
// value must be a number: "12a" and "1 2" are refused and not read up to the first bad character.
// 2147483647 is the last value that fits; one more is refused and does not wrap.
TEST_F(XmlReadTest, IntegerAttributes) {
  struct Case {
    const char* value;
    int expected_result;
    std::int32_t expected_value;
  };
  const Case cases[] = {
      {"42", 1, 42},
      {"-7", 1, -7},
      {" 12 ", 1, 12},
      {"+5", 1, 5},
      {"007", 1, 7},
      {"2147483647", 1, 2147483647},
      {"-2147483648", 1, INT32_MIN},
      {"2147483648", 0, -99},
      {"-2147483649", 0, -99},
      {"99999999999999999999", 0, -99},
      {"12a", 0, -99},
      {"1.5", 0, -99},
      {"", 0, -99},
      {"-", 0, -99},
      {"0x10", 0, -99},
      {"1 2", 0, -99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ScopedTree root(xml_, xml_.Parse(std::string("<a n=\"") + c.value + "\"/>"));
    // The value -99 appears in no accepted case, so finding it afterwards proves that a failed
    // read leaves the caller's variable untouched.
    std::int32_t out = -99;
    EXPECT_EQ(xml_.get_attribute_int(root.get(), "n", &out), c.expected_result);
    EXPECT_EQ(out, c.expected_value);
  }
  ScopedTree root(xml_, xml_.Parse("<a/>"));
  std::int32_t out = -99;
  EXPECT_EQ(xml_.get_attribute_int(root.get(), "n", &out), 0);
  EXPECT_EQ(xml_.get_attribute_int(root.get(), "n", nullptr), 0);
  EXPECT_EQ(out, -99);
}

// Values out of range are treated differently from the integer reader: too large a magnitude is
// held at the largest finite double with its sign, and one too small becomes zero, both reported
// as success. Words such as inf and nan, hexadecimal forms and a decimal comma are refused.
TEST_F(XmlReadTest, NumberAttributesKeepDoublePrecision) {
  struct Case {
    const char* value;
    int expected_result;
    double expected_value;
  };
  const Case cases[] = {
      {"1.5", 1, 1.5},
      {"-2E+3", 1, -2000.0},
      {" 3 ", 1, 3.0},
      {"+0.25", 1, 0.25},
      {".5", 1, 0.5},
      {"123456789.123", 1, 123456789.123},  // a float would round this
      {"99999999999", 1, 99999999999.0},
      {"1.79769313486232E+308", 1, DBL_MAX},  // rounds above the largest double
      {"-1.79769313486232E+308", 1, -DBL_MAX},
      {"1e-400", 1, 0.0},
      {"abc", 0, -99.0},
      {"", 0, -99.0},
      {"inf", 0, -99.0},
      {"nan", 0, -99.0},
      {"+-1", 0, -99.0},
      {"1e", 0, -99.0},
      {"1,5", 0, -99.0},
      {"0x1p3", 0, -99.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ScopedTree root(xml_, xml_.Parse(std::string("<a n=\"") + c.value + "\"/>"));
    double out = -99.0;
    EXPECT_EQ(xml_.get_attribute_float(root.get(), "n", &out), c.expected_result);
    // Exact comparison is intended, since the parsed text and the literal in the table must round
    // to the same double.
    EXPECT_EQ(out, c.expected_value);
  }
}

TEST_F(XmlReadTest, TextIsTheElementsOwnTextAndCData) {
  ScopedTree root(xml_, xml_.Parse("<r><a>one<b>inner</b>two<![CDATA[<three>&]]></a><s> </s><e/>"
                                   "<errorstring>Parameter listItemID is missing or invalid.</errorstring>"
                                   "<esc>&lt;TermStore&gt;&amp;</esc></r>"));
  ASSERT_NE(root.get(), nullptr);
  // Text on both sides of the b element is joined with the CDATA section in document order, and
  // "inner" is left out because it belongs to b. Inside CDATA the angle brackets and the ampersand
  // are plain characters.
  EXPECT_EQ(xml_.Text(xml_.Child(root.get(), "a")), u"onetwo<three>&");
  // A single space that is the whole content of an element counts as text and is kept.
  EXPECT_EQ(xml_.Text(xml_.Child(root.get(), "s")), u" ");
  EXPECT_EQ(xml_.Text(xml_.Child(root.get(), "e")), u"");
  EXPECT_EQ(xml_.Text(xml_.Child(root.get(), "errorstring")), u"Parameter listItemID is missing or invalid.");
  EXPECT_EQ(xml_.Text(xml_.Child(root.get(), "esc")), u"<TermStore>&");
  EXPECT_EQ(xml_.Text(root.get()), u"");  // whitespace between elements is not kept
  EXPECT_EQ(xml_.Text(nullptr), u"");
}

TEST_F(XmlReadTest, AnswerTextHoldingMarkupParsesAgain) {
  // The taxonomy service returns its term list as escaped markup inside
  // the result element.
  ScopedTree root(xml_,
                  xml_.Parse("<Envelope><Body><R><Result>&lt;TermStore&gt;&lt;T a32=\"Fin &amp;amp; Co\"/&gt;"
                             "&lt;/TermStore&gt;</Result></R></Body></Envelope>"));
  XmlElement result = xml_.Child(xml_.Child(xml_.Child(root.get(), "Body"), "R"), "Result");
  // Reading the text removes one layer of escaping: &amp;amp; in the answer becomes &amp; here,
  // which is still valid markup. The second parse removes the other layer and gives "Fin & Co".
  const std::u16string inner = xml_.Text(result);
  std::string bytes(inner.begin(), inner.end());  // ASCII here
  ScopedTree terms(xml_, xml_.Parse(bytes));
  ASSERT_NE(terms.get(), nullptr);
  EXPECT_EQ(xml_.Attribute(xml_.Child(terms.get(), "T"), "a32"), u"Fin & Co");
}

TEST_F(XmlReadTest, ByteOrderMarksAndDeclaredEncodingsAreHonoured) {
  // The three leading bytes are the UTF-8 byte order mark and must be skipped, not taken as text
  // before the document element.
  ScopedTree utf8(xml_, xml_.Parse("\xEF\xBB\xBF<a v=\"\xC3\xA9\"/>"));
  EXPECT_EQ(xml_.Attribute(utf8.get(), "v"), u"\u00e9");
  const char utf16[] = "\xFF\xFE<\0a\0 \0v\0=\0'\0\xE9\0'\0/\0>\0";
  // The length is passed explicitly because every second byte is zero and would end a C string at
  // once. Subtracting one drops only the terminator the compiler adds; the last written zero is
  // the high byte of the closing bracket.
  ScopedTree wide(xml_, xml_.Parse(std::string_view(utf16, sizeof utf16 - 1)));
  EXPECT_EQ(xml_.Attribute(wide.get(), "v"), u"\u00e9");
  // The byte E9 on its own is not valid UTF-8 and would read as a replacement character, so
  // getting U+00E9 proves that the declared encoding was used.
  ScopedTree latin1(xml_, xml_.Parse("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a v=\"\xE9\"/>"));
  EXPECT_EQ(xml_.Attribute(latin1.get(), "v"), u"\u00e9");
}

TEST_F(XmlReadTest, NullArgumentsAreHarmless) {
  ScopedTree root(xml_, xml_.Parse("<a x='1'><b/></a>"));
  EXPECT_EQ(xml_.Child(nullptr, "b"), nullptr);
  EXPECT_EQ(xml_.Child(root.get(), nullptr), nullptr);
  EXPECT_EQ(xml_.get_child_at(root.get(), nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(xml_.count_children(nullptr, nullptr, "b"), 0);
  EXPECT_EQ(xml_.has_attribute(root.get(), nullptr), 0);
  EXPECT_EQ(xml_.Attribute(root.get(), nullptr), u"");
  double number = 0;
  // The attribute holds a valid number, so the zero result comes only from having nowhere to store
  // it.
  EXPECT_EQ(xml_.get_attribute_float(root.get(), "x", nullptr), 0);
  EXPECT_EQ(xml_.get_attribute_float(nullptr, "x", &number), 0);
  // The next three calls are not checked for a result; they need only return when there is no
  // place for the output.
  xml_.get_attribute(root.get(), "x", nullptr);
  xml_.get_text(root.get(), nullptr, nullptr);
  xml_.serialize(root.get(), nullptr);
  xml_.set_attribute(nullptr, "x", u"1");
  xml_.set_attribute(root.get(), nullptr, u"1");
  xml_.set_text(nullptr, u"t", 0);
  xml_.add_text(nullptr, nullptr, u"t", 0);
  xml_.add_text(root.get(), nullptr, nullptr, 0);
  EXPECT_EQ(xml_.Markup(nullptr), "");
  // The setters above each lacked a target, a name or a text, so the tree must come out as it was
  // parsed. The writer uses double quotes whatever the input used, and gives the empty b an end
  // tag.
  EXPECT_EQ(xml_.Markup(root.get()), "<a x=\"1\"><b></b></a>");
  // The length claims ten bytes, so the pointer itself must be tested before anything is read.
  EXPECT_EQ(xml_.parse(nullptr, 10, nullptr, nullptr), nullptr);
}

}  // namespace
}  // namespace xml_test
