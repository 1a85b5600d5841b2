/*
 * Holds the windows and the posted-message queue in one function-local static, built on first use.
 * A window's id is the address of its object, so creation, destruction and posting look an id up
 * in the list before relying on it. Posting only appends to the queue; PumpPostedMessages later
 * hands the messages to the handlers. The Window class wraps one such object and pairs its pointer
 * with a serial to notice when the window has gone.
 */
#include "platform/dialogs/window.h"

#include <algorithm>
#include <deque>
#include <memory>

namespace platform::dialogs {
namespace {

struct WindowSystem {
  std::vector<std::unique_ptr<WindowObject>> windows;  // creation order
  std::deque<WindowMessage> queue;
  std::uint64_t lastSerial = 0;
};

WindowSystem& System() {
  static WindowSystem system;
  return system;
}

}  // namespace

WindowId CreateWindowObject(const WindowCreation& creation) {
  if (creation.parent != nullptr && !IsWindowObject(creation.parent)) return nullptr;
  auto window = std::make_unique<WindowObject>();
  window->parent = creation.parent;
  window->controlId = creation.controlId;
  window->text = creation.text;
  window->visible = creation.visible;
  window->rect = creation.rect;
  window->handler = creation.handler;
  // Incremented before use, so serials start at 1 and Window can keep 0 for having no window.
  window->serial = ++System().lastSerial;
  WindowId id = window.get();
  System().windows.push_back(std::move(window));
  return id;
}

void DestroyWindowObject(WindowId window) {
  if (!IsWindowObject(window)) return;
  // ChildWindows returns a separate vector, so the recursion can erase from the window list while
  // this loop runs.
  for (WindowId child : ChildWindows(window)) DestroyWindowObject(child);
  WindowSystem& system = System();
  std::erase_if(system.queue, [&](const WindowMessage& message) { return message.window == window; });
  std::erase_if(system.windows, [&](const auto& entry) { return entry.get() == window; });
}

bool IsWindowObject(WindowId window) {
  if (window == nullptr) return false;
  const auto& windows = System().windows;
  return std::any_of(windows.begin(), windows.end(),
                     [&](const auto& entry) { return entry.get() == window; });
}

std::vector<WindowId> ChildWindows(WindowId parent) {
  std::vector<WindowId> children;
  for (const auto& entry : System().windows) {
    if (entry->parent == parent && parent != nullptr) children.push_back(entry.get());
  }
  return children;
}

bool PostMessage(WindowId window, std::uint32_t message, std::uintptr_t first, std::intptr_t second) {
  if (!IsWindowObject(window)) return false;
  System().queue.push_back(WindowMessage{window, message, first, second});
  return true;
}

std::size_t PumpPostedMessages() {
  std::size_t handled = 0;
  std::deque<WindowMessage>& queue = System().queue;
  while (!queue.empty()) {
    WindowMessage message = queue.front();
    // The message is copied and removed before its handler runs. The handler may post, destroy
    // windows or pump again, all of which change the queue, and a nested pump must not meet this
    // message a second time.
    queue.pop_front();
    // Destruction drops a window's messages, so the window is alive here.
    if (message.window->handler != nullptr) message.window->handler->HandleMessage(message);
    ++handled;
  }
  return handled;
}

std::size_t PendingMessageCount() { return System().queue.size(); }

// Also drops the queued messages, which could otherwise be delivered to this object after its end,
// as it is the default handler.
Window::~Window() { Destroy(); }

bool Window::Create(WindowId parent, std::u16string_view text, std::uint32_t controlId, bool visible,
                    PixelRect rect, MessageHandler* handler) {
  if (window() != nullptr) return false;
  WindowCreation creation;
  creation.parent = parent;
  creation.text = std::u16string(text);
  creation.controlId = controlId;
  creation.visible = visible;
  creation.rect = rect;
  creation.handler = handler != nullptr ? handler : this;
  window_ = CreateWindowObject(creation);
  serial_ = window_ != nullptr ? window_->serial : 0;
  return window_ != nullptr;
}

WindowId Window::window() const {
  // The list lookup comes first because the serial can only be read from a live object; the serial
  // then rejects a different window created at the same address.
  return IsWindowObject(window_) && window_->serial == serial_ ? window_ : nullptr;
}

void Window::Destroy() {
  DestroyWindowObject(window());
  window_ = nullptr;
  serial_ = 0;
}

bool Window::Post(std::uint32_t message, std::uintptr_t first, std::intptr_t second) {
  return PostMessage(window(), message, first, second);
}

void Window::HandleMessage(const WindowMessage&) {}

}  // namespace platform::dialogs
