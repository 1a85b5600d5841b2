// CEditPropMetadataDlg: the term picker of a managed-metadata property.
// The term set is shown as a tree; Add collects the picked terms.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialogs/tree_view.h"
#include "plugin/ui/base_edit_prop_dlg.h"

namespace platform::dialogs {
class ImageList;
}

namespace tarnwick {

class CMetaDataTaxonomy;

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
  void FillTree(platform::dialogs::TreeView& tree, const std::vector<std::u16string>& chosenLabels);
  // The label a picked item stands for: its text, or with path rendering
  // its parents' labels joined by ':' up to the root's children.
  std::u16string LabelOf(const platform::dialogs::TreeView& tree, platform::dialogs::TreeItem item) const;
  // True when an item was picked.
  bool AddSelected();
  void Clear();

  CMetaDataTaxonomy& property_;
  bool multiValue_;
  bool changed_ = false;
  std::unique_ptr<platform::dialogs::ImageList> images_;
  // The picked items in picking order, with their labels.
  std::vector<std::pair<platform::dialogs::TreeItem, std::u16string>> picked_;
};

}  // namespace tarnwick
