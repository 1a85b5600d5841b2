/*
 * Keeps the items in a map by handle, while the shape of the tree lives in lists of handles: one
 * for the top level and one inside each item. Lookups go through Find, and an unknown handle gives
 * false or a neutral value. Row numbers, used by the user actions and by Describe, are not stored;
 * they come from a fresh depth-first walk each time, so they can shift when items are inserted.
 * The plain setters change state silently, whereas the User methods also notify.
 */
#include "platform/dialogs/tree_view.h"

#include <algorithm>

namespace platform::dialogs {

TreeItem TreeView::InsertItem(std::u16string_view text, TreeItem parent, int image) {
  if (parent != kTreeRoot && Find(parent) == nullptr) return kNoTreeItem;
  // Handles count up from 1, and DeleteAllItems does not reset the counter, so a handle kept from
  // before a clear is not found afterwards instead of naming a new item.
  const TreeItem handle = nextHandle_++;
  Item item;
  item.text = std::u16string(text);
  item.parent = parent;
  item.image = image;
  items_.emplace(handle, std::move(item));
  if (parent == kTreeRoot) {
    roots_.push_back(handle);
  } else {
    Find(parent)->children.push_back(handle);
  }
  return handle;
}

void TreeView::DeleteAllItems() {
  items_.clear();
  roots_.clear();
  // Must be cleared along with the map, or GetSelectedItem would go on returning a handle that
  // Find no longer knows.
  selected_ = kNoTreeItem;
}

bool TreeView::SetItemText(TreeItem item, std::u16string_view text) {
  Item* found = Find(item);
  if (found == nullptr) return false;
  found->text = std::u16string(text);
  return true;
}

std::u16string TreeView::GetItemText(TreeItem item) const {
  const Item* found = Find(item);
  // Returns a copy. An empty result can mean either an unknown handle or an item whose text is
  // empty.
  return found != nullptr ? found->text : u"";
}

bool TreeView::SetItemImage(TreeItem item, int image) {
  Item* found = Find(item);
  if (found == nullptr) return false;
  found->image = image;
  return true;
}

int TreeView::GetItemImage(TreeItem item) const {
  const Item* found = Find(item);
  return found != nullptr ? found->image : -1;
}

bool TreeView::SetItemData(TreeItem item, std::uintptr_t data) {
  Item* found = Find(item);
  if (found == nullptr) return false;
  found->data = data;
  return true;
}

std::uintptr_t TreeView::GetItemData(TreeItem item) const {
  const Item* found = Find(item);
  return found != nullptr ? found->data : 0;
}

TreeItem TreeView::GetRootItem() const { return roots_.empty() ? kNoTreeItem : roots_.front(); }

TreeItem TreeView::GetParentItem(TreeItem item) const {
  const Item* found = Find(item);
  // A top-level item stores kTreeRoot as its parent, which is reported as no parent, so a walk
  // upwards ends there.
  return found != nullptr && found->parent != kTreeRoot ? found->parent : kNoTreeItem;
}

TreeItem TreeView::GetChildItem(TreeItem item) const {
  if (item != kTreeRoot && Find(item) == nullptr) return kNoTreeItem;
  const auto& children = ChildrenOf(item);
  return children.empty() ? kNoTreeItem : children.front();
}

TreeItem TreeView::GetNextSiblingItem(TreeItem item) const {
  const Item* found = Find(item);
  if (found == nullptr) return kNoTreeItem;
  const auto& siblings = ChildrenOf(found->parent);
  auto at = std::find(siblings.begin(), siblings.end(), item);
  // The end test has to come before at + 1 is formed. With siblings 2, 5, 7, item 5 gives 7 and
  // item 7 gives kNoTreeItem.
  return at == siblings.end() || at + 1 == siblings.end() ? kNoTreeItem : *(at + 1);
}

bool TreeView::ItemHasChildren(TreeItem item) const {
  const Item* found = Find(item);
  return found != nullptr && !found->children.empty();
}

bool TreeView::Expand(TreeItem item, bool expanded) {
  Item* found = Find(item);
  if (found == nullptr) return false;
  found->expanded = expanded;
  return true;
}

bool TreeView::IsExpanded(TreeItem item) const {
  const Item* found = Find(item);
  return found != nullptr && found->expanded;
}

bool TreeView::SelectItem(TreeItem item) {
  if (item != kNoTreeItem && Find(item) == nullptr) return false;
  selected_ = item;
  return true;
}

std::vector<TreeItem> TreeView::ItemsInOrder() const {
  std::vector<std::pair<TreeItem, int>> ordered;
  AppendInOrder(kTreeRoot, 0, ordered);
  std::vector<TreeItem> items;
  for (const auto& [item, level] : ordered) items.push_back(item);
  return items;
}

std::string TreeView::UserSelect(const std::vector<int>& rows) {
  if (rows.size() != 1) return Refusal("several items");
  const TreeItem item = ItemAtRow(rows.front());
  if (item == kNoTreeItem)
    return "control " + std::to_string(id()) + " has no row " + std::to_string(rows.front());
  // Stored before the notification, so a handler that asks for the selected item gets the new one.
  // Unlike UserDoubleClick, this notifies even when the row was selected already.
  selected_ = item;
  Notify(ControlEventKind::kSelectionChanged, static_cast<int>(item));
  return {};
}

std::string TreeView::UserDoubleClick(int row) {
  const TreeItem item = ItemAtRow(row);
  if (item == kNoTreeItem) return "control " + std::to_string(id()) + " has no row " + std::to_string(row);
  if (selected_ != item) {
    selected_ = item;
    Notify(ControlEventKind::kSelectionChanged, static_cast<int>(item));
  }
  Notify(ControlEventKind::kDoubleClicked, static_cast<int>(item));
  return {};
}

std::optional<int> TreeView::FindRowByText(std::u16string_view text) const {
  const std::vector<TreeItem> items = ItemsInOrder();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (GetItemText(items[i]) == text) return static_cast<int>(i);
  }
  return std::nullopt;
}

void TreeView::Describe(ControlView& view) const {
  view.hasImages = images_ != nullptr;
  for (int i = 0; images_ != nullptr && i < images_->count(); ++i) view.images.push_back(images_->at(i));
  std::vector<std::pair<TreeItem, int>> ordered;
  AppendInOrder(kTreeRoot, 0, ordered);
  for (const auto& [handle, level] : ordered) {
    const Item& item = *Find(handle);
    RowView row;
    row.cells.push_back(item.text);
    row.image = item.image;
    row.level = level;
    row.selected = handle == selected_;
    // An item without children is never shown as expanded, though its flag may be set and shows
    // once a child is added.
    row.expanded = item.expanded && !item.children.empty();
    view.rows.push_back(std::move(row));
  }
}

const TreeView::Item* TreeView::Find(TreeItem item) const {
  auto found = items_.find(item);
  return found != items_.end() ? &found->second : nullptr;
}

TreeView::Item* TreeView::Find(TreeItem item) {
  auto found = items_.find(item);
  return found != items_.end() ? &found->second : nullptr;
}

const std::vector<TreeItem>& TreeView::ChildrenOf(TreeItem parent) const {
  // The method returns a reference, so the empty list for an unknown parent has to outlive the
  // call.
  static const std::vector<TreeItem> kNone;
  if (parent == kTreeRoot) return roots_;
  const Item* found = Find(parent);
  return found != nullptr ? found->children : kNone;
}

// Walks depth first, writing each item before its children. With top-level items 1 and 4, and 2
// and 3 under 1, the output is 1, 2, 3, 4 with levels 0, 1, 1, 0.
void TreeView::AppendInOrder(TreeItem parent, int level, std::vector<std::pair<TreeItem, int>>& out) const {
  for (TreeItem child : ChildrenOf(parent)) {
    out.emplace_back(child, level);
    AppendInOrder(child, level + 1, out);
  }
}

TreeItem TreeView::ItemAtRow(int row) const {
  const std::vector<TreeItem> items = ItemsInOrder();
  return row >= 0 && row < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(row)]
                                                          : kNoTreeItem;
}

}  // namespace platform::dialogs
