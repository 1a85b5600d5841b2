// Chromium through its DevTools pipe, headless, against a loopback peer:
// navigation events of the page and of its frames, the form as listed, typing
// and clicking, HttpOnly cookies, and the private profile folder.
#include "platform/browser/chromium_backend.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "peer_process.h"

namespace {

using platform::browser::BrowserPage;
using platform::browser::PageControl;
using platform::browser::PageEvent;

// Looks only at the direct entries of the folder and matches them by name prefix, so other
// temporary files do not count as profiles.
std::vector<std::filesystem::path> ProfileFolders(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().starts_with("tarnwick-browser-")) found.push_back(entry.path());
  }
  return found;
}

// Gives each test its own temporary folder, page server process and backend. SetUp skips before
// creating any of them when Chromium is absent, and TearDown still runs then, so it has to cope
// with a null peer and an empty tmp_.
class ChromiumBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::browser::ChromiumAvailable()) GTEST_SKIP() << "Chromium is not installed";
    char pattern[] = "/tmp/tarnwick-browser-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    tmp_ = pattern;
    // Set before a page is opened, so that the profile folder lands under tmp_, where
    // ProfileFolders looks for it.
    setenv("TMPDIR", tmp_.c_str(), 1);
    setenv("TARNWICK_BROWSER_HEADLESS", "1", 1);
    peer_ = std::make_unique<tarnwick_test::PeerProcess>(
        "/usr/bin/python3", std::vector<std::string>{std::string(BROWSER_TEST_PEERS_DIR) + "/pages_peer.py"},
        true);
    ASSERT_TRUE(peer_->Started());
    origin_ = "http://127.0.0.1:" + std::to_string(peer_->Port());
    backend_ = platform::browser::CreateChromiumBackend();
  }

  void TearDown() override {
    peer_.reset();
    unsetenv("TMPDIR");
    // The page is a local of the test body, so it is already gone when its parent folder is
    // removed. The check for an empty name covers a skipped set-up.
    if (!tmp_.empty()) std::filesystem::remove_all(tmp_);
  }

  std::string tmp_;
  std::string origin_;
  std::unique_ptr<tarnwick_test::PeerProcess> peer_;
  std::unique_ptr<platform::browser::BrowserBackend> backend_;
};

TEST_F(ChromiumBackendTest, SignsInThroughTheFormAndReadsHttpOnlyCookies) {
  std::unique_ptr<BrowserPage> page = backend_->OpenPage();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->windowed());

  // A private profile while the page lives.
  auto profiles = ProfileFolders(tmp_);
  ASSERT_EQ(profiles.size(), 1u);
  struct stat info {};
  ASSERT_EQ(stat(profiles[0].c_str(), &info), 0);
  // The mask drops the file type bits; 0700 leaves access to the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  ASSERT_TRUE(page->Navigate(origin_ + "/form"));
  std::vector<PageEvent> events = page->Settle();
  bool topLevelForm = false, frame = false, topLevelFrame = false;
  for (const PageEvent& event : events) {
    if (event.kind != PageEvent::Kind::kNavigated) continue;
    if (event.topLevel && event.url == origin_ + "/form") topLevelForm = true;
    // A frame load wrongly reported as top level would set topLevelFrame, which must stay false,
    // instead of frame.
    if (event.url == origin_ + "/frame") (event.topLevel ? topLevelFrame : frame) = true;
  }
  EXPECT_TRUE(topLevelForm);
  EXPECT_TRUE(frame);
  EXPECT_FALSE(topLevelFrame);

  // Hidden, style-hidden and check-box inputs are left out; the password's
  // text is never read.
  std::vector<PageControl> controls = page->Controls();
  // The text at index 0 has no number, so on this page number n happens to be controls[n].
  ASSERT_EQ(controls.size(), 4u);
  EXPECT_EQ(controls[0].kind, PageControl::Kind::kText);
  EXPECT_EQ(controls[0].label, "Please sign in.");
  EXPECT_EQ(controls[1].kind, PageControl::Kind::kInput);
  EXPECT_EQ(controls[1].type, "text");
  EXPECT_EQ(controls[1].name, "user");
  EXPECT_EQ(controls[1].value, "preset");
  EXPECT_EQ(controls[2].type, "password");
  EXPECT_EQ(controls[2].value, "");
  EXPECT_EQ(controls[3].kind, PageControl::Kind::kButton);
  EXPECT_EQ(controls[3].label, "Sign In");

  // Numbers count the inputs and buttons only.
  EXPECT_EQ(page->FillInput(1, "alice"), "");
  // An empty answer means the action was done; any other text is a refusal.
  EXPECT_EQ(page->FillInput(2, "s3cret pass"), "");
  EXPECT_NE(page->FillInput(3, "x"), "");  // the button
  EXPECT_NE(page->FillInput(9, "x"), "");
  EXPECT_NE(page->PressButton(1), "");  // an input
  EXPECT_EQ(page->Controls()[1].value, "alice");
  // The password still reads as empty after it was typed. That the typing reached the page is
  // shown by the POST below.
  EXPECT_EQ(page->Controls()[2].value, "");

  EXPECT_EQ(page->PressButton(3), "");
  // The press itself reports no navigation; Settle has to run to collect the events, and the last
  // one is where the page ended up.
  events = page->Settle();
  ASSERT_FALSE(events.empty());
  EXPECT_TRUE(events.back().topLevel);
  EXPECT_EQ(events.back().url, origin_ + "/done");
  // The token was not among the listed controls yet is posted, and the space arrives as a plus
  // sign, as form encoding has it.
  EXPECT_NE(peer_->ReadOutput().find("POST token=t1&user=alice&password=s3cret+pass"), std::string::npos);

  std::optional<std::string> cookies = page->ReadCookies(origin_);
  ASSERT_TRUE(cookies);
  for (const char* cookie : {"session=s1", "seen=yes", "after=1"}) {
    EXPECT_NE(cookies->find(cookie), std::string::npos) << *cookies;
  }
  // An address on another host and port gives no value at all, rather than an empty cookie text.
  EXPECT_FALSE(page->ReadCookies("http://127.0.0.2:1"));

  // Destroying the page is what removes its profile folder, so the check must come after the
  // reset.
  page.reset();
  EXPECT_TRUE(ProfileFolders(tmp_).empty());
}

TEST_F(ChromiumBackendTest, TypingAnEmptyTextClearsTheInput) {
  std::unique_ptr<BrowserPage> page = backend_->OpenPage();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->Navigate(origin_ + "/form"));
  page->Settle();
  // An empty text is a real value to type, not a request to do nothing: the preset value must be
  // gone afterwards.
  EXPECT_EQ(page->FillInput(1, ""), "");
  EXPECT_EQ(page->Controls()[1].value, "");
}

// Stands outside the fixture, so it runs even on a machine without Chromium. The variable must
// take precedence over an installed browser for the checks to hold there.
TEST(ChromiumBackendMissing, NoProgramMeansNoPage) {
  setenv("TARNWICK_CHROMIUM", "/nonexistent/chromium", 1);
  EXPECT_FALSE(platform::browser::ChromiumAvailable());
  EXPECT_EQ(platform::browser::CreateChromiumBackend()->OpenPage(), nullptr);
  unsetenv("TARNWICK_CHROMIUM");
}

}  // namespace
