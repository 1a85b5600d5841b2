/*
 * Writes a pugixml tree as markup by following child, sibling and parent links instead of
 * recursing. Start tags are written on the way down, childless nodes in one go, and end tags on
 * the way back up. Text and attribute values share one escaper, which copies unescaped stretches
 * whole.
 */
#include "platform/host/xml/pugixml_writer.h"

#include <cstring>

namespace platform::host::xml {
namespace {

// Quotes, tabs and line feeds are escaped only in attributes, where a quote would end the value
// and an XML parser would turn the other two into spaces.
enum class EscapeContext { kText, kAttribute };

// The replacement for `c`, or null when it is written as it is.
const char* EscapeFor(unsigned char c, EscapeContext context) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '\r':
      // Escaped in both contexts, because a parser reads a bare CR as a line feed.
      return "&#13;";
    case '"':
      return context == EscapeContext::kAttribute ? "&quot;" : nullptr;
    case '\t':
      return context == EscapeContext::kAttribute ? "&#9;" : nullptr;
    case '\n':
      return context == EscapeContext::kAttribute ? "&#10;" : nullptr;
    default:
      return nullptr;
  }
}

// Expects a value below 32, so two digits suffice: 7 gives "&#7;" and 31 gives "&#31;".
void AppendControlReference(unsigned char c, std::string& out) {
  char reference[8] = "&#";
  std::size_t length = 2;
  if (c >= 10) reference[length++] = static_cast<char>('0' + c / 10);
  reference[length++] = static_cast<char>('0' + c % 10);
  reference[length++] = ';';
  out.append(reference, length);
}

void AppendEscaped(const char* text, EscapeContext context, std::string& out) {
  const char* run = text;
  for (const char* p = text; *p != '\0'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c > '>') continue;  // fast path: nothing above '>' is escaped
    const char* replacement = EscapeFor(c, context);
    // In text, tab and line feed have no replacement either, so they are exempted here to be
    // written as they are.
    const bool control = c < 0x20 && replacement == nullptr && c != '\t' && c != '\n';
    if (replacement == nullptr && !control) continue;
    // Copies the pending stretch before the escaped character. For "a<b" this adds "a", then the
    // replacement follows, and the final append adds "b".
    out.append(run, static_cast<std::size_t>(p - run));
    if (replacement != nullptr) {
      out.append(replacement);
    } else {
      AppendControlReference(c, out);
    }
    run = p + 1;
  }
  out.append(run);
}

void AppendOpenTag(pugi::xml_node element, std::string& out) {
  out.push_back('<');
  out.append(element.name());
  for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
       attribute = attribute.next_attribute()) {
    out.push_back(' ');
    out.append(attribute.name());
    out.append("=\"");
    AppendEscaped(attribute.value(), EscapeContext::kAttribute, out);
    out.push_back('"');
  }
  out.push_back('>');
  // A parsed element may hold its first text as its value.
  AppendEscaped(element.value(), EscapeContext::kText, out);
}

void AppendCloseTag(pugi::xml_node element, std::string& out) {
  out.append("</");
  out.append(element.name());
  out.push_back('>');
}

// Writes a node that has no children yet to visit.
void AppendLeaf(pugi::xml_node node, std::string& out) {
  switch (node.type()) {
    case pugi::node_element:
      AppendOpenTag(node, out);
      AppendCloseTag(node, out);
      break;
    case pugi::node_pcdata:
      AppendEscaped(node.value(), EscapeContext::kText, out);
      break;
    case pugi::node_cdata:
      // Content goes out unescaped, since "&" and "<" are literal inside CDATA.
      out.append("<![CDATA[");
      out.append(node.value());
      out.append("]]>");
      break;
    default:
      break;
  }
}

}  // namespace

void WriteMarkup(pugi::xml_node root, std::string& out) {
  // Iterative walk: built trees may be nested arbitrarily deep.
  pugi::xml_node node = root;
  for (;;) {
    // Only elements are entered; other node types go to AppendLeaf, which skips those it does not
    // write.
    pugi::xml_node child = node.type() == pugi::node_element ? node.first_child() : pugi::xml_node();
    if (child) {
      AppendOpenTag(node, out);
      node = child;
      continue;
    }
    AppendLeaf(node, out);
    for (;;) {
      // Tested before looking for a sibling, so the walk never leaves the subtree. For a root
      // holding b and then text, b is written, the text follows as its sibling, the climb writes
      // the root's end tag, and this test returns.
      if (node == root) return;
      if (pugi::xml_node sibling = node.next_sibling()) {
        node = sibling;
        break;
      }
      node = node.parent();
      AppendCloseTag(node, out);
    }
  }
}

}  // namespace platform::host::xml
