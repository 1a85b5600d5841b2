// The tables' fault seam: the Nth call of a category runs the operation's
// failing form once; releases never fail.
#include "platform/host/function_tables.h"

#include <gtest/gtest.h>

namespace {

using platform::host::HostCallFault;
using platform::host::HostFunctionTables;

int Seven(int) { return 7; }
void* Handle() { return reinterpret_cast<void*>(0x10); }
int released = 0;
void Release(void*) { ++released; }

int CallSeven(const HostFunctionTables& tables) {
  auto* function = reinterpret_cast<int (*)(int)>(tables.Get(9, 1));
  return function ? function(0) : -1;
}

TEST(HostFunctionTables, TheNthCallOfTheCategoryFailsOnce) {
  HostFunctionTables tables;
  tables.Add(9, 1, Seven);
  tables.Add(9, 2, Handle);
  tables.AddCannotFail(9, 3, Release);
  tables.Add(10, 0, Seven);
  tables.InjectFault(HostCallFault{9, 2});

  EXPECT_EQ(CallSeven(tables), 7);
  reinterpret_cast<void (*)(void*)>(tables.Get(9, 3))(nullptr);           // not counted
  EXPECT_EQ(reinterpret_cast<int (*)(int)>(tables.Get(10, 0))(0), 7);     // another category
  EXPECT_EQ(reinterpret_cast<void* (*)()>(tables.Get(9, 2))(), nullptr);  // the 2nd: failing form
  EXPECT_EQ(CallSeven(tables), 7);
  EXPECT_EQ(released, 1);
  EXPECT_TRUE(tables.faultFired());
  EXPECT_EQ(tables.faultedCategory(), 9u);
  EXPECT_EQ(tables.faultedEntry(), 2u);

  // Any category; a slot swapped in with Set has no failing form and looks missing.
  tables.Set(10, 0, reinterpret_cast<void*>(&Seven));
  tables.InjectFault(HostCallFault{HostCallFault::kAnyCategory, 2});
  EXPECT_EQ(CallSeven(tables), 7);
  EXPECT_EQ(tables.Get(10, 0), nullptr);
  tables.ClearFault();
  EXPECT_NE(tables.Get(10, 0), nullptr);
}

}  // namespace
