#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <variant>

#include "core/models/connections/AgentConnectionClientKind.hpp"
#include "core/models/connections/AgentConnectionSetup.hpp"
#include "core/models/connections/AgentConnectionWaitOutcome.hpp"
#include "core/models/connections/AgentConnectionsCopy.hpp"
#include "core/models/connections/AgentConnectionsProblem.hpp"
#include "core/models/connections/AgentReportingOff.hpp"
#include "core/models/connections/AgentSheetOutcome.hpp"
#include "core/models/connections/AvailabilityLoadState.hpp"
#include "core/support/identity/Uuid.hpp"

// The state machine behind the connect-an-app sheet: read the project's setup, read the
// connections that already exist, show the guide while watching for a new connection, and
// say what came of it. The driver runs each fetch under the current ticket and feeds the
// result back with that ticket; a result of an older ticket changes nothing.
namespace dovede::AgentConnectionWait {

// One run of the sheet. Raising the generation retires every fetch of the previous run.
struct Ticket {
    std::optional<UUID> projectID;
    std::int64_t generation = 0;
    friend bool operator==(const Ticket&, const Ticket&) = default;
};

// The progress of the watching stage.
struct Wait {
    enum class Kind : std::uint8_t { waiting, connected, timedOut };
    Kind kind = Kind::waiting;
    // A connection was seen approved but not yet used (`waiting`, `timedOut`).
    bool approved = false;
    // The new connection's label (`connected`).
    std::string label;

    static Wait waiting(bool approved) { return {Kind::waiting, approved, {}}; }
    static Wait connected(std::string label) { return {Kind::connected, false, std::move(label)}; }
    static Wait timedOut(bool approved) { return {Kind::timedOut, approved, {}}; }
    friend bool operator==(const Wait&, const Wait&) = default;
};

struct Loading {
    // Absent while the setup is read; present while the known connections are read.
    std::optional<AgentConnectionSetup> setup;
    friend bool operator==(const Loading&, const Loading&) = default;
};
struct Failed {
    std::string sentence;
    friend bool operator==(const Failed&, const Failed&) = default;
};
struct ReportingOff {
    AgentReportingOff reason = AgentReportingOff::unavailable;
    friend bool operator==(const ReportingOff&, const ReportingOff&) = default;
};
struct Guidance {
    AgentConnectionSetup setup;
    // The connections that existed when the guide was first shown: only others are new.
    std::unordered_set<UUID> known;
    Wait wait;
    friend bool operator==(const Guidance&, const Guidance&) = default;
};
using Phase = std::variant<Loading, Failed, ReportingOff, Guidance>;

struct State {
    Ticket ticket;
    Phase phase = Loading{};
    // Connection reads of this run that came back without an answer because a newer
    // refresh took their place; the sheet gives up after `supersededReadLimit`.
    int supersededReads = 0;

    static State start(std::optional<UUID> projectID) { return State{Ticket{projectID, 0}, Loading{}, 0}; }

    const std::optional<UUID>& projectID() const { return ticket.projectID; }
    bool isConnected() const {
        const auto* guidance = std::get_if<Guidance>(&phase);
        return guidance && guidance->wait.kind == Wait::Kind::connected;
    }
    friend bool operator==(const State&, const State&) = default;
};

// How many superseded connection reads one run tolerates before it fails.
inline constexpr int supersededReadLimit = 3;

namespace Events {
struct Restart {
    std::optional<UUID> projectID;
};
struct ProjectUnavailable {
    Ticket ticket;
};
struct SetupLoaded {
    AgentConnectionSetup setup;
    Ticket ticket;
};
struct SetupFailed {
    AgentConnectionsProblem problem;
    Ticket ticket;
};
struct ConnectionsRead {
    AvailabilityLoadState loadState;
    std::unordered_set<UUID> ids;
    Ticket ticket;
};
struct WaitEnded {
    AgentConnectionWaitOutcome outcome;
    // Whether the driver's task was cancelled when the watch returned.
    bool cancelled = false;
    Ticket ticket;
};
struct CheckStatus {};
}  // namespace Events

using Event = std::variant<Events::Restart, Events::ProjectUnavailable, Events::SetupLoaded, Events::SetupFailed,
                           Events::ConnectionsRead, Events::WaitEnded, Events::CheckStatus>;

// What the driver fetches next.
struct Need {
    enum class Kind : std::uint8_t { wait, setup, knownConnections, nothing };
    Kind kind = Kind::nothing;
    // For `wait`: connections that do not count as new.
    std::unordered_set<UUID> excluding;
    friend bool operator==(const Need&, const Need&) = default;
};

Need need(const State& state);
State step(State state, const Event& event);
// The restart a sheet action asks for: a newly made project that is now the open one
// restarts there; otherwise a reload restarts the same project.
std::optional<Event> restart(const AgentSheetOutcome& outcome, bool madeProject,
                             const std::optional<UUID>& activeProjectID, const State& state);
// The status line under the guide.
std::string line(const Wait& wait, AgentConnectionClientKind kind);
inline constexpr std::string_view checkStatusTitle = "Check status";

inline constexpr std::string_view projectUnavailableSentence = AgentConnectionsCopy::sharedProjectLine;
inline constexpr std::string_view unreachableSentence = AgentConnectionsCopy::networkLine;
inline constexpr std::string_view signInSentence = AgentConnectionsCopy::signInLine;

}  // namespace dovede::AgentConnectionWait

// The connect sheet's texts and small rules.
namespace dovede::AgentConnectSheetPresentation {

// The project the sheet was asked for, else the one open in the store.
inline std::optional<UUID> projectID(const std::optional<UUID>& requested, const std::optional<UUID>& open) {
    return requested ? requested : open;
}
std::string title(AgentConnectionClientKind kind, const std::optional<std::string>& projectName);
inline std::string_view dismissTitle(bool isConnected) { return isConnected ? "Done" : "Close"; }
inline constexpr std::string_view turnOnTitle = "Turn on agent reporting";
inline constexpr std::string_view createProjectTitle = "Create a project for agents";
inline constexpr std::string_view newProjectPlaceholder = "New project name";
std::string newProjectName(std::string_view typed);
// "Use <host> instead"; "the web" stands in for a missing host.
std::string webFallbackTitle(std::string_view url);
bool canCreateProject(std::string_view typedName, bool isWorking);

}  // namespace dovede::AgentConnectSheetPresentation
