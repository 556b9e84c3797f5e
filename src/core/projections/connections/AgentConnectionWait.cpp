/*
 * Runs the connect sheet as pure transitions: `need` tells the driver what to fetch for a state,
 * and `step` takes the resulting event and returns the next state. Loading is passed through
 * twice, first without a setup and then with it, before the guide appears and the watch begins. An
 * event that does not fit the current phase or ticket returns the state unchanged, so late and
 * repeated results do no harm. `restart` turns a sheet action into an event for `step`, and the
 * remaining functions only word what the sheet shows.
 */
#include "core/projections/connections/AgentConnectionWait.hpp"

#include "core/projections/connections/AgentConnectionsPresentation.hpp"
#include "core/support/types/Overloaded.hpp"
#include "core/support/text/ServerURL.hpp"
#include "core/support/text/Text.hpp"
#include "core/support/text/IsolatedText.hpp"

namespace dovede::AgentConnectionWait {

namespace {

// Null both outside the guide and once the watch has ended. The pointer leads into `state` and is
// good only until its phase is replaced.
const Guidance* waitingGuidance(const State& state) {
    const auto* guidance = std::get_if<Guidance>(&state.phase);
    return guidance && guidance->wait.kind == Wait::Kind::waiting ? guidance : nullptr;
}

// Replaces the phase alone; the ticket stays, so a later restart still knows the project and
// counts on from its generation.
State failed(State state, std::string_view sentence) {
    state.phase = Failed{std::string(sentence)};
    return state;
}

// `std::get` throws unless the phase is `Guidance`, so callers check with `waitingGuidance` first.
// The setup and the known connections are kept.
State withWait(State state, Wait wait) {
    std::get<Guidance>(state.phase).wait = std::move(wait);
    return state;
}

}  // namespace

// A default `Need` asks for nothing, which is the answer for each phase that waits on the user.
Need need(const State& state) {
    return std::visit(Overloaded{
                          [](const Loading& loading) {
                              return Need{loading.setup ? Need::Kind::knownConnections : Need::Kind::setup, {}};
                          },
                          [](const Failed&) { return Need{}; },
                          [](const ReportingOff&) { return Need{}; },
                          [](const Guidance& guidance) {
                              // A watch that connected or timed out is not repeated by itself;
                              // after a timeout, `CheckStatus` brings the state back to waiting.
                              if (guidance.wait.kind != Wait::Kind::waiting) return Need{};
                              return Need{Need::Kind::wait, guidance.known};
                          },
                      },
                      state.phase);
}

// `loading` points into the state's own phase and is null in the other phases, so handlers must
// finish reading it before they assign a new phase.
State step(State state, const Event& event) {
    const auto* loading = std::get_if<Loading>(&state.phase);
    return std::visit(
        Overloaded{
            [&](const Events::Restart& restarted) {
                // Accepted in any phase and without a ticket check. The raised generation makes
                // earlier results stale even when the project is the same.
                return State{Ticket{restarted.projectID, state.ticket.generation + 1}, Loading{}, 0};
            },
            [&](const Events::ProjectUnavailable& unavailable) {
                // Counts only while something is being fetched or watched, so a finished result
                // such as "connected" is not overwritten.
                if (unavailable.ticket != state.ticket || (!loading && !waitingGuidance(state))) return state;
                return failed(std::move(state), projectUnavailableSentence);
            },
            [&](const Events::SetupLoaded& loaded) {
                // A setup that is already present means this stage is over, and a second answer is
                // ignored.
                if (loaded.ticket != state.ticket || !loading || loading->setup) return state;
                state.phase = Loading{loaded.setup};
                return state;
            },
            [&](const Events::SetupFailed& setupFailed) {
                if (setupFailed.ticket != state.ticket || !loading || loading->setup) return state;
                // Reporting being off gets a phase of its own, with its reason, instead of a
                // failure sentence.
                if (setupFailed.problem.reportingOff) {
                    state.phase = ReportingOff{*setupFailed.problem.reportingOff};
                    return state;
                }
                return failed(std::move(state), setupFailed.problem.message);
            },
            [&](const Events::ConnectionsRead& read) {
                if (read.ticket != state.ticket || !loading || !loading->setup) return state;
                switch (read.loadState.kind) {
                case AvailabilityLoadState::Kind::loaded: {
                    // Copied out first, because `loading` points into the phase that the next line
                    // replaces.
                    AgentConnectionSetup setup = *loading->setup;
                    state.phase = Guidance{std::move(setup), read.ids, Wait::waiting(false)};
                    return state;
                }
                // With a limit of 3, the first and second such reads leave the phase alone, so
                // `need` asks for the connections again; the third falls through to the failure.
                case AvailabilityLoadState::Kind::idle:
                case AvailabilityLoadState::Kind::loading:
                    // A newer refresh took this one's place: no answer yet, not a network
                    // failure. The run reads again, up to the limit.
                    if (++state.supersededReads < supersededReadLimit) return state;
                    break;
                case AvailabilityLoadState::Kind::unavailable:
                case AvailabilityLoadState::Kind::failed: break;
                }
                return failed(std::move(state), unreachableSentence);
            },
            [&](const Events::WaitEnded& ended) {
                // A watch that stopped because its task was cancelled says nothing about the
                // connection. A stop without cancellation goes on to the sign-in failure below.
                if (ended.outcome.kind == AgentConnectionWaitOutcome::Kind::stopped && ended.cancelled) return state;
                if (ended.ticket != state.ticket || !waitingGuidance(state)) return state;
                switch (ended.outcome.kind) {
                case AgentConnectionWaitOutcome::Kind::connected:
                    // A `connected` outcome has to carry its connection, since the label is read
                    // through it.
                    return withWait(std::move(state), Wait::connected(ended.outcome.connection->label));
                case AgentConnectionWaitOutcome::Kind::approvedAwaitingFirstRequest:
                    return withWait(std::move(state), Wait::timedOut(true));
                case AgentConnectionWaitOutcome::Kind::nothingYet:
                    return withWait(std::move(state), Wait::timedOut(false));
                case AgentConnectionWaitOutcome::Kind::stopped: break;
                }
                return failed(std::move(state), signInSentence);
            },
            [&](const Events::CheckStatus&) {
                // Works only after a timeout. The approved mark is kept for the status line, and
                // the new generation retires the old watch. `known` stays as it was, so a
                // connection made in the meantime still counts as new.
                auto* guidance = std::get_if<Guidance>(&state.phase);
                if (!guidance || guidance->wait.kind != Wait::Kind::timedOut) return state;
                guidance->wait = Wait::waiting(guidance->wait.approved);
                ++state.ticket.generation;
                state.supersededReads = 0;
                return state;
            },
        },
        event);
}

// The new project is tested first, so it wins when the outcome asks for a reload too. If the open
// project is already the ticket's, only `reload` can cause a restart.
std::optional<Event> restart(const AgentSheetOutcome& outcome, bool madeProject,
                             const std::optional<UUID>& activeProjectID, const State& state) {
    if (madeProject && activeProjectID != state.ticket.projectID) return Events::Restart{activeProjectID};
    if (outcome.reload) return Events::Restart{state.ticket.projectID};
    return std::nullopt;
}

// `approved` picks between two wordings while waiting and again after a timeout; a connected line
// uses the connection's own label instead of the kind's title.
std::string line(const Wait& wait, AgentConnectionClientKind kind) {
    const std::string title(AgentConnectionsPresentation::title(kind));
    switch (wait.kind) {
    case Wait::Kind::waiting:
        if (wait.approved) return "Approved \u2014 waiting for " + title + "'s first request\u2026";
        return "Waiting for " + title + " to connect\u2026";
    case Wait::Kind::connected: return wait.label + " is connected.";
    case Wait::Kind::timedOut: break;
    }
    if (wait.approved) return "Approved, but " + title + " hasn't used the connection yet. Use it once, then check again.";
    return "No new connection yet. Finish the steps in " + title + ", then check again.";
}

}  // namespace dovede::AgentConnectionWait

namespace dovede::AgentConnectSheetPresentation {

// An empty project name counts as none, so the title never shows an empty pair of quotes.
std::string title(AgentConnectionClientKind kind, const std::optional<std::string>& projectName) {
    const std::string kindTitle(AgentConnectionsPresentation::title(kind));
    if (!projectName || projectName->empty()) return "Connect " + kindTitle;
    return "Connect " + kindTitle + " to \u201C" + IsolatedText::isolated(*projectName) + "\u201D";
}

std::string newProjectName(std::string_view typed) { return text::trimmed(typed); }

std::string webFallbackTitle(std::string_view url) {
    const auto parts = ServerURL::split(url);
    const bool hasHost = parts && parts->host && !parts->host->empty();
    return "Use " + (hasHost ? std::string(*parts->host) : std::string("the web")) + " instead";
}

// Judges the trimmed name, so a name of only spaces cannot be created.
bool canCreateProject(std::string_view typedName, bool isWorking) {
    return !isWorking && !newProjectName(typedName).empty();
}

}  // namespace dovede::AgentConnectSheetPresentation
