#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/sync/DecisionBasis.hpp"

namespace dovede {

// The body of appending one command to a shared project's event log. The only place
// where a command is written to JSON.
struct SharedCommandAppendRequest {
    // The server sequence that the client's copy of the project reflects.
    std::int64_t baseSequence = 0;
    WorkspaceCommand command;
    // The contract version the command was produced under.
    std::string producerContract;
    // What a decision was made on: the server takes the command only while the project
    // still shows it (the append's conditional form). Sent only with a decision.
    std::optional<DecisionBasis> basis;

    // The fields written by the table; the basis is written beside them when there is one.
    static constexpr auto members = std::tuple{
        &SharedCommandAppendRequest::baseSequence, &SharedCommandAppendRequest::command,
        &SharedCommandAppendRequest::producerContract
    };
};

}  // namespace dovede
