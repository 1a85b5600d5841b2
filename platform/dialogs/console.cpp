#include "platform/dialogs/console.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "platform/dialogs/console_signals.h"
#include "platform/dialogs/line_editor.h"
#include "platform/dialogs/visible_text.h"

namespace platform::dialogs {
namespace {

// Switches terminal echo off for its lifetime.
class EchoOff {
 public:
  EchoOff() {
    if (tcgetattr(STDIN_FILENO, &saved_) == 0) {
      termios quiet = saved_;
      quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      // Only a change that took effect is undone by the destructor; when standard input is no
      // terminal, tcgetattr fails and nothing is touched.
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

constexpr std::string_view kInterruptedNote =
    "Ctrl-C: answer or cancel what is asked first; a second Ctrl-C ends the program";

}  // namespace

Console& Console::Process() {
  static Console console = [] {
    Console c;
    c.Configure(&std::cin, &std::cout, isatty(STDIN_FILENO) && isatty(STDOUT_FILENO), &std::cerr);
    return c;
  }();
  return console;
}

void Console::Configure(std::istream* input, std::ostream* output, bool interactive, std::ostream* errors) {
  input_ = input;
  output_ = output;
  errors_ = errors != nullptr ? errors : output;
  interactive_ = interactive;
  ended_ = false;
  inPlaceOpen_ = false;
  pending_.clear();
}

// Every line may carry server texts: their controls are written visibly.
void Console::WriteLine(std::string_view line) {
  EndInPlaceLine();
  *output_ << VisibleText(line) << '\n';
  output_->flush();
}

void Console::WriteError(std::string_view line) {
  ++failures_;
  EndInPlaceLine();
  output_->flush();
  *errors_ << VisibleText(line) << '\n';
  errors_->flush();
}

void Console::DrawInPlace(std::string_view text) {
  *output_ << text;
  output_->flush();
  inPlaceOpen_ = true;
}

void Console::EndInPlaceLine() {
  if (!inPlaceOpen_) return;
  inPlaceOpen_ = false;
  *output_ << '\n';
  output_->flush();
}

bool Console::inputEnded() const { return ended_ || ConsoleEndSignal() != 0; }

// A line, or nothing once the input has ended; an interruption is noted and
// the read goes on.
std::optional<std::string> Console::ReadUntilLine(std::string_view prompt, Read kind) {
  std::string line;
  for (;;) {
    switch (ReadRaw(prompt, kind, line)) {
      case ReadResult::kLine:
        return line;
      case ReadResult::kEnded:
        return std::nullopt;
      case ReadResult::kInterrupted:
        WriteLine(kInterruptedNote);
        break;
    }
  }
}

std::optional<std::string> Console::ReadLine(std::string_view prompt) {
  return ReadUntilLine(prompt, Read::kLine);
}

std::optional<std::string> Console::ReadAnswer(std::string_view prompt) {
  return ReadUntilLine(prompt, Read::kAnswer);
}

ReadResult Console::ReadCommandLine(std::string_view prompt, std::string& line) {
  return ReadRaw(prompt, Read::kLine, line);
}

std::optional<std::string> Console::ReadSecret(std::string_view prompt) {
  return ReadUntilLine(prompt, Read::kSecret);
}

ReadResult Console::ReadRaw(std::string_view rawPrompt, Read kind, std::string& line) {
  const std::string prompt = VisibleText(rawPrompt);
  const bool secret = kind == Read::kSecret;
  for (;;) {
    if (beforeRead_) beforeRead_();
    EndInPlaceLine();
    if (inputEnded()) {
      ended_ = true;
      return ReadResult::kEnded;
    }
    // A Ctrl-C that came while a command was working.
    if (TakeConsoleInterrupt()) return ReadResult::kInterrupted;
    const bool standardInput = input_ == &std::cin;
    ReadResult result = ReadResult::kEnded;
    line.clear();
    if (interactive_ && !secret && standardInput && output_ == &std::cout) {
      output_->flush();
      result = ReadEditedLine(prompt, line);
    } else {
      if (interactive_) *output_ << prompt;
      output_->flush();
      if (standardInput) {
        std::optional<EchoOff> quiet;
        if (secret && interactive_) quiet.emplace();
        result = ReadStandardInput(line);
        if (secret && interactive_) *output_ << '\n';
      } else if (std::getline(*input_, line)) {
        result = ReadResult::kLine;
      }
    }
    if (result == ReadResult::kEnded) ended_ = true;
    if (result != ReadResult::kLine) return result;
    SettleConsoleInterrupts();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const bool skipped = line.empty() ? kind != Read::kAnswer : line[0] == '#';
    if (!interactive_ && skipped) continue;
    return ReadResult::kLine;
  }
}

// Standard input is read through its descriptor, so that a read can wait
// for the console signals too; what comes after the line stays pending.
ReadResult Console::ReadStandardInput(std::string& line) {
  for (;;) {
    // Searched before waiting, since one read can bring several lines: "a\nb\nc" gives "a" and
    // then "b" from memory, while "c" waits for more bytes.
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      line.assign(pending_, 0, end);
      pending_.erase(0, end + 1);
      return ReadResult::kLine;
    }
    if (!WaitForInputOrSignal(STDIN_FILENO)) {
      // The wait ended without input. A request to end goes before an interrupt, and with neither
      // the wait starts again.
      if (ConsoleEndSignal() != 0) return ReadResult::kEnded;
      if (TakeConsoleInterrupt()) return ReadResult::kInterrupted;
      continue;
    }
    char chunk[4096];
    const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // A read error is treated like the end of input. A last line without a line break is still
      // given out, and the end is reported by a later call that finds pending_ empty.
      if (pending_.empty()) return ReadResult::kEnded;
      line = std::move(pending_);
      // A moved-from string has unspecified content, so it is emptied explicitly.
      pending_.clear();
      return ReadResult::kLine;
    }
    pending_.append(chunk, static_cast<std::size_t>(got));
  }
}

}  // namespace platform::dialogs
