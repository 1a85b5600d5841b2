#include "host/console_presenters.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "platform/dialogs/dialog_backend.h"
#include "platform/dialogs/visible_text.h"
#include "platform/host/text_convert.h"

namespace varnex {
namespace {

using platform::host::MessageBoxRequest;
using platform::host::ProgressBar;
using platform::host::ProgressChange;
using platform::host::Utf8;

int ChooseFromMenu(platform::dialogs::Console& console,
                   const std::vector<platform::host::MenuChoice>& choices) {
  console.WriteLine("menu:");
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const auto& choice = choices[i];
    console.WriteLine("  " + std::to_string(i + 1) + " " + (choice.name.empty() ? "-" : choice.name) + " \"" +
                      Utf8(choice.label) + "\"" + (choice.hasSubmenu ? " >" : "") +
                      (choice.enabled ? "" : " (disabled)"));
  }
  std::optional<std::string> line = console.ReadLine("choose (number, empty for none): ");
  if (!line || line->empty()) return -1;
  try {
    const int picked = std::stoi(*line);
    return picked >= 1 && static_cast<std::size_t>(picked) <= choices.size() ? picked - 1 : -1;
  } catch (const std::exception&) {
    return -1;
  }
}

void WriteRaw(const char* text, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, text, size);
    if (written <= 0) return;
    text += written;
    size -= static_cast<std::size_t>(written);
  }
}

}  // namespace

// Turns a character on the terminal while the cursor is busy. It writes to
// the terminal directly and only one character with a backspace, so the
// transcript's own lines are not broken.
class ConsolePresenters::Spinner {
 public:
  ~Spinner() { Stop(); }
  void Start() {
    if (thread_.joinable()) return;
    running_ = true;
    thread_ = std::thread([this] {
      static const char kFrames[] = {'|', '/', '-', '\\'};
      for (unsigned frame = 0; running_; ++frame) {
        const char text[2] = {kFrames[frame % 4], '\b'};
        WriteRaw(text, 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      WriteRaw(" \b", 2);
    });
  }
  void Stop() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::atomic<bool> running_{false};
  std::thread thread_;
};

struct ConsolePresenters::ProgressLines {
  struct Shown {
    int tenths = 0;
    std::string name;     // the file the bar is for, when the host knows it
    bool ranged = false;  // its range is set: a text change from now on is news
  };
  std::map<const ProgressBar*, Shown> bars;
};

namespace {

// The file a transfer is for: the document being saved (an upload), else
// the newest progress frame, which a plug-in opens for a download.
std::string TransferName(const platform::host::HostState& state) {
  const platform::host::DocumentModel& documents = *state.documents;
  if (const platform::host::Document* saving = documents.saving()) return saving->path.filename().string();
  if (const platform::host::DocumentFrame* frame = documents.newestFrame()) return Utf8(frame->title);
  return {};
}

// On a terminal the running bar says how to stop the transfer.
constexpr const char* kCancelHint = "  (Ctrl-C cancels)";

std::string BarCaption(const ProgressBar& bar, const std::string& name) {
  std::string caption = Utf8(bar.text);
  if (!name.empty() && caption.find(name) == std::string::npos)
    caption += (caption.empty() ? "" : " ") + name;
  return caption;
}

}  // namespace

int ProgressTenths(const ProgressBar& bar) {
  const long long span = static_cast<long long>(bar.high) - bar.low;
  if (span <= 0) return 0;
  long long done = static_cast<long long>(bar.position) - bar.low;
  if (done < 0) done = 0;
  if (done > span) done = span;
  return static_cast<int>(done * 10 / span);
}

ConsolePresenters::ConsolePresenters(platform::dialogs::Console& console, bool terminal)
    : console_(console),
      terminal_(terminal),
      spinner_(std::make_unique<Spinner>()),
      progress_(std::make_unique<ProgressLines>()) {}

ConsolePresenters::~ConsolePresenters() {
  spinner_->Stop();
  console_.SetBeforeRead({});
  if (state_ == nullptr) return;
  state_->messageBox = nullptr;
  state_->progressView = nullptr;
  state_->busyView = nullptr;
  state_->menuChooser = nullptr;
  state_->notice = nullptr;
}

void ConsolePresenters::Install(platform::host::HostState& state) {
  state_ = &state;
  // Message boxes are the dialog layer's, so that they read the same
  // transcript and answers as its dialogs.
  state.messageBox = [this](const MessageBoxRequest& request) {
    spinner_->Stop();
    EndProgressLine();
    return platform::dialogs::ShowMessageBox(request.text, request.caption, request.style,
                                             static_cast<platform::dialogs::WindowId>(request.owner));
  };
  state.menuChooser = [this](const std::vector<platform::host::MenuChoice>& choices) {
    return ChooseFromMenu(console_, choices);
  };
  state.notice = [this](const std::string& text) { console_.WriteLine("varnex: " + text); };
  state.busyView = [this](bool busy) {
    if (!terminal_) return;
    if (busy) {
      spinner_->Start();
    } else {
      spinner_->Stop();
    }
  };
  state.progressView = [this, &state](const ProgressBar& bar, ProgressChange change) {
    ShowProgress(state, bar, change);
  };
  // Nothing is drawn over a prompt or what is typed after it.
  console_.SetBeforeRead([this] {
    spinner_->Stop();
    EndProgressLine();
  });
}

void ConsolePresenters::EndProgressLine() { console_.EndInPlaceLine(); }

void ConsolePresenters::ShowProgress(const platform::host::HostState& state, const ProgressBar& bar,
                                     ProgressChange change) {
  auto& bars = progress_->bars;
  if (change == ProgressChange::kClosed) {
    bars.erase(&bar);
    if (terminal_) EndProgressLine();
    return;
  }
  auto [entry, added] = bars.emplace(&bar, ProgressLines::Shown{});
  if (added) entry->second.name = TransferName(state);
  const int tenths = ProgressTenths(bar);
  const std::string caption = BarCaption(bar, entry->second.name);
  if (terminal_) {
    // Drawn in place, past the console's own escaping.
    std::string line = "\r[" + std::string(static_cast<std::size_t>(tenths) * 2, '#') +
                       std::string(static_cast<std::size_t>(10 - tenths) * 2, ' ') + "] " +
                       std::to_string(tenths * 10) + "% " + platform::dialogs::VisibleText(caption) +
                       kCancelHint + "\x1b[K";
    console_.DrawInPlace(line);
    return;
  }
  if (change == ProgressChange::kRange) entry->second.ranged = true;
  // A new text on a running bar (a wait, say) gets a line of its own.
  if (change == ProgressChange::kText && entry->second.ranged && !bar.text.empty()) {
    console_.WriteLine("progress " + std::to_string(entry->second.tenths * 10) + "% " + caption);
  }
  for (int step = entry->second.tenths + 1; step <= tenths; ++step) {
    console_.WriteLine("progress " + std::to_string(step * 10) + "% " + caption);
  }
  if (tenths > entry->second.tenths) entry->second.tenths = tenths;
}

}  // namespace varnex
