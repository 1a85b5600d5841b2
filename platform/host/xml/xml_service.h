// The host's XML element service (category 126): parses server answers
// into element trees and builds request trees, one opaque handle per
// element. The table entries in tables/xml_functions.cpp adapt these
// functions to the host's C calling convention.
//
// Trees:
// - A parsed tree is owned by its root element (the document element);
//   releasing the root frees the whole tree.
// - A built element starts detached and is owned by the caller until it
//   is appended to a parent, which then owns it. Releasing a detached
//   element frees it with everything appended under it.
// Every handle of a tree stays valid, appends included, until that tree
// is released. Release ignores handles that do not own a tree, so a
// second release of the same root is harmless.
//
// Names are 8-bit texts compared byte for byte. Child lookups compare
// local names: the prefix before ':' of an element's name is ignored, so
// "Body" finds <soap:Body> as well as <Body>; a name given with a prefix
// ("z:row") must match whole. Attribute names are always compared whole.
//
// Threads: building, releasing and parsing may happen on any thread; a
// tree must not be read on one thread while it is changed on another.
// Functions that grow a text may throw std::bad_alloc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::host::xml {

struct OpaqueXmlElement;
using XmlElement = OpaqueXmlElement*;  // null means none

// Parse refuses documents nested deeper than this many elements.
inline constexpr int kMaxElementDepth = 256;

// Parses one complete document and returns its document element, which
// owns the tree. Null when `bytes` is empty, not well-formed as far as the
// parser checks, has no or several document elements, carries a document
// type declaration, or nests deeper than kMaxElementDepth. Entities other
// than the five predefined ones and numeric character references are
// never expanded (they stay as written). The encoding comes from a byte
// order mark or the declaration, UTF-8 by default.
XmlElement Parse(std::string_view bytes);

// A new detached element named `name` (null: none is made). The name is
// written as given; an empty name is allowed.
XmlElement CreateElement(const char* name);

// Frees the tree owned by `element`: a parsed root or a detached built
// element. Any other handle, and null, is ignored.
void Release(XmlElement element);

// How many trees are owned and not yet released (parsed roots and detached
// built elements): what a leak check compares.
std::size_t LiveTreeCount();

// Whether `element` has the attribute `name`.
bool HasAttribute(XmlElement element, const char* name);

// `out` = the attribute's value as UTF-16, or empty when the element or
// the attribute is missing. Reuses the capacity of `out`.
void ReadAttribute(XmlElement element, const char* name, std::u16string& out);

// Reads the attribute as a decimal integer (optional sign, surrounding
// whitespace allowed) within 32 bits. False, leaving `out` unchanged,
// when it is absent or not such a number.
bool ReadAttributeInt(XmlElement element, const char* name, std::int32_t& out);

// Reads the attribute as a finite decimal number ("1.5", "-2E+3").
// Values beyond the range of double become the largest double of that
// sign (servers write the maximum as 1.79769313486232E+308, which rounds
// above it), values too small become zero. False, leaving `out`
// unchanged, when it is absent or not a number.
bool ReadAttributeDouble(XmlElement element, const char* name, double& out);

// `out` = the element's own text: its text and CDATA children joined in
// order. Text inside child elements does not count. Empty for null.
void ReadText(XmlElement element, std::u16string& out);

// The first child element of `parent` whose local name is `local_name`,
// or null.
XmlElement FirstChild(XmlElement parent, const char* local_name);

// The `index`-th (from 0) child element of `parent` whose local name is
// `local_name`, or null. Walking the same parent with rising indexes
// continues from the previous hit, so a full walk costs linear time.
XmlElement ChildAt(XmlElement parent, const char* local_name, std::int32_t index);

// How many child elements of `parent` have the local name `local_name`.
std::int32_t CountChildren(XmlElement parent, const char* local_name);

// The most names ReadChildTexts takes at once: one bit each in its result.
inline constexpr std::size_t kMaxChildTexts = 32;

// The texts of several children at once. For each i below `count` (at
// most kMaxChildTexts), the own text (as ReadText) of the first child
// element of `parent` whose local name is names[i] (as FirstChild
// matches) is appended to `out`, in the order of `names`, and lengths[i]
// = its length in UTF-16 units; -1 when there is no such element (a null
// parent or name has none). A name may be a path,
// "propstat/prop/displayname": each step before the last '/' is the first
// child of that name. Names under the same path, given one after the
// other, cost one walk over that element's children however many they
// are: a reader of several fields per row would otherwise walk the row
// once per field. False, with `out` incomplete, when `names` or `lengths`
// is null, `count` is larger, or a text has more than INT32_MAX units.
bool ReadChildTexts(XmlElement parent, const char* const* names, std::size_t count, std::u16string& out,
                    std::int32_t* lengths);

// Sets the attribute `name` to `value`. A new attribute goes after the
// existing ones; an existing one keeps its place.
void SetAttribute(XmlElement element, const char* name, std::u16string_view value);

// Appends the detached built element `child` as the last child of
// `parent`, which takes ownership. False, changing nothing, when `child`
// is not a detached built element, when `parent` is not part of a built
// tree, or when `parent` lies inside `child`.
bool AppendChild(XmlElement parent, XmlElement child);

// Replaces the element's text children by `text` (none when empty), which
// follows any child elements.
void SetText(XmlElement element, std::u16string_view text);

// Adds `text` after the element's current children.
void AddText(XmlElement element, std::u16string_view text);

// `out` = the element and its subtree as UTF-8 markup, with no XML
// declaration and no added whitespace. Attributes keep their order. Text
// escapes & < > (and a carriage return); attribute values escape
// & < > " and tab, line feed and carriage return. An element without
// children is written as <a></a>. Empty for null.
void Serialize(XmlElement element, std::string& out);

}  // namespace platform::host::xml
