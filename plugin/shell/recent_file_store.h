// RecentFileStore: the SharePoint files opened recently, kept in the host's
// settings section "SharePoint\RecentFile" (value name: the time the file was
// opened; data: its address) and shown as the host's recent-files group
// "SharePoint".
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace tarnwick {

inline constexpr char kRecentFileSection[] = "SharePoint\\RecentFile";
inline constexpr char kRecentGroupName[] = "SharePoint";

class RecentFileStore {
 public:
  // The process's store, created on first use.
  static RecentFileStore& Process();

  // Takes the host's recent-file limit; reads nothing else yet.
  RecentFileStore();
  RecentFileStore(const RecentFileStore&) = delete;
  RecentFileStore& operator=(const RecentFileStore&) = delete;

  // Reloads the newest values (at most the host's limit; the host numbers
  // newer values higher) and gives them to the host's group, newest first,
  // registering the group on first need. Does nothing to the host's group
  // while the section is empty.
  void Refresh();

  // Records `fileAddress` as the newest file: writes its value, drops the
  // older entry of the same address unless `allowDuplicate`, drops the
  // oldest entry once the limit is reached, then refreshes. False when the
  // host refuses the write (nothing changes then).
  bool Add(const std::u16string& fileAddress, bool allowDuplicate);

  // The host's limit may have changed: takes it again and refreshes.
  void OnRecentFilesChanged();

  bool registered() const { return registered_; }
  std::int32_t maxCount() const { return maxCount_; }
  // Time text -> file address, oldest first.
  const std::map<std::string, std::u16string>& entries() const { return entries_; }

 private:
  void EnsureGroupRegistered();

  bool registered_ = false;
  std::int32_t maxCount_ = 0;
  std::map<std::string, std::u16string> entries_;
};

// The text the host shows for a recent file. Ribbon hosts: the file name
// (empty unless the address ends in ".pdf"), a line feed, the folder
// address. Classic hosts: `number`, a blank, the file name. Both are shown
// decoded once.
std::u16string RecentItemDisplayText(const std::u16string& fileAddress, int number, bool ribbonHost);

}  // namespace tarnwick
