// A module's resources for the dialog tests: templates with the geometry
// of the check-in dialog (1009) and the online browser (1046), a sampler
// with one control of each kind (2000), and one icon.
#pragma once

#include <cstdint>

namespace dialogs_test {

inline constexpr std::uint32_t kCheckInTemplate = 1009;
inline constexpr std::uint32_t kBrowserTemplate = 1046;
inline constexpr std::uint32_t kSamplerTemplate = 2000;
inline constexpr std::uint32_t kArrowIcon = 1075;

// Sampler control ids.
namespace sampler {
inline constexpr std::uint32_t kHeading = 10;
inline constexpr std::uint32_t kName = 11;    // edit, limited in tests
inline constexpr std::uint32_t kNotes = 12;   // multi-line, wants Enter
inline constexpr std::uint32_t kAgree = 13;   // check box
inline constexpr std::uint32_t kRadioA = 14;  // radio group 14..16
inline constexpr std::uint32_t kRadioB = 15;
inline constexpr std::uint32_t kRadioC = 16;
inline constexpr std::uint32_t kAfterGroup = 17;  // label that starts a new group
inline constexpr std::uint32_t kAddress = 18;     // sorted combo
inline constexpr std::uint32_t kFilter = 19;      // drop-down list
inline constexpr std::uint32_t kRows = 20;        // list view, several rows selectable
inline constexpr std::uint32_t kTerms = 21;       // tree view
inline constexpr std::uint32_t kDate = 22;
inline constexpr std::uint32_t kTime = 23;
inline constexpr std::uint32_t kIcon = 24;
inline constexpr std::uint32_t kSecret = 25;      // hidden label
inline constexpr std::uint32_t kSingleRows = 26;  // list view, single selection
}  // namespace sampler

// The test module's instance handle.
const void* TestModule();

}  // namespace dialogs_test
