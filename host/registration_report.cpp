/*
 * Writes as indented text what the loaded plug-in has registered: its names and lifecycle
 * callbacks from the PluginHost, and its event records, manager handlers and open language
 * resources from the HostState. Records are read by offset: PrintRegistration pairs offsets with
 * labels, and PrintRecords tests the handler at each. No handler is called along the way.
 */
#include "host/registration_report.h"

#include <string>

namespace varnex {
namespace {

using platform::host::HandlerRecordView;
namespace app_event = platform::host::app_event;
namespace doc_event = platform::host::doc_event;
namespace message_filter = platform::host::message_filter;

std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

struct HandlerSlot {
  std::size_t offset;
  const char* name;
};

void PrintRecords(std::ostream& out, const char* title, const std::vector<HandlerRecordView>& records,
                  std::initializer_list<HandlerSlot> slots) {
  // A kind with no records prints nothing, and several records print one line each.
  for (const HandlerRecordView& record : records) {
    // The first slot of a record holds the record's own size.
    out << "  " << title << " record (" << record.slots[0] << " bytes):";
    for (const HandlerSlot& slot : slots) {
      // The function type serves only to test for null; the pointer is not called here, so its
      // real signature does not matter.
      out << ' ' << slot.name << '@' << slot.offset << (record.Handler<void()>(slot.offset) ? "" : "(empty)");
    }
    out << '\n';
  }
}

}  // namespace

void PrintRegistration(std::ostream& out, const platform::host::PluginHost& plugin,
                       const platform::host::HostState& state) {
  out << "plug-in " << plugin.pluginId() << ": \"" << plugin.registrationName() << "\" / \""
      << Narrow(plugin.wideRegistrationName()) << "\"\n";
  out << "  lifecycle callbacks: "
      << (plugin.hasLifecycleCallbacks() ? "export, import-and-register, init, unload" : "incomplete")
      << '\n';
  PrintRecords(out, "document-event", state.docEventRecords,
               {{doc_event::kDocumentOpened, "opened"},
                {doc_event::kDocumentSaved, "saved"},
                {doc_event::kBeforeClose, "before-close"},
                {doc_event::kFileClosed, "file-closed"},
                {doc_event::kBeforeSave, "before-save"},
                {doc_event::kWillReload, "will-reload"}});
  PrintRecords(out, "message-filter", state.messageFilterRecords,
               {{message_filter::kFilterMessage, "filter"}});
  PrintRecords(out, "application-event", state.appEventRecords,
               {{app_event::kLanguageChanged, "language-changed"},
                {app_event::kCommandLine, "command-line"},
                {app_event::kRecentFilesChanged, "recent-files-changed"}});
  for (const auto& [module, handler] : state.commandLineHandlers) {
    out << "  plug-in manager: command-line handler for " << module << '\n';
  }
  for (const auto& [module, handler] : state.openUrlHandlers) {
    out << "  plug-in manager: open-by-address handler for " << module << '\n';
  }
  out << "  language resources open: " << state.languages.size() << '\n';
}

}  // namespace varnex
