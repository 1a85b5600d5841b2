/*
 * Runs dialogs, message boxes and credential prompts as Qt windows while transcript_ writes the
 * lines and reads the answers. NextDialogAction opens or refreshes the run's window through Shown,
 * reads an action, and has the widgets carry it out unless the line came from a window. A person's
 * gesture goes the other way: the window's sink turns it into text with ActionLine and injects it
 * into input_, where the transcript's read picks it up. windows_ owns the windows by run, stack_
 * holds the runs taking actions and pages_ marks those drawn in the host, so a page that was left
 * is still in windows_ and pages_ but not in stack_.
 */
#include "platform/dialogs/qt/qt_dialog_backend.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLayout>
#include <algorithm>

#include "platform/dialogs/qt/qt_prompts.h"

namespace platform::dialogs::qt {
namespace {

// Quotes a set text the way the action parser reads it back.
std::string ActionText(std::string_view text) {
  // The result has to stay on one line, so a line feed becomes a backslash and an n, and carriage
  // returns are dropped: CR LF gives one break, not two. Quotes and backslashes get a backslash,
  // so a"b becomes "a\"b".
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      quoted += "\\n";
    } else if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// Each number brings its own leading space, so {0, 2} gives " 0 2" and an empty list adds nothing
// after the control id.
std::string Rows(const std::vector<int>& rows) {
  std::string text;
  for (int row : rows) text += " " + std::to_string(row);
  return text;
}

}  // namespace

std::string ActionLine(const DialogAction& action) {
  const std::string id = " " + std::to_string(action.controlId);
  switch (action.kind) {
    case ActionKind::kClick:
      return "click" + id;
    case ActionKind::kSet:
      return "set" + id + " " + ActionText(action.text);
    case ActionKind::kCheck:
      return "check" + id;
    case ActionKind::kUncheck:
      return "uncheck" + id;
    case ActionKind::kSelect:
      return "select" + id + (action.byText ? " " + ActionText(action.text) : Rows(action.rows));
    case ActionKind::kToggle:
      return "toggle" + id + Rows(action.rows);
    case ActionKind::kDoubleClick:
      return "dblclick" + id + (action.byText ? " " + ActionText(action.text) : Rows(action.rows));
    case ActionKind::kKey:
      return "key" + id + (action.key == Key::kEnter ? " enter" : " esc");
    case ActionKind::kFocus:
      return "focus" + id;
    case ActionKind::kCancel:
      return "cancel";
    case ActionKind::kFilter:
      return "filter " + ActionText(action.text);
  }
  // Reached only by a kind outside the cases above; the line is then empty.
  return {};
}

QtDialogBackend::QtDialogBackend(Console& console, WindowInput& input, Screenshots& screenshots)
    : input_(input), screenshots_(screenshots), transcript_(console) {}

QtDialogBackend::~QtDialogBackend() = default;

QWidget* QtDialogBackend::TopWindow() const {
  // The innermost run decides what a new window is put above. Without one the main window does,
  // and mainWindow_ is a QPointer, so it reads as null once that window is destroyed.
  if (!stack_.empty()) {
    auto found = windows_.find(stack_.back());
    // A page's window is the host's.
    if (found != windows_.end()) return found->second->window()->window();
  }
  return mainWindow_.data();
}

bool QtDialogBackend::IsPage(std::uint64_t instance) const {
  return std::find(pages_.begin(), pages_.end(), instance) != pages_.end();
}

void QtDialogBackend::DropPages() {
  // A page may have left stack_ already, in which case the erase there does nothing. Erasing from
  // windows_ destroys the page's window.
  for (std::uint64_t page : pages_) {
    std::erase(stack_, page);
    windows_.erase(page);
  }
  pages_.clear();
  if (pageHost_ != nullptr) pageHost_->ShowPageArea(false);
}

bool QtDialogBackend::PageActive() const {
  // Looks at stack_ and not at pages_ alone, because a page that was left stays in pages_ while it
  // is still drawn.
  return std::any_of(stack_.begin(), stack_.end(), [this](std::uint64_t run) { return IsPage(run); });
}

void QtDialogBackend::Settle() const {
  // Lets a new window lay itself out and paint before it is pictured.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QtDialogWindow& QtDialogBackend::Shown(const DialogView& view, bool elsewhere) {
  auto found = windows_.find(view.instance);
  if (found == windows_.end()) {
    const bool page = view.child && pageHost_ != nullptr;
    if (page) DropPages();  // one page at a time
    auto window = std::make_unique<QtDialogWindow>(
        view, page ? pageHost_->PageArea() : TopWindow(),
        [this](const DialogAction& action) { input_.Inject(ActionLine(action)); }, page);
    QtDialogWindow& shown = *window;
    shown.SetElsewhere(elsewhere);
    windows_.emplace(view.instance, std::move(window));
    stack_.push_back(view.instance);
    if (page) {
      pages_.push_back(view.instance);
      if (QLayout* layout = pageHost_->PageArea()->layout()) layout->addWidget(shown.window());
      pageHost_->ShowPageArea(true);
    }
    shown.window()->show();
    // The constructor's own Sync ran while the window was hidden, and Sync sets focus only in a
    // visible dialog.
    shown.Sync(view);  // the focus, now that the window is visible
    Settle();
    if (screenshots_.enabled()) {
      screenshots_.Write(std::to_string(view.templateId), shown.Grab(), shown.GeometryJson());
      // A page is pictured in the host's window too.
      if (page)
        screenshots_.Write("page-" + std::to_string(view.templateId) + "-in-window",
                           shown.window()->window()->grab().toImage());
    }
  } else {
    found->second->SetElsewhere(elsewhere);
    found->second->Sync(view);
    // A page left before and taking actions again.
    if (std::find(stack_.begin(), stack_.end(), view.instance) == stack_.end()) {
      stack_.push_back(view.instance);
      found->second->window()->setEnabled(true);
    }
  }
  return *windows_.at(view.instance);
}

std::optional<DialogAction> QtDialogBackend::NextDialogAction(const DialogView& view) {
  QtDialogWindow& window = Shown(view, false);
  std::optional<DialogAction> action = transcript_.NextDialogAction(view);
  // A line that came from a window is already shown by its widgets, so repeating it there is
  // skipped. For other lines the widget's result replaces the action, and the action passes
  // unchanged when Actuate returns nothing.
  if (!action || input_.lastLineFromWindow()) return action;
  if (std::optional<DialogAction> done = window.Actuate(*action)) return done;
  return action;
}

void QtDialogBackend::ShowDialog(const DialogView& view) {
  // The dialog waits on a browser window; this one follows it and stays alive.
  Shown(view, true);
  transcript_.ShowDialog(view);
  // Settle holds user input back, so this round is what delivers clicks, such as one on the close
  // box, while the dialog waits elsewhere.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtDialogBackend::RefuseDialogAction(const DialogView& view, std::string_view reason) {
  transcript_.RefuseDialogAction(view, reason);
}

void QtDialogBackend::DialogEnded(const DialogView& view, std::int32_t result) {
  transcript_.DialogEnded(view, result);
  // What the dialog came to show (rows a search found, say), as it was left.
  if (QtDialogWindow* shown = WindowOf(view.instance); shown != nullptr && screenshots_.enabled())
    screenshots_.Write(std::to_string(view.templateId) + "-end", shown->Grab(), shown->GeometryJson());
  // The picture is taken before this point because the window of a run that is not a page is
  // destroyed below.
  std::erase(stack_, view.instance);
  if (IsPage(view.instance)) {
    // Left, not closed: the page stays in the host's window until the next.
    if (QtDialogWindow* page = WindowOf(view.instance)) page->window()->setEnabled(false);
  } else {
    windows_.erase(view.instance);
    // A person's actions queued for the window that has gone are no commands.
    input_.DropInjected();
  }
}

std::int32_t QtDialogBackend::ShowMessageBox(const MessageBoxView& box) {
  // The box stays open until the transcript has its answer. Lines it injected that are still
  // unread are dropped afterwards, or a second click would answer the next prompt.
  QtMessageBox shown(box, TopWindow(), input_);
  Settle();
  if (screenshots_.enabled()) {
    screenshots_.Write("message-" + std::to_string(screenshots_.Next("message")), shown.Grab(),
                       shown.NotesJson());
  }
  const std::int32_t answer = transcript_.ShowMessageBox(box);
  input_.DropInjected();
  return answer;
}

CredentialPromptAnswer QtDialogBackend::ShowCredentialPrompt(const CredentialPromptView& prompt) {
  QtCredentialWindow shown(prompt, TopWindow(), input_);
  Settle();
  if (screenshots_.enabled()) {
    screenshots_.Write("credentials-" + std::to_string(screenshots_.Next("credentials")), shown.Grab(),
                       shown.NotesJson());
  }
  CredentialPromptAnswer answer = transcript_.ShowCredentialPrompt(prompt);
  input_.DropInjected();
  return answer;
}

QtDialogWindow* QtDialogBackend::WindowOf(std::uint64_t instance) const {
  auto found = windows_.find(instance);
  return found != windows_.end() ? found->second.get() : nullptr;
}

}  // namespace platform::dialogs::qt
