/*
 * Turns the host's interface model into lines of text: the menu bar with its nested menus, then
 * the toolbars, then the ribbon's tabs, panels and elements, or one line saying there is none.
 * Depth is shown by indentation, and an enabled state is asked through IsEnabled as its line is
 * built, so the account can differ between two calls.
 */
#include "host/ui_report.h"

#include "platform/host/text_convert.h"
#include "platform/host/ui_actions.h"

namespace varnex {
namespace {

using namespace platform::host;

std::string Indent(int depth) { return std::string(static_cast<std::size_t>(depth) * 2, ' '); }

std::string Entry(const std::string& name, const std::u16string& label) {
  return (name.empty() ? std::string("-") : name) + " \"" + Utf8(label) + "\"";
}

std::string State(bool enabled) { return enabled ? " enabled" : " disabled"; }

void DescribeMenu(const Menu& menu, int depth, std::vector<std::string>& lines) {
  // The first menu comes in at depth 2, so depths 2 to 16 are listed, 15 nested levels; the limit
  // also ends the recursion if a submenu leads back to itself.
  if (depth > 16) return;
  for (const MenuItem* item : menu.items) {
    lines.push_back(Indent(depth) + Entry(item->name, item->label) + State(IsEnabled(*item)) +
                    (item->submenu ? " >" : ""));
    if (item->submenu != nullptr) DescribeMenu(*item->submenu, depth + 1, lines);
  }
}

}  // namespace

std::vector<std::string> DescribeUi(const UiModel& ui, bool ribbonShown) {
  std::vector<std::string> lines;
  lines.push_back("menu bar:");
  for (const MenuBarEntry& entry : ui.menuBar.menus) {
    lines.push_back(Indent(1) + Entry(entry.name, entry.title));
    DescribeMenu(*entry.menu, 2, lines);
  }
  for (const Toolbar* toolbar : ui.toolbarList) {
    lines.push_back("toolbar " + toolbar->name + ":");
    for (const ToolButton* button : toolbar->buttons) {
      lines.push_back(Indent(1) + Entry(button->name, button->label) + State(IsEnabled(*button)) +
                      (button->shown ? "" : " hidden"));
    }
  }
  // Menus and toolbars are listed in both interfaces; the classic one ends here.
  if (!ribbonShown) {
    lines.push_back("ribbon: none (classic menus)");
    return lines;
  }
  lines.push_back("ribbon:");
  for (const RibbonCategory* tab : ui.ribbon.categories) {
    lines.push_back(Indent(1) + "tab " + Entry(tab->name, tab->title));
    for (const RibbonPanel* panel : tab->panels) {
      lines.push_back(Indent(2) + "panel " + Entry(panel->name, panel->title));
      for (const RibbonElement* element : panel->elements) {
        lines.push_back(Indent(3) + Entry(element->name, element->label) + State(IsEnabled(*element)));
      }
    }
  }
  return lines;
}

}  // namespace varnex
