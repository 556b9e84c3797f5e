#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "core/models/commands/WorkspaceCommand.hpp"

namespace dovede {

// The body of appending one command to a shared project's event log. The only place
// where a command is written to JSON.
struct SharedCommandAppendRequest {
    // The server sequence that the client's copy of the project reflects.
    std::int64_t baseSequence = 0;
    WorkspaceCommand command;
    // The contract version the command was produced under.
    std::string producerContract;

    static constexpr auto members = std::tuple{
        &SharedCommandAppendRequest::baseSequence, &SharedCommandAppendRequest::command,
        &SharedCommandAppendRequest::producerContract
    };
};

}  // namespace dovede
