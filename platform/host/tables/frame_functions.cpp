// Category 146: ending a plug-in's document frame. A frame is closed by
// Close (146:4) after Begin (146:0) and Finish (146:2); closing calls the
// frame's completion record.
#include "platform/host/function_tables.h"
#include "platform/host/host_state.h"
#include "platform/host/tables/table_registrars.h"

namespace platform::host {

// The one token Begin hands out.
struct FrameTransaction {};

namespace {

FrameTransaction gFrameTransaction;

FrameTransaction* Begin() { return &gFrameTransaction; }
void Finish(FrameTransaction* /*token*/) {}

// `window` is the frame's window (the handle CreateDocumentFrame gave) or
// a window inside it that the host does not know; then the newest frame
// is the one ending.
void Close(FrameTransaction* token, void* window) {
  if (token != &gFrameTransaction) return;
  DocumentModel& documents = *CurrentHostState().documents;
  DocumentFrame* frame = documents.FindFrame(window);
  if (frame == nullptr) frame = documents.newestFrame();
  if (frame != nullptr) documents.CloseFrame(*frame);
}

}  // namespace

void RegisterFrameFunctions(HostFunctionTables& tables) {
  tables.Add<operations::HostFrames::Begin>(Begin);
  tables.Add<operations::HostFrames::Finish>(Finish);
  tables.Add<operations::HostFrames::Close>(Close);
}

}  // namespace platform::host
