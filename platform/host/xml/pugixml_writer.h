// Markup writer for pugixml trees, exact to the byte: the request bytes of
// every SOAP call come from here.
#pragma once

#include <pugixml.hpp>
#include <string>

namespace platform::host::xml {

// Appends `root` and its subtree to `out` as UTF-8 markup: no declaration,
// no added whitespace, attributes in tree order, an element without
// children as <a></a>. Text escapes & < > and CR; attribute values escape
// & < > " TAB LF CR; other control characters become numeric references.
// Nodes other than elements, text and CDATA are skipped.
void WriteMarkup(pugi::xml_node root, std::string& out);

}  // namespace platform::host::xml
