// A web page's form in a dialog, over both backends: the transcript's
// numbered items reach the page alike. In windows the items are widgets,
// a person's typing and clicks come back as the lines they stand for, a
// password is never shown, and a page with a window of its own is only
// followed.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/dialogs/control.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/qt/qt_dialog_backend.h"
#include "platform/dialogs/qt/qt_dialog_window.h"
#include "platform/dialogs/text_convert.h"
#include "tests/dialogs/backend_under_test.h"
#include "tests/dialogs/test_module.h"

namespace dialogs_test {
namespace {

using namespace platform::dialogs;

constexpr std::uint32_t kPageId = 59648;
constexpr char kPassword[] = "s3cret-pw";

// A sign-in form: 1 user name, 2 password, 3 the button. The button signs
// in (ends with OK) for alice and the right password, else says no.
class FakePage final : public Control {
 public:
  // What reaches the page goes to `received` (outlives the control).
  FakePage(Dialog& dialog, std::vector<std::string>& received)
      : Control(dialog, {kPageId, ControlKind::kBrowser, u"", {0, 0, 0, 0}, kStyleTabStop}, {0, 0, 420, 300}),
        received_(received) {}

  void Describe(ControlView& view) const override {
    if (wrong_) view.pageItems.push_back({PageItemView::Kind::kText, u"", u"", u"Wrong password."});
    view.pageItems.push_back({PageItemView::Kind::kInput, u"text", u"username", Utf16FromUtf8(user_)});
    view.pageItems.push_back({PageItemView::Kind::kInput, u"password", u"password", u""});
    view.pageItems.push_back({PageItemView::Kind::kButton, u"", u"", u"Sign In"});
  }

  std::string UserItemAction(const DialogAction& action) override {
    if (action.kind == ActionKind::kSet && action.controlId == 1) {
      user_ = action.text;
    } else if (action.kind == ActionKind::kSet && action.controlId == 2) {
      password_ = action.text;
    } else if (action.kind == ActionKind::kClick && action.controlId == 3) {
      SignIn();
    } else {
      return "no page item " + std::to_string(action.controlId);
    }
    received_.push_back((action.kind == ActionKind::kSet ? "set " : "click ") +
                        std::to_string(action.controlId));
    return {};
  }

  bool UserEnter() override {
    received_.push_back("enter");
    SignIn();
    return true;
  }

 private:
  void SignIn() {
    wrong_ = !(user_ == "alice" && password_ == kPassword);
    password_.clear();
    if (!wrong_) dialog().EndDialog(kResultOk);
  }

  std::vector<std::string>& received_;
  std::string user_;
  std::string password_;
  bool wrong_ = false;
};

// The sign-in dialog's shape: nothing but the page.
class PageDialog final : public Dialog {
 public:
  PageDialog() : Dialog(kSamplerTemplate, TestModule()) {}
  std::vector<std::string> received;  // by the page

 protected:
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    for (const ControlView& control : Describe().controls) DestroyControl(control.id);
    AddControl(std::make_unique<FakePage>(*this, received));
    SetCaption(u"http://sp.example.com/_login/default.aspx");
    return true;
  }
};

class PageFormTest : public ::testing::TestWithParam<BackendKind> {};

TEST_P(PageFormTest, NumberedItemsReachThePage) {
  struct Case {
    std::initializer_list<std::string_view> script;
    std::int32_t result;
    std::vector<std::string> received;
    std::vector<std::string> refusals;
  };
  const std::string password = std::string("set 2 ") + kPassword;
  const Case cases[] = {
      {{"set 1 alice", password, "click 3"}, kResultOk, {"set 1", "set 2", "click 3"}, {}},
      // A wrong password keeps the dialog; then the right one, sent with Enter.
      {{"set 1 alice", "set 2 nope", "click 3", password, "key 59648 enter"},
       kResultOk,
       {"set 1", "set 2", "click 3", "set 2", "enter"},
       {}},
      {{"set 7 x", "click 9", "cancel"}, kResultCancel, {}, {"no page item 7", "no page item 9"}},
      {{"set 1 bob"}, kResultCancel, {"set 1"}, {}},  // end of input
  };
  for (const Case& c : cases) {
    BackendUnderTest backend(GetParam(), c.script);
    PageDialog dialog;
    EXPECT_EQ(dialog.DoModal(), c.result) << *c.script.begin();
    EXPECT_EQ(dialog.received, c.received) << *c.script.begin();
    EXPECT_EQ(backend.refusals(), c.refusals) << *c.script.begin();
    EXPECT_EQ(backend.transcript().find(kPassword), std::string::npos) << backend.transcript();
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, PageFormTest, ::testing::ValuesIn(kAllBackends),
                         [](const auto& info) { return BackendName(info.param); });

TEST(PageFormTranscript, TheSameLinesInBothBackends) {
  std::string written[2];
  for (BackendKind kind : kAllBackends) {
    BackendUnderTest backend(kind, {"set 1 alice", "set 2 nope", "click 3", "set 5 x", "cancel"});
    PageDialog dialog;
    EXPECT_EQ(dialog.DoModal(), kResultCancel);
    written[kind == BackendKind::kWindow] = backend.transcript();
  }
  EXPECT_EQ(written[0], written[1]);
  EXPECT_NE(written[0].find("  text \"Wrong password.\""), std::string::npos) << written[0];
}

// What a modeless page dialog draws in a window, and what a person does there.
class PageWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dialog.Create(nullptr)); }

  template <class Widget>
  Widget* Item(qt::QtDialogWindow& window, int number) {
    return window.window()->findChild<Widget*>(QStringLiteral("page-item-%1").arg(number));
  }

  BackendUnderTest backend{BackendKind::kWindow, {}};  // the application
  PageDialog dialog;
};

TEST_F(PageWindowTest, ItemsAreWidgetsAndAPersonsActionsBecomeLines) {
  std::vector<std::string> lines;
  qt::QtDialogWindow window(dialog.Describe(), nullptr,
                            [&](const DialogAction& action) { lines.push_back(qt::ActionLine(action)); });
  auto* user = Item<QLineEdit>(window, 1);
  auto* password = Item<QLineEdit>(window, 2);
  auto* button = Item<QPushButton>(window, 3);
  ASSERT_TRUE(user && password && button);
  EXPECT_EQ(user->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  EXPECT_EQ(button->text(), QStringLiteral("Sign In"));

  // Typed text is sent when the field is left; leaving it unchanged sends nothing.
  user->setText(QStringLiteral("alice"));
  user->setModified(true);
  Q_EMIT user->editingFinished();
  Q_EMIT user->editingFinished();
  password->setText(QString::fromLatin1(kPassword));
  password->setModified(true);
  Q_EMIT password->editingFinished();
  button->click();
  EXPECT_EQ(lines, (std::vector<std::string>{"set 1 \"alice\"", std::string("set 2 \"") + kPassword + "\"",
                                             "click 3"}));

  // A script's lines are carried out on the widgets; a password is never drawn back.
  DialogAction set;
  set.kind = ActionKind::kSet;
  set.controlId = 1;
  set.text = "bob";
  ASSERT_TRUE(window.Actuate(set));
  EXPECT_EQ(user->text(), QStringLiteral("bob"));
  set.controlId = 7;
  EXPECT_FALSE(window.Actuate(set));  // the page refuses it itself
  EXPECT_EQ(window.GeometryJson().find(kPassword), std::string::npos);

  // A new form (the page said no) is drawn anew, the password field empty.
  DialogAction click;
  click.controlId = 3;
  EXPECT_EQ(dialog.ApplyAction(click), "");
  window.Sync(dialog.Describe());
  EXPECT_EQ(Item<QLineEdit>(window, 2)->text(), QString());
  EXPECT_NE(window.GeometryJson().find("\"widget\": \"edit\", \"password\": true"), std::string::npos);
  EXPECT_EQ(lines.size(), 3u);  // redrawing reports nothing
}

TEST_F(PageWindowTest, APageInItsOwnWindowIsFollowed) {
  qt::QtDialogBackend& windows = *backend.windowBackend();
  DialogView view = dialog.Describe();
  CurrentDialogBackend().ShowDialog(view);
  qt::QtDialogWindow* window = windows.WindowOf(view.instance);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->window()->isVisible());
  EXPECT_EQ(window->window()->windowTitle(), QStringLiteral("http://sp.example.com/_login/default.aspx"));
  EXPECT_NE(window->window()->findChild<QLabel*>(QStringLiteral("page-elsewhere")), nullptr);
  EXPECT_FALSE(Item<QLineEdit>(*window, 1)->isEnabled());

  // The caption follows the page; the transcript draws what the console draws.
  view.caption = u"http://sp.example.com/_layouts/Authenticate.aspx";
  CurrentDialogBackend().ShowDialog(view);
  EXPECT_EQ(windows.WindowOf(view.instance), window);
  EXPECT_EQ(window->window()->windowTitle(),
            QStringLiteral("http://sp.example.com/_layouts/Authenticate.aspx"));
  EXPECT_NE(backend.transcript().find("dialog 2000 \"http://sp.example.com/_layouts/Authenticate.aspx\""),
            std::string::npos)
      << backend.transcript();
  CurrentDialogBackend().DialogEnded(view, kResultCancel);
  EXPECT_EQ(windows.WindowOf(view.instance), nullptr);
}

}  // namespace
}  // namespace dialogs_test
