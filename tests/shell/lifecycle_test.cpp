/*
 * Takes the module through Start and Unload and checks what it leaves in the host state: the order
 * of the logged events, the contents of the registered records, and what is skipped without the
 * plug-in manager. Start has to succeed before a record is looked at, so it is asserted. Unload
 * adds events of its own, so the order test reads the log after it.
 */
#include <iterator>

#include "tests/shell/module_fixture.h"

namespace {

using LifecycleTest = ModuleFixture;
using platform::host::HandlerRecordView;

// Position of each expected event in the host's log, which must be rising.
void ExpectInOrder(const std::vector<std::string>& events, const std::vector<std::string>& expected) {
  // The search resumes just past the last match, so other events may lie between the expected
  // ones. With the log A, X, B the list A, B passes, while B, A fails at A.
  auto from = events.begin();
  for (const std::string& event : expected) {
    auto found = std::find(from, events.end(), event);
    // The assertion returns from this helper when nothing is found, which keeps std::next from
    // stepping past end(); the calling test goes on.
    ASSERT_NE(found, events.end()) << "missing or out of order: " << event;
    from = std::next(found);
  }
}

TEST_F(LifecycleTest, StartRunsCallbacksAndRegistrationsInOrder) {
  platform::host::PublishPluginManagerTable(state());
  auto& plugin = OpenModule();
  std::string error;
  ASSERT_TRUE(plugin.Start(error)) << error;
  // Unloading comes before the check because the expected list ends with the unload callback and
  // the closing of the language resource.
  plugin.Unload();

  ExpectInOrder(state().events, {
                                    "entry answered version 65536",
                                    "handshake 65536 -> 1",
                                    "registration name VarnexInnerPluginTarnwick",
                                    "handshake data",
                                    "callback export",
                                    "callback import-and-register",
                                    "plug-in manager: command-line handler for Tarnwick.vpi",
                                    "plug-in manager: open-by-address handler for Tarnwick.vpi",
                                    "callback init",
                                    "registered document-event record",
                                    "registered message-filter record",
                                    "registered application-event record",
                                    "language resource opened",
                                    "language selected 1033",
                                    "callback unload",
                                    "language resource closed",
                                });
  EXPECT_TRUE(state().languages.empty());
}

TEST_F(LifecycleTest, RecordsCarrySizesClientDataAndHandlers) {
  auto& plugin = OpenModule();
  std::string error;
  ASSERT_TRUE(plugin.Start(error)) << error;

  ASSERT_EQ(state().docEventRecords.size(), 1u);
  ASSERT_EQ(state().messageFilterRecords.size(), 1u);
  ASSERT_EQ(state().appEventRecords.size(), 1u);
  const HandlerRecordView doc = state().docEventRecords[0];
  const HandlerRecordView filter = state().messageFilterRecords[0];
  const HandlerRecordView app = state().appEventRecords[0];
  // The first slot carries the record's size in bytes; 164 is also the upper bound of the offset
  // walk below.
  EXPECT_EQ(doc.slots[0], 164u);
  EXPECT_EQ(filter.slots[0], 12u);
  EXPECT_EQ(app.slots[0], 72u);
  EXPECT_NE(doc.ClientData(), nullptr);
  // The three records must share one client data pointer, so that each handler is given the same
  // object.
  EXPECT_EQ(doc.ClientData(), filter.ClientData());
  EXPECT_EQ(doc.ClientData(), app.ClientData());

  for (std::size_t offset : {12, 28, 32, 132, 136, 144}) {
    EXPECT_NE(doc.Handler<void()>(offset), nullptr) << offset;
  }
  // Offsets 8 to 160 in steps of 4 make 39 places. Six hold handlers and the other 33 must be
  // null, so a handler stored at a wrong offset is caught here.
  for (std::size_t offset = 8; offset < 164; offset += 4) {
    if (offset == 12 || offset == 28 || offset == 32 || offset == 132 || offset == 136 || offset == 144)
      continue;
    EXPECT_EQ(doc.Handler<void()>(offset), nullptr) << offset;
  }
  EXPECT_NE(filter.Handler<void()>(8), nullptr);
  for (std::size_t offset : {8, 44, 56}) EXPECT_NE(app.Handler<void()>(offset), nullptr) << offset;

  // A local document passes every document event; saving is allowed.
  auto beforeSave = doc.Handler<int(void*, void*)>(136);
  // This call has to come before Unload, because the handler is code inside the loaded module.
  EXPECT_EQ(beforeSave(doc.ClientData(), nullptr), 1);
  plugin.Unload();
}

TEST_F(LifecycleTest, MissingPluginManagerSkipsOnlyItsRegistrations) {
  // Emptying the tables before the module is opened takes the manager away; Start must still
  // succeed and register its document-event record.
  state().extensionTables.clear();
  auto& plugin = OpenModule();
  std::string error;
  ASSERT_TRUE(plugin.Start(error)) << error;
  EXPECT_TRUE(state().commandLineHandlers.empty());
  EXPECT_TRUE(state().openUrlHandlers.empty());
  EXPECT_EQ(state().docEventRecords.size(), 1u);
  plugin.Unload();
}

}  // namespace
