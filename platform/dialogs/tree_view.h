// A tree view: items with a text, an image, item data, children in
// insertion order, an expanded state, and one selected item.
//
// Items are named by handles (never 0). For user actions and the
// transcript the rows are all items in display order (each parent before
// its children, whether expanded or not). Selecting an item reports
// kSelectionChanged; a double-click selects it and reports kDoubleClicked;
// both carry the item's handle.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/dialogs/control.h"

namespace platform::dialogs {

class ImageList;

using TreeItem = std::uint32_t;
inline constexpr TreeItem kNoTreeItem = 0;
inline constexpr TreeItem kTreeRoot = 0xFFFF0000u;  // parent of the top-level items

class TreeView : public Control {
 public:
  using Control::Control;

  // Appends an item under `parent` (kTreeRoot for the top level). Returns
  // its handle, or kNoTreeItem when `parent` is not an item.
  TreeItem InsertItem(std::u16string_view text, TreeItem parent = kTreeRoot, int image = -1);
  void DeleteAllItems();
  int GetCount() const { return static_cast<int>(items_.size()); }

  bool SetItemText(TreeItem item, std::u16string_view text);
  std::u16string GetItemText(TreeItem item) const;
  bool SetItemImage(TreeItem item, int image);
  int GetItemImage(TreeItem item) const;
  bool SetItemData(TreeItem item, std::uintptr_t data);
  std::uintptr_t GetItemData(TreeItem item) const;

  // Navigation; kNoTreeItem where there is none.
  TreeItem GetRootItem() const;
  TreeItem GetParentItem(TreeItem item) const;
  TreeItem GetChildItem(TreeItem item) const;
  TreeItem GetNextSiblingItem(TreeItem item) const;
  bool ItemHasChildren(TreeItem item) const;

  bool Expand(TreeItem item, bool expanded = true);
  bool IsExpanded(TreeItem item) const;

  // kNoTreeItem clears the selection.
  bool SelectItem(TreeItem item);
  TreeItem GetSelectedItem() const { return selected_; }

  void SetImageList(const ImageList* images) { images_ = images; }
  const ImageList* GetImageList() const { return images_; }

  // All items in display order.
  std::vector<TreeItem> ItemsInOrder() const;

  std::string UserSelect(const std::vector<int>& rows) override;
  std::string UserDoubleClick(int row) override;
  std::optional<int> FindRowByText(std::u16string_view text) const override;
  void Describe(ControlView& view) const override;

 private:
  struct Item {
    std::u16string text;
    TreeItem parent = kTreeRoot;
    std::vector<TreeItem> children;
    int image = -1;
    std::uintptr_t data = 0;
    bool expanded = false;
  };

  const Item* Find(TreeItem item) const;
  Item* Find(TreeItem item);
  const std::vector<TreeItem>& ChildrenOf(TreeItem parent) const;
  void AppendInOrder(TreeItem parent, int level, std::vector<std::pair<TreeItem, int>>& out) const;
  TreeItem ItemAtRow(int row) const;

  std::map<TreeItem, Item> items_;
  std::vector<TreeItem> roots_;
  TreeItem nextHandle_ = 1;
  TreeItem selected_ = kNoTreeItem;
  const ImageList* images_ = nullptr;
};

}  // namespace platform::dialogs
