// How the host shows message boxes and progress when its transcript is not
// a terminal.
#include "host/console_presenters.h"

#include <sstream>

#include "tests/host/host_test_support.h"

namespace {

class ConsolePresentersTest : public host_test::HostStateTest {
 protected:
  void SetUp() override {
    HostStateTest::SetUp();
    console_.Configure(&input_, &output_, false);
    presenters_ = std::make_unique<varnex::ConsolePresenters>(console_, false);
    presenters_->Install(state());
  }
  void TearDown() override {
    presenters_.reset();
    HostStateTest::TearDown();
  }

  std::int32_t Box(const char16_t* text, std::uint32_t style) {
    return Host<std::int32_t(const char16_t*, std::uint32_t, const char16_t*, std::int32_t, void*)>(30, 3)(
        text, style, u"Varnex Reader", 0, nullptr);
  }

  std::istringstream input_;
  std::ostringstream output_;
  platform::dialogs::Console console_;
  std::unique_ptr<varnex::ConsolePresenters> presenters_;
};

TEST_F(ConsolePresentersTest, MessageBoxesTakeTheirAnswerFromTheScript) {
  input_.str("no\nmaybe\n");
  // An OK-only box reads nothing.
  EXPECT_EQ(Box(u"The document has been checked in successfully.", 0x40), 1);
  EXPECT_EQ(Box(u"Check in before closing?", 0x24), 7);
  // An answer the box does not offer takes its last button.
  EXPECT_EQ(Box(u"Retry?", 0x05), 2);
  // At the end of input too.
  EXPECT_EQ(Box(u"Again?", 0x24), 7);
  const std::string transcript = output_.str();
  EXPECT_NE(transcript.find("[information] Varnex Reader: The document has been checked in successfully."),
            std::string::npos);
  EXPECT_NE(transcript.find("  [yes/no]"), std::string::npos);
}

TEST_F(ConsolePresentersTest, MessageBoxAnswerWords) {
  struct Case {
    std::uint32_t style;
    const char* word;
    std::int32_t button;
  };
  for (const Case& c : {Case{0, "ok", 1}, Case{1, "Cancel", 2}, Case{4, " yes ", 6}, Case{4, "no", 7},
                        Case{4, "ok", 0}, Case{2, "ignore", 5}, Case{3, "cancel", 2}}) {
    EXPECT_EQ(varnex::MessageBoxAnswer(c.style, c.word), c.button) << c.style << " " << c.word;
  }
}

TEST_F(ConsolePresentersTest, ProgressWritesALineAtEachTenPercent) {
  void* bar = Host<void*(void*, std::int32_t)>(22, 8)(nullptr, 0);
  Host<void(void*, const char16_t*)>(22, 1)(bar, u"Downloading 'a.pdf'");
  Host<void(void*, std::int32_t, std::int32_t)>(22, 2)(bar, 0, 1000);
  for (std::int32_t position = 0; position <= 1000; position += 37) {
    EXPECT_EQ(Host<std::int32_t(void*, std::int32_t)>(22, 3)(bar, position), 1);
  }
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

}  // namespace
