// Parse against malformed and hostile input: a null result or a safe one,
// never an expansion, a crash or runaway memory.
#include <gtest/gtest.h>

#include <string>

#include "platform/host/xml/xml_service.h"
#include "tests/xml/host_xml_api.h"

namespace xml_test {
namespace {

// Writes all the opening tags first and then as many closing ones, so the elements sit inside each
// other instead of side by side: depth 2 gives <a><a></a></a>. A depth of 0 gives an empty string.
std::string Nested(int depth) {
  std::string markup;
  for (int i = 0; i < depth; ++i) markup += "<a>";
  for (int i = 0; i < depth; ++i) markup += "</a>";
  return markup;
}

// Each of the nine levels refers ten times to the level below it, so &lol9; stands for 10^9 copies
// of "lol", about three billion characters, from a document of about 760 bytes.
std::string BillionLaughs() {
  std::string markup = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
  for (int level = 1; level <= 9; ++level) {
    // Level 1 has to refer to the unnumbered base entity; level 2 refers to lol1, level 3 to lol2
    // and so on.
    const std::string previous = level == 1 ? "lol" : "lol" + std::to_string(level - 1);
    markup += "<!ENTITY lol" + std::to_string(level) + " \"";
    for (int i = 0; i < 10; ++i) markup += "&" + previous + ";";
    markup += "\">";
  }
  return markup + "]><lolz>&lol9;</lolz>";
}

struct RefusedCase {
  const char* name;
  std::string bytes;
};

TEST(XmlHostileTest, RefusedInputsGiveNoTree) {
  const RefusedCase cases[] = {
      {"empty", ""},
      {"whitespace only", "  \r\n\t"},
      {"not xml", "HTTP/1.1 500 Internal Server Error"},
      {"html error page", "<html><body><p>Oops<br></body></html>"},
      {"truncated in a tag", "<soap:Envelope><soap:Body><GetListResponse"},
      {"truncated in an attribute", "<a><b x='1"},
      {"truncated in text", "<a><b>some text"},
      {"missing end tag", "<a><b></b>"},
      {"mismatched end tag", "<a><b></a></b>"},
      {"two document elements", "<a/><b/>"},
      {"internal entity", "<!DOCTYPE a [<!ENTITY e \"expanded\">]><a>&e;</a>"},
      {"external entity", "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>"},
      {"external subset", "<!DOCTYPE a SYSTEM \"http://127.0.0.1:1/evil.dtd\"><a/>"},
      {"billion laughs", BillionLaughs()},
      {"parameter entities", "<!DOCTYPE a [<!ENTITY % p \"<!ENTITY e 'x'>\"> %p;]><a>&e;</a>"},
      {"nesting above the limit", Nested(platform::host::xml::kMaxElementDepth + 1)},
      {"100k-deep nesting", Nested(100000)},
      {"100k-deep unclosed", std::string(300000, '<')},
      {"unclosed comment", "<a><!-- never ends</a>"},
      {"unclosed cdata", "<a><![CDATA[ never ends</a>"},
  };
  // One service handles the whole table, so a refused document must not upset the parses after it.
  HostXml xml;
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    XmlElement root = xml.Parse(c.bytes);
    EXPECT_EQ(root, nullptr);
    // A passing case hands null to release. If a case does parse, the expectation is not fatal, so
    // the loop goes on and the unwanted tree is still given back.
    xml.release(root);
  }
}

// Together with the kMaxElementDepth + 1 case among the refused inputs, this pins the limit from
// both sides: exactly the limit parses, one more level does not.
TEST(XmlHostileTest, NestingUpToTheLimitIsAccepted) {
  HostXml xml;
  ScopedTree root(xml, xml.Parse(Nested(platform::host::xml::kMaxElementDepth)));
  ASSERT_NE(root.get(), nullptr);
  // Text below the deepest element does not count as a level.
  std::string with_text = Nested(platform::host::xml::kMaxElementDepth);
  // The first closing tag directly follows the deepest opening tag, so the text lands in the
  // innermost element. At depth 2 the result would be <a><a>deep text</a></a>.
  with_text.insert(with_text.find("</a>"), "deep text");
  ScopedTree deep_text(xml, xml.Parse(with_text));
  EXPECT_NE(deep_text.get(), nullptr);
}

TEST(XmlHostileTest, UndeclaredEntitiesStayAsWritten) {
  HostXml xml;
  ScopedTree root(xml, xml.Parse("<a v=\"&foo;&amp;\">&bar; &lt;&#65;&#x42;&apos;&quot;&gt;</a>"));
  ASSERT_NE(root.get(), nullptr);
  EXPECT_EQ(xml.Attribute(root.get(), "v"), u"&foo;&");
  // An unknown reference keeps its ampersand and semicolon, while the predefined entities and both
  // decimal and hexadecimal character references are decoded: &#65; gives A and &#x42; gives B.
  EXPECT_EQ(xml.Text(root.get()), u"&bar; <AB'\">");
}

TEST(XmlHostileTest, OddButWellBoundedInputsGiveSafeResults) {
  HostXml xml;
  const std::string cases[] = {
      std::string("<a>x\0y</a>", 10),  // an embedded NUL ends the document early
      "<a v='&#x110000;&#0;&#xFFFFFFFFFF;&#;&#x;'>&#xD800;</a>",
      "<a\xFF\xFE v='\x80'>\xC0</a\xFF\xFE>",
      "<?xml version='1.0' encoding='no-such-encoding'?><a/>",
      "\xFE\xFF\0<\0a\0/\0>",  // UTF-16BE
      "<a:b:c xmlns:a='x'><:d/><e:/></a:b:c>",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    XmlElement root = xml.Parse(bytes);
    // Refusal is as good an outcome as acceptance here, so no case expects a particular result.
    if (root == nullptr) continue;
    // Whatever was accepted can be read and written back.
    xml.Attribute(root, "v");
    xml.Text(root);
    xml.Child(root, "d");
    xml.count_children(root, nullptr, "e");
    xml.Markup(root);
    xml.release(root);
  }
}

TEST(XmlHostileTest, AHugeAttributeIsReadWhole) {
  HostXml xml;
  const std::size_t size = 16u << 20;
  std::string markup = "<a v=\"";
  markup.append(size, 'x');
  markup += "\"/>";
  ScopedTree root(xml, xml.Parse(markup));
  ASSERT_NE(root.get(), nullptr);
  // Each x is one UTF-16 unit, so the length read must equal the 16,777,216 bytes written.
  EXPECT_EQ(xml.Attribute(root.get(), "v").size(), size);
  // Truncated just before the closing quote: refused.
  markup.resize(markup.size() - 3);
  EXPECT_EQ(xml.Parse(markup), nullptr);
}

TEST(XmlHostileTest, LongRowListsAreWalkedInOrder) {
  HostXml xml;
  std::string markup = "<r>";
  for (int i = 0; i < 20000; ++i) markup += "<z:row ows_ID='" + std::to_string(i) + "'/>";
  markup += "</r>";
  ScopedTree root(xml, xml.Parse(markup));
  ASSERT_NE(root.get(), nullptr);
  // The prefix z is not declared in this markup, yet the rows must still be found by their local
  // name.
  const std::int32_t count = xml.count_children(root.get(), nullptr, "row");
  ASSERT_EQ(count, 20000);
  for (std::int32_t i = 0; i < count; ++i) {
    // Starting from -1, which no row holds, keeps a failed read from passing as row 0.
    std::int32_t id = -1;
    xml.get_attribute_int(xml.get_child_at(root.get(), nullptr, "row", i), "ows_ID", &id);
    ASSERT_EQ(id, i);
  }
}

}  // namespace
}  // namespace xml_test
