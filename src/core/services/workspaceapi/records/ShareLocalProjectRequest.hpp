/*
 * Holds the data for sharing a local project: the new workspace's name, the project record, its
 * events and the board mode. Equality and hashing cover the listed members.
 */
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/services/workspaceapi/records/SharedEventUpload.hpp"
#include "core/services/workspaceapi/records/SharedProjectUpload.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The body that turns a local project into a shared one, with its whole history.
struct ShareLocalProjectRequest {
    std::string workspaceName;
    SharedProjectUpload project;
    // Oldest first.
    std::vector<SharedEventUpload> events;
    // May be absent, unlike the board mode, which is part of every request.
    std::optional<std::string> producerContract;
    ProjectBoardMode boardMode;

    // The JSON field names are matched to this tuple by position, so a reordered or added member
    // needs the same change in the name table.
    static constexpr auto members = std::tuple{
        &ShareLocalProjectRequest::workspaceName, &ShareLocalProjectRequest::project,
        &ShareLocalProjectRequest::events, &ShareLocalProjectRequest::producerContract,
        &ShareLocalProjectRequest::boardMode
    };

    friend bool operator==(const ShareLocalProjectRequest&, const ShareLocalProjectRequest&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::ShareLocalProjectRequest);
