/*
 * Checks how the history of entered addresses is kept in the settings, where each value's name is
 * the time it was entered. The tests fill the fake section, load a history from it, set the clock
 * and remember an address. They then look at the names left, the deletions recorded, or what a new
 * history object loads. The seeded times all lie before the clock's 2000, so a remembered address
 * is the newest.
 */
#include "plugin/shell/entered_addresses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/stores/stores_fixture.h"

namespace tarnwick {
namespace {

using Addresses = std::vector<std::u16string>;

std::u16string Site(int number) {
  const std::string digits = std::to_string(number);
  return u"https://sp" + std::u16string(digits.begin(), digits.end()) + u".example.com";
}

class EnteredAddressesTest : public StoresTest {
 protected:
  // `count` addresses named by the times 1000, 1001, ...: Site(0) oldest.
  void PutAddresses(int count) {
    // A count of 3 gives the names 1000, 1001 and 1002, holding Site(0), Site(1) and Site(2).
    for (int i = 0; i < count; ++i) fake().Put(kLastEnterLocationSection, std::to_string(1000 + i), Site(i));
  }
  // Loads through a new object, so the result comes from the settings and not from what the
  // history under test holds in memory.
  Addresses Reloaded() { return SettingsEnteredAddresses().Load(); }
};

// Sorted as text the names would run 100, 1000, 101, 99; by time they run 99, 100, 1000, with 101
// left out for its empty value.
TEST_F(EnteredAddressesTest, LoadsOldestFirstByTimeNameLeavingOutEmptyValues) {
  // Written out of order: a shorter name is older, so text order alone is wrong.
  fake().Put(kLastEnterLocationSection, "1000", u"https://c.example");
  fake().Put(kLastEnterLocationSection, "99", u"https://a.example");
  fake().Put(kLastEnterLocationSection, "101", u"");
  fake().Put(kLastEnterLocationSection, "100", u"https://b.example");
  EXPECT_EQ(Reloaded(), (Addresses{u"https://a.example", u"https://b.example", u"https://c.example"}));
}

TEST_F(EnteredAddressesTest, RememberingAKnownAddressMovesItToTheNewest) {
  PutAddresses(3);
  SettingsEnteredAddresses history;
  history.Load();
  At(2000);
  history.Remember(Site(0));
  // The old name 1000 must be gone as well as 2000 added, or the address would be listed twice.
  EXPECT_EQ(fake().NamesOf(kLastEnterLocationSection), (std::vector<std::string>{"1001", "1002", "2000"}));
  EXPECT_EQ(Reloaded(), (Addresses{Site(1), Site(2), Site(0)}));
}

TEST_F(EnteredAddressesTest, KeepsTheNewestTen) {
  PutAddresses(static_cast<int>(kMaxRememberedAddresses));
  SettingsEnteredAddresses history;
  history.Load();
  At(2000);
  history.Remember(Site(99));
  const Addresses kept = Reloaded();
  ASSERT_EQ(kept.size(), kMaxRememberedAddresses);
  EXPECT_EQ(kept.front(), Site(1));
  EXPECT_EQ(kept.back(), Site(99));
  // One address over the limit costs exactly one deletion, that of the oldest time name.
  EXPECT_EQ(fake().deletions, (std::vector<std::string>{std::string(kLastEnterLocationSection) + "|1000"}));
}

TEST_F(EnteredAddressesTest, ARefusedWriteDeletesNothingForTheLimit) {
  PutAddresses(static_cast<int>(kMaxRememberedAddresses));
  SettingsEnteredAddresses history;
  history.Load();
  // Set after the seeding and the load, so the refusal meets just the write made by Remember.
  // Deleting the oldest entry regardless would lose an address with nothing stored in its place.
  fake().refuseAllWrites = true;
  At(2000);
  history.Remember(Site(99));
  EXPECT_TRUE(fake().deletions.empty());
  EXPECT_EQ(Reloaded().size(), kMaxRememberedAddresses);
}

TEST_F(EnteredAddressesTest, TwoAddressesInOneSecondShareOneName) {
  // The second write replaces the first under the same time name: it is
  // one entry, so the limit is not reached and nothing older goes.
  PutAddresses(static_cast<int>(kMaxRememberedAddresses) - 1);
  SettingsEnteredAddresses history;
  history.Load();
  At(2000);
  // The clock stays at 2000 for both calls. The first fills the last free place; counting the
  // second as a further entry would push out Site(0).
  history.Remember(Site(98));
  history.Remember(Site(99));
  EXPECT_TRUE(fake().deletions.empty());
  const Addresses kept = Reloaded();
  ASSERT_EQ(kept.size(), kMaxRememberedAddresses);
  EXPECT_EQ(kept.front(), Site(0));
  EXPECT_EQ(kept.back(), Site(99));
}

}  // namespace
}  // namespace tarnwick
