/*
 * Shows a hierarchy of terms as a tree, gathers the user's picks and writes them to the property
 * as "label|text" entries separated by semicolons. OnInitDialog fills the tree and, for a
 * multi-value property, seeds picked_ with the terms already chosen. Add, Clear and a double-click
 * then change picked_ and set changed_, and OnOK rebuilds the whole value from picked_ only when
 * changed_ is set. Tree items carry pointers to entries of property_.terms, so those entries must
 * stay in place while the dialog is open.
 */
#include "plugin/ui/edit_prop_metadata_dlg.h"

#include <algorithm>
#include <deque>
#include <set>

#include "platform/dialogs/image_list.h"
#include "plugin/docs/metadata/metadata.h"
#include "plugin/docs/metadata/metadata_conversions.h"
#include "plugin/res/module_instance.h"
#include "plugin/res/resource_ids.h"
#include "plugin/util/messages.h"

namespace tarnwick {
namespace {

namespace ids = res::edit_terms;
namespace pd = platform::dialogs;

// These indexes follow the order in which OnInitDialog adds the icons; changing one side alone
// shows the wrong pictures.
constexpr int kImageTermSet = 0;
constexpr int kImageTermWithChildren = 1;
constexpr int kImageTerm = 2;

using TermRecord = std::pair<const std::u16string, std::pair<std::u16string, std::u16string>>;

// Cuts at a semicolon followed by a space: "Red; Blue" gives "Red" and "Blue", while "Red;Blue"
// stays one label. Empty text gives no labels, and a separator at the very end adds no empty one.
std::vector<std::u16string> SplitLabels(const std::u16string& text) {
  std::vector<std::u16string> labels;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(u"; ", start);
    if (end == std::u16string::npos) end = text.size();
    labels.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return labels;
}

const TermRecord* RecordOf(const pd::TreeView& tree, pd::TreeItem item) {
  return reinterpret_cast<const TermRecord*>(tree.GetItemData(item));
}

}  // namespace

CEditPropMetadataDlg::CEditPropMetadataDlg(CMetaDataTaxonomy& property)
    : CBaseEditPropDlg(res::kDlgEditTerms, res::ModuleInstance(), nullptr),
      property_(property),
      multiValue_(property.Type == u"TaxonomyFieldTypeMulti") {}

CEditPropMetadataDlg::~CEditPropMetadataDlg() = default;

bool CEditPropMetadataDlg::OnInitDialog() {
  CBaseEditPropDlg::OnInitDialog();
  TranslateDialog(HostWindow(), res::kDlgEditTerms);
  SetDlgItemText(ids::kNameLabel, property_.DisplayName);
  auto* tree = Get<pd::TreeView>(ids::kTermTree);
  if (tree == nullptr) return true;
  tree->ModifyStyle(0, pd::kStyleHasButtons | pd::kStyleLinesAtRoot | pd::kStyleShowSelectionAlways);
  // The tree gets a raw pointer to the image list, so the list is owned by a member and not by a
  // local that would be gone after this method.
  images_ = std::make_unique<pd::ImageList>(16, 16, 32);
  images_->AddModuleIcon(res::ModuleInstance(), res::kIconTermSet);
  images_->AddModuleIcon(res::ModuleInstance(), res::kIconTermWithChildren);
  images_->AddModuleIcon(res::ModuleInstance(), res::kIconTerm);
  tree->SetImageList(images_.get());
  const std::u16string shown = TaxonomyDisplayText(property_.value);
  SetDlgItemText(ids::kPickedEdit, shown);
  FillTree(*tree, SplitLabels(shown));
  tree->SetFocus();
  return false;
}

// Walks the terms breadth-first. A queue entry pairs a tree item with the name its children are
// stored under. If the root is Colours, with Red below it and Dark below Red, the queue handles
// Colours, Red and then Dark, which has no children and keeps the leaf image.
void CEditPropMetadataDlg::FillTree(pd::TreeView& tree, const std::vector<std::u16string>& chosenLabels) {
  const pd::TreeItem root = tree.InsertItem(TaxonomyLabel(property_.rootText), pd::kTreeRoot, kImageTermSet);
  std::deque<std::pair<pd::TreeItem, std::u16string>> queue{{root, property_.rootText}};
  // Terms are keyed by their parent's name: each name is expanded once.
  std::set<std::u16string> expanded;
  while (!queue.empty()) {
    const auto [parent, name] = queue.front();
    queue.pop_front();
    const auto [first, last] = property_.terms.equal_range(name);
    // Testing for children first means that only names with children are recorded as expanded. A
    // name met again becomes a leaf, so a cycle such as A above B above A ends at the second A
    // instead of growing the tree forever.
    if (first == last || !expanded.insert(name).second) {
      tree.SetItemImage(parent, kImageTerm);
      continue;
    }
    for (auto child = first; child != last; ++child) {
      const std::u16string text = TaxonomyLabel(child->second.first);
      const pd::TreeItem item = tree.InsertItem(text, parent, kImageTerm);
      // This is the address of the map entry itself, not of a copy; OnOK reads the second text of
      // the term through it.
      tree.SetItemData(item, reinterpret_cast<std::uintptr_t>(&*child));
      if (std::find(chosenLabels.begin(), chosenLabels.end(), text) != chosenLabels.end()) {
        tree.SelectItem(item);
        // OnOK rebuilds the value from picked_ alone, so the terms already chosen must be in it to
        // survive an Add. A single value is replaced by the next pick and needs no seed.
        if (multiValue_) picked_.emplace_back(item, text);
      }
      queue.emplace_back(item, child->second.first);
      if (parent != root) tree.SetItemImage(parent, kImageTermWithChildren);
    }
    tree.Expand(parent);
  }
}

// In path mode, Dark below Red below the root yields "Red:Dark"; otherwise it yields just "Dark".
std::u16string CEditPropMetadataDlg::LabelOf(const pd::TreeView& tree, pd::TreeItem item) const {
  std::u16string label = tree.GetItemText(item);
  if (!property_.pathMode) return label;
  const pd::TreeItem root = tree.GetRootItem();
  for (pd::TreeItem parent = tree.GetParentItem(item);
       parent != pd::kNoTreeItem && parent != root && parent != pd::kTreeRoot;
       parent = tree.GetParentItem(parent)) {
    label = tree.GetItemText(parent) + u":" + label;
  }
  return label;
}

bool CEditPropMetadataDlg::AddSelected() {
  const auto* tree = Get<pd::TreeView>(ids::kTermTree);
  if (tree == nullptr) return false;
  const pd::TreeItem item = tree->GetSelectedItem();
  // The root stands for the whole set and has no term record attached, so it cannot be picked.
  if (item == pd::kNoTreeItem || item == tree->GetRootItem()) return false;
  const std::u16string label = LabelOf(*tree, item);
  if (multiValue_) {
    std::u16string text = GetDlgItemText(ids::kPickedEdit);
    if (!text.empty()) text += u"; ";
    SetDlgItemText(ids::kPickedEdit, text + label);
    picked_.emplace_back(item, label);
  } else {
    picked_.assign(1, {item, label});
    SetDlgItemText(ids::kPickedEdit, label);
  }
  changed_ = true;
  return true;
}

void CEditPropMetadataDlg::Clear() {
  // Without this flag OnOK would leave the old value in place instead of writing the empty one.
  changed_ = true;
  SetDlgItemText(ids::kPickedEdit, u"");
  picked_.clear();
}

bool CEditPropMetadataDlg::OnCommand(const pd::ControlEvent& event) {
  if (event.kind == pd::ControlEventKind::kClicked) {
    if (event.controlId == ids::kAddButton) {
      AddSelected();
      return true;
    }
    if (event.controlId == ids::kClearButton) {
      Clear();
      return true;
    }
  }
  return CBaseEditPropDlg::OnCommand(event);
}

void CEditPropMetadataDlg::OnNotify(const pd::ControlEvent& event) {
  if (event.controlId != ids::kTermTree || event.kind != pd::ControlEventKind::kDoubleClicked) return;
  // With a single value the double-click also confirms; with several the dialog stays open for
  // further picks.
  if (AddSelected() && !multiValue_) OnOK();
}

void CEditPropMetadataDlg::OnOK() {
  if (changed_) {
    const auto* tree = Get<pd::TreeView>(ids::kTermTree);
    std::u16string value;
    for (const auto& [item, label] : picked_) {
      const TermRecord* record = tree != nullptr ? RecordOf(*tree, item) : nullptr;
      if (record == nullptr) continue;
      // Picks Red and Blue whose records hold r1 and b2 build "Red|r1;Blue|b2;", and the loop
      // below drops the last semicolon.
      value += label + u"|" + record->second.second + u";";
    }
    while (!value.empty() && value.back() == u';') value.pop_back();
    try {
      SetPropertyValue(property_, value);
    } catch (const EditpropException& refusal) {
      // A refused value keeps the dialog open, so the user can pick again or cancel.
      ReportEditError(refusal.editorErrorCode);
      return;
    }
  }
  EndDialog(pd::kIdOk);
}

}  // namespace tarnwick
