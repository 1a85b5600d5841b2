// The scripts the Chromium backend runs in the page to find its form. They
// only read the page and move the focus; typing and clicking go through the
// engine's input events.
#pragma once

#include <cstddef>
#include <string>

namespace platform::browser::scripts {

// A JSON text: [{"kind": "input"|"button"|"text", "type", "name", "value",
// "label"}] for the fillable inputs and buttons of the top document, and the
// texts shown inside its forms and alerts, in page order. Hidden, invisible,
// check-box, radio and file inputs are left out; passwords are given
// without their value.
std::string ListControls();

// Focuses control `number` (from 1, counting inputs and buttons) and selects its text. Answers "ok",
// "none" (no such control) or "button" (not an input).
std::string FocusInput(std::size_t number);

// Scrolls control `number` into view. Answers the JSON text {"x", "y"} of
// its centre in the viewport, or "none" / "input" (not a button).
std::string LocateButton(std::size_t number);

}  // namespace platform::browser::scripts
