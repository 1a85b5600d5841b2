// CWebBrowserDlg: the forms-authentication sign-in. It asks the server
// where its sign-in page is and where a successful sign-in lands, shows the
// sign-in page, and when the page itself reaches the landing address it
// takes the site's cookies (HttpOnly ones included) into the shared cookie
// text and ends with OK.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dialogs/dialog.h"
#include "plugin/ui/simple_browser.h"

namespace tarnwick {

// The private message that ends the running sign-in: wParam 1 is OK, any
// other value Cancel.
inline constexpr std::uint32_t kMsgEndSignIn = platform::dialogs::kUserMessageBase + 100;

class CWebBrowserDlg final : public platform::dialogs::Dialog, public BrowserEventSink {
 public:
  // `siteAddress` is the site's scheme and host ("https://sp.example.com").
  explicit CWebBrowserDlg(std::u16string siteAddress, platform::dialogs::WindowId owner = nullptr);
  ~CWebBrowserDlg() override;

  // Asks the server on `port` for the sign-in and landing addresses. False,
  // after error box 1084, when it cannot be reached, gives either address
  // not, or names a landing address off the site; the dialog must then not
  // be run.
  bool ProbeFormsSignIn(std::uint16_t port);

  const std::u16string& signInAddress() const { return signInAddress_; }
  const std::u16string& landingAddress() const { return landingAddress_; }

  // For tests that run the dialog without a probe.
  void SetAddresses(std::u16string signIn, std::u16string landing);

  void NavigateComplete2(bool topLevel, const std::u16string& url) override;
  void BrowserClosed() override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnKey(std::uint32_t controlId, platform::dialogs::Key key) override;
  void OnMessage(const platform::dialogs::WindowMessage& message) override;
  void OnDestroy() override;

 private:
  void CaptureCookies(const std::u16string& reached);
  void WaitInBrowserWindow();

  std::u16string siteAddress_;
  std::u16string signInAddress_;
  std::u16string landingAddress_;
  SimpleBrowser* browser_ = nullptr;  // owned by the dialog's control list
};

// The sign-in dialog that is running, or null.
CWebBrowserDlg* RunningSignInDialog();

}  // namespace tarnwick
