// COpenOnlineAccountDlg: asks for the address of a SharePoint site to add,
// offering the addresses entered before (kept by the caller) and putting
// "https://" before an address without a scheme.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/dialog.h"
#include "platform/dialogs/font.h"
#include "sdk/host_api.h"

namespace platform::dialogs {
class Label;
}

namespace tarnwick {

// The addresses entered before, as the caller keeps them.
class EnteredAddresses {
 public:
  virtual ~EnteredAddresses() = default;
  // The remembered addresses, oldest first, none empty. Read when the
  // dialog opens.
  virtual std::vector<std::u16string> Load() = 0;
  // Keeps `address` (with its scheme) as the newest, once: called on OK.
  virtual void Remember(const std::u16string& address) = 0;
};

// A label that paints its own text on an optional background band (the
// heading of the classic look): it keeps the text, the font and the colour.
class CCustomStatic {
 public:
  // Takes over label `id` of `dialog`; nothing happens when it is missing.
  CCustomStatic(platform::dialogs::Dialog& dialog, std::uint32_t id);
  void SetText(const std::u16string& text);
  // 0 leaves the band unfilled; otherwise 0xBBGGRR.
  void SetBackground(std::uint32_t colour);
  // Not owned; it must outlive the label's use of it.
  void SetFont(const platform::dialogs::Font* font);

 private:
  platform::dialogs::Label* label_;
};

class COpenOnlineAccountDlg : public platform::dialogs::Dialog {
 public:
  // `history` must outlive the dialog.
  COpenOnlineAccountDlg(platform::dialogs::WindowId owner, EnteredAddresses& history);
  ~COpenOnlineAccountDlg() override;

  // The address after OK, with a scheme.
  std::u16string address;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(const platform::dialogs::ControlEvent& event) override;
  void OnDestroy() override;

 private:
  void LoadHistory();
  void UseRibbonLook();
  void UseClassicLook();
  void TakeComboText();

  EnteredAddresses& history_;
  host::DrawnControlHandle heading_ = nullptr;
  std::unique_ptr<platform::dialogs::Font> headingFont_;
};

}  // namespace tarnwick
