/*
 * Asks how a document is to be checked in and keeps the answers in public fields for the caller.
 * OnInitDialog first fits the layout to the versioning mode and then labels the version choices
 * with the numbers they would produce. OnOK reads the controls back; a cancelled dialog leaves the
 * fields at their defaults.
 */
#include "plugin/ui/check_in_dlg.h"

#include "platform/dialogs/data_exchange.h"
#include "plugin/res/module_instance.h"
#include "plugin/res/resource_ids.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"

namespace tarnwick {
namespace {

namespace ids = res::check_in;

std::u16string Decimal(std::int32_t number) {
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

CCheckInDlg::CCheckInDlg(std::int32_t versionMajor, std::int32_t versionMinor,
                         platform::dialogs::WindowId parent, VersioningMode versioningMode)
    : Dialog(res::kDlgCheckIn, res::ModuleInstance(), parent),
      versionMajor_(versionMajor),
      versionMinor_(versionMinor),
      versioningMode_(versioningMode) {}

bool CCheckInDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  TranslateDialog(reinterpret_cast<host::WindowHandle>(window()), res::kDlgCheckIn);
  // Minor is the preselected choice; the compact layout below replaces it with major.
  CheckDlgButton(ids::kMinorVersionRadio, true);
  if (versioningMode_ == VersioningMode::kOff || versioningMode_ == VersioningMode::kMajorOnly) {
    CompactForMajorVersionsOnly();
  }
  LabelVersionChoices();
  return true;
}

void CCheckInDlg::CompactForMajorVersionsOnly() {
  // The height of the version type block, from its heading to the comment heading. The dialog
  // shrinks by this distance and the controls below move up by it, closing the gap the hidden
  // block leaves.
  const int d = VerticalDistance(ids::kVersionTypeHeading, ids::kCommentHeading);
  ShrinkHeightBy(d);
  MoveControlsBy({ids::kCommentHeading, ids::kCommentRule, ids::kCommentEdit, ids::kKeepCheckedOutBox,
                  platform::dialogs::kIdOk, platform::dialogs::kIdCancel},
                 0, -d);
  HideControls({ids::kVersionTypeHeading, ids::kVersionTypeRule, ids::kVersionQuestion,
                ids::kMinorVersionRadio, ids::kMajorVersionRadio, ids::kOverwriteMinorRadio});
  CheckDlgButton(ids::kMajorVersionRadio, true);
  // Minor has to be cleared explicitly: OnOK tests it after major, so a hidden minor button still
  // checked would win.
  CheckDlgButton(ids::kMinorVersionRadio, false);
}

// Works from the numbers given to the constructor. With 2.3 the choices read 3 for major, 2.3 for
// minor and 2.2 for overwriting. With 0.1 there is no earlier minor version to overwrite, so that
// choice is hidden.
void CCheckInDlg::LabelVersionChoices() {
  SetDlgItemText(ids::kMajorVersionRadio,
                 Decimal(versionMajor_ + 1) + LoadMessage(res::kStrMajorVersionSuffix));
  if (versionMajor_ == 0 && versionMinor_ == 1) {
    HideControls({ids::kOverwriteMinorRadio});
  } else {
    SetDlgItemText(ids::kOverwriteMinorRadio, Decimal(versionMajor_) + u"." + Decimal(versionMinor_ - 1) +
                                                  LoadMessage(res::kStrOverwriteMinorVersionSuffix));
  }
  // A minor number of 0 leaves nothing to overwrite either, and the next minor version is 1: 2.0
  // offers 2.1.
  if (versionMinor_ == 0) {
    HideControls({ids::kOverwriteMinorRadio});
    versionMinor_ = 1;
  }
  SetDlgItemText(ids::kMinorVersionRadio, Decimal(versionMajor_) + u"." + Decimal(versionMinor_) +
                                              LoadMessage(res::kStrMinorVersionSuffix));
}

void CCheckInDlg::DoDataExchange(platform::dialogs::DataExchange& exchange) {
  platform::dialogs::ExchangeText(exchange, ids::kCommentEdit, comment);
}

void CCheckInDlg::OnOK() {
  // Runs DoDataExchange in the reading direction, which copies the edit text into the comment
  // field.
  UpdateData(true);
  if (IsDlgButtonChecked(ids::kKeepCheckedOutBox)) keepCheckedOut = true;
  if (IsDlgButtonChecked(ids::kMajorVersionRadio)) checkInType = CheckInType::kMajor;
  if (IsDlgButtonChecked(ids::kMinorVersionRadio)) checkInType = CheckInType::kMinor;
  if (IsDlgButtonChecked(ids::kOverwriteMinorRadio)) checkInType = CheckInType::kOverwriteMinor;
  EndDialog(platform::dialogs::kIdOk);
}

}  // namespace tarnwick
