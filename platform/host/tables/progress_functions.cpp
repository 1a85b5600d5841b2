// Category 22: progress bars. The host's presenter draws them.
#include "platform/host/function_tables.h"
#include "platform/host/host_state.h"
#include "platform/host/tables/table_registrars.h"
#include "platform/host/text_convert.h"

namespace platform::host {
namespace {

// The presenter is optional: without one, bars are still created, changed and closed, only nothing
// is told of it. The call is made directly, so the caller's work waits until the presenter
// returns.
void Show(HostState& state, const ProgressBar& bar, ProgressChange change) {
  if (state.progressView) state.progressView(bar, change);
}

ProgressBar* Create(void* /*owner*/, std::int32_t /*flags*/) {
  HostState& state = CurrentHostState();
  ProgressBar* bar = state.progressBars.Make();
  // The bar is announced before the plug-in has its handle, so the presenter sees it with its
  // initial values. Text, range and position follow as separate changes.
  Show(state, *bar, ProgressChange::kOpened);
  return bar;
}

void SetText(ProgressBar* handle, const char16_t* text) {
  HostState& state = CurrentHostState();
  if (ProgressBar* bar = state.progressBars.Find(handle)) {
    // The field is set before the presenter is told, because the presenter gets the bar itself and
    // reads the new text from it. The other setters keep the same order.
    bar->text = WideArg(text);
    Show(state, *bar, ProgressChange::kText);
  }
}

void SetRange(ProgressBar* handle, std::int32_t low, std::int32_t high) {
  HostState& state = CurrentHostState();
  if (ProgressBar* bar = state.progressBars.Find(handle)) {
    // Both ends are stored before the single notification, so the presenter does not see a new low
    // with an old high. A low above the high is not refused, and the position is left as it was.
    bar->low = low;
    bar->high = high;
    Show(state, *bar, ProgressChange::kRange);
  }
}

// 1 while the bar exists; the host offers no way to cancel from the bar.
std::int32_t SetPosition(ProgressBar* handle, std::int32_t value) {
  HostState& state = CurrentHostState();
  ProgressBar* bar = state.progressBars.Find(handle);
  if (bar == nullptr) return 0;
  // The value is not clamped: with a range of 0 to 100, a position of 150 is stored and shown to
  // the presenter as 150.
  bar->position = value;
  Show(state, *bar, ProgressChange::kPosition);
  return 1;
}

void Close(ProgressBar* handle) {
  HostState& state = CurrentHostState();
  if (ProgressBar* bar = state.progressBars.Find(handle)) {
    // The presenter must hear of the closing first, since it is handed a reference to the bar and
    // Destroy ends the bar's life. It must not keep that reference after this call.
    Show(state, *bar, ProgressChange::kClosed);
    state.progressBars.Destroy(bar);
  }
}

}  // namespace

void RegisterProgressFunctions(HostFunctionTables& tables) {
  tables.Add<operations::HostProgress::SetText>(SetText);
  tables.Add<operations::HostProgress::SetRange>(SetRange);
  tables.Add<operations::HostProgress::SetPosition>(SetPosition);
  tables.AddCannotFail<operations::HostProgress::Close>(Close);
  tables.Add<operations::HostProgress::Create>(Create);
}

}  // namespace platform::host
