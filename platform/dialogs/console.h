// The process's console: where the host's transcript goes and where its
// commands and the answers to dialogs, message boxes and prompts come from.
// One console per process, shared by the host and every module, so that
// commands and dialog answers are read in order from one input.
//
// Interactive when standard input is a terminal (a prompt, line editing,
// secrets not echoed); otherwise lines are read one by one from standard
// input or a script file, and the transcript is flushed before every read.
// Reads of the process's standard input also wait for the console signals
// (console_signals.h): a Ctrl-C interrupts them, a request to end ends the
// input.
//
// Refusals and errors go to the error stream and are counted, so that a
// script run can end with a failure status.
#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/dialogs/read_result.h"

namespace platform::dialogs {

class Console {
 public:
  // The process console; reads standard input, writes standard output and
  // standard error until Configure() says otherwise.
  static Console& Process();

  // Reads from `input` (not owned; must outlive the console's use) and
  // writes to `output`; refusals and errors go to `errors`, or to `output`
  // when it is null. `interactive` turns on the prompt, line editing and
  // hidden secrets.
  void Configure(std::istream* input, std::ostream* output, bool interactive, std::ostream* errors = nullptr);

  // True when input and output are a terminal session.
  bool interactive() const { return interactive_; }

  // One line of transcript, flushed. Control characters in it, line
  // breaks too, are written as escapes (visible_text.h).
  void WriteLine(std::string_view line);

  // A refusal or an error: one line on the error stream, after the
  // transcript so far, escaped as WriteLine does. Counted as a failure.
  void WriteError(std::string_view line);

  // A line redrawn in place on a terminal (a progress bar): `text` is
  // written as it is, without a line end. The next line, error, box or
  // read ends it first, so nothing is written onto its end.
  void DrawInPlace(std::string_view text);
  // Ends the line drawn in place, if one is open.
  void EndInPlaceLine();

  // Something failed that was shown elsewhere (an error message box).
  void NoteFailure() { ++failures_; }
  int failures() const { return failures_; }

  // The next input line without its line end, after flushing the
  // transcript and (interactively) showing `prompt`. Nothing at the end of
  // input. Script lines that are empty or start with "#" are skipped. A
  // Ctrl-C drops what was typed, says how to end and reads again.
  std::optional<std::string> ReadLine(std::string_view prompt);

  // As ReadLine, but an empty line is given back from a script too (the
  // answer to a box: it presses the only button, as on a terminal).
  std::optional<std::string> ReadAnswer(std::string_view prompt);

  // As ReadLine, but a Ctrl-C is given to the caller as kInterrupted.
  ReadResult ReadCommandLine(std::string_view prompt, std::string& line);

  // As ReadLine, but a terminal does not echo what is typed.
  std::optional<std::string> ReadSecret(std::string_view prompt);

  // True once a read met the end of input or the process was asked to end.
  bool inputEnded() const;

  // Called before every read (to take the busy spinner off the screen);
  // an empty function removes it.
  void SetBeforeRead(std::function<void()> hook) { beforeRead_ = std::move(hook); }

  std::ostream& output() { return *output_; }

 private:
  enum class Read { kLine, kSecret, kAnswer };
  ReadResult ReadRaw(std::string_view rawPrompt, Read kind, std::string& line);
  std::optional<std::string> ReadUntilLine(std::string_view prompt, Read kind);
  ReadResult ReadStandardInput(std::string& line);

  std::istream* input_ = nullptr;
  std::ostream* output_ = nullptr;
  std::ostream* errors_ = nullptr;
  bool interactive_ = false;
  bool ended_ = false;
  bool inPlaceOpen_ = false;
  int failures_ = 0;
  std::string pending_;  // bytes of standard input not yet given out as lines
  std::function<void()> beforeRead_;
};

}  // namespace platform::dialogs
