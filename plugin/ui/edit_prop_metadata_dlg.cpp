#include "plugin/ui/edit_prop_metadata_dlg.h"

#include <algorithm>
#include <deque>
#include <set>

#include "platform/dialogs/image_list.h"
#include "plugin/docs/metadata/metadata.h"
#include "plugin/docs/metadata/metadata_conversions.h"
#include "plugin/res/module_instance.h"
#include "plugin/res/resource_ids.h"
#include "plugin/res/string_ids.h"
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

// The terms of a stored value "Europe:France|id1;Asia|id2"; a part without
// "|" is a label without an id.
std::vector<StoredTerm> SplitStoredTerms(const std::u16string& value) {
  std::vector<StoredTerm> terms;
  std::size_t start = 0;
  while (start < value.size()) {
    std::size_t end = value.find(u';', start);
    if (end == std::u16string::npos) end = value.size();
    const std::u16string part = value.substr(start, end - start);
    const std::size_t bar = part.find(u'|');
    if (!part.empty()) {
      terms.push_back(bar == std::u16string::npos ? StoredTerm{part, {}}
                                                  : StoredTerm{part.substr(0, bar), part.substr(bar + 1)});
    }
    start = end + 1;
  }
  return terms;
}

const TermRecord* RecordOf(const pd::TreeView& tree, pd::TreeItem item) {
  return reinterpret_cast<const TermRecord*>(tree.GetItemData(item));
}

}  // namespace

CEditPropMetadataDlg::CEditPropMetadataDlg(CMetaDataTaxonomy& property)
    : CBaseEditPropDlg(res::kDlgEditTerms, res::ModuleInstance(), nullptr),
      property_(property),
      multiValue_(property.Type == u"TaxonomyFieldTypeMulti") {
  EditColumn(&property);
}

CEditPropMetadataDlg::~CEditPropMetadataDlg() = default;

bool CEditPropMetadataDlg::OnInitDialog() {
  CBaseEditPropDlg::OnInitDialog();
  TranslateDialog(HostWindow(), res::kDlgEditTerms);
  SetDlgItemText(ids::kNameLabel, property_.DisplayName);
  auto* tree = Get<pd::TreeView>(ids::kTermTree);
  if (tree == nullptr) return true;
  tree->ModifyStyle(0, pd::kStyleHasButtons | pd::kStyleLinesAtRoot | pd::kStyleShowSelectionAlways);
  images_ = std::make_unique<pd::ImageList>(16, 16, 32);
  images_->AddModuleIcon(res::ModuleInstance(), res::kIconTermSet);
  images_->AddModuleIcon(res::ModuleInstance(), res::kIconTermWithChildren);
  images_->AddModuleIcon(res::ModuleInstance(), res::kIconTerm);
  tree->SetImageList(images_.get());
  SetDlgItemText(ids::kPickedEdit, TaxonomyDisplayText(Value()));
  const std::vector<StoredTerm> stored = SplitStoredTerms(Value());
  // Stored terms keep their server text; Add and Clear start from them.
  if (multiValue_) picked_ = stored;
  FillTree(*tree, stored);
  tree->SetFocus();
  return false;
}

bool CEditPropMetadataDlg::IsStored(const pd::TreeView& tree, pd::TreeItem item, const std::u16string& id,
                                    const std::vector<StoredTerm>& stored) const {
  // The id names the term wherever it sits; the label (a path in path
  // mode) only for a stored term without an id.
  for (const StoredTerm& term : stored) {
    if (!term.id.empty() ? term.id == id : term.label == LabelOf(tree, item)) return true;
  }
  return false;
}

void CEditPropMetadataDlg::FillTree(pd::TreeView& tree, const std::vector<StoredTerm>& stored) {
  const pd::TreeItem root = tree.InsertItem(TaxonomyLabel(property_.rootText), pd::kTreeRoot, kImageTermSet);
  std::deque<std::pair<pd::TreeItem, std::u16string>> queue{{root, property_.rootText}};
  // Terms are keyed by their parent's name: each name is expanded once.
  std::set<std::u16string> expanded;
  while (!queue.empty()) {
    const auto [parent, name] = queue.front();
    queue.pop_front();
    const auto [first, last] = property_.terms.equal_range(name);
    if (first == last || !expanded.insert(name).second) {
      tree.SetItemImage(parent, kImageTerm);
      continue;
    }
    for (auto child = first; child != last; ++child) {
      const std::u16string text = TaxonomyLabel(child->second.first);
      const pd::TreeItem item = tree.InsertItem(text, parent, kImageTerm);
      tree.SetItemData(item, reinterpret_cast<std::uintptr_t>(&*child));
      if (IsStored(tree, item, child->second.second, stored)) tree.SelectItem(item);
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
  if (item == pd::kNoTreeItem) return false;
  const TermRecord* record = RecordOf(*tree, item);
  if (item == tree->GetRootItem() || record == nullptr) {
    ShowMessageBox(LoadMessage(res::kStrTermSetRootNotATerm), {}, kMbIconExclamation, HostWindow());
    return false;
  }
  const std::u16string label = LabelOf(*tree, item);
  const std::u16string& id = record->second.second;
  if (multiValue_) {
    const bool already = std::any_of(picked_.begin(), picked_.end(),
                                     [&](const StoredTerm& term) { return !id.empty() && term.id == id; });
    if (already) return true;
    std::u16string text = GetDlgItemText(ids::kPickedEdit);
    if (!text.empty()) text += u"; ";
    SetDlgItemText(ids::kPickedEdit, text + label);
    picked_.push_back({label, id});
  } else {
    picked_.assign(1, {label, id});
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
    std::u16string value;
    for (const StoredTerm& term : picked_) {
      if (!value.empty()) value += u";";
      value += term.id.empty() ? term.label : term.label + u"|" + term.id;
    }
    try {
      Store(value);
    } catch (const EditpropException& refusal) {
      ReportEditError(refusal.editorErrorCode);
      return;
    }
  }
  EndDialog(pd::kIdOk);
}

}  // namespace tarnwick
