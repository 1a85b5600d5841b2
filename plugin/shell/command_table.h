// The plug-in's commands: names, texts and images.
#pragma once

#include <array>
#include <cstdint>

namespace tarnwick {

// Ties each command to its names, text ids and image ids in one constexpr table, which the menu
// and ribbon code walks to create, find and relabel elements. A command's number is also its row:
// kCommands[3] is the kCommandProperties row. Rows and numbers must stay in step, because callers
// index by number as well as search for it. A null ribbonName goes with zero ribbon label and
// images.
struct CommandInfo {
  std::int32_t number;
  const char* menuName;
  std::uint32_t menuLabel;
  const char* ribbonName;  // null: no ribbon element
  std::uint32_t ribbonLabel;
  std::uint32_t help;
  std::uint32_t smallImage;
  std::uint32_t largeImage;
};

inline constexpr std::int32_t kCommandCheckIn = 0;
inline constexpr std::int32_t kCommandCheckOut = 1;
inline constexpr std::int32_t kCommandDiscard = 2;
inline constexpr std::int32_t kCommandProperties = 3;
inline constexpr std::int32_t kCommandOpen = 4;
inline constexpr std::int32_t kCommandSaveAs = 5;
inline constexpr std::int32_t kCommandVersionHistory = 6;

// The array length also sizes the per-command help record, so a new row needs a number below the
// new length.
inline constexpr std::array<CommandInfo, 7> kCommands{{
    {kCommandCheckIn, "Checkin", 1009, "Check In", 1075, 1078, 1037, 1038},
    {kCommandCheckOut, "Checkout", 1012, "Check Out", 1074, 1079, 1039, 1040},
    {kCommandDiscard, "DiscardCheckout", 1014, "Discard Check Out", 1076, 1080, 1041, 1042},
    {kCommandProperties, "PrepareDocProperty", 1016, "Prepare Doc Properties", 1077, 1081, 1043, 1044},
    {kCommandOpen, "OpenOnlineAccount", 1085, nullptr, 0, 1086, 0, 0},
    {kCommandSaveAs, "SavetoOnlineAccount", 1113, nullptr, 0, 1086, 0, 0},
    {kCommandVersionHistory, "VersionHistory", 1226, "Version History", 1227, 1228, 1043, 1044},
}};

// Menu positions 0 to 6 hold the commands in this order.
inline constexpr std::array<std::int32_t, 7> kMenuOrder{
    kCommandOpen,    kCommandSaveAs,     kCommandCheckIn,       kCommandCheckOut,
    kCommandDiscard, kCommandProperties, kCommandVersionHistory};

inline constexpr char kRibbonTabName[] = "Ribbon_Category_Share";
inline constexpr char kRibbonPanelName[] = "SPServer Panel";
inline constexpr char kMenuName[] = "SPServer";
inline constexpr char kToolbarName[] = "Basic";
inline constexpr char kToolbarButtonName[] = "SPServer";
inline constexpr char kHandButtonName[] = "Hand";
inline constexpr std::uint32_t kRibbonTabTitle = 1072;
inline constexpr std::uint32_t kRibbonPanelTitle = 1082;
// The same image as the small one of the check-in row.
inline constexpr std::uint32_t kPanelImage = 1037;
// Title of the properties button when it is first made; a later relabel replaces it with that
// row's ribbonLabel, 1077.
inline constexpr std::uint32_t kPropertiesTooltipAtCreation = 1032;
inline constexpr std::uint32_t kMenuTitleEditor = 1011;
inline constexpr std::uint32_t kMenuTitleReader = 1053;
inline constexpr std::uint32_t kToolbarLabel = 1069;
inline constexpr std::uint32_t kToolbarTooltip = 1060;
inline constexpr std::uint32_t kToolbarImage = 1035;

}  // namespace tarnwick
