// The XML service on pugixml. A handle is the address of a pugixml node.
// Parsed trees each own a pugi::xml_document. Built elements all live in
// one builder document, because pugixml moves nodes only within a
// document and a move must keep every handle valid; a detached built
// element is a top-level child of that document.
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <pugixml.hpp>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "platform/host/xml/pugixml_writer.h"
#include "platform/host/xml/utf_convert.h"
#include "platform/host/xml/xml_number.h"
#include "platform/host/xml/xml_service.h"

namespace platform::host::xml {
namespace {

// Comments, processing instructions and the declaration are dropped;
// whitespace-only text is kept only as an element's single child, so
// <a> </a> reads " " while indentation between elements disappears. The
// document type declaration becomes a node only so that Parse can refuse
// it; pugixml never expands entities. Text that comes first in an element
// is stored as the element's value instead of a node of its own: server
// answers are mostly leaves holding one text, so the tree has about half
// the nodes to build, check and walk.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute |
                                   pugi::parse_eol | pugi::parse_doctype | pugi::parse_ws_pcdata_single |
                                   pugi::parse_embed_pcdata;

// A pugixml node handle is one pointer to the node. Making and reading it
// directly spares a library call per step of a walk, where the library's
// constructor, conversion and test are all out of line.
static_assert(sizeof(pugi::xml_node) == sizeof(pugi::xml_node_struct*) &&
              std::is_trivially_copyable_v<pugi::xml_node>);

pugi::xml_node_struct* StructOf(pugi::xml_node node) { return std::bit_cast<pugi::xml_node_struct*>(node); }

bool Exists(pugi::xml_node node) { return StructOf(node) != nullptr; }

pugi::xml_node NodeOf(XmlElement element) {
  return std::bit_cast<pugi::xml_node>(reinterpret_cast<pugi::xml_node_struct*>(element));
}

XmlElement HandleOf(pugi::xml_node node) { return reinterpret_cast<XmlElement>(StructOf(node)); }

pugi::xml_node NodeAt(pugi::xml_node_struct* node) { return std::bit_cast<pugi::xml_node>(node); }

// Which handles own a tree. Owned by nothing and never destroyed: plug-in
// objects destroyed at process exit still release their trees.
struct TreeRegistry {
  std::mutex mutex;
  pugi::xml_document builder;
  std::unordered_set<XmlElement> detached_built;
  std::unordered_map<XmlElement, std::unique_ptr<pugi::xml_document>> parsed;
};

TreeRegistry& Registry() {
  static TreeRegistry* const registry = new TreeRegistry;
  return *registry;
}

// Bumped whenever children are added or removed or a tree is freed, so
// that a cached child position is never used after such a change.
std::atomic<std::uint64_t> tree_generation{1};

void NoteTreeChange() { tree_generation.fetch_add(1, std::memory_order_acq_rel); }

// The single element child of the document, or null when there is none,
// more than one, or a document type declaration.
pugi::xml_node SoleDocumentElement(const pugi::xml_document& document) {
  pugi::xml_node element;
  for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
    if (node.type() == pugi::node_doctype) return {};
    if (node.type() != pugi::node_element) continue;
    if (element) return {};
    element = node;
  }
  return element;
}

// Whether no element under `root` (at depth 1) is deeper than `limit`.
// pugixml's own traversal is iterative, so hostile nesting cannot exhaust
// the stack, and it walks the tree inside the library.
class DepthLimit final : public pugi::xml_tree_walker {
 public:
  explicit DepthLimit(int limit) : limit_(limit) {}
  bool for_each(pugi::xml_node& node) override {
    // depth() counts from 0 for the children of the traversed node.
    if (depth() + 2 > limit_ && node.type() == pugi::node_element) {
      exceeded_ = true;
      return false;
    }
    return true;
  }
  bool exceeded() const { return exceeded_; }

 private:
  int limit_;
  bool exceeded_ = false;
};

bool NestingWithin(pugi::xml_node root, int limit) {
  DepthLimit walker(limit);
  root.traverse(walker);
  return !walker.exceeded();
}

// A child name to look for: a bare name matches the local part of an
// element's name, a prefixed one the whole name.
class NameMatcher {
 public:
  explicit NameMatcher(const char* wanted) : NameMatcher(std::string_view(wanted)) {}
  // A name that need not end in a NUL: a step of a child path.
  explicit NameMatcher(std::string_view wanted)
      : wanted_(wanted.data()), length_(wanted.size()), whole_(wanted.find(':') != std::string_view::npos) {}

  bool Matches(pugi::xml_node node) const {
    // The name test comes first: it is inline, the type test a library call.
    const char* name = node.name();
    const bool named = whole_ ? SpelledAt(name) : LocalNameMatches(name);
    return named && node.type() == pugi::node_element;
  }

  // The first matching node at or after `node` among its siblings.
  pugi::xml_node NextFrom(pugi::xml_node node) const {
    while (Exists(node) && !Matches(node)) node = node.next_sibling();
    return node;
  }

 private:
  // The wanted name has no ':', so it is the local part of `name` exactly
  // when it is the whole name or what follows the name's first ':'.
  // Prefixes are short, and most names differ in their first letters, so
  // this reads a few bytes where measuring the name would read it all.
  bool LocalNameMatches(const char* name) const {
    if (SpelledAt(name)) return true;
    const char* colon = name;
    while (*colon != '\0' && *colon != ':') ++colon;
    return *colon == ':' && SpelledAt(colon + 1);
  }

  // Whether `text` is exactly the wanted name.
  bool SpelledAt(const char* text) const {
    if (length_ == 0) return text[0] == '\0';
    return text[0] == wanted_[0] && std::strncmp(text, wanted_, length_) == 0 && text[length_] == '\0';
  }

  const char* wanted_;
  std::size_t length_;
  bool whole_;
};

// Recent ChildAt hits of this thread, one per (parent, name), so that
// walking index 0, 1, 2, ... does not rescan from the first child each
// time, also while nested walks or FirstChild lookups run in between.
struct ChildCursor {
  static constexpr std::size_t kMaxName = 48;
  std::uint64_t generation = 0;
  pugi::xml_node_struct* parent = nullptr;
  char name[kMaxName] = {};
  std::int32_t index = 0;
  pugi::xml_node node;

  bool Holds(pugi::xml_node_struct* for_parent, const char* for_name,
             std::uint64_t current_generation) const {
    return generation == current_generation && parent == for_parent && std::strcmp(name, for_name) == 0;
  }
};

class ChildCursors {
 public:
  // The cursor for (parent, name) when one is current, else null.
  ChildCursor* Find(pugi::xml_node_struct* parent, const char* name, std::uint64_t generation) {
    for (ChildCursor& cursor : cursors_) {
      if (cursor.Holds(parent, name, generation)) return &cursor;
    }
    return nullptr;
  }

  void Remember(pugi::xml_node_struct* parent, const char* name, std::int32_t index, pugi::xml_node hit,
                std::uint64_t generation) {
    const std::size_t length = std::strlen(name);
    if (length >= ChildCursor::kMaxName) return;
    ChildCursor* slot = nullptr;
    for (ChildCursor& cursor : cursors_) {
      if (cursor.Holds(parent, name, generation)) slot = &cursor;
    }
    if (slot == nullptr) {
      slot = &cursors_[next_slot_];
      next_slot_ = (next_slot_ + 1) % kSlots;
      std::memcpy(slot->name, name, length + 1);
      slot->parent = parent;
      slot->generation = generation;
    }
    slot->index = index;
    slot->node = hit;
  }

 private:
  static constexpr std::size_t kSlots = 4;
  ChildCursor cursors_[kSlots];
  std::size_t next_slot_ = 0;
};

thread_local ChildCursors child_cursors;

// The names ReadChildTexts is given, each split once into the path before
// its last '/' and the child name after it.
class ChildPaths {
 public:
  ChildPaths(const char* const* names, std::size_t count) : count_(count) {
    for (std::size_t i = 0; i < count; ++i) {
      const char* name = names[i] != nullptr ? names[i] : "";
      const char* slash = std::strrchr(name, '/');
      starts_[i] = name;
      pathLengths_[i] = slash == nullptr ? 0 : static_cast<std::size_t>(slash - name);
      leaves_[i] = slash == nullptr ? name : slash + 1;
      (std::strchr(leaves_[i], ':') != nullptr ? whole_ : bare_) |= 1u << i;
      // A null name finds nothing.
      if (names[i] == nullptr) none_ |= 1u << i;
    }
  }

  std::size_t count() const { return count_; }
  std::string_view path(std::size_t i) const { return std::string_view(starts_[i], pathLengths_[i]); }

  // The names among `candidates` (a bit each) that an element named
  // `name` matches, as NameMatcher matches one name.
  std::uint32_t Matching(const char* name, std::uint32_t candidates) const {
    const char* local = name;
    while (*local != '\0' && *local != ':') ++local;
    local = *local == ':' ? local + 1 : name;
    candidates &= ~none_;
    return Spelled(local, candidates & bare_) | Spelled(name, candidates & whole_);
  }

 private:
  std::uint32_t Spelled(const char* text, std::uint32_t candidates) const {
    std::uint32_t hits = 0;
    for (; candidates != 0; candidates &= candidates - 1) {
      const int i = std::countr_zero(candidates);
      // Most names differ in their first letter.
      if (leaves_[i][0] == text[0] && std::strcmp(text, leaves_[i]) == 0) hits |= 1u << i;
    }
    return hits;
  }

  // Only the first count_ of each are set: clearing all would cost more
  // than a short read.
  std::size_t count_;
  std::array<const char*, kMaxChildTexts> starts_;
  std::array<std::size_t, kMaxChildTexts> pathLengths_;
  std::array<const char*, kMaxChildTexts> leaves_;
  std::uint32_t bare_ = 0;
  std::uint32_t whole_ = 0;
  std::uint32_t none_ = 0;
};

void AppendValue(const char* utf8, std::u16string& out) {
  AppendUtf8AsUtf16(std::string_view(utf8, std::strlen(utf8)), out);
}

// An element's own text: its first text (kept as its value) and its text
// and CDATA children, in order.
void AppendTextOf(pugi::xml_node node, std::u16string& out) {
  AppendValue(node.value(), out);
  for (pugi::xml_node child = node.first_child(); Exists(child); child = child.next_sibling()) {
    const pugi::xml_node_type type = child.type();
    if (type == pugi::node_pcdata || type == pugi::node_cdata) AppendValue(child.value(), out);
  }
}

// The node `path` leads to from `from`, each '/'-separated step the first
// child of that name; null when a step is missing.
pugi::xml_node FollowPath(pugi::xml_node from, std::string_view path) {
  while (Exists(from) && !path.empty()) {
    const std::size_t slash = path.find('/');
    from = NameMatcher(path.substr(0, slash)).NextFrom(from.first_child());
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return from;
}

// found[i] = the element each of the names in `group` (a bit each, all under
// one path) leads to from `parent`: one walk over that element's children.
void FindGroup(pugi::xml_node parent, const ChildPaths& names, std::uint32_t group,
               pugi::xml_node_struct** found) {
  const pugi::xml_node at = FollowPath(parent, names.path(static_cast<std::size_t>(std::countr_zero(group))));
  if (!Exists(at)) return;
  std::uint32_t pending = group;
  for (pugi::xml_node node = at.first_child(); Exists(node) && pending != 0; node = node.next_sibling()) {
    const std::uint32_t hits = names.Matching(node.name(), pending);
    // Text nodes have empty names: the type is asked only of a name that matched.
    if (hits == 0 || node.type() != pugi::node_element) continue;
    pending &= ~hits;
    for (std::uint32_t bits = hits; bits != 0; bits &= bits - 1)
      found[std::countr_zero(bits)] = StructOf(node);
  }
}

// found[i] = the element names[i] leads to from `parent`, or null. Names
// under the same path, given one after the other, are looked for together.
void FindChildren(pugi::xml_node parent, const ChildPaths& names, pugi::xml_node_struct** found) {
  for (std::size_t first = 0; first < names.count();) {
    std::size_t end = first + 1;
    while (end < names.count() && names.path(end) == names.path(first)) ++end;
    const std::uint32_t group =
        static_cast<std::uint32_t>(((std::uint64_t{1} << end) - 1) & ~((1u << first) - 1));
    FindGroup(parent, names, group, found);
    first = end;
  }
}

}  // namespace

XmlElement Parse(std::string_view bytes) {
  if (bytes.empty()) return nullptr;
  auto document = std::make_unique<pugi::xml_document>();
  if (!document->load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_auto)) {
    return nullptr;
  }
  pugi::xml_node root = SoleDocumentElement(*document);
  if (!root || !NestingWithin(root, kMaxElementDepth)) return nullptr;
  TreeRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  registry.parsed.emplace(HandleOf(root), std::move(document));
  return HandleOf(root);
}

XmlElement CreateElement(const char* name) {
  if (name == nullptr) return nullptr;
  TreeRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  pugi::xml_node node = registry.builder.append_child(pugi::node_element);
  if (!node) return nullptr;
  if (!node.set_name(name)) {
    registry.builder.remove_child(node);
    return nullptr;
  }
  try {
    registry.detached_built.insert(HandleOf(node));
  } catch (...) {
    registry.builder.remove_child(node);
    throw;
  }
  return HandleOf(node);
}

std::size_t LiveTreeCount() {
  TreeRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  return registry.parsed.size() + registry.detached_built.size();
}

void Release(XmlElement element) {
  if (element == nullptr) return;
  std::unique_ptr<pugi::xml_document> freed;  // destroyed after unlocking
  TreeRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  if (auto parsed = registry.parsed.find(element); parsed != registry.parsed.end()) {
    freed = std::move(parsed->second);
    registry.parsed.erase(parsed);
  } else if (registry.detached_built.erase(element) != 0) {
    registry.builder.remove_child(NodeOf(element));
  } else {
    return;
  }
  NoteTreeChange();
}

bool HasAttribute(XmlElement element, const char* name) {
  if (element == nullptr || name == nullptr) return false;
  return static_cast<bool>(NodeOf(element).attribute(name));
}

void ReadAttribute(XmlElement element, const char* name, std::u16string& out) {
  out.clear();
  if (element == nullptr || name == nullptr) return;
  if (pugi::xml_attribute attribute = NodeOf(element).attribute(name)) {
    AppendValue(attribute.value(), out);
  }
}

bool ReadAttributeInt(XmlElement element, const char* name, std::int32_t& out) {
  if (element == nullptr || name == nullptr) return false;
  pugi::xml_attribute attribute = NodeOf(element).attribute(name);
  return attribute && ParseDecimalInt32(attribute.value(), out);
}

bool ReadAttributeDouble(XmlElement element, const char* name, double& out) {
  if (element == nullptr || name == nullptr) return false;
  pugi::xml_attribute attribute = NodeOf(element).attribute(name);
  return attribute && ParseDecimalDouble(attribute.value(), out);
}

void ReadText(XmlElement element, std::u16string& out) {
  out.clear();
  if (element != nullptr) AppendTextOf(NodeOf(element), out);
}

XmlElement FirstChild(XmlElement parent, const char* local_name) {
  if (parent == nullptr || local_name == nullptr) return nullptr;
  return HandleOf(NameMatcher(local_name).NextFrom(NodeOf(parent).first_child()));
}

XmlElement ChildAt(XmlElement parent, const char* local_name, std::int32_t index) {
  if (parent == nullptr || local_name == nullptr || index < 0) return nullptr;
  const NameMatcher matcher(local_name);
  pugi::xml_node_struct* parent_struct = StructOf(NodeOf(parent));
  const std::uint64_t generation = tree_generation.load(std::memory_order_acquire);
  ChildCursors& cursors = child_cursors;

  std::int32_t position = 0;
  pugi::xml_node node;
  ChildCursor* cursor = cursors.Find(parent_struct, local_name, generation);
  if (cursor != nullptr && cursor->index <= index) {
    position = cursor->index;
    node = cursor->node;
  } else {
    node = matcher.NextFrom(NodeOf(parent).first_child());
  }
  for (; Exists(node) && position < index; ++position) node = matcher.NextFrom(node.next_sibling());
  if (!Exists(node)) return nullptr;
  if (cursor != nullptr) {
    cursor->index = index;
    cursor->node = node;
  } else {
    cursors.Remember(parent_struct, local_name, index, node, generation);
  }
  return HandleOf(node);
}

std::int32_t CountChildren(XmlElement parent, const char* local_name) {
  if (parent == nullptr || local_name == nullptr) return 0;
  const NameMatcher matcher(local_name);
  std::int32_t count = 0;
  for (pugi::xml_node node = matcher.NextFrom(NodeOf(parent).first_child()); Exists(node);
       node = matcher.NextFrom(node.next_sibling())) {
    ++count;
  }
  return count;
}

bool ReadChildTexts(XmlElement parent, const char* const* names, std::size_t count, std::u16string& out,
                    std::int32_t* lengths) {
  out.clear();
  if (names == nullptr || lengths == nullptr || count > kMaxChildTexts) return false;
  // Handles, not pugixml nodes: the library's node constructor is a call.
  std::array<pugi::xml_node_struct*, kMaxChildTexts> found;
  std::fill_n(found.begin(), count, nullptr);
  if (parent != nullptr) FindChildren(NodeOf(parent), ChildPaths(names, count), found.data());
  for (std::size_t i = 0; i < count; ++i) {
    lengths[i] = -1;
    if (found[i] == nullptr) continue;
    const std::size_t start = out.size();
    AppendTextOf(NodeAt(found[i]), out);
    if (out.size() - start > static_cast<std::size_t>(INT32_MAX)) return false;
    lengths[i] = static_cast<std::int32_t>(out.size() - start);
  }
  return true;
}

void SetAttribute(XmlElement element, const char* name, std::u16string_view value) {
  if (element == nullptr || name == nullptr) return;
  std::string utf8;
  AppendUtf16AsUtf8(value, utf8);
  std::lock_guard lock(Registry().mutex);
  pugi::xml_node node = NodeOf(element);
  pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) attribute = node.append_attribute(name);
  if (attribute) attribute.set_value(utf8.c_str(), utf8.size());
}

bool AppendChild(XmlElement parent, XmlElement child) {
  if (parent == nullptr || child == nullptr) return false;
  TreeRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  if (registry.detached_built.count(child) == 0) return false;
  // pugixml refuses a parent in another document or inside the child.
  if (!NodeOf(parent).append_move(NodeOf(child))) return false;
  registry.detached_built.erase(child);
  NoteTreeChange();
  return true;
}

void SetText(XmlElement element, std::u16string_view text) {
  if (element == nullptr) return;
  std::string utf8;
  AppendUtf16AsUtf8(text, utf8);
  std::lock_guard lock(Registry().mutex);
  pugi::xml_node node = NodeOf(element);
  if (*node.value() != '\0') node.text().set("");  // clears the embedded text
  for (pugi::xml_node child = node.first_child(); child;) {
    const pugi::xml_node next = child.next_sibling();
    const pugi::xml_node_type type = child.type();
    if (type == pugi::node_pcdata || type == pugi::node_cdata) node.remove_child(child);
    child = next;
  }
  if (!utf8.empty()) node.append_child(pugi::node_pcdata).set_value(utf8.c_str(), utf8.size());
  NoteTreeChange();
}

void AddText(XmlElement element, std::u16string_view text) {
  if (element == nullptr || text.empty()) return;
  std::string utf8;
  AppendUtf16AsUtf8(text, utf8);
  std::lock_guard lock(Registry().mutex);
  NodeOf(element).append_child(pugi::node_pcdata).set_value(utf8.c_str(), utf8.size());
  NoteTreeChange();
}

void Serialize(XmlElement element, std::string& out) {
  out.clear();
  if (element != nullptr) WriteMarkup(NodeOf(element), out);
}

}  // namespace platform::host::xml
