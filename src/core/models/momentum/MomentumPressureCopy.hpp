#pragma once

#include <array>
#include <string_view>
#include <utility>

// The fixed wording of the team-pressure card: its empty state and its explainer.
namespace dovede::MomentumPressureCopy {

inline constexpr std::string_view emptyStateTitle = "No visible team pressure signals yet";
inline constexpr std::string_view emptyStateDetail =
    "When Zaved Urezu exposes enough aggregate data, pressure readings and reason categories appear here.";
inline constexpr std::string_view explainerTitle = "What will show here";
// Title and detail of each item, in order.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 4> explainerItems{{
    {"Pressure bands", "Low, attention needed, or high for people the policy allows."},
    {"Trend", "Whether pressure is steady, rising, or easing."},
    {"Reason categories", "Aggregate causes like review queue, dependency waits, and long waits."},
    {"No private task details", "No task titles, IDs, notes, comments, or private lists."},
}};

}  // namespace dovede::MomentumPressureCopy
