// CEditPropMetadataDlg: the term picker of a managed-metadata property.
// The term set is shown as a tree; Add collects the picked terms.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/tree_view.h"
#include "plugin/ui/base_edit_prop_dlg.h"

namespace platform::dialogs {
class ImageList;
}

namespace tarnwick {

class CMetaDataTaxonomy;

// One term of a stored value: its label (a path in path mode) and its id.
struct StoredTerm {
  std::u16string label;
  std::u16string id;
};

class CEditPropMetadataDlg : public CBaseEditPropDlg {
 public:
  // Runs without an owner window; `property` (with its terms loaded) must
  // outlive the run.
  explicit CEditPropMetadataDlg(CMetaDataTaxonomy& property);
  ~CEditPropMetadataDlg() override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(const platform::dialogs::ControlEvent& event) override;
  void OnNotify(const platform::dialogs::ControlEvent& event) override;

 private:
  // Builds the tree and selects the stored terms found in it.
  void FillTree(platform::dialogs::TreeView& tree, const std::vector<StoredTerm>& stored);
  bool IsStored(const platform::dialogs::TreeView& tree, platform::dialogs::TreeItem item,
                const std::u16string& id, const std::vector<StoredTerm>& stored) const;
  // The label a picked item stands for: its text, or with path rendering
  // its parents' labels joined by ':' up to the root's children.
  std::u16string LabelOf(const platform::dialogs::TreeView& tree, platform::dialogs::TreeItem item) const;
  // True when an item was picked (or was picked already); the term set's
  // root is refused with a message.
  bool AddSelected();
  void Clear();

  CMetaDataTaxonomy& property_;
  bool multiValue_;
  bool changed_ = false;
  std::unique_ptr<platform::dialogs::ImageList> images_;
  // The picked terms in picking order; for several values the stored ones
  // come first, also those the tree does not hold.
  std::vector<StoredTerm> picked_;
};

}  // namespace tarnwick
