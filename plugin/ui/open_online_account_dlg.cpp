/*
 * Asks for a site address, offering earlier ones in a combo box, and leaves the result in the
 * public `address` member. On opening, the history fills the combo box and supplies the first
 * suggestion, and then the heading is set up in either the ribbon or the classic look. While the
 * user types, TakeComboText copies the text to `address` and enables OK when it is not empty. OnOK
 * reads the field once more, completes the scheme and stores the address in the history before
 * closing.
 */
#include "plugin/ui/open_online_account_dlg.h"

#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/label.h"
#include "plugin/res/module_instance.h"
#include "plugin/res/resource_ids.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/control_font.h"
#include "plugin/util/messages.h"

namespace tarnwick {
namespace {

namespace ids = res::add_service;
namespace pd = platform::dialogs;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRibbonHeadingColour = 0xF68D37;
constexpr std::int32_t kRibbonHeadingSize = 30;
constexpr int kClassicHeadingHeight = 28;
constexpr std::int32_t kHostLabel = 9;

// Text made up of spaces alone gives an empty string, which the callers treat as no address.
// Trailing spaces stay.
std::u16string WithoutLeadingSpaces(const std::u16string& text) {
  const std::size_t first = text.find_first_not_of(u' ');
  return first == std::u16string::npos ? std::u16string() : text.substr(first);
}

}  // namespace

CCustomStatic::CCustomStatic(pd::Dialog& dialog, std::uint32_t id) : label_(dialog.Get<pd::Label>(id)) {}

void CCustomStatic::SetText(const std::u16string& text) {
  if (label_ != nullptr) label_->SetText(text);
}

void CCustomStatic::SetBackground(std::uint32_t colour) {
  if (label_ != nullptr) label_->SetBackgroundColour(colour);
}

void CCustomStatic::SetFont(const pd::Font* font) {
  if (label_ != nullptr && font != nullptr) label_->SetFont(font);
}

COpenOnlineAccountDlg::COpenOnlineAccountDlg(pd::WindowId owner, EnteredAddresses& history)
    : Dialog(res::kDlgAddService, res::ModuleInstance(), owner), history_(history) {}

COpenOnlineAccountDlg::~COpenOnlineAccountDlg() = default;

bool COpenOnlineAccountDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  TranslateDialog(reinterpret_cast<host::WindowHandle>(window()), res::kDlgAddService);
  LoadHistory();
  if (host::HostApp::UsesRibbon()) {
    UseRibbonLook();
  } else {
    UseClassicLook();
  }
  // This has to follow LoadHistory, which sets `address` to the suggestion shown here.
  auto* combo = Get<pd::ComboBox>(ids::kAddressCombo);
  if (combo != nullptr) {
    combo->SetText(address);
    combo->BringToTop();
  }
  SetFocusTo(ids::kAddressCombo);
  // Sets the first state of the OK button, so that it starts disabled when there is nothing to
  // suggest.
  TakeComboText();
  return false;
}

void COpenOnlineAccountDlg::LoadHistory() {
  auto* combo = Get<pd::ComboBox>(ids::kAddressCombo);
  for (const std::u16string& value : history_.Load()) {
    if (combo != nullptr) combo->AddString(value);
    // The list runs from oldest to newest, so the last assignment leaves the newest address. With
    // an empty history, `address` keeps the value it had before.
    address = value;
  }
}

void COpenOnlineAccountDlg::UseRibbonLook() {
  pd::Control* label = GetControl(ids::kRibbonHeading);
  if (label == nullptr) return;
  heading_ = host::HostBackstage::CreateControl(reinterpret_cast<host::WindowHandle>(label->window()),
                                                ids::kRibbonHeading, kHostLabel);
  // Without a host control the dialog carries on with no drawn heading, and OnDestroy has nothing
  // to release.
  if (heading_ == nullptr) return;
  host::HostLabel::GetWindow(heading_);
  host::HostLabel::SetFont(heading_, kRibbonHeadingSize);
  host::HostLabel::SetTextColor(heading_, kRibbonHeadingColour);
}

void COpenOnlineAccountDlg::UseClassicLook() {
  CCustomStatic band(*this, ids::kHeadingBand);
  band.SetText(u"");
  band.SetBackground(kWhite);
  if (pd::Control* control = GetControl(ids::kHeadingBand)) control->Show(true);
  CCustomStatic heading(*this, ids::kClassicHeading);
  heading.SetText(LoadMessage(res::kStrAddServiceHeading));
  heading.SetBackground(kWhite);
  pd::Control* text = GetControl(ids::kClassicHeading);
  // The font lives in headingFont_ because the label does not own it and goes on using it after
  // this method returns.
  if (text != nullptr && ApplyFontHeight(text, kClassicHeadingHeight, headingFont_))
    heading.SetFont(headingFont_.get());
  if (text != nullptr) {
    if (pd::Control* bandControl = GetControl(ids::kHeadingBand)) {
      const pd::PixelRect bandRect = bandControl->GetRect();
      pd::PixelRect place = text->GetRect();
      // Centres the text in the band: a band at top 10 with height 60 and a text of height 28 give
      // 10 + (60 - 28) / 2 = 26.
      place.top = bandRect.top + (bandRect.height - place.height) / 2;
      text->Move(place);
    }
    text->Show(true);
  }
  HideControls({ids::kRibbonHeading});
  if (pd::Control* separator = GetControl(ids::kBandSeparator)) separator->Show(true);
  pd::Control* next = GetControl(pd::kIdOk);
  pd::Control* cancel = GetControl(pd::kIdCancel);
  if (next != nullptr && cancel != nullptr) next->Move(cancel->GetRect());
}

void COpenOnlineAccountDlg::TakeComboText() {
  address = WithoutLeadingSpaces(GetDlgItemText(ids::kAddressCombo));
  if (pd::Control* next = GetControl(pd::kIdOk)) next->Enable(!address.empty());
}

bool COpenOnlineAccountDlg::OnCommand(const pd::ControlEvent& event) {
  if (event.controlId == ids::kAddressCombo) {
    switch (event.kind) {
      case pd::ControlEventKind::kSetFocus:
        if (auto* combo = Get<pd::ComboBox>(ids::kAddressCombo)) combo->SetEditSel(0, -1);
        return true;
      case pd::ControlEventKind::kEditChanged:
        TakeComboText();
        return true;
      case pd::ControlEventKind::kSelectionChanged:
        // The edit field may still hold the old text when a combo box reports a selection, so it
        // is not read here. Remembered addresses are not empty, so OK can be enabled at once, and
        // OnOK reads the final text.
        if (pd::Control* next = GetControl(pd::kIdOk)) next->Enable(true);
        return true;
      default:
        break;
    }
  }
  return Dialog::OnCommand(event);
}

void COpenOnlineAccountDlg::OnOK() {
  address = WithoutLeadingSpaces(GetDlgItemText(ids::kAddressCombo));
  // With no address the dialog simply stays open.
  if (address.empty()) return;
  if (address.find(u"://") == std::u16string::npos) address = u"https://" + address;
  history_.Remember(address);
  EndDialog(pd::kIdOk);
}

void COpenOnlineAccountDlg::OnDestroy() {
  // The drawn heading belongs to this dialog and is released before the base class finishes its
  // own teardown.
  if (heading_ != nullptr) host::HostLabel::Destroy(heading_);
  heading_ = nullptr;
  Dialog::OnDestroy();
}

}  // namespace tarnwick
