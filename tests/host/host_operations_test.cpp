// The host offers exactly the operations of the list, and names them in
// what it records.
#include "platform/host/host_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/function_tables.h"
#include "platform/host/host_state.h"
#include "platform/host/plugin_host.h"

namespace {

using platform::host::HostFunctionTables;
using platform::host::ListedHostOperation;

TEST(HostOperations, TheHostRegistersEveryListedOperationAndNoOther) {
  HostFunctionTables tables;
  platform::host::RegisterAllHostFunctions(tables);

  std::uint32_t highestEntry = 0;
  for (const ListedHostOperation& op : platform::host::ListedHostOperations()) {
    EXPECT_NE(tables.Get(op.category, op.entry), nullptr) << op.name;
    highestEntry = std::max(highestEntry, op.entry);
  }
  std::size_t registered = 0;
  for (std::uint32_t category = 0; category < HostFunctionTables::kCategoryCount; ++category) {
    // The scan goes 64 entries past the highest listed one, so that a function registered just
    // beyond the list is still found. With a highest entry of 101 it would end at 165.
    for (std::uint32_t entry = 0; entry <= highestEntry + 64; ++entry) {
      if (tables.Get(category, entry) == nullptr) continue;
      ++registered;
      EXPECT_FALSE(platform::host::HostOperationName(category, entry).empty())
          << category << ":" << entry << " is registered but not listed";
    }
  }
  // Both loops would also pass if the list held the same pair twice, since each copy finds its
  // function. The list would then be longer than the number of registered slots, and this
  // comparison fails.
  EXPECT_EQ(registered, platform::host::ListedHostOperations().size());
}

TEST(HostOperations, ThePluginManagerTableHoldsEveryListedFunctionAndNoOther) {
  // A fresh state rather than the current one, so the single table expected below can only come
  // from this publishing call.
  platform::host::HostState state;
  platform::host::PublishPluginManagerTable(state);
  ASSERT_EQ(state.extensionTables.size(), 1u);
  const platform::host::ExtensionTable& table = *state.extensionTables.front();

  std::size_t listed = 0;
  for (const platform::host::ListedExtensionFunction& function : platform::host::ListedExtensionFunctions()) {
    if (table.name != function.tableName) continue;
    ++listed;
    EXPECT_EQ(table.version, function.tableVersion) << function.name;
    // Must stop the test on failure, because the next check indexes the vector with the same
    // number.
    ASSERT_LT(static_cast<std::size_t>(function.index), table.functions.size()) << function.name;
    EXPECT_NE(table.functions[static_cast<std::size_t>(function.index)], nullptr) << function.name;
  }
  EXPECT_EQ(listed, 2u);
  // Each listed index was found filled; equal sizes add that the table has no further slots.
  EXPECT_EQ(table.functions.size(), listed);
}

TEST(HostOperations, NumbersReadAsTheOperationsName) {
  struct Case {
    std::uint32_t category;
    std::uint32_t entry;
    const char* name;
    const char* description;
  };
  // The last two pairs have no name: an unlisted entry beside a listed one in category 21, and
  // category 255. Their description falls back to the bare numbers.
  const Case cases[] = {
      {0, 2, "HostCore.FindExtensionTable", "HostCore.FindExtensionTable (0:2)"},
      {21, 6, "HostLang.LoadString", "HostLang.LoadString (21:6)"},
      {20, 101, "HostSettings.GetRecentLimit", "HostSettings.GetRecentLimit (20:101)"},
      {169, 6, "HostLabel.Destroy", "HostLabel.Destroy (169:6)"},
      {21, 99, "", "21:99"},
      {255, 0, "", "255:0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(platform::host::HostOperationName(c.category, c.entry), c.name);
    EXPECT_EQ(platform::host::DescribeHostOperation(c.category, c.entry), c.description);
  }
}

// What the plug-in asks for through the table manager and the tables lack
// is recorded by name, once.
TEST(HostOperations, AMissingOperationIsRecordedOnceByName) {
  HostFunctionTables tables;
  platform::host::RegisterAllHostFunctions(tables);
  // Emptied after registration, so that an operation which is on the list, and so has a name, is
  // missing.
  tables.Set(21, 6, nullptr);
  platform::host::UseHostFunctionTables(&tables);
  platform::host::HostState& state = platform::host::CurrentHostState();
  // The current state is shared beyond this test, so both records are emptied before the exact
  // comparison below.
  state.events.clear();
  state.missingOperations.clear();

  auto* manager = platform::host::HostFunctionTableManagerRecord();
  EXPECT_EQ(manager->GetFunction(21, 6, 1), nullptr);
  // The repeated request adds no second event, and neither does the successful one after it: four
  // requests leave two events.
  EXPECT_EQ(manager->GetFunction(21, 6, 1), nullptr);
  EXPECT_NE(manager->GetFunction(21, 5, 1), nullptr);
  EXPECT_EQ(manager->GetFunction(21, 99, 1), nullptr);
  EXPECT_EQ(state.events, (std::vector<std::string>{"missing host operation HostLang.LoadString (21:6)",
                                                    "missing host operation 21:99"}));
  // The tables are local to this test, so the host must stop using them before they go out of
  // scope.
  platform::host::UseHostFunctionTables(nullptr);
}

}  // namespace
