// CCheckInDlg: the version type, comment and keep-checked-out choice of a
// check-in.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dialogs/dialog.h"

namespace tarnwick {

class CCheckInDlg : public platform::dialogs::Dialog {
 public:
  CCheckInDlg(std::int32_t versionMajor, std::int32_t versionMinor, platform::dialogs::WindowId parent,
              std::int32_t versioningMode);

  // Valid after DoModal() returned OK (1).
  std::u16string comment;
  std::int32_t checkInType = 1;  // 0 minor, 1 major, 2 overwrite the current minor version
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
  std::int32_t versioningMode_;
};

}  // namespace tarnwick
