// How the host shows message boxes and progress when its transcript is not
// a terminal.
#include "host/console_presenters.h"

#include <sstream>

#include "platform/dialogs/console_backend.h"
#include "platform/dialogs/dialog_backend.h"
#include "tests/host/host_test_support.h"

namespace {

// Runs the presenters against string streams in place of a real console. They are installed into
// the host state, and the tests then call the host's numbered entries as a plug-in would and read
// the text that comes out.
class ConsolePresentersTest : public host_test::HostStateTest {
 protected:
  void SetUp() override {
    HostStateTest::SetUp();
    console_.Configure(&input_, &output_, false);
    presenters_ = std::make_unique<varnex::ConsolePresenters>(console_, false);
    presenters_->Install(state());
  }
  // The presenters go first, while the host state they were installed into is still set up.
  void TearDown() override {
    presenters_.reset();
    HostStateTest::TearDown();
  }

  // Host looks up an entry by two numbers and calls it with the signature written here, so that
  // signature has to match the entry's own.
  std::int32_t Box(const char16_t* text, std::uint32_t style) {
    return Host<std::int32_t(const char16_t*, std::uint32_t, const char16_t*, std::int32_t, void*)>(30, 3)(
        text, style, u"Varnex Reader", 0, nullptr);
  }

  // The streams are declared before the console that points at them, and the presenters last, so
  // destruction runs from user to used.
  std::istringstream input_;
  std::ostringstream output_;
  platform::dialogs::Console console_;
  std::unique_ptr<varnex::ConsolePresenters> presenters_;
};

TEST_F(ConsolePresentersTest, MessageBoxesGoThroughTheDialogTranscript) {
  // The backend is replaced for this test only; the previous one is kept and put back at the end.
  auto previous = platform::dialogs::InstallDialogBackend(
      std::make_unique<platform::dialogs::ConsoleDialogBackend>(console_));
  input_.str("no\n");
  // The style 0x24 appears in the transcript as a question with yes and no, and the typed "no"
  // comes back as 7.
  EXPECT_EQ(Box(u"Do you want to check in the file before closing?", 0x24), 7);
  EXPECT_NE(output_.str().find("[question yes/no] Do you want to check in the file before closing?"),
            std::string::npos)
      << output_.str();
  platform::dialogs::InstallDialogBackend(std::move(previous));
}

TEST_F(ConsolePresentersTest, ProgressWritesALineAtEachTenPercent) {
  void* bar = Host<void*(void*, std::int32_t)>(22, 8)(nullptr, 0);
  Host<void(void*, const char16_t*)>(22, 1)(bar, u"Downloading 'a.pdf'");
  Host<void(void*, std::int32_t, std::int32_t)>(22, 2)(bar, 0, 1000);
  // A step of 37 in 1000 is 3.7%, too small to jump over a tenth. The loop ends at 999, which
  // gives the nine lines from 10% to 90%; position 0 writes none.
  for (std::int32_t position = 0; position <= 1000; position += 37) {
    EXPECT_EQ(Host<std::int32_t(void*, std::int32_t)>(22, 3)(bar, position), 1);
  }
  // Only this call reaches the full range and brings the tenth line.
  Host<std::int32_t(void*, std::int32_t)>(22, 3)(bar, 1000);
  Host<void(void*)>(22, 7)(bar);
  std::istringstream lines(output_.str());
  std::vector<std::string> seen;
  for (std::string line; std::getline(lines, line);) seen.push_back(line);
  ASSERT_EQ(seen.size(), 10u);
  EXPECT_EQ(seen.front(), "progress 10% Downloading 'a.pdf'");
  EXPECT_EQ(seen.back(), "progress 100% Downloading 'a.pdf'");
  // A closed bar is gone.
  EXPECT_EQ(Host<std::int32_t(void*, std::int32_t)>(22, 3)(bar, 5), 0);
}

TEST_F(ConsolePresentersTest, ABarNamesTheFileOfItsTransfer) {
  // A download runs inside the plug-in's progress frame, named for the file.
  state().documents->CreateFrame(u"Report.pdf", nullptr);
  void* bar = Host<void*(void*, std::int32_t)>(22, 8)(nullptr, 0);
  Host<void(void*, const char16_t*)>(22, 1)(bar, u"Downloading file...");
  Host<void(void*, std::int32_t, std::int32_t)>(22, 2)(bar, 0, 10);
  Host<std::int32_t(void*, std::int32_t)>(22, 3)(bar, 10);
  Host<void(void*)>(22, 7)(bar);
  EXPECT_NE(output_.str().find("progress 100% Downloading file... Report.pdf\n"), std::string::npos)
      << output_.str();
}

TEST_F(ConsolePresentersTest, OnATerminalABarDrawnInPlaceEndsItsLineBeforeAPrompt) {
  // The first presenters are destroyed before new ones are built in terminal mode, so two sets
  // never exist at once.
  presenters_.reset();
  presenters_ = std::make_unique<varnex::ConsolePresenters>(console_, true);
  presenters_->Install(state());
  input_.str("answer\n");
  void* bar = Host<void*(void*, std::int32_t)>(22, 8)(nullptr, 0);
  Host<void(void*, std::int32_t, std::int32_t)>(22, 2)(bar, 0, 10);
  Host<std::int32_t(void*, std::int32_t)>(22, 3)(bar, 5);
  const std::string drawn = output_.str();
  EXPECT_EQ(drawn.back(), 'K') << drawn;  // still on the bar's line
  EXPECT_EQ(console_.ReadLine("> "), "answer");
  // Reading a line adds just the line end that leaves the bar's line.
  EXPECT_EQ(output_.str(), drawn + "\n");
  Host<void(void*)>(22, 7)(bar);
  EXPECT_EQ(output_.str(), drawn + "\n");  // no second line end
}

}  // namespace
