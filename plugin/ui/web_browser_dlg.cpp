#include "plugin/ui/web_browser_dlg.h"

#include <chrono>

#include "platform/browser/sign_in_browser.h"
#include "platform/dialogs/dialog_backend.h"
#include "platform/http/http_layer.h"
#include "plugin/net/auth_caches.h"
#include "plugin/net/forms_sign_in_probe.h"
#include "plugin/res/module_instance.h"
#include "plugin/res/resource_ids.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"
#include "plugin/util/url_parts.h"

namespace tarnwick {
namespace dialogs = platform::dialogs;

namespace {

// A windowed sign-in left alone this long is given up.
constexpr auto kWindowedSignInLimit = std::chrono::minutes(30);
constexpr int kWindowPollMs = 250;

// Set in OnInitDialog and cleared in OnDestroy or the destructor, whichever comes first; both
// compare with `this`, so that one dialog's teardown cannot erase the entry of another.
CWebBrowserDlg*& Running() {
  static CWebBrowserDlg* running = nullptr;
  return running;
}

}  // namespace

CWebBrowserDlg* RunningSignInDialog() { return Running(); }

CWebBrowserDlg::CWebBrowserDlg(std::u16string siteAddress, dialogs::WindowId owner)
    : Dialog(res::kDlgWebSignIn, res::ModuleInstance(), owner), siteAddress_(std::move(siteAddress)) {}

CWebBrowserDlg::~CWebBrowserDlg() {
  if (Running() == this) Running() = nullptr;
}

bool CWebBrowserDlg::ProbeFormsSignIn(std::uint16_t port) {
  std::optional<FormsSignInAddresses> found =
      ProbeFormsSignInAddresses(platform::http::ProcessTransport(), siteAddress_, port);
  if (!found) {
    ShowError(res::kStrCannotConnectToServer);
    return false;
  }
  signInAddress_ = std::move(found->signIn);
  landingAddress_ = std::move(found->landing);
  return true;
}

void CWebBrowserDlg::SetAddresses(std::u16string signIn, std::u16string landing) {
  signInAddress_ = std::move(signIn);
  landingAddress_ = std::move(landing);
}

bool CWebBrowserDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  TranslateDialog(reinterpret_cast<host::WindowHandle>(window()), res::kDlgWebSignIn);
  Running() = this;

  // The placeholder only lends its rectangle, so it is read before DestroyControl makes `place`
  // unusable. Without a placeholder the browser fills the client area.
  const dialogs::Control* place = GetControl(res::web_sign_in::kBrowserPlace);
  const dialogs::PixelRect rect = place != nullptr ? place->GetRect() : GetClientRect();
  DestroyControl(res::web_sign_in::kBrowserPlace);
  std::unique_ptr<platform::browser::BrowserPage> page = platform::browser::ProcessBrowser().OpenPage();
  if (!page) {
    ShowError(res::kStrBrowserCannotStart);
    EndDialog(dialogs::kIdCancel);
    return false;
  }
  browser_ = static_cast<SimpleBrowser*>(
      AddControl(std::make_unique<SimpleBrowser>(*this, rect, std::move(page), *this)));
  SetFocusTo(SimpleBrowser::kControlId);
  if (!browser_->Navigate(signInAddress_)) {
    ShowError(res::kStrCannotConnectToServer);
    EndDialog(dialogs::kIdCancel);
    return false;
  }
  if (!IsEnding() && browser_->windowed()) WaitInBrowserWindow();
  return false;
}

// The user works in the browser's own window; the dialog follows it until
// the landing page is reached or the window is closed.
void CWebBrowserDlg::WaitInBrowserWindow() {
  // The deadline is fixed here and not renewed by activity; the steady clock keeps it immune to
  // changes of the system time.
  const auto giveUp = std::chrono::steady_clock::now() + kWindowedSignInLimit;
  while (!IsEnding()) {
    dialogs::CurrentDialogBackend().ShowDialog(Describe());
    if (std::chrono::steady_clock::now() >= giveUp) {
      EndDialog(dialogs::kIdCancel);
      break;
    }
    browser_->WaitForUser(kWindowPollMs);
    dialogs::PumpPostedMessages();
  }
}

void CWebBrowserDlg::NavigateComplete2(bool topLevel, const std::u16string& url) {
  // Frames inside the page neither move the caption nor end the sign-in.
  if (!topLevel || IsEnding()) return;
  SetCaption(url);
  // The match is exact: the landing address with an extra query or different case does not end the
  // sign-in.
  if (url == landingAddress_) CaptureCookies(url);
}

void CWebBrowserDlg::CaptureCookies(const std::u16string& reached) {
  try {
    std::optional<std::u16string> cookies = browser_->ReadCookies(SchemeAndAuthority(reached));
    if (cookies && !cookies->empty()) {
      // Stored before the dialog ends, so whoever sees OK from this path finds the cookies in
      // place. Missing or empty cookies and exceptions all become Cancel.
      ProcessSignInMemory().cookieText = std::move(*cookies);
      EndDialog(dialogs::kIdOk);
    } else {
      EndDialog(dialogs::kIdCancel);
    }
  } catch (...) {
    EndDialog(dialogs::kIdCancel);
  }
}

void CWebBrowserDlg::BrowserClosed() {
  // A close that arrives after the result is set must not turn OK into Cancel.
  if (!IsEnding()) EndDialog(dialogs::kIdCancel);
}

// Only reaching the landing page ends the sign-in with OK.
void CWebBrowserDlg::OnOK() {}

bool CWebBrowserDlg::OnKey(std::uint32_t, dialogs::Key key) {
  if (key != dialogs::Key::kEnter || browser_ == nullptr) return false;
  browser_->PressEnter();
  return true;
}

void CWebBrowserDlg::OnMessage(const dialogs::WindowMessage& message) {
  if (message.message == kMsgEndSignIn)
    EndDialog(static_cast<std::int32_t>(message.first == 1 ? dialogs::kIdOk : dialogs::kIdCancel));
}

void CWebBrowserDlg::OnDestroy() {
  browser_ = nullptr;
  if (Running() == this) Running() = nullptr;
}

}  // namespace tarnwick
