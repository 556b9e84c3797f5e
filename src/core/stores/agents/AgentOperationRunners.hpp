#pragma once

#include <expected>
#include <functional>
#include <string>

#include "core/models/sharing/AgentOperationError.hpp"
#include "core/models/agents/tasks/AgentTaskRevision.hpp"
#include "core/models/agents/AgentOperationFailure.hpp"
#include "core/models/agents/AgentReopenOutcome.hpp"
#include "core/models/agents/AgentStopOutcome.hpp"
#include "core/models/agents/ReopenStep.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The two server calls of an owner's command on an agent task, and where its command
// identifiers come from. They run on the caller's thread (the store's: the main thread).
struct AgentOperationCalls {
    using Read = std::function<Task<std::expected<AgentTaskRevision, AgentOperationError>>()>;
    using Send = std::function<Task<std::expected<void, AgentOperationError>>(std::string revision, UUID command)>;
    // Reads the task's revision.
    Read read;
    // Sends the command with the expected revision and the command identifier.
    Send send;
    std::function<UUID()> newCommandID = [] { return UUID::random(); };
};

// Stopping a stale attempt: read, check that the attempt the owner saw still runs, send
// with that revision, and on a revision conflict read and send once more with a new
// command. Never fails: every failure is an outcome.
namespace AgentStopFlow {

Task<AgentStopOutcome> run(std::string expectedAttemptID, AgentOperationCalls calls);
// The failure kind of a failed read (or of a refused send that is not uncertain).
AgentOperationFailure failure(const AgentOperationError& error);
// The outcome of a failed send: a client refusal failed or ended, anything that may have
// reached the server unconfirmed.
AgentStopOutcome sent(const AgentOperationError& error);

}  // namespace AgentStopFlow

// Reopening a finished task: drives `ReopenStep` with the two calls. Never fails: every
// failure is an outcome. Without a note, a server too old for notes is just a failure.
namespace AgentReopenFlow {

Task<AgentReopenOutcome> run(bool hasNote, AgentOperationCalls calls);
// What a failed call means to the step machine.
ReopenStep::Answer classify(const AgentOperationError& error);

}  // namespace AgentReopenFlow

}  // namespace dovede
