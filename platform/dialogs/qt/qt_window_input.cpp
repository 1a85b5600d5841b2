#include "platform/dialogs/qt/qt_window_input.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <algorithm>
#include <deque>
#include <mutex>
#include <streambuf>
#include <thread>

#include "platform/dialogs/console_signals.h"

namespace platform::dialogs::qt {

// What the reading thread and the user-interface thread share. The thread
// holds it too, so that it may outlive the input object at process end.
struct WindowInput::Shared {
  std::mutex mutex;
  std::deque<std::string> lines;
  bool ended = false;
  bool listening = true;  // false once nobody waits in the event loop
  std::unique_ptr<std::istream> owned;
  std::istream* source = nullptr;

  void Wake() {
    // Under the lock, so the application is not torn down meanwhile.
    if (listening && QCoreApplication::instance() != nullptr) {
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    }
  }
};

// Hands the console one line at a time.
class WindowInput::Buffer final : public std::streambuf {
 public:
  explicit Buffer(WindowInput& owner) : owner_(owner) {}

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    // The line read before may have been a password.
    std::fill(text_.begin(), text_.end(), '\0');
    std::string line;
    if (!owner_.NextLine(line)) return traits_type::eof();
    text_ = std::move(line) + "\n";
    setg(text_.data(), text_.data(), text_.data() + text_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  WindowInput& owner_;
  std::string text_;
};

WindowInput::WindowInput(std::unique_ptr<std::istream> source) : shared_(std::make_shared<Shared>()) {
  shared_->owned = std::move(source);
  shared_->source = shared_->owned.get();
  Start();
}

WindowInput::WindowInput(std::istream& source) : shared_(std::make_shared<Shared>()) {
  shared_->source = &source;
  Start();
}

void WindowInput::Start() {
  // A request to end (a second Ctrl-C, SIGTERM) wakes the wait and ends the input.
  if (ConsoleWakeFd() >= 0 && QCoreApplication::instance() != nullptr) {
    signals_ = std::make_unique<QSocketNotifier>(ConsoleWakeFd(), QSocketNotifier::Read);
    QObject::connect(signals_.get(), &QSocketNotifier::activated, [] { DrainConsoleWakes(); });
  }
  buffer_ = std::make_unique<Buffer>(*this);
  stream_ = std::make_unique<std::istream>(buffer_.get());
  std::thread([shared = shared_] {
    std::string line;
    while (std::getline(*shared->source, line)) {
      std::lock_guard lock(shared->mutex);
      shared->lines.push_back(line);
      shared->Wake();
    }
    std::lock_guard lock(shared->mutex);
    shared->ended = true;
    shared->Wake();
  }).detach();
}

WindowInput::~WindowInput() {
  std::lock_guard lock(shared_->mutex);
  shared_->listening = false;
}

std::istream& WindowInput::stream() { return *stream_; }

void WindowInput::Inject(std::string line) { injected_.push_back(std::move(line)); }

void WindowInput::DropInjected() { injected_.clear(); }

void WindowInput::SetSourceLineObserver(std::function<void(const std::string&)> observer) {
  observer_ = std::move(observer);
}

bool WindowInput::NextLine(std::string& line) {
  for (;;) {
    if (ConsoleEndSignal() != 0) return false;
    if (!injected_.empty()) {
      line = std::move(injected_.front());
      injected_.pop_front();
      lastFromWindow_ = true;
      return true;
    }
    bool got = false;
    {
      std::lock_guard lock(shared_->mutex);
      if (!shared_->lines.empty()) {
        line = std::move(shared_->lines.front());
        shared_->lines.pop_front();
        got = true;
      } else if (shared_->ended) {
        return false;
      }
    }
    if (got) {
      lastFromWindow_ = false;
      if (observer_) observer_(line);
      return true;
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
  }
}

}  // namespace platform::dialogs::qt
