/*
 * Wraps a browser page as a dialog control. Navigation, timed waits, Enter and item actions
 * collect the events the page produced and pass them to Deliver, which tells the sink and then
 * refreshes the cached items that Describe shows. Once the page reports that it closed, closed_
 * stays set, the items are dropped, and navigation, waits and item actions no longer reach the
 * page.
 */
#include "plugin/ui/simple_browser.h"

#include <chrono>

#include "platform/dialogs/dialog.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace browser = platform::browser;
namespace dialogs = platform::dialogs;

namespace {

dialogs::ControlTemplate BrowserTemplate() {
  // The rectangle is zero because the constructor hands the real one to Control separately.
  return {
      SimpleBrowser::kControlId, dialogs::ControlKind::kBrowser, u"", {0, 0, 0, 0}, dialogs::kStyleTabStop};
}

}  // namespace

SimpleBrowser::SimpleBrowser(dialogs::Dialog& dialog, dialogs::PixelRect rect,
                             std::unique_ptr<browser::BrowserPage> page, BrowserEventSink& sink)
    : Control(dialog, BrowserTemplate(), rect), page_(std::move(page)), sink_(sink) {}

SimpleBrowser::~SimpleBrowser() = default;

bool SimpleBrowser::Navigate(const std::u16string& url) {
  // True means only that the page accepted the address. What followed, even a close, has reached
  // the sink by the time this returns.
  if (closed_ || !page_->Navigate(Utf8FromUtf16(url))) return false;
  Deliver(page_->Settle());
  return true;
}

void SimpleBrowser::WaitForUser(int waitMs) {
  if (closed_) return;
  Deliver(page_->WaitForEvents(std::chrono::milliseconds(waitMs)));
}

std::optional<std::u16string> SimpleBrowser::ReadCookies(const std::u16string& schemeAndAuthority) {
  std::optional<std::string> text = page_->ReadCookies(Utf8FromUtf16(schemeAndAuthority));
  // No answer from the page is kept apart from an empty cookie text.
  if (!text) return std::nullopt;
  return Utf16FromUtf8(*text);
}

std::string SimpleBrowser::PressEnter() {
  std::string refusal = page_->PressEnter();
  if (refusal.empty()) Deliver(page_->Settle());
  return refusal;
}

void SimpleBrowser::Describe(dialogs::ControlView& view) const {
  // Works from the items cached by the last refresh and does not query the page.
  for (const browser::PageControl& item : items_) {
    dialogs::PageItemView shown;
    switch (item.kind) {
      case browser::PageControl::Kind::kInput:
        shown.kind = dialogs::PageItemView::Kind::kInput;
        shown.type = Utf16FromUtf8(item.type);
        shown.name = Utf16FromUtf8(item.name);
        // A password input is still listed with its type and name, but its value stays out of the
        // view.
        if (item.type != "password") shown.value = Utf16FromUtf8(item.value);
        break;
      case browser::PageControl::Kind::kButton:
        shown.kind = dialogs::PageItemView::Kind::kButton;
        shown.value = Utf16FromUtf8(item.label);
        break;
      case browser::PageControl::Kind::kText:
        shown.kind = dialogs::PageItemView::Kind::kText;
        shown.value = Utf16FromUtf8(item.label);
        break;
    }
    view.pageItems.push_back(std::move(shown));
  }
}

std::string SimpleBrowser::UserItemAction(const dialogs::DialogAction& action) {
  if (closed_) return "the page is closed";
  std::string refusal;
  if (action.kind == dialogs::ActionKind::kSet) {
    // The N of the user's command arrives as controlId and goes to the page unchanged. An empty
    // refusal means the page took the action.
    refusal = page_->FillInput(action.controlId, action.text);
  } else if (action.kind == dialogs::ActionKind::kClick) {
    refusal = page_->PressButton(action.controlId);
  } else {
    return "page items take set N TEXT and click N";
  }
  if (refusal.empty()) Deliver(page_->Settle());
  return refusal;
}

bool SimpleBrowser::UserEnter() {
  // The refusal text is dropped; the result is true whether or not the page took the key.
  PressEnter();
  return true;
}

void SimpleBrowser::Deliver(const std::vector<browser::PageEvent>& events) {
  for (const browser::PageEvent& event : events) {
    if (event.kind == browser::PageEvent::Kind::kClosed) {
      // Set before the sink is told, so a callback that calls Navigate or WaitForUser is already
      // turned away. Later events of the same batch are dropped.
      closed_ = true;
      items_.clear();
      sink_.BrowserClosed();
      return;
    }
    sink_.NavigateComplete2(event.topLevel, Utf16FromUtf8(event.url));
  }
  // Typing changes what the inputs hold, a navigation the whole form.
  RefreshItems();
}

void SimpleBrowser::RefreshItems() {
  // A sink callback may have ended the dialog during delivery; the items then keep their last
  // state.
  if (!closed_ && !dialog().IsEnding()) items_ = page_->Controls();
}

}  // namespace tarnwick
