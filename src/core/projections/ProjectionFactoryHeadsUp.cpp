/*
 * Builds the heads-up inbox for the person the account resolves to in the snapshot, offering
 * assumptions and blockers as the kinds to choose from.
 */
#include "core/projections/HeadsUpProjectionFactory.hpp"
#include "core/projections/ProjectionFactory.hpp"

namespace dovede::ProjectionFactory {

HeadsUpInboxProjection headsUp(const WorkspaceSnapshot& snapshot, Instant now,
                               const WorkspaceViewer::AccountContext& account, const std::string& localeIdentifier) {
    const auto resolved = WorkspaceViewer::resolve(snapshot, account, localeIdentifier);
    // The viewer may resolve to an identifier without a person behind it. That counts as
    // unresolved too, because the person is dereferenced below.
    if (!resolved || !resolved->person) return HeadsUpInboxProjection::viewerUnresolved();
    return HeadsUpInboxProjection::waitingOn(HeadsUpInboxProjection::WaitingOn{
        PersonReferenceProjection::of(*resolved->person),
        resolved->resolution,
        HeadsUpProjectionFactory::items(snapshot, resolved->personID, now, {}),
        {HeadsUpKindOptionProjection::of(HeadsUpItemKind::assumption),
         HeadsUpKindOptionProjection::of(HeadsUpItemKind::blocker)},
    });
}

}  // namespace dovede::ProjectionFactory
