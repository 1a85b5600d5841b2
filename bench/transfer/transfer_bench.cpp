// One transfer through the plug-in's own code, for run_bench.py:
//   transfer_bench download PORT SERVER_PATH   (into $TMPDIR's user directory)
//   transfer_bench upload PORT SERVER_PATH LOCAL_FILE
// Prints "bytes=<n> seconds=<s>" (the transfer's own time, from before the
// request to its answer) and exits 0 on success.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/host/function_tables.h"
#include "platform/host/plugin_host.h"
#include "platform/http/http_layer.h"
#include "plugin/docs/progress_calculators.h"
#include "plugin/net/doc_web_services.h"
#include "plugin/net/http_downloader.h"
#include "plugin/net/http_uploader.h"
#include "plugin/util/utf8_units.h"
#include "sdk/host_api.h"

namespace {

using tarnwick::Utf16FromUtf8;

// The host's progress bar costs one call per block, as in the host.
std::int32_t CountPosition(tarnwick::host::ProgressBarHandle, std::int32_t) { return 1; }
tarnwick::host::ProgressBarHandle CreateBar(tarnwick::host::WindowHandle, std::int32_t) {
  return reinterpret_cast<tarnwick::host::ProgressBarHandle>(1);
}
void Ignore(tarnwick::host::ProgressBarHandle) {}
void IgnoreRange(tarnwick::host::ProgressBarHandle, std::int32_t, std::int32_t) {}
void IgnoreText(tarnwick::host::ProgressBarHandle, const char16_t*) {}

void BindHost(platform::host::HostFunctionTables& tables) {
  platform::host::RegisterAllHostFunctions(tables);
  tables.Add(22, 1, IgnoreText);
  tables.Add(22, 2, IgnoreRange);
  tables.Add(22, 3, CountPosition);
  tables.Add(22, 7, Ignore);
  tables.Add(22, 8, CreateBar);
  platform::host::UseHostFunctionTables(&tables);
  tarnwick::host::BindHost(reinterpret_cast<tarnwick::host::HostFunctionTableManager*>(
                               platform::host::HostFunctionTableManagerRecord()),
                           7);
}

class QuietWindow final : public tarnwick::DownloadNotifyWindow {
 public:
  bool IsWindow() const override { return true; }
  void ReportDownloadError(std::uint32_t errorCode, std::uint32_t httpStatus,
                           const std::u16string&) override {
    std::fprintf(stderr, "download failed: error %u status %u\n", errorCode, httpStatus);
  }
  void Finish() override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s download|upload PORT SERVER_PATH [LOCAL_FILE]\n", argv[0]);
    return 2;
  }
  const std::string mode = argv[1];
  const int port = std::atoi(argv[2]);
  const std::u16string serverPath = Utf16FromUtf8(argv[3]);
  platform::host::HostFunctionTables tables;
  BindHost(tables);

  tarnwick::CDocWebServices engine;
  const std::u16string authority = u"127.0.0.1:" + Utf16FromUtf8(std::to_string(port));
  engine.SetTarget(u"127.0.0.1", authority, u"http://", port);

  // libcurl's once-per-process set-up (OpenSSL reads its configuration)
  // happens before curl's own clock starts too, and in the host long before
  // a user saves; it stays out of the timed span.
  platform::http::ProcessTransport().OpenSession(platform::http::SessionSettings{});

  const auto start = std::chrono::steady_clock::now();
  std::uint64_t bytes = 0;
  bool ok = false;
  if (mode == "download") {
    QuietWindow window;
    tarnwick::CSPHttpDownloaderEx downloader(&window, engine, tarnwick::ProgressBarObserver());
    try {
      ok = downloader.Download(u"http://" + authority + serverPath) == 1;
    } catch (const tarnwick::DownloadAborted&) {
    }
    bytes = downloader.bytesReceived;
    downloader.KeepLocalFile();
  } else if (mode == "upload" && argc >= 5) {
    tarnwick::CHttpUploader uploader(serverPath, Utf16FromUtf8(argv[4]), &engine,
                                     tarnwick::ProgressBarObserver());
    bytes = uploader.Upload();
    ok = bytes != 0;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("bytes=%llu seconds=%.6f\n", static_cast<unsigned long long>(bytes), seconds);
  return ok ? 0 : 1;
}
