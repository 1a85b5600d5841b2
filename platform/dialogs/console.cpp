#include "platform/dialogs/console.h"

#include "platform/dialogs/line_editor.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

namespace platform::dialogs {
namespace {

// Switches terminal echo off for its lifetime.
class EchoOff {
 public:
  EchoOff() {
    if (tcgetattr(STDIN_FILENO, &saved_) == 0) {
      termios quiet = saved_;
      quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      active_ = tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
    }
  }
  ~EchoOff() {
    if (active_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  termios saved_{};
  bool active_ = false;
};

}  // namespace

Console& Console::Process() {
  static Console console = [] {
    Console c;
    c.Configure(&std::cin, &std::cout, isatty(STDIN_FILENO) && isatty(STDOUT_FILENO));
    return c;
  }();
  return console;
}

void Console::Configure(std::istream* input, std::ostream* output, bool interactive) {
  input_ = input;
  output_ = output;
  interactive_ = interactive;
}

void Console::WriteLine(std::string_view line) {
  *output_ << line << '\n';
  output_->flush();
}

std::optional<std::string> Console::ReadLine(std::string_view prompt) { return ReadRaw(prompt, false); }

std::optional<std::string> Console::ReadSecret(std::string_view prompt) { return ReadRaw(prompt, true); }

std::optional<std::string> Console::ReadRaw(std::string_view prompt, bool secret) {
  for (;;) {
    if (interactive_ && !secret && input_ == &std::cin && output_ == &std::cout) {
      output_->flush();
      return ReadEditedLine(prompt);
    }
    if (interactive_) *output_ << prompt;
    output_->flush();
    std::string line;
    bool got = false;
    if (secret && interactive_) {
      EchoOff quiet;
      got = static_cast<bool>(std::getline(*input_, line));
      *output_ << '\n';
    } else {
      got = static_cast<bool>(std::getline(*input_, line));
    }
    if (!got) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!interactive_ && (line.empty() || line[0] == '#')) continue;
    return line;
  }
}

}  // namespace platform::dialogs
