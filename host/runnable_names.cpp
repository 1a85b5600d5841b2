#include "host/runnable_names.h"

#include <algorithm>
#include <functional>

#include "platform/dialogs/nearest_word.h"
#include "platform/host/ui_actions.h"
#include "platform/system/ascii_case.h"

namespace varnex {
namespace {

using namespace platform::host;

struct Key {
  std::string name;
  std::string label;
  // How a person types it: the label they see, else the name.
  const std::string& Spelling() const { return label.empty() ? name : label; }
};
using Chain = std::vector<Key>;
using ChainVisitor = std::function<void(const Chain&)>;

void VisitMenu(const Menu& menu, Chain& chain, int depth, const ChainVisitor& visit) {
  if (depth > 32) return;  // a menu that contains itself
  for (const MenuItem* item : menu.items) {
    chain.push_back(Key{item->name, PlainLabel(item->label)});
    visit(chain);
    if (item->submenu != nullptr) VisitMenu(*item->submenu, chain, depth + 1, visit);
    chain.pop_back();
  }
}

// Every item, element and button with the keys that lead to it, in the
// order FindRunnable looks.
void VisitChains(const UiModel& ui, bool ribbonShown, const ChainVisitor& visit) {
  for (const MenuBarEntry& entry : ui.menuBar.menus) {
    Chain chain{Key{entry.name, PlainLabel(entry.title)}};
    if (entry.menu != nullptr) VisitMenu(*entry.menu, chain, 0, visit);
  }
  if (ribbonShown) {
    for (const RibbonCategory* tab : ui.ribbon.categories) {
      for (const RibbonPanel* panel : tab->panels) {
        for (const RibbonElement* element : panel->elements) {
          visit(Chain{Key{tab->name, PlainLabel(tab->title)}, Key{panel->name, PlainLabel(panel->title)},
                      Key{element->name, PlainLabel(element->label)}});
        }
      }
    }
  }
  for (const Toolbar* toolbar : ui.toolbarList) {
    for (const ToolButton* button : toolbar->buttons)
      visit(Chain{Key{toolbar->name, ""}, Key{button->name, PlainLabel(button->label)}});
  }
}

// A key as FindRunnable reads it back.
std::string Typed(const std::string& key) {
  const bool plain =
      key.empty() || (key.find('>') == std::string::npos && key.front() != ' ' && key.back() != ' ');
  return plain ? key : "\"" + key + "\"";
}

std::string Joined(const Chain& chain, std::size_t from) {
  std::string path;
  for (std::size_t i = from; i < chain.size(); ++i) {
    if (chain[i].Spelling().empty()) continue;
    path += (path.empty() ? "" : ">") + Typed(chain[i].Spelling());
  }
  return path;
}

void AddOnce(std::vector<std::string>& list, std::string value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(std::move(value));
}

}  // namespace

CaseFreeMatches MatchIgnoringCase(const UiModel& ui, std::string_view typed, bool ribbonShown) {
  const std::vector<std::string> wanted = platform::host::SplitMenuPath(typed);
  CaseFreeMatches matches;
  VisitChains(ui, ribbonShown, [&](const Chain& chain) {
    if (wanted.size() > chain.size()) return;
    const std::size_t offset = chain.size() - wanted.size();
    std::string spelling;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      const Key& key = chain[offset + i];
      const bool byLabel =
          !key.label.empty() && platform::system::EqualsIgnoringAsciiCase(key.label, wanted[i]);
      const bool byName = !key.name.empty() && platform::system::EqualsIgnoringAsciiCase(key.name, wanted[i]);
      if (!byLabel && !byName) return;
      spelling += (i == 0 ? "" : ">") + Typed(byLabel ? key.label : key.name);
    }
    AddOnce(matches.spellings, std::move(spelling));
    AddOnce(matches.paths, Joined(chain, 0));
  });
  return matches;
}

std::optional<std::string> NearestRunnable(const UiModel& ui, std::string_view typed, bool ribbonShown) {
  const std::vector<std::string> keys = platform::host::SplitMenuPath(typed);
  std::vector<std::string> words;
  VisitChains(ui, ribbonShown, [&](const Chain& chain) {
    const Key& last = chain.back();
    if (!last.label.empty()) words.push_back(last.label);
    if (!last.name.empty()) words.push_back(last.name);
  });
  const std::vector<std::string_view> views(words.begin(), words.end());
  const auto meant = platform::dialogs::NearestWord(keys.back(), views);
  if (!meant) return std::nullopt;
  return Typed(std::string(*meant));
}

}  // namespace varnex
