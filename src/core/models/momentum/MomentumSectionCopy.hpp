#pragma once

#include <string_view>

// The fixed texts of the Vizaduze screen's sections.
namespace dovede::MomentumSectionCopy {

inline constexpr std::string_view flowLinesTitle = "Flow lines";
inline constexpr std::string_view flowLinesDetail = "Each line is one of your tasks, day by day.";
inline constexpr std::string_view blockingOthersTitle = "Blocking others";
inline constexpr std::string_view blockingOthersDetail =
    "Tasks where the blocker is assigned to you, and who's downstream.";

}  // namespace dovede::MomentumSectionCopy
