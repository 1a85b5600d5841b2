// The Chromium backend: each page is a Chromium process of its own, started
// from /usr/bin/chromium (or TARNWICK_CHROMIUM) with a new private profile
// folder that is removed with the page, and driven over its DevTools pipe.
//
// With a display (DISPLAY or WAYLAND_DISPLAY set) the page shows in an app
// window of its own; without one, or when TARNWICK_BROWSER_HEADLESS is "1",
// Chromium runs headless and the page is driven through FillInput and
// PressButton.
#pragma once

#include <memory>

#include "platform/browser/sign_in_browser.h"

namespace platform::browser {

std::unique_ptr<BrowserBackend> CreateChromiumBackend();

// The Chromium program the backend starts, and whether it is there.
const char* ChromiumProgram();
bool ChromiumAvailable();

}  // namespace platform::browser
