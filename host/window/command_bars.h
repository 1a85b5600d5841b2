// The host's menus, toolbar "Basic", ribbon and file pages as widgets,
// built from the host's own model (platform/host/ui_model.h), which the
// module fills. Ribbon hosts show the ribbon's tabs (the file pages under
// "File"); classic hosts show the menu bar and the toolbars. Choosing a
// command hands the host the command line that runs it ("run TAB>PANEL>
// ELEMENT", "filepage open 2"), so it runs as a typed one would.
#pragma once

#include <QPointer>
#include <QRect>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/ui_model.h"

class QMainWindow;
#include <QMenu>
#include <QTabWidget>
class QWidget;

namespace varnex::window {

using CommandSink = std::function<void(const std::string& line)>;

// Where a command (or a menu's title) is drawn on the screen, for pictures'
// notes and for tests that click it as a person would.
struct CommandPlace {
  std::string line;  // what choosing it runs; a menu title's is "menu PATH"
  std::string kind;  // "ribbon", "toolbar", "menu" (a title) or "menu-item"
  std::string menu;  // menu items: the path of the menu that holds them
  QRect rect;        // on the screen; menu items: inside their open menu
  bool enabled = false;
  bool visible = false;
};

class CommandBars {
 public:
  CommandBars(QMainWindow& window, CommandSink sink);

  // Rebuilds what the model changed and shows each command's enabled state.
  void Refresh(const platform::host::UiModel& ui, bool ribbon);

  // The ribbon's tabs (null in classic hosts).
  QTabWidget* ribbon() const { return ribbon_; }

  // Every command drawn, and the menu bar's titles.
  std::vector<CommandPlace> Places() const;

 private:
  struct Command {
    std::string line;   // what choosing it runs
    std::string where;  // menu, toolbar or ribbon path of its group
    std::u16string label;
    int enabled = -1;  // -1: always enabled (file-page entries)
    bool submenuOnly = false;
    QPointer<QObject> widget = nullptr;  // the QAction or button drawn for it
    QPointer<QMenu> menu = nullptr;      // the menu that holds its action
    QPointer<QWidget> bar = nullptr;     // the toolbar that holds its action
  };

  std::vector<Command> Collect(const platform::host::UiModel& ui, bool ribbon) const;
  void BuildRibbon(const platform::host::UiModel& ui);
  void BuildClassic(const platform::host::UiModel& ui);

  QMainWindow& window_;
  CommandSink sink_;
  QPointer<QTabWidget> ribbon_;
  std::vector<Command> commands_;
  std::string signature_;
  std::vector<std::pair<std::string, QPointer<QMenu>>> titles_;  // the menu bar's menus by path
};

}  // namespace varnex::window
