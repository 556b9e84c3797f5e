#pragma once

#include <cstdint>
#include <string_view>

#include "core/models/connections/AgentConnectionsCopy.hpp"

namespace dovede {

// Why agent reporting is off for a project.
enum class AgentReportingOff : std::uint8_t {
    // The signed-in user may turn it on.
    canTurnOn,
    // Only the project's owner may turn it on.
    notOwner,
    // Only a new, empty project can have it, and this one already has tasks.
    hasHistory,
    // The project feeds Yondel, which excludes agent reporting.
    yondelBound,
    // Any other or unknown reason.
    unavailable,
};

namespace AgentReportingOffText {

// The sentence shown for the reason.
inline std::string_view message(AgentReportingOff reason) {
    switch (reason) {
    case AgentReportingOff::canTurnOn: return AgentConnectionsCopy::turnOnExplanation;
    case AgentReportingOff::notOwner: return AgentConnectionsCopy::notOwnerLine;
    case AgentReportingOff::hasHistory: return AgentConnectionsCopy::hasHistoryLine;
    case AgentReportingOff::yondelBound: return AgentConnectionsCopy::yondelBoundLine;
    case AgentReportingOff::unavailable: break;
    }
    return AgentConnectionsCopy::agentsOffLine;
}

// A screen that shows the reason offers to turn reporting on exactly then.
inline bool offersTurnOn(AgentReportingOff reason) { return reason == AgentReportingOff::canTurnOn; }

// A screen that shows the reason offers to create a project for agents exactly then.
inline bool offersNewProject(AgentReportingOff reason) {
    return reason == AgentReportingOff::hasHistory || reason == AgentReportingOff::yondelBound;
}

}  // namespace AgentReportingOffText

}  // namespace dovede

template <>
struct std::hash<dovede::AgentReportingOff> {
    std::size_t operator()(dovede::AgentReportingOff value) const noexcept {
        return std::hash<std::uint8_t>{}(static_cast<std::uint8_t>(value));
    }
};
