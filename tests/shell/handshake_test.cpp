/*
 * Calls the module's entry and handshake directly, without Start, so that each answer can be
 * checked alone. The entry takes an offered version and answers one; the handshake, called after
 * it, answers 1 or 0, and the host state then shows what the call left behind.
 */
#include "tests/shell/module_fixture.h"

namespace {

using HandshakeTest = ModuleFixture;

TEST_F(HandshakeTest, EntryAnswersTheSmallerVersion) {
  auto& plugin = OpenModule();
  struct Case {
    std::uint32_t offered, answered;
  };
  // The answer is the smaller of the offer and 0x10000: 0x20000 comes down to 0x10000, while
  // 0x8000 comes back unchanged.
  for (Case c : {Case{0x20000, 0x10000}, Case{0x10000, 0x10000}, Case{0x8000, 0x8000}}) {
    EXPECT_EQ(plugin.CallEntry(c.offered), c.answered) << std::hex << c.offered;
  }
}

TEST_F(HandshakeTest, WrongVersionIsRefusedAndRegistersNothing) {
  // With the manager's table published, the empty handler lists below cannot be put down to a
  // missing manager.
  platform::host::PublishPluginManagerTable(state());
  auto& plugin = OpenModule();
  ASSERT_NE(plugin.CallEntry(0x10000), 0u);
  // The match is exact, with a neighbour on each side refused; 0x20000, which the entry takes as
  // an offer, fails here.
  for (std::uint32_t version : {0x10001u, 0x0FFFFu, 0x20000u}) {
    EXPECT_EQ(plugin.CallHandshake(version), 0) << std::hex << version;
  }
  EXPECT_FALSE(HasEvent("handshake data"));
  EXPECT_FALSE(plugin.hasLifecycleCallbacks());
  EXPECT_TRUE(plugin.registrationName().empty());
  EXPECT_TRUE(state().docEventRecords.empty());
  EXPECT_TRUE(state().commandLineHandlers.empty());
}

TEST_F(HandshakeTest, AcceptedHandshakeGivesNamesAndCallbacks) {
  auto& plugin = OpenModule();
  ASSERT_EQ(plugin.CallEntry(0x10000), 0x10000u);
  EXPECT_EQ(plugin.CallHandshake(0x10000), 1);
  EXPECT_TRUE(HasEvent("handshake data"));
  EXPECT_TRUE(plugin.hasLifecycleCallbacks());
  EXPECT_EQ(plugin.registrationName(), "VarnexInnerPluginTarnwick");
  EXPECT_EQ(plugin.wideRegistrationName(), u"VarnexInnerPluginTarnwick");
}

}  // namespace
