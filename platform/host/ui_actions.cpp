#include "platform/host/ui_actions.h"

#include "platform/host/text_convert.h"

namespace platform::host {
namespace {

// No handler means enabled; otherwise any nonzero answer does.
bool AskEnable(UiEnableFn enable, void* clientData) { return enable == nullptr || enable(clientData) != 0; }

}  // namespace

std::vector<std::string> SplitMenuPath(std::string_view path) {
  std::vector<std::string> keys;
  std::string key;
  bool quoted = false, wasQuoted = false;
  auto finish = [&] {
    if (!wasQuoted) {
      const std::size_t first = key.find_first_not_of(' ');
      key = first == std::string::npos ? std::string()
                                       : key.substr(first, key.find_last_not_of(' ') - first + 1);
    }
    keys.push_back(std::move(key));
    key.clear();
    wasQuoted = false;
  };
  for (char c : path) {
    if (c == '"') {
      if (!quoted && key.find_first_not_of(' ') == std::string::npos) key.clear();
      quoted = !quoted;
      wasQuoted = true;
    } else if (c == '>' && !quoted) {
      finish();
    } else if (!(wasQuoted && !quoted && c == ' ')) {
      key += c;
    }
  }
  finish();
  return keys;
}

struct Key {
  std::string name;
  std::string label;
  // Either the internal name or the label may match, so a path can mix both kinds.
  bool Matches(const std::string& wanted) const {
    return (!name.empty() && name == wanted) || label == wanted;
  }
};

// True when `wanted` equals the last keys of `chain`.
bool MatchesTail(const std::vector<Key>& chain, const std::vector<std::string>& wanted) {
  // Has to come before the subtraction, which would wrap around for a path longer than the chain.
  if (wanted.size() > chain.size()) return false;
  // With the chain File, Recent, Clear and the path Recent > Clear the offset is 1, so the last
  // two keys are compared.
  const std::size_t offset = chain.size() - wanted.size();
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (!chain[offset + i].Matches(wanted[i])) return false;
  }
  return true;
}

// Goes depth first and tests an item before its submenu. On entry `chain` holds the keys of the
// containers above this menu.
MenuItem* FindInMenu(const Menu& menu, std::vector<Key>& chain, const std::vector<std::string>& wanted,
                     int depth) {
  if (depth > 32) return nullptr;  // a menu that contains itself
  for (MenuItem* item : menu.items) {
    chain.push_back(Key{item->name, PlainLabel(item->label)});
    if (MatchesTail(chain, wanted)) return item;
    if (item->submenu != nullptr) {
      if (MenuItem* found = FindInMenu(*item->submenu, chain, wanted, depth + 1)) return found;
    }
    // Takes the item's key off again, so that its next sibling sees only the containers above it.
    chain.pop_back();
  }
  return nullptr;
}

bool IsEnabled(const MenuItem& item) { return AskEnable(item.enable, item.clientData); }
bool IsEnabled(const RibbonElement& element) { return AskEnable(element.enable, element.clientData); }
bool IsEnabled(const ToolButton& button) { return AskEnable(button.enable, button.clientData); }

std::string PlainLabel(std::u16string_view label) {
  std::u16string plain;
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (label[i] == u'&') {
      // Two ampersands stand for one real one, and a single one only marks the access key: "&Save
      // && Close" becomes "Save & Close". Both parts around the comma belong to the `if`, so the
      // second ampersand is skipped.
      if (i + 1 < label.size() && label[i + 1] == u'&') plain += u'&', ++i;
      continue;
    }
    plain += label[i];
  }
  return Utf8(plain);
}

// Each pass shows one level to the chooser and either returns an item without a submenu or goes
// down into one. Without a chooser the result is null, and the depth limit ends menus that contain
// themselves.
MenuItem* PopUpMenu(const Menu& menu, const MenuChooser& chooser) {
  const Menu* current = &menu;
  for (int depth = 0; chooser && depth < 32; ++depth) {
    std::vector<MenuChoice> choices;
    for (const MenuItem* item : current->items) {
      // Enable handlers are asked as each level opens, and the answer is kept for the check after
      // the choice.
      choices.push_back(MenuChoice{item->name, item->label, IsEnabled(*item), item->submenu != nullptr});
    }
    const int picked = chooser(choices);
    // Any index outside the list, such as -1, cancels the whole menu and not just this level.
    if (picked < 0 || static_cast<std::size_t>(picked) >= current->items.size()) return nullptr;
    if (!choices[static_cast<std::size_t>(picked)].enabled) return nullptr;
    MenuItem* item = current->items[static_cast<std::size_t>(picked)];
    if (item->submenu == nullptr) return item;
    current = item->submenu;
  }
  return nullptr;
}

RunResult RunMenuItem(MenuItem& item, const MenuChooser& chooser) {
  if (!IsEnabled(item)) return RunResult::kDisabled;
  // An item that carries a submenu opens it, as a menu does, whatever
  // handler it has.
  if (item.execute != nullptr && item.submenu == nullptr) {
    item.execute(item.clientData);
    return RunResult::kRan;
  }
  if (item.submenu == nullptr) return RunResult::kNoAction;
  MenuItem* picked = PopUpMenu(*item.submenu, chooser);
  // PopUpMenu returns only items without a submenu, so this recursion goes one step deep. It asks
  // the enable handler of the picked item once more.
  return picked != nullptr ? RunMenuItem(*picked, chooser) : RunResult::kNoAction;
}

// Disabled is reported before a missing handler, so kNoAction implies that the element was
// enabled.
RunResult RunRibbonElement(RibbonElement& element) {
  if (!IsEnabled(element)) return RunResult::kDisabled;
  if (element.execute == nullptr) return RunResult::kNoAction;
  element.execute(element.clientData);
  return RunResult::kRan;
}

RunResult ClickToolButton(ToolButton& button) {
  if (!IsEnabled(button)) return RunResult::kDisabled;
  if (button.click == nullptr) return RunResult::kNoAction;
  button.click(button.clientData, 0, 0, 0, 0);
  return RunResult::kRan;
}

Runnable FindRunnable(const UiModel& ui, std::string_view path, bool ribbonShown) {
  const std::vector<std::string> wanted = SplitMenuPath(path);
  Runnable found;
  for (const MenuBarEntry& entry : ui.menuBar.menus) {
    std::vector<Key> chain{Key{entry.name, PlainLabel(entry.title)}};
    if ((found.item = FindInMenu(*entry.menu, chain, wanted, 0)) != nullptr) return found;
  }
  if (ribbonShown) {
    for (const RibbonCategory* tab : ui.ribbon.categories) {
      for (const RibbonPanel* panel : tab->panels) {
        for (RibbonElement* element : panel->elements) {
          std::vector<Key> chain{Key{tab->name, PlainLabel(tab->title)},
                                 Key{panel->name, PlainLabel(panel->title)},
                                 Key{element->name, PlainLabel(element->label)}};
          if (MatchesTail(chain, wanted)) {
            found.element = element;
            return found;
          }
        }
      }
    }
  }
  for (const Toolbar* toolbar : ui.toolbarList) {
    for (ToolButton* button : toolbar->buttons) {
      std::vector<Key> chain{Key{toolbar->name, ""}, Key{button->name, PlainLabel(button->label)}};
      if (MatchesTail(chain, wanted)) {
        found.button = button;
        return found;
      }
    }
  }
  return found;
}

}  // namespace platform::host
