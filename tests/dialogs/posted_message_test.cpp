// Posted messages: handled after the poster returns, in order; dropped
// with their window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs/window.h"
#include "tests/dialogs/backend_scope.h"
#include "tests/dialogs/recording_dialog.h"

namespace dialogs_test {
namespace {

using namespace platform::dialogs;

// One list shared by the windows and the dialog, so that it shows the order of delivery across
// them. It outlives each test, hence the clear in SetUp.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// Logs each message; message 1 posts two more while it is handled.
class LoggingWindow : public Window {
 public:
  explicit LoggingWindow(std::string name) : name_(std::move(name)) {}
  // Not owned, and must be set before message 1 arrives, which uses it unchecked.
  LoggingWindow* peer = nullptr;

  // The start and end entries would show a message delivered inside another's handler. The count
  // of 2 covers just the two new messages: the one being handled has already left the queue.
  void HandleMessage(const WindowMessage& message) override {
    Log().push_back(name_ + " " + std::to_string(message.message) + " start");
    if (message.message == 1) {
      PostMessage(peer->window(), 2, 0, 0);
      Post(3, 0, 0);
      EXPECT_EQ(PendingMessageCount(), 2u);
    }
    Log().push_back(name_ + " " + std::to_string(message.message) + " end");
  }

 private:
  std::string name_;
};

class PostedMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().clear();
    ASSERT_TRUE(first.Create(nullptr, u"first", 0, false));
    ASSERT_TRUE(second.Create(nullptr, u"second", 0, false));
    first.peer = &second;
  }
  // Empties the queue while the fixture's windows still exist, so that no message is left for the
  // next test.
  void TearDown() override { PumpPostedMessages(); }

  LoggingWindow first{"A"};
  LoggingWindow second{"B"};
};

TEST_F(PostedMessageTest, MessagesPostedByAHandlerWaitUntilItReturns) {
  EXPECT_TRUE(first.Post(1, 0, 0));
  EXPECT_TRUE(Log().empty());
  // One call goes on until the queue is empty, so it counts message 1 and the two posted while it
  // was handled.
  EXPECT_EQ(PumpPostedMessages(), 3u);
  EXPECT_EQ(Log(), (std::vector<std::string>{"A 1 start", "A 1 end", "B 2 start", "B 2 end", "A 3 start",
                                             "A 3 end"}));
  EXPECT_EQ(PumpPostedMessages(), 0u);
}

// Three messages wait when the second window is destroyed. Its own and its child's are dropped,
// and only the one for the first window is delivered.
TEST_F(PostedMessageTest, DestroyingAWindowDropsItsMessagesAndItsChildren) {
  LoggingWindow child("C");
  ASSERT_TRUE(child.Create(second.window(), u"child", 7, false));
  EXPECT_EQ(ChildWindows(second.window()), std::vector<WindowId>{child.window()});
  second.Post(9, 0, 0);
  child.Post(9, 0, 0);
  first.Post(8, 0, 0);
  // Taken before Destroy, to have the id of a dead window to offer as a parent below.
  const WindowId gone = second.window();
  second.Destroy();
  EXPECT_EQ(child.window(), nullptr);
  EXPECT_FALSE(second.Post(9, 0, 0));
  EXPECT_EQ(PumpPostedMessages(), 1u);
  EXPECT_EQ(Log(), (std::vector<std::string>{"A 8 start", "A 8 end"}));
  EXPECT_FALSE(child.Create(gone, u"orphan", 0, false));
}

// The hidden message window that opens downloaded files.
class MessageWindow : public Window {
 public:
  static constexpr std::uint32_t kOpenLocalCopy = kUserMessageBase + 106;
  std::vector<std::uintptr_t> opened;

  void HandleMessage(const WindowMessage& message) override {
    // Keeps the first argument as a plain number and ignores other messages.
    if (message.message == kOpenLocalCopy) opened.push_back(message.first);
  }
};

TEST_F(PostedMessageTest, AHiddenChildMessageWindowGetsMessage1130Later) {
  Window mainWindow;
  ASSERT_TRUE(mainWindow.Create(nullptr, u"Varnex Reader", 0, true));
  MessageWindow messages;
  ASSERT_TRUE(messages.Create(mainWindow.window(), u"MessageWnd", 0, false, {0, 0, 0, 0}));
  EXPECT_EQ(MessageWindow::kOpenLocalCopy, 1130u);
  EXPECT_FALSE(messages.window()->visible);
  EXPECT_EQ(messages.window()->parent, mainWindow.window());
  EXPECT_EQ(messages.window()->text, u"MessageWnd");

  // Only its address matters: it has to come through the queue unchanged and is never followed.
  int session = 0;
  EXPECT_TRUE(messages.Post(MessageWindow::kOpenLocalCopy, reinterpret_cast<std::uintptr_t>(&session), 0));
  EXPECT_TRUE(messages.opened.empty());
  PumpPostedMessages();
  EXPECT_EQ(messages.opened, std::vector<std::uintptr_t>{reinterpret_cast<std::uintptr_t>(&session)});
}

// Posts from a click handler; the message must arrive after the handler
// and before the next action.
class PostingDialog : public RecordingDialog {
 public:
  // Not owned; has to be set before DoModal, as the click handler uses it unchecked.
  Window* target = nullptr;

 protected:
  bool OnCommand(const ControlEvent& event) override {
    if (event.kind == ControlEventKind::kClicked && event.controlId == sampler::kAgree) {
      Log().push_back("handler start");
      target->Post(5, 0, 0);
      Post(6);
      Log().push_back("handler end");
      return true;
    }
    if (event.kind == ControlEventKind::kClicked && event.controlId == sampler::kRadioA) {
      Log().push_back("next action");
      return true;
    }
    return RecordingDialog::OnCommand(event);
  }
  void OnMessage(const WindowMessage& message) override {
    Log().push_back("dialog " + std::to_string(message.message));
  }

 private:
  // Goes to the dialog's own window and comes back through OnMessage, behind message 5, which was
  // posted first.
  void Post(std::uint32_t message) { PostMessage(window(), message, 0, 0); }
};

TEST_F(PostedMessageTest, TheModalLoopPumpsBetweenActions) {
  ScriptedBackendScope backend;
  // All three clicks are queued from the start, so "next action" coming last in the log shows that
  // the loop delivers posted messages before it reads another action. The last click ends the
  // dialog.
  backend->QueueActions({"click 13", "click 14", "click 2"});
  PostingDialog dialog;
  dialog.target = &second;
  dialog.DoModal();
  EXPECT_EQ(Log(), (std::vector<std::string>{"handler start", "handler end", "B 5 start", "B 5 end",
                                             "dialog 6", "next action"}));
}

}  // namespace
}  // namespace dialogs_test
