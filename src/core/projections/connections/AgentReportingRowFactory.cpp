/*
 * Turns a project's reporting state into a row, and that row into the control shown beside it. The
 * state is narrowed in steps: not read, unknown, on, and last the reason it is off. The row's
 * trailing value carries that result on, so the control is chosen from it without looking at the
 * state again. When reporting is on, the row's text comes from the project's live connections.
 */
#include "core/projections/connections/AgentReportingRowFactory.hpp"

#include <array>

#include "core/projections/connections/AgentConnectionsListPresentation.hpp"

namespace dovede::AgentReportingRowFactory {

AgentReportingRow make(const std::optional<AgentReportingState>& state, const UUID& projectID,
                       const std::vector<AgentConnection>& connections, bool isOpenProject) {
    using Trailing = AgentReportingRow::Trailing;
    if (!state) return {Trailing::checking, "Checking\u2026", isOpenProject};
    if (state->isUnknown()) return {Trailing::retry, "Couldn't check.", isOpenProject};
    if (state->isOn()) return {Trailing::on, connectedLine(projectID, connections), isOpenProject};
    // Only an off state gets this far, so its reason decides the text. The switch has no default;
    // unavailable breaks out to the general sentence below.
    switch (state->reason) {
    case AgentReportingOff::canTurnOn:
        return {Trailing::turnOn, "This project is empty, so you can still turn it on.", isOpenProject};
    case AgentReportingOff::notOwner: return {Trailing::off, "Only the project's owner can turn it on.", isOpenProject};
    case AgentReportingOff::hasHistory:
        return {Trailing::off, "Only a new, empty project can turn it on, and this one has tasks.", isOpenProject};
    case AgentReportingOff::yondelBound:
        return {Trailing::off, "This project feeds Yondel, so it can't be turned on here.", isOpenProject};
    case AgentReportingOff::unavailable: break;
    }
    return {Trailing::off, "It can't be turned on for this project.", isOpenProject};
}

std::string connectedLine(const UUID& projectID, const std::vector<AgentConnection>& connections) {
    // Slots are indexed by the numeric value of clientKind. The first three values must follow the
    // order of names below, and every value must stay under 4.
    std::array<bool, 4> present{};
    for (const AgentConnection& connection : connections) {
        if (connection.projectID != projectID) continue;
        // A connection still awaiting verification counts as connected here; other statuses are
        // left out.
        if (connection.status != AgentConnectionStatus::connected &&
            connection.status != AgentConnectionStatus::awaitingVerification) {
            continue;
        }
        present[static_cast<std::size_t>(connection.clientKind)] = true;
    }
    static constexpr std::array<std::string_view, 3> names{"Claude", "ChatGPT", "Codex"};
    std::vector<std::string> listed;
    for (std::size_t kind = 0; kind < names.size(); ++kind) {
        if (present[kind]) listed.emplace_back(names[kind]);
    }
    if (present[static_cast<std::size_t>(AgentConnectionClientKind::other)]) {
        // The phrase is capitalized only when it opens the sentence. Several connections of one
        // kind share a slot, so two of the other kind still read as one app.
        listed.emplace_back(listed.empty() ? "Another app" : "another app");
    }
    if (listed.empty()) return "No app connected yet.";
    if (listed.size() == 1) return listed.front() + " is connected.";
    return AgentConnectionsListPresentation::listed(listed) + " are connected.";
}

AgentReportingControl control(const AgentReportingRow& row, std::string_view projectName, bool isTurningOn,
                              bool isSignedIn) {
    using Kind = AgentReportingControl::Kind;
    const std::string name(projectName);
    switch (row.trailing) {
    case AgentReportingRow::Trailing::checking: return {Kind::checking, {}, "Checking agent reporting", true};
    case AgentReportingRow::Trailing::on: return {Kind::on, "On", {}, true};
    case AgentReportingRow::Trailing::off: return {Kind::off, "Off", {}, true};
    case AgentReportingRow::Trailing::turnOn:
        // While the request runs the label changes and the control is disabled, which prevents a
        // second request; a signed-out viewer sees "Turn On…" disabled.
        return {Kind::turnOn, isTurningOn ? "Turning On\u2026" : "Turn On\u2026",
                "Turn on agent reporting for " + name, isSignedIn && !isTurningOn};
    case AgentReportingRow::Trailing::retry: break;
    }
    return {Kind::retry, "Retry", "Check agent reporting for " + name + " again", true};
}

}  // namespace dovede::AgentReportingRowFactory
