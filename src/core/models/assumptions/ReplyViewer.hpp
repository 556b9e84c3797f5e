#pragma once

#include <optional>
#include <string>

#include "core/models/agents/tasks/AgentViewer.hpp"
#include "core/models/people/PersonReferenceProjection.hpp"
#include "core/models/workspace/ViewerProjection.hpp"
#include "core/models/workspace/WorkspaceViewer.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// Who answers heads-up rows: the account as agent ownership sees it, and the person the
// rows are shown and answered as.
struct ReplyViewer {
    struct Identity {
        ViewerProjection projection;
        // The id and name the rows are answered as.
        PersonReferenceProjection reference;
        friend bool operator==(const Identity&, const Identity&) = default;
    };

    AgentViewer agent;
    // Absent when no viewer person was resolved.
    std::optional<Identity> identity;

    // The account's user id, the resolved viewer and, for a roster person the project does
    // not hold, the member's display name to answer as.
    static ReplyViewer make(const std::optional<UUID>& account,
                            const std::optional<WorkspaceViewer::Resolved>& resolved,
                            const std::optional<std::string>& rosterDisplayName);

    // The project person the viewer can be credited as: only for an account grounded in
    // its member record or e-mail whose person the snapshot holds.
    std::optional<PersonID> attributablePersonID() const;

    friend bool operator==(const ReplyViewer&, const ReplyViewer&) = default;
};

}  // namespace dovede
