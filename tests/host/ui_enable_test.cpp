// The host's menus, toolbar and ribbon as a plug-in builds them through the
// tables: `ui` shows what each enable handler answers, and `run` runs an
// item only when its handler allows it.
#include <sstream>

#include "host/command_loop.h"
#include "host/host_session.h"
#include "host/ui_report.h"
#include "platform/dialogs/console.h"
#include "platform/host/host_strings.h"
#include "platform/host/ui_actions.h"
#include "tests/host/host_test_support.h"

namespace {

// A command attached as client data: whether it may run, and how often it ran.
struct FakeCommand {
  // An int rather than a bool, because it is handed back unchanged as the enable handler's answer:
  // 1 allows the command, 0 disables it.
  int allowed = 1;
  int runs = 0;
  int releases = 0;
};

// Reads `allowed` at the moment of the call, so a test can flip the field between two steps and
// the next query already gives the new answer.
int Enable(void* data) { return static_cast<FakeCommand*>(data)->allowed; }
void Execute(void* data) { ++static_cast<FakeCommand*>(data)->runs; }
void ReleaseCommand(void* data) { ++static_cast<FakeCommand*>(data)->releases; }

// Host<Signature>(a, b) picks a table function by its two numbers, and the parentheses after it
// make the call. The template argument must spell out the function's real parameters, as the
// numbers carry no type.
class UiEnableTest : public host_test::HostStateTest {
 protected:
  void SetUp() override {
    HostStateTest::SetUp();
    // The console is given the addresses of the two streams. They are declared before it, so they
    // are destroyed after it, and Run can read back what a command printed.
    console_.Configure(&input_, &output_, false);
    session_ = std::make_unique<varnex::HostSession>(state(), console_);
    varnex::HostOptions options;
    // Settings go to the test's own temporary folder, so tests don't share them with each other or
    // with the user.
    options.settingsDir = folder_.path().string();
    session_->Configure(options);
    // The session registers its own tables; the helpers below use them too.
    platform::host::RegisterAllHostFunctions(tables_);
    platform::host::UseHostFunctionTables(&tables_);
  }

  void TearDown() override {
    // The session was built on state(), so it has to go before the base class tears that state
    // down.
    session_.reset();
    HostStateTest::TearDown();
  }

  // A "SPServer" menu on the menu bar with one item "Checkin" bound to `command`.
  void AddMenuItem(FakeCommand& command) {
    void* bar = Host<void*()>(20, 8)();
    void* menu = Host<void*()>(28, 0)();
    Host<void(void*, void*, const char16_t*, const char*, std::int32_t)>(27, 3)(bar, menu, u"&SharePoint",
                                                                                "SPServer", 3);
    // The item starts without handlers. Execute, Enable and the data pointer are attached in the
    // next calls, before the item is put into the menu.
    void* item = Host<void*(const char*, const char16_t*, std::int32_t, std::int32_t, void*)>(29, 0)(
        "Checkin", u"&Check In", 0, 0, nullptr);
    Host<void(void*, void (*)(void*))>(29, 13)(item, &Execute);
    Host<void(void*, int (*)(void*))>(29, 14)(item, &Enable);
    // Both handlers receive this pointer as `data`, which is what makes their cast to FakeCommand
    // valid.
    Host<void(void*, void*)>(29, 20)(item, &command);
    Host<void(void*, void*, std::int32_t)>(28, 6)(menu, item, 0);
    // Kept so that a test can call the item directly or compare a returned pointer with it.
    item_ = item;
  }

  // A "SHARE" tab with one button "Check In" bound to `command`.
  void AddRibbonButton(FakeCommand& command) {
    // The bar is null when the host has no ribbon, so the helper stops here instead of building on
    // it.
    void* bar = Host<void*()>(20, 81)();
    ASSERT_NE(bar, nullptr);
    void* tab =
        Host<void*(void*, const char*, const char16_t*)>(151, 0)(bar, "Ribbon_Category_Share", u"SHARE");
    void* panel = Host<void*(void*, const char*, const char16_t*, void*)>(152, 8)(
        tab, "SPServer Panel", u"SharePoint Integration", nullptr);
    void* element = Host<void*(void*, std::int32_t, const char*, const char16_t*, std::int32_t)>(153, 0)(
        panel, 0, "Check In", u"Check In", -1);
    void* button = Host<void*(void*)>(155, 0)(element);
    Host<void(void*, void (*)(void*))>(154, 1)(button, &Execute);
    Host<void(void*, int (*)(void*))>(154, 2)(button, &Enable);
    // Unlike the menu item, the button takes a release function along with its data, so the host
    // tells the owner when it is done with `command`.
    Host<void(void*, void*, void (*)(void*))>(154, 7)(button, &command, &ReleaseCommand);
  }

  // Empties the buffer first, so the result holds only what this one line printed and can be
  // compared as a whole.
  std::string Run(const std::string& line) {
    output_.str("");
    varnex::RunCommand(*session_, line);
    return output_.str();
  }

  // Describes the UI afresh on each call, so enable handlers are asked again. A match anywhere in
  // one line is enough, but a text can't span two lines.
  bool UiShows(const std::string& text) {
    for (const std::string& line : varnex::DescribeUi(*state().ui, true)) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // Outlives the session, which releases the ribbon's client data.
  FakeCommand command;
  host_test::TemporaryFolder folder_;
  std::istringstream input_;
  std::ostringstream output_;
  platform::dialogs::Console console_;
  std::unique_ptr<varnex::HostSession> session_;
  void* item_ = nullptr;
};

TEST_F(UiEnableTest, HostUiHasItsDefaultBarsAndPages) {
  EXPECT_TRUE(UiShows("File \"&File\""));
  EXPECT_TRUE(UiShows("Help \"&Help\""));
  EXPECT_TRUE(UiShows("Hand \"Hand\" enabled"));
  EXPECT_TRUE(UiShows("tab Home \"Home\""));
  EXPECT_NE(Host<void*(void*, const char*)>(24, 8)(Host<void*(const char*)>(20, 7)("Basic"), "Hand"),
            nullptr);
  void* bar = Host<void*()>(20, 81)();
  EXPECT_NE(Host<void*(void*, const char*)>(151, 11)(bar, "File_Main_FilePageOpen"), nullptr);
  EXPECT_NE(Host<void*(void*, const char*)>(151, 11)(bar, "File_Main_FilePageSaveAs"), nullptr);
}

TEST_F(UiEnableTest, MenuItemRunsOnlyWhileItsHandlerAllows) {
  AddMenuItem(command);

  command.allowed = 0;
  EXPECT_TRUE(UiShows("Checkin \"&Check In\" disabled"));
  EXPECT_EQ(Run("run Checkin"), "Checkin is disabled\n");
  Host<void(void*)>(29, 16)(item_);  // the plug-in's own Run obeys the same rule
  // Neither the typed command nor the direct call above got as far as Execute.
  EXPECT_EQ(command.runs, 0);

  command.allowed = 1;
  EXPECT_TRUE(UiShows("Checkin \"&Check In\" enabled"));
  // An item can be addressed by its menu's name and its own, joined with ">".
  EXPECT_EQ(Run("run SPServer>Checkin"), "ran SPServer>Checkin\n");
  // The label was given as "&Check In"; the "&" is left out when matching.
  EXPECT_EQ(Run("run Check In"), "ran Check In\n");  // by its label
  // One run by path and one by label make 2; the refused attempts added nothing.
  EXPECT_EQ(command.runs, 2);
  EXPECT_EQ(Run("run Nothing"), "no item Nothing\n");
}

TEST_F(UiEnableTest, RibbonButtonRunsOnlyWhileItsHandlerAllows) {
  AddRibbonButton(command);
  command.allowed = 0;
  EXPECT_TRUE(UiShows("Check In \"Check In\" disabled"));
  EXPECT_EQ(Run("run Check In"), "Check In is disabled\n");
  command.allowed = 1;
  EXPECT_EQ(Run("run Check In"), "ran Check In\n");
  EXPECT_EQ(command.runs, 1);
}

TEST_F(UiEnableTest, RibbonClientDataGoesBackToItsReleaseFunctionOnce) {
  AddRibbonButton(command);
  // Quitting hands the client data back, which takes `releases` from 0 to 1.
  session_->Quit();
  EXPECT_EQ(command.releases, 1);
  // A second release finds nothing left to hand back, so the count stays at 1. An owner that frees
  // its data in this callback depends on that.
  state().ui->ReleaseClientData();
  EXPECT_EQ(command.releases, 1);
}

TEST_F(UiEnableTest, ClassicHostHasNoRibbon) {
  // The flag changes after the session was configured, so both checks rely on it being read at the
  // time of the call.
  state().usesRibbon = false;
  EXPECT_EQ(Host<void*()>(20, 81)(), nullptr);
  EXPECT_EQ(Run("filepage open"), "the classic interface has no file pages\n");
}

TEST_F(UiEnableTest, PoppedUpMenuCannotPickADisabledItem) {
  AddMenuItem(command);
  void* menu = Host<void*(void*, const char*)>(27, 2)(Host<void*()>(20, 8)(), "SPServer");
  // Stands in for the user by always picking choice 0, the menu's one item. The pick is the same
  // in both calls below, so only the handler's answer can change the result.
  state().menuChooser = [](const std::vector<platform::host::MenuChoice>&) { return 0; };
  command.allowed = 0;
  EXPECT_EQ(Host<void*(void*, std::intptr_t, std::intptr_t)>(28, 11)(menu, 0, 0), nullptr);
  command.allowed = 1;
  EXPECT_EQ(Host<void*(void*, std::intptr_t, std::intptr_t)>(28, 11)(menu, 0, 0), item_);
}

TEST_F(UiEnableTest, ToolbarButtonGoesBeforeHandAndClicks) {
  void* toolbar = Host<void*(const char*)>(20, 7)("Basic");
  const std::int32_t count = Host<std::int32_t(void*)>(24, 4)(toolbar);
  std::int32_t hand = -1;
  // Finds Hand's position by asking each button for its name. `hand` stays -1 if there is no such
  // button, and the assertion after the loop then ends the test.
  for (std::int32_t i = 0; i < count; ++i) {
    platform::host::HostByteString name;
    Host<void(void*, platform::host::HostByteString*)>(23, 2)(
        Host<void*(void*, std::int32_t)>(24, 5)(toolbar, i), &name);
    if (name.value == "Hand") hand = i;
  }
  ASSERT_GE(hand, 0);
  void* button = Host<void*(const char*, std::int32_t)>(23, 0)("SPServer", 0);
  // Inserting at Hand's index pushes Hand one place on: with Hand at 2, the new button takes 2 and
  // Hand moves to 3.
  Host<void(void*, void*, std::int32_t)>(24, 10)(toolbar, button, hand);
  using Click = void (*)(void*, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t);
  // The lambda captures nothing, so it converts to the plain function pointer the table expects;
  // the command arrives through `data`.
  Click click = [](void* data, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) {
    ++static_cast<FakeCommand*>(data)->runs;
  };
  Host<void(void*, Click)>(23, 12)(button, click);
  Host<void(void*, void*)>(23, 13)(button, &command);
  EXPECT_EQ(Host<void*(void*, std::int32_t)>(24, 5)(toolbar, hand), button);
  // No enable handler was set on this button, and it runs all the same.
  EXPECT_EQ(Run("run SPServer"), "ran SPServer\n");
  EXPECT_EQ(command.runs, 1);
}

}  // namespace
