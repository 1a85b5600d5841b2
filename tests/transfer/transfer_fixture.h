// A document engine bound to the substitute host, with the scripted
// transport, a private temporary directory, and recording slots for the
// host's progress bar (22:*) and frames (146:*).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/temp_directory.h"
#include "plugin/docs/main_view.h"
#include "plugin/docs/progress_calculators.h"
#include "plugin/docs/progress_display.h"
#include "plugin/net/auth_caches.h"
#include "plugin/net/doc_web_services.h"
#include "plugin/net/http_downloader.h"
#include "plugin/net/local_copies.h"
#include "plugin/net/temp_file_names.h"
#include "plugin/util/utf8_units.h"
#include "tests/support/bound_host.h"
#include "tests/support/relay_transport.h"
#include "tests/support/scripted_transport.h"

namespace tarnwick {

// What the host's progress functions were asked.
struct ProgressLog {
  int creates = 0;
  int closes = 0;
  bool open = false;
  std::int32_t low = 0;
  // Below `low`, so a test can tell that no range was ever set.
  std::int32_t high = -1;
  // Each position in the order it was set; the range and the text keep only their latest value.
  std::vector<std::int32_t> positions;
  std::u16string text;
  // Begin, finish and close share this count: one frame taken through the three adds 3.
  int frameCalls = 0;
};

// The slots hold plain functions with no object of their own, so they find the running test's log
// here. TransferTest sets it in SetUp and clears it in TearDown; a slot called outside that span
// would dereference null.
inline ProgressLog* g_progressLog = nullptr;

namespace recording_host {
// Handles are made up from the count, 0x1001 for the first bar and 0x1002 for the second, so they
// are non-null and differ. They point at nothing and must not be dereferenced.
inline host::ProgressBarHandle Create(host::WindowHandle, std::int32_t) {
  ++g_progressLog->creates;
  g_progressLog->open = true;
  return reinterpret_cast<host::ProgressBarHandle>(
      static_cast<std::uintptr_t>(0x1000 + g_progressLog->creates));
}
inline void SetRange(host::ProgressBarHandle, std::int32_t low, std::int32_t high) {
  g_progressLog->low = low;
  g_progressLog->high = high;
}
inline std::int32_t SetPosition(host::ProgressBarHandle, std::int32_t value) {
  g_progressLog->positions.push_back(value);
  return 1;
}
inline void SetText(host::ProgressBarHandle, const char16_t* text) { g_progressLog->text = text; }
inline void Close(host::ProgressBarHandle) {
  ++g_progressLog->closes;
  g_progressLog->open = false;
}
// Every frame gets the same non-null token, so the log can't tell one frame from another.
inline host::FrameToken FrameBegin() {
  ++g_progressLog->frameCalls;
  return reinterpret_cast<host::FrameToken>(0x2000);
}
inline void FrameFinish(host::FrameToken) { ++g_progressLog->frameCalls; }
inline void FrameClose(host::FrameToken, host::WindowHandle) { ++g_progressLog->frameCalls; }
}  // namespace recording_host

// A notification window that records what it was told and shows the
// standard download messages.
class RecordingWindow final : public DownloadNotifyWindow {
 public:
  bool IsWindow() const override { return alive; }
  // The standard messages; the failure line is heard by its own test.
  void ReportDownloadError(std::uint32_t errorCode, std::uint32_t httpStatus,
                           const std::u16string&) override {
    // Recorded before the message is shown, so the entry is there whatever the display does. The
    // text argument is not kept.
    errors.push_back({errorCode, httpStatus});
    ShowDownloadError(errorCode, httpStatus);
  }
  void Finish() override { ++finishes; }

  // A test clears this to play a window that has gone away.
  bool alive = true;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> errors;
  int finishes = 0;
};

// Gives each test its own log, temporary root and scripted transport. SetUp redirects process-wide
// state (TMPDIR, the copies folder, the sign-in memory) and TearDown undoes what would outlive the
// test, so a derived fixture that overrides either must call this one too.
class TransferTest : public BoundHostTest {
 protected:
  void SetUp() override {
    BoundHostTest::SetUp();
    g_progressLog = &progress_;
    tables_.Add(22, 1, recording_host::SetText);
    tables_.Add(22, 2, recording_host::SetRange);
    tables_.Add(22, 3, recording_host::SetPosition);
    tables_.Add(22, 7, recording_host::Close);
    tables_.Add(22, 8, recording_host::Create);
    tables_.Add(146, 0, recording_host::FrameBegin);
    tables_.Add(146, 2, recording_host::FrameFinish);
    tables_.Add(146, 4, recording_host::FrameClose);

    // A writable array, because mkdtemp puts the chosen name over the X's.
    char pattern[] = "/tmp/transfer-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    tempRoot_ = pattern;
    // Copied before setenv below, which may invalidate the pointer. The flag keeps an unset
    // variable apart from one set to an empty string, so TearDown can restore either.
    const char* previous = getenv("TMPDIR");
    hadTmpdir_ = previous != nullptr;
    if (hadTmpdir_) previousTmpdir_ = previous;
    // Must come before the two folders are asked for, so that they lie under tempRoot_; tests cut
    // that prefix from copyDirectory_.
    setenv("TMPDIR", tempRoot_.c_str(), 1);
    tempDirectory_ = platform::system::UserTempDirectory();
    ASSERT_FALSE(tempDirectory_.empty());
    std::uint32_t error = 0;
    copyDirectory_ = Utf8FromUtf16(LocalCopies::Process().CopiesFolder(error));
    ASSERT_FALSE(copyDirectory_.empty()) << error;

    UseScriptedTransport();
    // This memory belongs to the process, so a sign-in from an earlier test would otherwise carry
    // over.
    ProcessSignInMemory() = SignInMemory{};
    engine_.SetTarget(u"sp.example.com", u"sp.example.com", u"http://", 80);
    engine_.MarkTargetSet();
  }

  void TearDown() override {
    // The process folder is released while its directory still exists, and the display is closed
    // while g_progressLog is still set, since closing a bar may call the recording slot. Both must
    // stay ahead of the removal and the reset below.
    LocalCopies::Process().ReleaseProcessFolder();
    TheProgressDisplay().Close();
    if (hadTmpdir_) {
      setenv("TMPDIR", previousTmpdir_.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
    // With an error code the removal reports failure instead of throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(tempRoot_, ignored);
    g_progressLog = nullptr;
    BoundHostTest::TearDown();
  }

  void UseScriptedTransport() {
    auto transport = std::make_unique<platform::http::ScriptedTransport>();
    // Kept before the move, which hands ownership to installed_. The pointer, and with it Sends(),
    // is good only until another transport is installed.
    transport_ = transport.get();
    InstallTransport(std::move(transport));
  }

  // The engines of the test send through `transport` from their next session.
  void InstallTransport(std::unique_ptr<platform::http::HttpTransport> transport) {
    // The order matters: the session closes while its old transport exists, the relay turns to the
    // new one, and only then does the assignment to installed_ destroy the old one. Assigning
    // earlier would leave the relay pointing at a dead object.
    engine_.CloseSession();
    relay_.RelayTo(*transport);
    installed_ = std::move(transport);
  }

  static platform::http::ScriptedResponse Answer(std::uint32_t status, std::string headers = {},
                                                 std::string body = {}) {
    platform::http::ScriptedResponse response;
    response.status = status;
    response.headers = std::move(headers);
    response.body = std::move(body);
    return response;
  }

  // Ends with its own line break, so further header lines can be appended directly.
  static std::string WithLength(std::size_t length) {
    return "Content-Length: " + std::to_string(length) + "\r\n";
  }

  // A file that can't be opened reads as an empty string, so comparing with "" does not prove that
  // the file exists.
  static std::string ReadWholeFile(const std::u16string& path) {
    std::ifstream in(Utf8FromUtf16(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // `name` is relative to tempRoot_, not to the temporary directory inside it, and its folder must
  // already exist. An existing file is overwritten.
  std::string WriteLocalFile(const std::string& name, const std::string& bytes) {
    const std::string path = tempRoot_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Repeatable bytes from a linear generator whose 32-bit state wraps: the first state is
  // 3554416254, and its top byte is 211. The top byte is used because the low bits of such a
  // generator repeat after a few steps. A shorter pattern is a prefix of a longer one.
  static std::string Pattern(std::size_t length) {
    std::string bytes(length, '\0');
    std::uint32_t state = 12345;
    for (char& c : bytes) {
      state = state * 1103515245u + 12345u;
      c = static_cast<char>(state >> 24);
    }
    return bytes;
  }

  std::u16string TempDirectory16() const { return Utf16FromUtf8(tempDirectory_); }
  // Where this process puts its local copies, inside TempDirectory16().
  std::u16string CopyDirectory16() const { return Utf16FromUtf8(copyDirectory_); }

  const std::vector<platform::http::RecordedSend>& Sends() const { return transport_->Sends(); }

  // The engine keeps nothing of a finished transfer: the next plain
  // request sends its own entity and its answer lands in responseBytes.
  void ExpectPlainRequestAfterTransfer() {
    transport_->Enqueue(Answer(200, WithLength(5), "plain"));
    engine_.SetRawBody("<plain/>");
    // A failed assertion leaves only this helper, not the calling test, but it does keep the
    // checks below from reading a send that may not exist.
    ASSERT_EQ(engine_.SendRequest(u"POST", u"", u"/plain"), 1);
    EXPECT_FALSE(Sends().back().streamed);
    EXPECT_EQ(Sends().back().body, "<plain/>");
    EXPECT_EQ(engine_.responseBytes(), "plain");
  }

  ProgressLog progress_;
  platform::http::ScriptedTransport* transport_ = nullptr;
  // relay_ needs a transport to refer to when it is constructed, before SetUp installs the
  // scripted one. The declaration order of installed_, relay_ and engine_ counts: they are
  // destroyed in reverse, so the engine goes while its transport still exists.
  std::unique_ptr<platform::http::HttpTransport> installed_ =
      std::make_unique<platform::http::ScriptedTransport>();
  platform::http::RelayTransport relay_{*installed_};
  std::string tempRoot_;
  std::string tempDirectory_;
  std::string copyDirectory_;
  bool hadTmpdir_ = false;
  std::string previousTmpdir_;
  CDocWebServices engine_{relay_};
};

}  // namespace tarnwick
