/*
 * Holds the one delegate of the process and the defaults behind it. Engines get the installed
 * delegate, or a built-in one that declines everything while none is installed.
 */
#include "plugin/net/request_delegate.h"

#include <utility>

#include "platform/system/clock.h"

namespace tarnwick {
namespace {

// Stands in until the module installs its own: with nobody to ask, every
// question is declined.
class DecliningDelegate final : public RequestDelegate {
 public:
  std::optional<StoredCredentials> AskCredentials(const std::u16string&) override { return std::nullopt; }
  bool ConfirmUntrustedCertificate(const std::u16string&) override { return false; }
  std::optional<std::u16string> RunFormsSignIn(const FormsSignInRequest&) override { return std::nullopt; }
  void TellFailure(const FailureNotice&) override {}
};

// The holder is made on first use, so it is ready even for a call during static initialisation.
std::unique_ptr<RequestDelegate>& InstalledDelegate() {
  static std::unique_ptr<RequestDelegate> installed;
  return installed;
}

}  // namespace

// SleepFor takes milliseconds: 3 seconds become 3000.
void RequestDelegate::WaitForBusyServer(std::int64_t seconds) { platform::system::SleepFor(seconds * 1000); }

bool RequestDelegate::ConfirmCertificateForOtherServer(const std::u16string& authority,
                                                       const std::u16string&) {
  return ConfirmUntrustedCertificate(authority);
}

FailureNotice MessageNotice(std::uint32_t messageId, host::WindowHandle owner) {
  FailureNotice notice;
  notice.kind = FailureKind::kMessage;
  notice.messageId = messageId;
  notice.owner = owner;
  return notice;
}

RequestDelegate& ProcessRequestDelegate() {
  static DecliningDelegate declining;
  std::unique_ptr<RequestDelegate>& installed = InstalledDelegate();
  return installed ? *installed : static_cast<RequestDelegate&>(declining);
}

// The caller owns the delegate handed back. A reference got earlier from ProcessRequestDelegate
// still points to that old one, so it must outlive such uses. Installing null brings the declining
// delegate back.
std::unique_ptr<RequestDelegate> InstallRequestDelegate(std::unique_ptr<RequestDelegate> delegate) {
  return std::exchange(InstalledDelegate(), std::move(delegate));
}

}  // namespace tarnwick
