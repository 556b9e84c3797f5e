/*
 * Builds fixed agent records that fit together, so a test can start from a whole record and alter
 * part of it. The small builders share one set of identifiers and one time base, at(), and
 * runningState() assembles their results into a full work state. completedState() takes that state
 * and replaces what finishing changes, so an edit to a small builder or to runningState() reaches
 * both states.
 */
#pragma once

#include <string>

#include "core/models/agents/reports/AgentCoordinationRequest.hpp"
#include "core/models/agents/reports/AgentExecutor.hpp"
#include "core/models/agents/reports/AgentOutput.hpp"
#include "core/models/agents/reports/AgentPlan.hpp"
#include "core/models/agents/reports/AgentSession.hpp"
#include "core/support/time/Instant.hpp"

// Well-formed agent records for tests; each test changes the one field it is about.
namespace dovede::testing::agent {

// 2026-05-22T12:00:00Z plus whole seconds.
inline Instant at(std::int64_t seconds = 0) { return Instant::fromReferenceSeconds(801144000).addingSeconds(seconds); }

// These identifiers differ only in their second group, which makes a mixed-up one easy to spot in
// a failed comparison.
inline const std::string sessionID = "6F1C2B3A-1111-4C2D-8E9F-0123456789AB";
inline const std::string ownerID = "6F1C2B3A-2222-4C2D-8E9F-0123456789AB";
inline const std::string otherSessionID = "6F1C2B3A-3333-4C2D-8E9F-0123456789AB";
inline const std::string requestID = "6F1C2B3A-4444-4C2D-8E9F-0123456789AB";

inline AgentExecutor executor(std::optional<std::string> provider = std::nullopt) {
    return AgentExecutor{"agent-1", "Build agent", std::move(provider)};
}

inline AgentSession session(Instant reportedAt = at()) {
    return AgentSession{sessionID, ownerID, "codex", "conversation-1", std::nullopt, std::nullopt,
                        std::nullopt, std::nullopt, reportedAt};
}

// Only the second instant follows `updatedAt`; the first stays at at(), so pass an offset of zero
// or more to keep the two in order.
inline AgentCoordinationRequest request(Instant updatedAt = at(), std::string revision = "rev-1",
                                        std::string id = requestID) {
    return AgentCoordinationRequest{std::move(id),   sessionID,    "work.target", otherSessionID,
                                    "Can you review the schema?", std::nullopt, AgentRequestStatus::pending,
                                    at(),            updatedAt,    std::nullopt,  std::nullopt,
                                    std::move(revision), std::nullopt, {}};
}

// runningState() names checkpoint "c2" as its latest progress, so that id must stay in step with
// this list.
inline AgentPlan plan() {
    return AgentPlan{"Ship the importer",
                     {AgentCheckpoint{"c1", "Read the file", AgentCheckpointStatus::completed},
                      AgentCheckpoint{"c2", "Map the columns", AgentCheckpointStatus::working}},
                     AgentCheckpointCoverage::complete};
}

// The default id is fixed, so a list with several outputs needs distinct ids passed in, as
// runningState() does with "o1" and "o2".
inline AgentOutput webOutput(std::string id = "o1", std::string url = "https://example.com/pr/1") {
    return AgentOutput{std::move(id), "Pull request", "pull_request", AgentOutputLocator::web(std::move(url))};
}

}  // namespace dovede::testing::agent

#include <cstdio>

#include "core/models/agents/tasks/AgentWorkState.hpp"

namespace dovede::testing::agent {

// The n-th of a family of distinct request identifiers (UUID text).
inline std::string requestIDNumber(int n) {
    // The text takes 24 characters of prefix, 12 hex digits and the terminator, 37 in all. For
    // example, 10 ends in 00000000000A.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "6F1C2B3A-4444-4C2D-8E9F-%012X", n);
    return buffer;
}

// `count` counts units, not bytes: "ab" three times gives six bytes, and a count of zero gives an
// empty string.
inline std::string repeated(std::string_view unit, std::size_t count) {
    std::string out;
    out.reserve(unit.size() * count);
    for (std::size_t i = 0; i < count; ++i) out += unit;
    return out;
}

// A valid record with a running attempt and something in every field.
inline AgentWorkState runningState() {
    AgentWorkState s;
    s.session = session(at(20));
    s.requests = std::vector<AgentCoordinationRequest>{request(at(5), "rev-r")};
    s.executor = executor("codex");
    // The attempt id also stands in `usedAttemptIDs`, so change both together. The times run
    // forward: request 5, attempt 10, handoff 15, update 20, last report 30.
    s.execution = AgentExecution::running("a1", 1, at(10));
    s.usedAttemptIDs = {"a1"};
    s.activity = "working";
    s.reportWithinMinutes = 30;
    s.plan = plan();
    s.latestProgress = "Half way";
    s.latestProgressCheckpointID = "c2";
    s.outputs = {webOutput("o1"), AgentOutput{"o2", "Screenshot", "image", AgentOutputLocator::attachment("att-1")}};
    s.handoff = AgentHandoff{"feature/import", std::nullopt, std::nullopt, std::nullopt,
                             std::vector<std::string>{"Run the tests"}, std::nullopt, at(15), 1};
    s.semanticUpdatedAt = at(20);
    s.lastReportedAt = at(30);
    s.revision = "rev-9";
    return s;
}

// A valid completed record: its attempt has finished and the task is done.
inline AgentWorkState completedState() {
    AgentWorkState s = runningState();
    // Keeps the id, number and start of the running attempt, so `usedAttemptIDs` still matches. It
    // ends at 12 and the task at 18, before the inherited update at 20.
    s.execution = AgentExecution::finished("a1", 1, at(10), at(12), AgentAttemptOutcome::succeeded, "Done");
    s.activity.reset();
    s.reportWithinMinutes.reset();
    s.completedAt = at(18);
    s.completionSummary = "All done";
    return s;
}

}  // namespace dovede::testing::agent
