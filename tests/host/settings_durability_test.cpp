// The settings store's promises across processes: a writer killed at any
// moment loses no write it had reported done and leaves a readable
// database; two writers on one directory do not corrupt it.
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "platform/host/settings/settings_store.h"
#include "tests/host/host_test_support.h"

namespace {

using platform::host::OpenSqliteSettings;

std::string ValueName(std::uint32_t i) { return "v" + std::to_string(i); }
std::u16string ValueData(std::uint32_t i) { return u"data \U0001F4C4 " + std::u16string(i % 50, u'x'); }

std::string IntegrityCheck(const std::filesystem::path& folder) {
  sqlite3* db = nullptr;
  std::string answer = "cannot open";
  if (sqlite3_open_v2((folder / "settings.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
      answer = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    }
    sqlite3_finalize(check);
  }
  sqlite3_close_v2(db);
  return answer;
}

// In a child: writes values 0, 1, 2, ... and reports each on `ack` once the
// write returned true. Never returns.
[[noreturn]] void WriteStream(const std::filesystem::path& folder, int ack) {
  std::string error;
  auto store = OpenSqliteSettings(folder, error);
  if (!store) _exit(2);
  for (std::uint32_t i = 0; i < 1000000; ++i) {
    if (!store->WriteValue("Stream\\Values", ValueName(i), ValueData(i))) _exit(3);
    if (::write(ack, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
  }
  _exit(0);
}

// Reads one acknowledgement; false at the end of the pipe or after the
// deadline.
bool ReadAck(int fd, std::uint32_t& value, std::chrono::steady_clock::time_point deadline) {
  std::size_t got = 0;
  auto* bytes = reinterpret_cast<char*>(&value);
  while (got < sizeof value) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd wait{fd, POLLIN, 0};
    if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0) return false;
    const ssize_t n = ::read(fd, bytes + got, sizeof value - got);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

TEST(SettingsDurabilityTest, KilledWriterLosesNoAcknowledgedWrite) {
  std::mt19937 random(std::random_device{}());
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    host_test::TemporaryFolder folder;
    int ack[2];
    ASSERT_EQ(::pipe(ack), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ack[0]);
      WriteStream(folder.path(), ack[1]);
    }
    ::close(ack[1]);

    // Kill after a random number of acknowledged writes and a random
    // pause, so the kill lands anywhere in a write.
    const std::uint32_t target = std::uniform_int_distribution<std::uint32_t>(1, 300)(random);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::uint32_t acknowledged = 0;
    std::uint32_t value = 0;
    while (acknowledged < target && ReadAck(ack[0], value, deadline)) {
      ASSERT_EQ(value, acknowledged);
      ++acknowledged;
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writer ended before the kill: " << status;
    // Acknowledgements written before the kill are still in the pipe.
    while (ReadAck(ack[0], value, std::chrono::steady_clock::now() + std::chrono::seconds(1))) {
      ASSERT_EQ(value, acknowledged);
      ++acknowledged;
    }
    ::close(ack[0]);
    ASSERT_GT(acknowledged, 0u);

    EXPECT_EQ(IntegrityCheck(folder.path()), "ok");
    std::string error;
    auto store = OpenSqliteSettings(folder.path(), error);
    ASSERT_NE(store, nullptr) << error;
    const std::int32_t count = store->CountValues("Stream\\Values");
    EXPECT_GE(count, static_cast<std::int32_t>(acknowledged));
    EXPECT_LE(count, static_cast<std::int32_t>(acknowledged) + 1);  // one write may have committed unreported
    for (std::uint32_t i = 0; i < acknowledged; ++i) {
      ASSERT_EQ(store->ReadValue("Stream\\Values", ValueName(i)), ValueData(i)) << i;
      ASSERT_EQ(store->ValueNameAt("Stream\\Values", static_cast<std::int32_t>(i)), ValueName(i));
    }
    // The reopened store still takes writes.
    EXPECT_TRUE(store->WriteValue("Stream\\Values", "after", u"kill"));
  }
}

TEST(SettingsDurabilityTest, TwoWritersOnOneDirectoryKeepEveryWrite) {
  host_test::TemporaryFolder folder;
  constexpr int kWriters = 2;
  constexpr int kWrites = 150;
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  pid_t children[kWriters];
  for (int w = 0; w < kWriters; ++w) {
    children[w] = ::fork();
    ASSERT_GE(children[w], 0);
    if (children[w] == 0) {
      ::close(gate[1]);
      char start;
      if (::read(gate[0], &start, 1) < 0) _exit(5);  // both start when the gate closes
      std::string error;
      auto store = OpenSqliteSettings(folder.path(), error);
      if (!store) {
        fprintf(stderr, "open failed: %s\n", error.c_str());
        _exit(2);
      }
      const std::string own = "Shared\\writer" + std::to_string(w);
      for (int i = 0; i < kWrites; ++i) {
        const std::string name = "w" + std::to_string(w) + "-" + std::to_string(i);
        if (!store->WriteValue("Shared", name, std::u16string(u"value ") + char16_t(u'a' + w))) _exit(3);
        if (!store->WriteValue(own, name, u"own")) _exit(3);
      }
      _exit(0);
    }
  }
  ::close(gate[0]);
  ::close(gate[1]);
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }

  EXPECT_EQ(IntegrityCheck(folder.path()), "ok");
  std::string error;
  auto store = OpenSqliteSettings(folder.path(), error);
  ASSERT_NE(store, nullptr) << error;
  ASSERT_EQ(store->CountValues("Shared"), kWriters * kWrites);
  EXPECT_EQ(store->CountSections("Shared"), kWriters);
  // Each writer's values keep their own order among the shared indexes.
  int next[kWriters] = {};
  for (std::int32_t index = 0; index < kWriters * kWrites; ++index) {
    const std::string name = store->ValueNameAt("Shared", index).value();
    const int w = name[1] - '0';
    ASSERT_TRUE(w >= 0 && w < kWriters) << name;
    EXPECT_EQ(name, "w" + std::to_string(w) + "-" + std::to_string(next[w]++));
  }
  for (int w = 0; w < kWriters; ++w) {
    EXPECT_EQ(store->CountValues("Shared\\writer" + std::to_string(w)), kWrites);
  }
}

}  // namespace
