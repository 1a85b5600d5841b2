// The process's console: where the host's transcript goes and where its
// commands and the answers to dialogs, message boxes and prompts come from.
// One console per process, shared by the host and every module, so that
// commands and dialog answers are read in order from one input.
//
// Interactive when standard input is a terminal (a prompt, line editing,
// secrets not echoed); otherwise lines are read one by one from standard
// input or a script file, and the transcript is flushed before every read.
#pragma once

#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace platform::dialogs {

class Console {
 public:
  // The process console; reads standard input and writes standard output
  // until Configure() says otherwise.
  static Console& Process();

  // Reads from `input` (not owned; must outlive the console's use) and
  // writes to `output`. `interactive` turns on the prompt, line editing and
  // hidden secrets.
  void Configure(std::istream* input, std::ostream* output, bool interactive);

  // True when input and output are a terminal session.
  bool interactive() const { return interactive_; }

  // One line of transcript, flushed.
  void WriteLine(std::string_view line);

  // The next input line without its line end, after flushing the
  // transcript and (interactively) showing `prompt`. Nothing at the end of
  // input. Script lines that are empty or start with "#" are skipped.
  std::optional<std::string> ReadLine(std::string_view prompt);

  // As ReadLine, but a terminal does not echo what is typed.
  std::optional<std::string> ReadSecret(std::string_view prompt);

  std::ostream& output() { return *output_; }

 private:
  std::optional<std::string> ReadRaw(std::string_view prompt, bool secret);

  std::istream* input_ = nullptr;
  std::ostream* output_ = nullptr;
  bool interactive_ = false;
};

}  // namespace platform::dialogs
