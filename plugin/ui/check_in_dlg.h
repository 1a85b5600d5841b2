// CCheckInDlg: the version type, comment and keep-checked-out choice of a
// check-in.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dialogs/dialog.h"
#include "plugin/docs/document_choices.h"

namespace tarnwick {

class CCheckInDlg : public platform::dialogs::Dialog {
 public:
  CCheckInDlg(std::int32_t versionMajor, std::int32_t versionMinor, platform::dialogs::WindowId parent,
              VersioningMode versioningMode);

  // Valid after DoModal() returned OK (1).
  std::u16string comment;
  CheckInType checkInType = CheckInType::kMajor;
  bool keepCheckedOut = false;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(platform::dialogs::DataExchange& exchange) override;

 private:
  void CompactForMajorVersionsOnly();
  void LabelVersionChoices();

  std::int32_t versionMajor_;
  std::int32_t versionMinor_;
  VersioningMode versioningMode_;
};

}  // namespace tarnwick
