// The interactive line editor on libedit's own wide-character interface.
// Its readline emulation is not used: that one re-sends a caught signal to
// the whole process group (the caller's shell included), and its character
// hook reads bytes, not characters. Characters are decoded in the locale's
// encoding and handed on as UTF-8, whatever that encoding is.
#include <histedit.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cwchar>
#include <memory>

#include "platform/dialogs/console_signals.h"
#include "platform/dialogs/line_editor.h"

namespace platform::dialogs {
namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x110000) {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Prompts are ASCII; anything else shows as '?'.
std::wstring WidePrompt(std::string_view prompt) {
  std::wstring wide;
  for (char c : prompt) wide += static_cast<unsigned char>(c) < 0x80 ? static_cast<wchar_t>(c) : L'?';
  return wide;
}

class LineEditor {
 public:
  LineEditor() : editor_(el_init("varnex", stdin, stdout, stderr)), history_(history_winit()) {
    if (editor_ == nullptr) return;
    HistEventW event;
    if (history_ != nullptr) {
      history_w(history_, &event, H_SETSIZE, 500);
      history_w(history_, &event, H_SETUNIQUE, 1);
      el_wset(editor_, EL_HIST, history_w, history_);
    }
    el_wset(editor_, EL_CLIENTDATA, this);
    el_wset(editor_, EL_EDITOR, L"emacs");
    el_wset(editor_, EL_PROMPT, &LineEditor::Prompt);
    el_wset(editor_, EL_GETCFN, &LineEditor::ReadCharacter);
  }
  ~LineEditor() {
    if (editor_ != nullptr) el_end(editor_);
    if (history_ != nullptr) history_wend(history_);
  }
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  bool usable() const { return editor_ != nullptr; }

  ReadResult Read(std::string_view prompt, std::string& line) {
    prompt_ = WidePrompt(prompt);
    int count = 0;
    const wchar_t* text = el_wgets(editor_, &count);
    if (text == nullptr) {
      // What was typed stays on the screen; the next output starts below.
      const int endSignal = ConsoleEndSignal();
      const bool interrupted = endSignal == 0 && TakeConsoleInterrupt();
      if (interrupted || endSignal != 0) {
        std::fputs(interrupted || endSignal == SIGINT ? "^C\n" : "\n", stdout);
        std::fflush(stdout);
      }
      return interrupted ? ReadResult::kInterrupted : ReadResult::kEnded;
    }
    std::wstring wide(text);
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r')) wide.pop_back();
    if (!wide.empty() && history_ != nullptr) {
      HistEventW event;
      history_w(history_, &event, H_ENTER, wide.c_str());
    }
    line.clear();
    for (wchar_t c : wide) AppendUtf8(line, static_cast<char32_t>(c));
    return ReadResult::kLine;
  }

 private:
  static wchar_t* Prompt(EditLine* editor) {
    LineEditor* self = nullptr;
    el_wget(editor, EL_CLIENTDATA, &self);
    static wchar_t none[] = L"";
    return self != nullptr ? self->prompt_.data() : none;
  }

  // One character in the locale's encoding. A pending signal ends the
  // line as a read error would, so that el_gets gives up the line.
  static int ReadCharacter(EditLine*, wchar_t* out) {
    char bytes[MB_LEN_MAX];
    std::size_t held = 0;
    std::mbstate_t state{};
    for (;;) {
      if (!WaitForInputOrSignal(STDIN_FILENO)) {
        errno = EINTR;
        return -1;
      }
      const ssize_t got = ::read(STDIN_FILENO, bytes + held, 1);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return got == 0 ? 0 : -1;
      ++held;
      const std::size_t used = std::mbrtowc(out, bytes + held - 1, 1, &state);
      if (used == static_cast<std::size_t>(-2) && held < sizeof bytes) continue;
      if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
        // Not a character of the locale: dropped, as the terminal would.
        held = 0;
        state = std::mbstate_t{};
        continue;
      }
      return 1;
    }
  }

  EditLine* editor_;
  HistoryW* history_;
  std::wstring prompt_;
};

}  // namespace

ReadResult ReadEditedLine(std::string_view prompt, std::string& line) {
  static LineEditor editor;
  if (!editor.usable()) return ReadResult::kEnded;
  return editor.Read(prompt, line);
}

}  // namespace platform::dialogs
