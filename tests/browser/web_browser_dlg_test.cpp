// The sign-in dialog on a fake browser and the scripted dialog backend: the
// caption following the page, the exact landing test, the cookie capture,
// the page's form as the user sees and works it, and the ways it ends.
#include "plugin/ui/web_browser_dlg.h"

#include <gtest/gtest.h>

#include "platform/dialogs/dialog_transcript.h"
#include "plugin/net/auth_caches.h"
#include "tests/dialogs/backend_scope.h"
#include "tests/support/bound_host.h"
#include "tests/support/fake_browser.h"

namespace tarnwick {
namespace {

using testing::FakePageScript;
namespace dialogs = platform::dialogs;
namespace browser = platform::browser;

// The same address that Run gives the dialog, so it is also the first navigation and caption the
// tests expect.
constexpr char kSignIn[] = "http://sp.example.com/_login/default.aspx?ReturnUrl=%2f";
constexpr char kLanding[] = "http://sp.example.com/_layouts/Error.aspx";

// Runs the real dialog between two fakes: the page script says what the browser reports, and the
// scripted backend plays the user. The sign-in memory they are checked against belongs to the
// process, not to the fixture.
class SignInDialogTest : public BoundHostTest {
 protected:
  void SetUp() override {
    BoundHostTest::SetUp();
    // Cleared because a cookie text kept from an earlier test would make a failed capture look
    // like a success.
    ProcessSignInMemory() = SignInMemory{};
    script_ = std::make_shared<FakePageScript>();
    browser_ = std::make_unique<testing::FakeBrowserScope>(script_);
    // Keyed by origin, without a path; tests add or clear entries to change what a site has set.
    script_->cookies["http://sp.example.com"] = "FedAuth=77; rtFa=q";
    // The text sits between the two inputs on purpose: the numbers must skip it, giving 1 for the
    // user, 2 for the password and 3 for the button.
    script_->controls = {
        {browser::PageControl::Kind::kInput, "text", "user", "", ""},
        {browser::PageControl::Kind::kText, "", "", "", "Wrong password."},
        {browser::PageControl::Kind::kInput, "password", "password", "", ""},
        {browser::PageControl::Kind::kButton, "submit", "", "", "Sign In"},
    };
  }
  void TearDown() override {
    browser_.reset();
    BoundHostTest::TearDown();
  }

  // The actions are queued first because DoModal does not return until the dialog has ended. An
  // empty landing text stands for the usual landing address. Actions the dialog did not get to
  // stay queued, which some tests check.
  std::int32_t Run(std::initializer_list<std::string_view> actions, std::u16string landing = u"") {
    backend_->QueueActions(actions);
    CWebBrowserDlg dialog(u"http://sp.example.com");
    dialog.SetAddresses(
        u"http://sp.example.com/_login/default.aspx?ReturnUrl=%2f",
        landing.empty() ? std::u16string(u"http://sp.example.com/_layouts/Error.aspx") : landing);
    return dialog.DoModal();
  }

  // The captions the backend was shown, in order, without repeats.
  std::vector<std::u16string> Captions() {
    std::vector<std::u16string> captions;
    for (const auto& view : backend_->views()) {
      // Only neighbours are compared, so a caption that returns after another one is listed again.
      if (captions.empty() || captions.back() != view.caption) captions.push_back(view.caption);
    }
    return captions;
  }

  // Installed when the fixture is constructed and taken out when it is destroyed, so it is in
  // place during both SetUp and TearDown.
  dialogs_test::ScriptedBackendScope backend_;
  std::shared_ptr<FakePageScript> script_;
  std::unique_ptr<testing::FakeBrowserScope> browser_;
};

TEST_F(SignInDialogTest, CaptionFollowsTopLevelPagesButNotFrames) {
  // The first entry answers the initial load and the others one click each. The frame at the
  // landing address must neither change the caption nor end the dialog, so the third entry is
  // still reached.
  script_->settles = {
      {FakePageScript::TopLevel(kSignIn), FakePageScript::Frame("http://ads.example.com/frame")},
      {FakePageScript::Frame("http://sp.example.com/_layouts/Error.aspx")},  // a frame at the landing address
      {FakePageScript::TopLevel("http://sp.example.com/_login/default.aspx")},
  };
  EXPECT_EQ(Run({"click 3", "click 3", "cancel"}), dialogs::kIdCancel);
  EXPECT_EQ(Captions(),
            (std::vector<std::u16string>{u"http://sp.example.com/_login/default.aspx?ReturnUrl=%2f",
                                         u"http://sp.example.com/_login/default.aspx"}));
  // Only the opening address is navigated to by the dialog; the clicks are left to the page.
  EXPECT_EQ(script_->navigations, std::vector<std::string>{kSignIn});
  EXPECT_TRUE(ProcessSignInMemory().cookieText.empty());
  EXPECT_EQ(script_->pagesClosed, 1);
}

TEST_F(SignInDialogTest, LandingAddressMustMatchExactly) {
  // landing header, address reached, the dialog's result
  const std::vector<std::tuple<std::u16string, std::string, std::int32_t>> cases = {
      {u"http://sp.example.com/_layouts/Error.aspx", kLanding, dialogs::kIdOk},
      {u"http://sp.example.com/_layouts/error.aspx", kLanding, dialogs::kIdCancel},
      {u"http://sp.example.com/_layouts/Error.aspx", "http://sp.example.com/_layouts/Error.aspx?x=1",
       dialogs::kIdCancel},
      {u"http://sp.example.com/_layouts/Error.aspx", "http://SP.example.com/_layouts/Error.aspx",
       dialogs::kIdCancel},
  };
  // The first row alone ends with OK. The others differ from the landing address in letter case or
  // by a query, so the dialog stays open until the cancel action.
  for (const auto& [landing, reached, result] : cases) {
    SCOPED_TRACE(reached);
    ProcessSignInMemory().cookieText.clear();
    script_->settles = {{FakePageScript::TopLevel(kSignIn)}, {FakePageScript::TopLevel(reached)}};
    EXPECT_EQ(Run({"click 3", "cancel"}, landing), result);
    // The cookie text must be filled exactly when the result is OK.
    EXPECT_EQ(ProcessSignInMemory().cookieText.empty(), result != dialogs::kIdOk);
  }
}

TEST_F(SignInDialogTest, CookiesOfTheReachedSiteAreCaptured) {
  // The dialog was opened for the site without a port, which has cookies of its own in the script.
  // Finding the other text proves that the origin of the page reached decides which cookies are
  // read.
  script_->cookies["http://sp.example.com:8080"] = "FedAuth=port";
  script_->settles = {{FakePageScript::TopLevel(kSignIn)},
                      {FakePageScript::TopLevel("http://sp.example.com:8080/_layouts/Error.aspx")}};
  EXPECT_EQ(Run({"click 3"}, u"http://sp.example.com:8080/_layouts/Error.aspx"), dialogs::kIdOk);
  EXPECT_EQ(script_->cookieReads, std::vector<std::string>{"http://sp.example.com:8080"});
  EXPECT_EQ(ProcessSignInMemory().cookieText, u"FedAuth=port");

  // Landed, but the site set no cookie: Cancel.
  script_->cookies.clear();
  ProcessSignInMemory().cookieText.clear();
  script_->settles = {{FakePageScript::TopLevel(kLanding)}};
  // No action is needed: the first load already arrives at the landing address. With no cookie to
  // keep, the match alone is not enough for OK.
  EXPECT_EQ(Run({}), dialogs::kIdCancel);
  EXPECT_TRUE(ProcessSignInMemory().cookieText.empty());
}

TEST_F(SignInDialogTest, FormIsShownAndWorkedByNumber) {
  // The three empty entries match the three actions that reach the page; number 7 is refused and
  // never gets there.
  script_->settles = {{FakePageScript::TopLevel(kSignIn)}, {}, {}, {}};
  EXPECT_EQ(Run({"set 1 alice", "set 2 hunter2", "set 7 x", "click 3", "cancel"}), dialogs::kIdCancel);
  // Numbers count inputs and buttons; the text between them has none.
  EXPECT_EQ(script_->filled,
            (std::vector<std::pair<std::size_t, std::string>>{{1, "alice"}, {2, "hunter2"}}));
  EXPECT_EQ(script_->pressed, std::vector<std::size_t>{3});
  ASSERT_EQ(backend_->refusals().size(), 1u);
  EXPECT_NE(backend_->refusals()[0].find("no item"), std::string::npos);

  const dialogs::DialogView& last = backend_->views().back();
  // No top-level page followed the first, so the caption is still the sign-in address.
  EXPECT_EQ(dialogs::DialogHeaderLine(last), std::string("dialog 1054 \"") + kSignIn + "\"");
  std::vector<std::string> lines;
  for (const auto& block : dialogs::DialogControlBlocks(last))
    lines.insert(lines.end(), block.begin(), block.end());
  // The user's input shows what was typed, while the password's line stays empty although the page
  // received the text.
  EXPECT_EQ(lines,
            (std::vector<std::string>{"  1 input text \"user\" \"alice\"", "  text \"Wrong password.\"",
                                      "  2 input password \"password\" \"\"", "  3 button \"Sign In\""}));
  // Searches each view shown during the run, not just the last, because a password visible for one
  // step would already be a leak.
  for (const auto& view : backend_->views()) {
    for (const auto& block : dialogs::DialogControlBlocks(view)) {
      for (const auto& line : block) EXPECT_EQ(line.find("hunter2"), std::string::npos);
    }
  }
}

TEST_F(SignInDialogTest, EndsWithoutTheLandingPage) {
  // Closing the browser's window.
  script_->settles = {{FakePageScript::TopLevel(kSignIn)}, {FakePageScript::Closed()}};
  // The closing is reported after the click, so the set action is never read and remains as the
  // one pending action.
  EXPECT_EQ(Run({"click 3", "set 1 never"}), dialogs::kIdCancel);
  EXPECT_EQ(backend_->pendingActions(), 1u);
  backend_->QueueActions({});

  // The end of input.
  script_->settles = {{FakePageScript::TopLevel(kSignIn)}};
  EXPECT_EQ(Run({}), dialogs::kIdCancel);

  // Enter goes to the page, not to an OK that would end the sign-in.
  script_->settles = {{FakePageScript::TopLevel(kSignIn)}, {}};
  EXPECT_EQ(Run({"key 59648 enter", "cancel"}), dialogs::kIdCancel);
  EXPECT_TRUE(ProcessSignInMemory().cookieText.empty());
}

// Posts the private end message to the running sign-in before each action.
class PostingBackend final : public dialogs::DialogBackend {
 public:
  explicit PostingBackend(std::uintptr_t wParam) : wParam_(wParam) {}
  std::optional<dialogs::DialogAction> NextDialogAction(const dialogs::DialogView&) override {
    // The running dialog is looked up on each request, since the backend is installed before the
    // dialog exists. With none running, the empty answer below ends the input.
    if (CWebBrowserDlg* running = RunningSignInDialog()) {
      dialogs::PostMessage(running->window(), kMsgEndSignIn, wParam_, 0);
      std::string error;
      // Moving the focus does not end a sign-in, so the result the test sees has to come from the
      // posted message.
      return dialogs::ParseDialogAction("focus 59648", error);
    }
    return std::nullopt;
  }
  void RefuseDialogAction(const dialogs::DialogView&, std::string_view) override {}
  void DialogEnded(const dialogs::DialogView&, std::int32_t) override {}
  std::int32_t ShowMessageBox(const dialogs::MessageBoxView&) override { return dialogs::kResultOk; }
  dialogs::CredentialPromptAnswer ShowCredentialPrompt(const dialogs::CredentialPromptView&) override {
    return {};
  }

 private:
  std::uintptr_t wParam_;
};

TEST_F(SignInDialogTest, PrivateMessageEndsTheRunningSignIn) {
  // The value 7 shows that being nonzero is not enough: of the three values tried, only 1 gives
  // OK.
  for (const auto& [wParam, result] : {std::pair{1u, dialogs::kIdOk}, std::pair{0u, dialogs::kIdCancel},
                                       std::pair{7u, dialogs::kIdCancel}}) {
    script_->settles = {{FakePageScript::TopLevel(kSignIn)}};
    // Replaces the fixture's scripted backend for one round. It is put back below, before the
    // fixture's own scope restores the one it replaced.
    auto previous = dialogs::InstallDialogBackend(std::make_unique<PostingBackend>(wParam));
    std::int32_t ended = 0;
    {
      CWebBrowserDlg dialog(u"http://sp.example.com");
      dialog.SetAddresses(u"http://sp.example.com/l", u"http://sp.example.com/x");
      ended = dialog.DoModal();
      // Checked while the dialog object still exists, so it is the end of DoModal, not the
      // destructor, that must clear the pointer.
      EXPECT_EQ(RunningSignInDialog(), nullptr);  // not left pointing at a gone dialog
    }
    dialogs::InstallDialogBackend(std::move(previous));
    EXPECT_EQ(ended, result);
  }
}

TEST_F(SignInDialogTest, BrowserThatCannotStartSaysSo) {
  // The page cannot be opened, so the user gets one message box and the result is Cancel without
  // the dialog asking for an action.
  browser_->backend().canOpen = false;
  EXPECT_EQ(Run({"cancel"}), dialogs::kIdCancel);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_NE(shown_[0].text.find(u"could not be started"), std::u16string::npos);
  // The queued cancel is still there, which tells this Cancel apart from one the user chose.
  EXPECT_EQ(backend_->pendingActions(), 1u);  // never shown
}

}  // namespace
}  // namespace tarnwick
