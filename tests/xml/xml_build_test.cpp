// Building request trees: exact markup, handle lifetime, ownership.
#include <gtest/gtest.h>

#include "tests/xml/host_xml_api.h"

namespace xml_test {
namespace {

// BuildEnvelope spells out the same namespace as a UTF-16 literal; the two must stay equal for the
// markup comparison that uses this one.
constexpr char kSoapNamespace[] = "http://schemas.microsoft.com/sharepoint/soap/";

class XmlBuildTest : public ::testing::Test {
 protected:
  // The envelope the way the request engine builds it: the body is
  // appended before the operation is created, parameters come last.
  XmlElement BuildEnvelope(const char* action) {
    // Attributes are written in the order they are set, so the exact-markup tests depend on the
    // order of these calls.
    XmlElement envelope = xml_.create_element("soap:Envelope");
    xml_.set_attribute(envelope, "xmlns:xsi", u"http://www.w3.org/2001/XMLSchema-instance");
    xml_.set_attribute(envelope, "xmlns:xsd", u"http://www.w3.org/2001/XMLSchema");
    xml_.set_attribute(envelope, "xmlns:soap", u"http://schemas.xmlsoap.org/soap/envelope/");
    body_ = xml_.create_child_element(nullptr, "soap:Body");
    xml_.append_child(envelope, body_);
    // The operation is kept in a member because AddParameter appends to it later, when it is
    // already part of the envelope.
    operation_ = xml_.create_child_element(nullptr, action);
    xml_.set_attribute(operation_, "xmlns", u"http://schemas.microsoft.com/sharepoint/soap/");
    xml_.append_child(body_, operation_);
    return envelope;
  }

  // Call BuildEnvelope first, since this appends to operation_, which is null until then. The
  // parameter belongs to the envelope afterwards, so the returned handle is for further changes
  // and not for releasing. A final argument of 0 in add_text still takes the whole text.
  XmlElement AddParameter(const char* name, const char16_t* value) {
    XmlElement parameter = xml_.create_child_element(nullptr, name);
    xml_.add_text(parameter, nullptr, value, 0);
    xml_.append_child(operation_, parameter);
    return parameter;
  }

  HostXml xml_;
  XmlElement body_ = nullptr;
  XmlElement operation_ = nullptr;
};

// Bind does not check what it fetched, so an unfilled entry would otherwise show up as a call
// through null in some other test. An entry added to HostXml needs a line here.
TEST_F(XmlBuildTest, EveryEntryIsRegistered) {
  EXPECT_NE(xml_.parse, nullptr);
  EXPECT_NE(xml_.create_child_element, nullptr);
  EXPECT_NE(xml_.create_element, nullptr);
  EXPECT_NE(xml_.release, nullptr);
  EXPECT_NE(xml_.has_attribute, nullptr);
  EXPECT_NE(xml_.get_attribute, nullptr);
  EXPECT_NE(xml_.get_attribute_int, nullptr);
  EXPECT_NE(xml_.get_attribute_float, nullptr);
  EXPECT_NE(xml_.get_text, nullptr);
  EXPECT_NE(xml_.find_child, nullptr);
  EXPECT_NE(xml_.get_child_at, nullptr);
  EXPECT_NE(xml_.count_children, nullptr);
  EXPECT_NE(xml_.set_attribute, nullptr);
  EXPECT_NE(xml_.append_child, nullptr);
  EXPECT_NE(xml_.set_text, nullptr);
  EXPECT_NE(xml_.add_text, nullptr);
  EXPECT_NE(xml_.serialize, nullptr);
}

TEST_F(XmlBuildTest, EnvelopeSerialisesToExactBytes) {
  ScopedTree envelope(xml_, BuildEnvelope("GetList"));
  // The parameter is added after the guard has taken the envelope; releasing the root covers
  // elements appended later as well.
  AddParameter("listName", u"Docs");
  EXPECT_EQ(xml_.Markup(envelope.get()),
            "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
            "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
            "<GetList xmlns=\"http://schemas.microsoft.com/sharepoint/soap/\">"
            "<listName>Docs</listName></GetList></soap:Body></soap:Envelope>");
}

// Text escapes &, < and > but leaves double quotes bare, while an attribute value also turns a
// double quote into &quot; because it is the delimiter. Single quotes stay bare in both.
TEST_F(XmlBuildTest, TextAndAttributesAreEscaped) {
  ScopedTree envelope(xml_, BuildEnvelope("UpdateListItems"));
  AddParameter("listName", u"R&D <\"Docs\"> 'x'");
  XmlElement field = xml_.create_element("Field");
  xml_.set_attribute(field, "Name", u"a&b<c>d\"e'f");
  xml_.set_text(field, u"1 < 2 & 3 > 2", 0);
  // The empty value gives an element without text, so the Field appended next is its whole
  // content.
  XmlElement updates = AddParameter("updates", u"");
  xml_.append_child(updates, field);
  EXPECT_EQ(xml_.Markup(operation_),
            "<UpdateListItems xmlns=\"http://schemas.microsoft.com/sharepoint/soap/\">"
            "<listName>R&amp;D &lt;\"Docs\"&gt; 'x'</listName>"
            "<updates><Field Name=\"a&amp;b&lt;c&gt;d&quot;e'f\">1 &lt; 2 &amp; 3 &gt; 2</Field>"
            "</updates></UpdateListItems>");
}

// XML parsers turn a raw tab or line break in an attribute into a space, so these are written as
// character references there. In text only the carriage return needs one, because parsing would
// turn it into a line feed. The second half proves that both values come back unchanged.
TEST_F(XmlBuildTest, WhitespaceAndControlCharactersSurviveAReparse) {
  ScopedTree element(xml_, xml_.create_element("a"));
  xml_.set_attribute(element.get(), "v", u"tab\tline\ncr\r\x01");
  xml_.set_text(element.get(), u"tab\tline\ncr\r", 0);
  const std::string markup = xml_.Markup(element.get());
  EXPECT_EQ(markup, "<a v=\"tab&#9;line&#10;cr&#13;&#1;\">tab\tline\ncr&#13;</a>");

  ScopedTree parsed(xml_, xml_.Parse(markup));
  ASSERT_NE(parsed.get(), nullptr);
  EXPECT_EQ(xml_.Attribute(parsed.get(), "v"), u"tab\tline\ncr\r\x01");
  EXPECT_EQ(xml_.Text(parsed.get()), u"tab\tline\ncr\r");
}

// An element without content is written as a start and an end tag, not in the short form. Adding
// empty text to Where leaves no trace in the markup.
TEST_F(XmlBuildTest, EmptyElementsAreWrittenWithAnEndTag) {
  ScopedTree query(xml_, xml_.create_element("Query"));
  XmlElement where = xml_.create_element("Where");
  xml_.append_child(query.get(), where);
  XmlElement field = xml_.create_element("FieldRef");
  xml_.set_attribute(field, "Name", u"ID");
  xml_.append_child(where, field);
  xml_.add_text(where, nullptr, u"", 0);
  EXPECT_EQ(xml_.Markup(query.get()), "<Query><Where><FieldRef Name=\"ID\"></FieldRef></Where></Query>");
}

// Appending links the element itself and makes no copy, which is why the lookups below can compare
// handles for equality. BuildEnvelope and AddParameter rely on this when they go on using handles
// they have already appended.
TEST_F(XmlBuildTest, HandlesStayValidAfterAppending) {
  ScopedTree envelope(xml_, BuildEnvelope("GetListItems"));
  XmlElement row_limit = AddParameter("rowLimit", u"5");

  // Every handle still addresses its element inside the tree.
  EXPECT_EQ(xml_.Child(envelope.get(), "Body"), body_);
  EXPECT_EQ(xml_.Child(body_, "GetListItems"), operation_);
  EXPECT_EQ(xml_.Child(operation_, "rowLimit"), row_limit);

  // Changes through an appended handle show in the whole tree.
  xml_.set_attribute(body_, "id", u"b");
  // The "5" given through AddParameter is replaced, and the markup taken from body_ two levels up
  // shows the new value.
  xml_.set_text(row_limit, u"10", 0);
  EXPECT_EQ(xml_.Markup(body_), std::string("<soap:Body id=\"b\"><GetListItems xmlns=\"") + kSoapNamespace +
                                    "\"><rowLimit>10</rowLimit></GetListItems></soap:Body>");
  EXPECT_EQ(xml_.Text(row_limit), u"10");
}

// Setting Name again changes its value but keeps its place before Ascending. A null value counts
// as an empty one, so the attribute is still written.
TEST_F(XmlBuildTest, SetAttributeReplacesInPlaceAndAppendsNewOnes) {
  ScopedTree element(xml_, xml_.create_element("FieldRef"));
  xml_.set_attribute(element.get(), "Name", u"Title");
  xml_.set_attribute(element.get(), "Ascending", u"TRUE");
  xml_.set_attribute(element.get(), "Name", u"ID");
  xml_.set_attribute(element.get(), "Empty", nullptr);
  EXPECT_EQ(xml_.Markup(element.get()), "<FieldRef Name=\"ID\" Ascending=\"TRUE\" Empty=\"\"></FieldRef>");
}

TEST_F(XmlBuildTest, SetTextReplacesTextAndAddTextAppends) {
  ScopedTree element(xml_, xml_.create_element("Value"));
  xml_.add_text(element.get(), nullptr, u"one", 0);
  xml_.add_text(element.get(), nullptr, u" two", 0);
  EXPECT_EQ(xml_.Text(element.get()), u"one two");
  // Both pieces added above are dropped, not just the last one.
  xml_.set_text(element.get(), u"three", 0);
  EXPECT_EQ(xml_.Markup(element.get()), "<Value>three</Value>");
  xml_.set_text(element.get(), u"", 0);
  EXPECT_EQ(xml_.Markup(element.get()), "<Value></Value>");

  // Child elements are kept; the new text follows them.
  XmlElement child = xml_.create_element("b");
  xml_.append_child(element.get(), child);
  xml_.add_text(element.get(), nullptr, u"x", 0);
  // The "x" goes and the child stays, so "y" ends up after the child.
  xml_.set_text(element.get(), u"y", 0);
  EXPECT_EQ(xml_.Markup(element.get()), "<Value><b></b>y</Value>");
}

// A parsed element keeps the text that comes first as its own value; it
// must still be written in its place and be replaced like any other text.
TEST_F(XmlBuildTest, ParsedTextIsWrittenInOrderAndReplaced) {
  ScopedTree parsed(xml_, xml_.Parse("<r><a>one<b>in</b>two</a><c>&lt;x&gt;</c></r>"));
  ASSERT_NE(parsed.get(), nullptr);
  EXPECT_EQ(xml_.Markup(parsed.get()), "<r><a>one<b>in</b>two</a><c>&lt;x&gt;</c></r>");

  XmlElement a = xml_.Child(parsed.get(), "a");
  // Both runs of text, "one" before the child and "two" after it, are removed. The child keeps its
  // own text, and the new text is placed behind it.
  xml_.set_text(a, u"new", 0);
  EXPECT_EQ(xml_.Text(a), u"new");
  EXPECT_EQ(xml_.Markup(a), "<a><b>in</b>new</a>");
  XmlElement c = xml_.Child(parsed.get(), "c");
  // Clearing has to reach the value the parser stored as well, or "<x>" would still be written.
  xml_.set_text(c, u"", 0);
  EXPECT_EQ(xml_.Markup(c), "<c></c>");
}

// The attribute covers characters of two, three and four bytes, the last one held as a surrogate
// pair. The lone surrogate in the text has no UTF-8 form and is written as U+FFFD, the bytes EF BF
// BD.
TEST_F(XmlBuildTest, NonAsciiTextIsWrittenAsUtf8) {
  ScopedTree element(xml_, xml_.create_element("t"));
  xml_.set_attribute(element.get(), "n", u"\u00e9\u4e2d\U0001F600");
  xml_.set_text(element.get(), u"bad \xD800 pair", 0);
  EXPECT_EQ(xml_.Markup(element.get()),
            "<t n=\"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\">bad \xEF\xBF\xBD pair</t>");
}

TEST_F(XmlBuildTest, AppendRefusesWhatItCannotOwn) {
  ScopedTree envelope(xml_, BuildEnvelope("GetList"));
  XmlElement parameter = AddParameter("listName", u"Docs");
  // Taken before the refused calls, so a single comparison at the end shows that none of them
  // changed the tree.
  const std::string before = xml_.Markup(envelope.get());

  xml_.append_child(operation_, parameter);  // already owned by the tree
  // Accepting this would make the envelope its own descendant, and a walk down the tree would not
  // end.
  xml_.append_child(body_, envelope.get());  // an ancestor into its own subtree
  xml_.append_child(envelope.get(), envelope.get());
  ScopedTree parsed(xml_, xml_.Parse("<answer><x/></answer>"));
  ASSERT_NE(parsed.get(), nullptr);
  xml_.append_child(operation_, xml_.Child(parsed.get(), "x"));  // from a parsed tree
  xml_.append_child(operation_, nullptr);
  // The parameter is owned by the operation here, and a null parent must not detach it.
  xml_.append_child(nullptr, parameter);
  EXPECT_EQ(xml_.Markup(envelope.get()), before);

  // A built element offered to a parsed parent stays detached and owned
  // by the caller.
  XmlElement orphan = xml_.create_element("orphan");
  xml_.append_child(parsed.get(), orphan);
  EXPECT_EQ(xml_.Child(parsed.get(), "orphan"), nullptr);
  // The refused append left ownership with the test, so without this call the element would leak.
  xml_.release(orphan);
}

// Works with bare handles instead of ScopedTree, because the releases themselves are under test.
TEST_F(XmlBuildTest, ReleaseFreesOnlyTreeRootsAndOnlyOnce) {
  XmlElement envelope = BuildEnvelope("GetList");
  XmlElement parameter = AddParameter("listName", u"Docs");
  const std::string before = xml_.Markup(envelope);

  // Freeing the body on its own would leave the envelope pointing at a dead element, so only a
  // root may be released. The unchanged markup shows that both calls did nothing.
  xml_.release(body_);  // owned by the envelope: ignored
  xml_.release(parameter);
  EXPECT_EQ(xml_.Markup(envelope), before);

  xml_.release(envelope);
  xml_.release(envelope);  // second release is ignored
  xml_.release(nullptr);

  XmlElement parsed = xml_.Parse("<a/>");
  ASSERT_NE(parsed, nullptr);
  // Parsed trees follow the same rule as built ones: the first release frees the root and the
  // second is ignored.
  xml_.release(parsed);
  xml_.release(parsed);
}

// A missing name gives null and no nameless element, so there is nothing to release afterwards.
TEST_F(XmlBuildTest, CreateRefusesANullName) {
  EXPECT_EQ(xml_.create_element(nullptr), nullptr);
  EXPECT_EQ(xml_.create_child_element(nullptr, nullptr), nullptr);
}

}  // namespace
}  // namespace xml_test
