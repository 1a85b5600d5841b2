/*
 * Resolves what the user typed to an entry of a file page, and supplies and works the window in
 * which a site entry's page is shown. Choices are matched against the page's places first and its
 * site entries second, under one running number. The window's handle is kept in the host state, so
 * later calls share it for as long as the window exists.
 */
#include "host/file_page_actions.h"

#include <string>

#include "platform/dialogs/modeless_dialog.h"
#include "platform/dialogs/window.h"
#include "platform/host/text_convert.h"

namespace varnex {
namespace {

using namespace platform::host;

// Strips outer blanks, then one pair of quotes. Blanks inside the quotes stay, and a lone quote is
// left as text.
std::string_view Unquoted(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  return text;
}

}  // namespace

std::optional<int> FindFilePageChoice(const FilePage& page, std::string_view choice) {
  const std::string_view wanted = Unquoted(choice);
  if (wanted.empty()) return std::nullopt;
  // Fewer than nine digits keeps stoi from overflowing. Such text is always taken as a number,
  // even if a label reads the same; longer digit runs are compared as labels.
  if (wanted.find_first_not_of("0123456789") == std::string_view::npos && wanted.size() < 9) {
    const int number = std::stoi(std::string(wanted));
    const auto count = static_cast<int>(page.places.size() + page.entries.size());
    if (number >= 1 && number <= count) return number;
    return std::nullopt;
  }
  // The count runs on through both loops: with two places, the first site entry is 3. Matching is
  // exact, and the first of equal labels wins.
  int number = 1;
  for (const FilePagePlace& place : page.places) {
    if (Utf8(place.name) == wanted) return number;
    ++number;
  }
  for (const SiteEntry& entry : page.entries) {
    if (entry.name == wanted || Utf8(entry.title) == wanted) return number;
    ++number;
  }
  return std::nullopt;
}

void* FilePageWindow(HostSession& session) {
  HostState& state = session.state();
  // A stored handle may outlive its window, so it is checked and replaced when the window is gone.
  if (state.filePageWindow == nullptr ||
      !platform::dialogs::IsWindowObject(static_cast<platform::dialogs::WindowId>(state.filePageWindow))) {
    platform::dialogs::WindowCreation creation;
    creation.text = u"File";
    creation.visible = true;
    creation.rect = {0, 0, 1024, 768};
    state.filePageWindow = platform::dialogs::CreateWindowObject(creation);
  }
  return state.filePageWindow;
}

void ActOnSitePage(HostSession& session, void* window) {
  using platform::dialogs::ModelessOutcome;
  switch (platform::dialogs::ActOnModelessDialog(static_cast<platform::dialogs::WindowId>(window))) {
    case ModelessOutcome::kLeft:
      session.console().WriteLine("left the page");
      break;
    case ModelessOutcome::kClosed:
      session.console().WriteLine("the page closed");
      break;
    // Neither case is the user leaving or a page closing, so nothing is written.
    case ModelessOutcome::kEndOfInput:
    case ModelessOutcome::kNoDialog:
      break;
  }
}

}  // namespace varnex
