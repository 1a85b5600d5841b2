/*
 * Draws the host's interface model as Qt widgets and turns clicks back into command lines for the
 * sink. Refresh has Collect flatten the model into commands and compares their signature with the
 * last one; it then either rebuilds the ribbon or the classic bars, or just copies the enabled
 * states. The builders place commands by their where path and store the widgets they make, which
 * Refresh enables or disables and Places measures. Command order matters: a submenu must come
 * before its items.
 */
#include "host/window/command_bars.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/host/ui_actions.h"

namespace varnex::window {
namespace {

using namespace platform::host;

QString Text(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The key `run` finds an object by: its name, else its label without "&".
std::string Key(const std::string& name, const std::u16string& label) {
  return name.empty() ? PlainLabel(label) : name;
}

// Appends a line and an item together, so the two lists match by index, and puts a parent before
// its children, which BuildClassic needs.
void CollectMenu(const Menu& menu, const std::string& path, int depth, std::vector<std::string>& lines,
                 std::vector<const MenuItem*>& items) {
  if (depth > 16) return;
  for (const MenuItem* item : menu.items) {
    const std::string itemPath = path + ">" + Key(item->name, item->label);
    lines.push_back(itemPath);
    items.push_back(item);
    if (item->submenu != nullptr) CollectMenu(*item->submenu, itemPath, depth + 1, lines, items);
  }
}

}  // namespace

CommandBars::CommandBars(QMainWindow& window, CommandSink sink) : window_(window), sink_(std::move(sink)) {}

std::vector<CommandBars::Command> CommandBars::Collect(const UiModel& ui, bool ribbon) const {
  std::vector<Command> commands;
  if (ribbon) {
    for (const FilePage* page : ui.ribbon.filePages) {
      const std::string which = page->index == 0 ? "open" : "saveas";
      // Places and sites share one count, as in FilePageCommand, so the first site after 2 places
      // on the open page gets "filepage open 3".
      int number = 1;
      for (const FilePagePlace& place : page->places) {
        commands.push_back(
            {"filepage " + which + " " + std::to_string(number++), "file>" + which, place.name});
      }
      for (const SiteEntry& entry : page->entries) {
        commands.push_back(
            {"filepage " + which + " " + std::to_string(number++), "file>" + which, entry.title});
      }
    }
    for (const RibbonCategory* tab : ui.ribbon.categories) {
      for (const RibbonPanel* panel : tab->panels) {
        const std::string where = Key(tab->name, tab->title) + ">" + Key(panel->name, panel->title);
        for (const RibbonElement* element : panel->elements) {
          commands.push_back({"run " + where + ">" + Key(element->name, element->label), where,
                              element->label, IsEnabled(*element) ? 1 : 0});
        }
      }
    }
    return commands;
  }
  for (const MenuBarEntry& entry : ui.menuBar.menus) {
    std::vector<std::string> paths;
    std::vector<const MenuItem*> items;
    CollectMenu(*entry.menu, Key(entry.name, entry.title), 0, paths, items);
    for (std::size_t i = 0; i < items.size(); ++i) {
      // The path without its last part is the parent menu: "File>Export>PDF" sits under
      // "File>Export".
      const std::string where = paths[i].substr(0, paths[i].rfind('>'));
      Command command{"run " + paths[i], where, items[i]->label, IsEnabled(*items[i]) ? 1 : 0};
      // Such an item has no action of its own, so BuildClassic draws it as a menu and not as
      // something to click.
      command.submenuOnly = items[i]->submenu != nullptr && items[i]->execute == nullptr;
      commands.push_back(std::move(command));
    }
  }
  for (const Toolbar* toolbar : ui.toolbarList) {
    for (const ToolButton* button : toolbar->buttons) {
      // A hidden button is left out of the commands, so hiding or showing one changes the
      // signature and brings a rebuild.
      if (!button->shown) continue;
      commands.push_back({"run " + toolbar->name + ">" + Key(button->name, button->label),
                          "toolbar>" + toolbar->name, button->label, IsEnabled(*button) ? 1 : 0});
    }
  }
  return commands;
}

// The signature covers place, line and label but not the enabled state, so a mere change of state
// keeps the existing widgets and the chosen tab.
void CommandBars::Refresh(const UiModel& ui, bool ribbon) {
  std::vector<Command> commands = Collect(ui, ribbon);
  std::string signature;
  for (const Command& command : commands) {
    signature += command.where + "|" + command.line + "|" + PlainLabel(command.label) + "\n";
  }
  if (signature != signature_) {
    signature_ = signature;
    commands_ = std::move(commands);
    if (ribbon) {
      BuildRibbon(ui);
    } else {
      BuildClassic(ui);
    }
  } else {
    // An equal signature means the same commands in the same order, so states can be copied by
    // index while commands_ keeps its widgets.
    for (std::size_t i = 0; i < commands.size(); ++i) commands_[i].enabled = commands[i].enabled;
  }
  for (const Command& command : commands_) {
    // Passes over commands that were not drawn or whose widget is gone, and those with a negative
    // enabled value, for which no state is set.
    if (command.widget == nullptr || command.enabled < 0) continue;
    if (auto* action = qobject_cast<QAction*>(command.widget.data())) {
      // A submenu stays usable even when its item is disabled in the model, so the items inside
      // can still be reached.
      action->setEnabled(command.enabled != 0 || command.submenuOnly);
    } else if (auto* button = qobject_cast<QWidget*>(command.widget.data())) {
      button->setEnabled(command.enabled != 0);
    }
  }
}

void CommandBars::BuildRibbon(const UiModel& ui) {
  // Read from the old ribbon before ribbon_ is overwritten; -1 and 0 stand for no ribbon yet.
  const int current = ribbon_ != nullptr ? ribbon_->currentIndex() : -1;
  const int tabsBefore = ribbon_ != nullptr ? ribbon_->count() : 0;
  ribbon_ = new QTabWidget;
  ribbon_->setObjectName(QStringLiteral("ribbon"));
  ribbon_->setDocumentMode(true);
  // Tab, group title and the group's commands, in model order.
  auto addGroup = [this](QHBoxLayout* row, const QString& title, const std::string& where) {
    auto* group = new QGroupBox(title);
    group->setObjectName(QString::fromStdString("group-" + where));
    auto* buttons = new QHBoxLayout(group);
    for (Command& command : commands_) {
      if (command.where != where) continue;
      auto* button = new QToolButton;
      button->setText(Text(command.label));
      button->setObjectName(QString::fromStdString(command.line));
      button->setToolButtonStyle(Qt::ToolButtonTextOnly);
      // The click handler holds its own copy of the line, since commands_ is replaced at the next
      // rebuild.
      const std::string line = command.line;
      QObject::connect(button, &QToolButton::clicked, [this, line] { sink_(line); });
      buttons->addWidget(button);
      command.widget = button;
    }
    row->addWidget(group);
  };
  auto* file = new QWidget;
  auto* fileRow = new QHBoxLayout(file);
  for (const FilePage* page : ui.ribbon.filePages) {
    addGroup(fileRow, page->index == 0 ? QStringLiteral("Open") : QStringLiteral("Save As"),
             page->index == 0 ? "file>open" : "file>saveas");
  }
  fileRow->addStretch();
  ribbon_->addTab(file, QStringLiteral("File"));
  for (const RibbonCategory* tab : ui.ribbon.categories) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromStdString("tab-" + Key(tab->name, tab->title)));
    auto* row = new QHBoxLayout(page);
    for (const RibbonPanel* panel : tab->panels) {
      addGroup(row, Text(panel->title), Key(tab->name, tab->title) + ">" + Key(panel->name, panel->title));
    }
    row->addStretch();
    ribbon_->addTab(page, Text(tab->title));
  }
  // A tab the module just added comes to the front; otherwise the person's stays.
  const bool grew = ribbon_->count() > tabsBefore;
  // Going from 4 tabs to 5 selects index 4, the last. With no tab added, index 2 stays as long as
  // it exists; an index past the end, after tabs were removed, falls back to the last tab.
  ribbon_->setCurrentIndex(grew || current < 0 || current >= ribbon_->count() ? ribbon_->count() - 1
                                                                              : current);
  window_.setMenuWidget(ribbon_);  // the window owns it and drops the one before
}

void CommandBars::BuildClassic(const UiModel& ui) {
  // A ribbon drawn before (the host switched) goes when the menu bar takes its place.
  ribbon_ = nullptr;
  QMenuBar* bar = window_.menuBar();
  bar->clear();
  for (QToolBar* old : window_.findChildren<QToolBar*>()) delete old;
  titles_.clear();
  std::map<std::string, QMenu*> menus;  // by path
  for (const MenuBarEntry& entry : ui.menuBar.menus) {
    QMenu* menu = bar->addMenu(Text(entry.title));
    menus[Key(entry.name, entry.title)] = menu;
    titles_.emplace_back(Key(entry.name, entry.title), menu);
  }
  // One pass is enough because Collect lists a submenu before its items: the submenu is in menus
  // by the time they look up their parent.
  for (Command& command : commands_) {
    if (command.where.rfind("toolbar>", 0) == 0) continue;
    auto parent = menus.find(command.where);
    // No menu stands under this path when the parent item has an action of its own and was drawn
    // as a plain entry; such commands get no widget, and Places skips them.
    if (parent == menus.end()) continue;
    const std::string path = command.line.substr(4);  // after "run "
    if (command.submenuOnly) {
      QMenu* submenu = parent->second->addMenu(Text(command.label));
      menus[path] = submenu;
      command.widget = submenu->menuAction();
      continue;
    }
    QAction* action = parent->second->addAction(Text(command.label));
    const std::string line = command.line;
    QObject::connect(action, &QAction::triggered, [this, line] { sink_(line); });
    command.widget = action;
    command.menu = parent->second;
  }
  for (const Toolbar* toolbar : ui.toolbarList) {
    QToolBar* bar = window_.addToolBar(QString::fromStdString(toolbar->name));
    bar->setObjectName(QString::fromStdString("toolbar-" + toolbar->name));
    for (Command& command : commands_) {
      if (command.where != "toolbar>" + toolbar->name) continue;
      QAction* action = bar->addAction(Text(command.label));
      const std::string line = command.line;
      QObject::connect(action, &QAction::triggered, [this, line] { sink_(line); });
      command.widget = action;
      command.bar = bar;
    }
  }
}

namespace {

QRect OnScreen(const QWidget& widget, const QRect& rect) {
  return QRect(widget.mapToGlobal(rect.topLeft()), rect.size());
}

}  // namespace

// Reports where drawn commands are, with their current state. Commands without a widget are left
// out, and so are submenu entries, which have neither a menu nor a bar stored.
std::vector<CommandPlace> CommandBars::Places() const {
  std::vector<CommandPlace> places;
  // No ribbon means the classic bar, whose titles are not commands and so come from titles_.
  if (ribbon_ == nullptr) {
    const QMenuBar* bar = window_.menuBar();
    for (const auto& [path, menu] : titles_) {
      if (menu == nullptr) continue;
      places.push_back({"menu " + path,
                        "menu",
                        {},
                        OnScreen(*bar, bar->actionGeometry(menu->menuAction())),
                        menu->menuAction()->isEnabled(),
                        bar->isVisible()});
    }
  }
  for (const Command& command : commands_) {
    if (command.widget == nullptr) continue;
    CommandPlace place{command.line, "", {}, {}, false, false};
    if (auto* button = qobject_cast<QToolButton*>(command.widget.data())) {
      place.kind = "ribbon";
      place.rect = OnScreen(*button, button->rect());
      place.enabled = button->isEnabled();
      place.visible = button->isVisible();
    } else if (auto* action = qobject_cast<QAction*>(command.widget.data())) {
      place.enabled = action->isEnabled();
      if (auto* toolbar = qobject_cast<QToolBar*>(command.bar.data())) {
        QWidget* shown = toolbar->widgetForAction(action);
        if (shown == nullptr) continue;
        place.kind = "toolbar";
        place.rect = OnScreen(*shown, shown->rect());
        place.visible = shown->isVisible();
      } else if (command.menu != nullptr) {
        place.kind = "menu-item";
        // Cuts "run " from the front and the last part from the end: "run File>Export>PDF" has its
        // last > at 15, and 15 - 4 = 11 characters from 4 on give "File>Export".
        place.menu = command.line.substr(4, command.line.rfind('>') - 4);
        // This rectangle is in the menu's own coordinates, not the screen's like the others, so it
        // has to be read together with place.menu.
        place.rect = command.menu->actionGeometry(action);
        place.visible = action->isVisible();
      } else {
        continue;
      }
    }
    places.push_back(std::move(place));
  }
  return places;
}

}  // namespace varnex::window
