// The reader of a PROPFIND (depth 1) answer: the entries of the listed
// folder.
#pragma once

#include <optional>
#include <vector>

#include "plugin/net/folder_table.h"
#include "plugin/net/soap_operations.h"

namespace tarnwick {

using FolderEntries = std::vector<FolderTable::value_type>;

// The entries of the multistatus `answer`, in the answer's order, for
// FolderTable::Merge: hidden folders and entries without a name are left
// out. Nothing when the answer has no root, or when a response, a name or
// an address could not be read (an entry would be missing without a word).
std::optional<FolderEntries> ReadFolderEntries(const XmlResponseHolder& answer);

}  // namespace tarnwick
