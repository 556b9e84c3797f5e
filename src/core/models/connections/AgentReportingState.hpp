#pragma once

#include <cstdint>

#include "core/models/connections/AgentEnablement.hpp"
#include "core/models/connections/AgentReportingOff.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// What the client knows of one project's agent reporting. Not-read-yet is no case:
// holders keep an optional state.
struct AgentReportingState {
    enum class Kind : std::uint8_t { off, on, unknown };

    Kind kind = Kind::unknown;
    // Meaningful only when `kind` is `off`.
    AgentReportingOff reason = AgentReportingOff::unavailable;

    static AgentReportingState off(AgentReportingOff reason) { return {Kind::off, reason}; }
    static AgentReportingState on() { return {Kind::on, AgentReportingOff::unavailable}; }
    static AgentReportingState unknown() { return {Kind::unknown, AgentReportingOff::unavailable}; }

    // The reason an enablement record stands for, first match wins: on (never shown),
    // eligible, then the server's code; a code this client does not know is `unavailable`.
    static AgentReportingOff reasonOf(const AgentEnablement& enablement) {
        if (enablement.enabled) return AgentReportingOff::unavailable;
        if (enablement.eligible) return AgentReportingOff::canTurnOn;
        if (!enablement.reasonCode) return AgentReportingOff::unavailable;
        if (*enablement.reasonCode == "not_owner") return AgentReportingOff::notOwner;
        if (*enablement.reasonCode == "has_history") return AgentReportingOff::hasHistory;
        if (*enablement.reasonCode == "yondel_bound") return AgentReportingOff::yondelBound;
        return AgentReportingOff::unavailable;
    }
    static AgentReportingState of(const AgentEnablement& enablement) {
        return enablement.enabled ? on() : off(reasonOf(enablement));
    }

    bool isOn() const { return kind == Kind::on; }
    bool isOff() const { return kind == Kind::off; }
    bool isUnknown() const { return kind == Kind::unknown; }

    friend bool operator==(const AgentReportingState& lhs, const AgentReportingState& rhs) {
        return lhs.kind == rhs.kind && (lhs.kind != Kind::off || lhs.reason == rhs.reason);
    }
    std::size_t hashValue() const {
        return Hasher{}.combineAll(static_cast<int>(kind), kind == Kind::off ? static_cast<int>(reason) : -1).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentReportingState);
