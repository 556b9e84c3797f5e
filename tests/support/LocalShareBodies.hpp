/*
 * Turns task creations into the JSON body of a share request, without a store behind it. Each
 * command goes through WorkspaceReducer::validateBase, and the event it yields is encoded, so the
 * payloads have the shape the reducer itself produces.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "core/json/JsonCoding.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"
#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede::testing {

// A share of a local project holding `count` task creations with these notes, as the app
// uploads one: the notes set how long each stored envelope is.
inline nlohmann::json localShareOf(const std::string& clientProjectID, int count, const std::string& notes) {
    UUIDWorkspaceIDGenerator ids;
    // Every command is validated against this same empty snapshot, so no creation sees the ones
    // before it.
    const WorkspaceSnapshot empty;
    const Instant at = Instant::fromUnixSeconds(std::int64_t{1'750'000'000});
    // Starting from an array keeps "events" a list even when `count` is zero.
    nlohmann::json events = nlohmann::json::array();
    for (int index = 0; index < count; ++index) {
        const WorkspaceCommand command = WorkspaceCommand::CreateWorkItem{
            WorkspaceCommandID("command." + std::to_string(index)), "Task " + std::to_string(index), notes,
            WorkStatus::backlog, ""};
        // With `count` 2 the commands are command.0 and command.1, both minted at the same
        // instant.
        const auto made =
            WorkspaceReducer::validateBase(command, empty, WorkspaceReducer::mintedContext(command, empty, at, ids));
        // Reading front() below relies on exactly one event per creation.
        if (!made || made->size() != 1) throw std::runtime_error("the creation did not validate");
        const auto& event = made->front();
        events.push_back({{"event_id", event.id().rawValue},
                          {"command_id", event.commandID().rawValue},
                          {"payload", ::dovede::json::encode(event)}});
    }
    return {{"workspace_name", "Shared"},
            {"board_mode", "personal"},
            {"project", {{"client_project_id", clientProjectID}, {"name", "Shared"}}},
            {"events", std::move(events)}};
}

}  // namespace dovede::testing
