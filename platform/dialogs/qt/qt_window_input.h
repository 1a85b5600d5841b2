// The console's input while windows are shown: script or terminal lines
// are read on a thread of their own, so that the windows stay alive while
// the host waits for its next line, and a person's actions in a window
// arrive as the lines they stand for.
//
// stream() is what the process console reads (Console::Configure). A read
// runs the Qt event loop until a line is there: one a window injected
// first, else the next line of the source, else the end of input.
#pragma once

#include <deque>
#include <functional>
#include <istream>
#include <memory>
#include <string>

class QSocketNotifier;

namespace platform::dialogs::qt {

class WindowInput {
 public:
  // Reads `source` (owned) to its end.
  explicit WindowInput(std::unique_ptr<std::istream> source);
  // Reads `source` (not owned; must live as long as the process, like std::cin).
  explicit WindowInput(std::istream& source);
  ~WindowInput();
  WindowInput(const WindowInput&) = delete;
  WindowInput& operator=(const WindowInput&) = delete;

  std::istream& stream();

  // A line a person's action in a window stands for; read before the
  // source's next line.
  void Inject(std::string line);
  // Forgets injected lines not read yet (their window has gone).
  void DropInjected();
  // True when the line read last came from a window.
  bool lastLineFromWindow() const { return lastFromWindow_; }

  // Called with every source line as it is read (null: none).
  void SetSourceLineObserver(std::function<void(const std::string& line)> observer);

 private:
  struct Shared;
  class Buffer;

  void Start();
  bool NextLine(std::string& line);

  std::shared_ptr<Shared> shared_;
  std::unique_ptr<Buffer> buffer_;
  std::unique_ptr<std::istream> stream_;
  std::deque<std::string> injected_;
  bool lastFromWindow_ = false;
  std::function<void(const std::string&)> observer_;
  std::unique_ptr<QSocketNotifier> signals_;
};

}  // namespace platform::dialogs::qt
