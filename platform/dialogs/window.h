// The window system: windows with a parent, a control id, a text, a
// visibility, an enabled state and a client-pixel rectangle, and the queue
// of posted messages.
//
// A posted message is handled by its window's handler later, from
// PumpPostedMessages, after the code that posted it has returned. The host
// pumps after each command; the modal dialog loop pumps between user
// actions. Messages are handled in the order they were posted; a message
// posted while one is handled joins the end of the queue. Destroying a
// window drops its pending messages and those of its children.
//
// Everything here runs on the one user-interface thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs/geometry.h"
#include "platform/dialogs/window_message.h"

namespace platform::dialogs {

// What receives a window's messages.
class MessageHandler {
 public:
  virtual ~MessageHandler() = default;
  virtual void HandleMessage(const WindowMessage& message) = 0;
};

// One window's state. Owned by the window list; its address is the
// window's id and stays valid until DestroyWindowObject.
struct WindowObject {
  WindowId parent = nullptr;
  std::uint32_t controlId = 0;
  std::u16string text;
  bool visible = false;
  bool enabled = true;
  PixelRect rect;
  MessageHandler* handler = nullptr;  // not owned; null handles nothing
  std::uint64_t serial = 0;           // unique per creation, so a reused address is told apart
};

struct WindowCreation {
  WindowId parent = nullptr;  // null for a top-level window
  std::u16string text;
  std::uint32_t controlId = 0;
  bool visible = false;
  PixelRect rect;
  MessageHandler* handler = nullptr;
};

// Creates a window. Null when `creation.parent` is given but is not a live
// window.
WindowId CreateWindowObject(const WindowCreation& creation);

// Destroys `window` and its children (children first) and drops their
// pending messages. Nothing happens for a window that is not alive.
void DestroyWindowObject(WindowId window);

// True while `window` exists.
bool IsWindowObject(WindowId window);

// The live children of `parent`, in creation order.
std::vector<WindowId> ChildWindows(WindowId parent);

// Queues `message` for `window`. False (and nothing queued) when the window
// is not alive.
bool PostMessage(WindowId window, std::uint32_t message, std::uintptr_t first, std::intptr_t second);

// Handles queued messages in order until the queue is empty, including
// those posted meanwhile. Returns how many were handled. Safe to call from
// inside a handler (a modal loop does).
std::size_t PumpPostedMessages();

// Messages waiting in the queue.
std::size_t PendingMessageCount();

// A window object owned by a C++ object: created by Create, destroyed by
// Destroy or the destructor; posted messages reach HandleMessage.
class Window : public MessageHandler {
 public:
  Window() = default;
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Creates the window (once). Its messages go to `handler`, or to this
  // object's HandleMessage when null. False when it exists already or
  // `parent` is given but not alive.
  bool Create(WindowId parent, std::u16string_view text, std::uint32_t controlId, bool visible,
              PixelRect rect = {}, MessageHandler* handler = nullptr);

  // Destroys the window; its pending messages are dropped.
  void Destroy();

  // The window, or null before Create and after Destroy.
  WindowId window() const;

  // Posts to this window; false when it does not exist.
  bool Post(std::uint32_t message, std::uintptr_t first, std::intptr_t second);

  // Does nothing; windows that handle messages override it.
  void HandleMessage(const WindowMessage& message) override;

 private:
  WindowId window_ = nullptr;
  std::uint64_t serial_ = 0;
};

}  // namespace platform::dialogs
