#include "core/models/assumptions/ReplyViewer.hpp"

#include "core/support/text/Text.hpp"

namespace dovede {

namespace {

// The roster's trimmed name, or the identifier text when nothing is left of it, as a
// person's own name reads.
PersonReferenceProjection reference(const PersonID& id, const std::optional<std::string>& name) {
    std::string displayName = name ? text::trimmed(*name) : std::string();
    if (displayName.empty()) displayName = id.rawValue;
    return PersonReferenceProjection{id, std::move(displayName)};
}

}  // namespace

ReplyViewer ReplyViewer::make(const std::optional<UUID>& account,
                              const std::optional<WorkspaceViewer::Resolved>& resolved,
                              const std::optional<std::string>& rosterDisplayName) {
    ReplyViewer viewer{AgentViewer::make(account, resolved), std::nullopt};
    if (!resolved) return viewer;
    // A person the snapshot holds is named as the project knows them; the roster's name
    // stands in only for a member the project does not hold.
    viewer.identity = Identity{
        ViewerProjection::of(*resolved),
        resolved->person ? PersonReferenceProjection::of(*resolved->person)
                         : reference(resolved->personID, rosterDisplayName),
    };
    return viewer;
}

std::optional<PersonID> ReplyViewer::attributablePersonID() const {
    if (!agent.isGrounded() || !identity || !identity->projection.person) return std::nullopt;
    return identity->projection.person->id;
}

}  // namespace dovede
