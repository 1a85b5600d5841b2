#include "host/console_presenters.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "platform/host/text_convert.h"

namespace varnex {
namespace {

using platform::host::MessageBoxRequest;
using platform::host::ProgressBar;
using platform::host::ProgressChange;
using platform::host::Utf8;

enum Button : std::int32_t { kOk = 1, kCancel = 2, kAbort = 3, kRetry = 4, kIgnore = 5, kYes = 6, kNo = 7 };

std::vector<std::pair<const char*, std::int32_t>> ButtonsOf(std::uint32_t style) {
  switch (style & 0xF) {
    case 1:
      return {{"ok", kOk}, {"cancel", kCancel}};
    case 2:
      return {{"abort", kAbort}, {"retry", kRetry}, {"ignore", kIgnore}};
    case 3:
      return {{"yes", kYes}, {"no", kNo}, {"cancel", kCancel}};
    case 4:
      return {{"yes", kYes}, {"no", kNo}};
    case 5:
      return {{"retry", kRetry}, {"cancel", kCancel}};
    default:
      return {{"ok", kOk}};
  }
}

const char* IconName(std::uint32_t style) {
  switch (style & 0xF0) {
    case 0x10:
      return "error";
    case 0x20:
      return "question";
    case 0x30:
      return "warning";
    case 0x40:
      return "information";
    default:
      return "message";
  }
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  while (!out.empty() && out.front() == ' ') out.erase(out.begin());
  return out;
}

// The text's lines, "\r\n" or "\n" separated.
std::vector<std::string> Lines(const std::u16string& text) {
  std::vector<std::string> lines;
  std::string all = Utf8(text), line;
  for (char c : all) {
    if (c == '\r') continue;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  lines.push_back(line);
  return lines;
}

std::int32_t ShowMessageBox(platform::dialogs::Console& console, const MessageBoxRequest& request) {
  const auto buttons = ButtonsOf(request.style);
  const std::vector<std::string> lines = Lines(request.text);
  console.WriteLine("[" + std::string(IconName(request.style)) + "] " + Utf8(request.caption) + ": " +
                    lines[0]);
  for (std::size_t i = 1; i < lines.size(); ++i) console.WriteLine("  " + lines[i]);
  std::string offered;
  for (const auto& [word, id] : buttons) offered += (offered.empty() ? "" : "/") + std::string(word);
  console.WriteLine("  [" + offered + "]");
  if (buttons.size() == 1) return buttons[0].second;
  const std::int32_t fallback = buttons.back().second;
  for (;;) {
    std::optional<std::string> line = console.ReadLine("answer (" + offered + "): ");
    if (!line) return fallback;
    if (const std::int32_t answer = MessageBoxAnswer(request.style, *line)) return answer;
    console.WriteLine("  answer one of " + offered);
    if (!console.interactive()) return fallback;
  }
}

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
  std::map<const ProgressBar*, int> tenthsShown;
};

int ProgressTenths(const ProgressBar& bar) {
  const long long span = static_cast<long long>(bar.high) - bar.low;
  if (span <= 0) return 0;
  long long done = static_cast<long long>(bar.position) - bar.low;
  if (done < 0) done = 0;
  if (done > span) done = span;
  return static_cast<int>(done * 10 / span);
}

std::int32_t MessageBoxAnswer(std::uint32_t style, std::string_view word) {
  const std::string wanted = Lower(word);
  for (const auto& [name, id] : ButtonsOf(style)) {
    if (wanted == name) return id;
  }
  return 0;
}

ConsolePresenters::ConsolePresenters(platform::dialogs::Console& console, bool terminal)
    : console_(console),
      terminal_(terminal),
      spinner_(std::make_unique<Spinner>()),
      progress_(std::make_unique<ProgressLines>()) {}

ConsolePresenters::~ConsolePresenters() {
  spinner_->Stop();
  if (state_ == nullptr) return;
  state_->messageBox = nullptr;
  state_->progressView = nullptr;
  state_->busyView = nullptr;
  state_->menuChooser = nullptr;
  state_->notice = nullptr;
}

void ConsolePresenters::Install(platform::host::HostState& state) {
  state_ = &state;
  state.messageBox = [this](const MessageBoxRequest& request) {
    spinner_->Stop();
    return ShowMessageBox(console_, request);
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
  state.progressView = [this](const ProgressBar& bar, ProgressChange change) {
    const int tenths = ProgressTenths(bar);
    if (terminal_) {
      if (change == ProgressChange::kClosed) {
        console_.WriteLine("");
        return;
      }
      std::string line = "\r[" + std::string(static_cast<std::size_t>(tenths) * 2, '#') +
                         std::string(static_cast<std::size_t>(10 - tenths) * 2, ' ') + "] " +
                         std::to_string(tenths * 10) + "% " + Utf8(bar.text) + "\x1b[K";
      console_.output() << line;
      console_.output().flush();
      return;
    }
    auto& shown = progress_->tenthsShown;
    if (change == ProgressChange::kClosed) {
      shown.erase(&bar);
      return;
    }
    auto [entry, added] = shown.emplace(&bar, 0);
    (void)added;
    for (int step = entry->second + 1; step <= tenths; ++step) {
      console_.WriteLine("progress " + std::to_string(step * 10) + "% " + Utf8(bar.text));
    }
    if (tenths > entry->second) entry->second = tenths;
  };
}

}  // namespace varnex
