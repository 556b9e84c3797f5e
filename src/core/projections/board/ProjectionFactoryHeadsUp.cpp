/*
 * Assembles the heads-up inbox for the current viewer, by two routes that end in the same shape.
 * One overload resolves the viewer and computes the items from a snapshot; the other takes both
 * ready-made from HeadsUpRows. Either gives viewerUnresolved when it has no identity to show.
 */
#include "core/projections/headsup/HeadsUpProjectionFactory.hpp"
#include "core/projections/board/ProjectionFactory.hpp"

namespace dovede::ProjectionFactory {

namespace {

// Both filters, whatever kinds the items hold.
std::vector<HeadsUpKindOptionProjection> inboxKindOptions() {
    return {HeadsUpKindOptionProjection::of(HeadsUpItemKind::assumption),
            HeadsUpKindOptionProjection::of(HeadsUpItemKind::blocker)};
}

}  // namespace

HeadsUpInboxProjection headsUp(const WorkspaceSnapshot& snapshot, Instant now,
                               const WorkspaceViewer::AccountContext& account, const std::string& localeIdentifier) {
    const auto resolved = WorkspaceViewer::resolve(snapshot, account, localeIdentifier);
    // A viewer can resolve without a person. This test must come first, since the person is
    // dereferenced below.
    if (!resolved || !resolved->person) return HeadsUpInboxProjection::viewerUnresolved();
    // The values are matched by position, so their order here and in the other overload must
    // follow WaitingOn.
    return HeadsUpInboxProjection::waitingOn(HeadsUpInboxProjection::WaitingOn{
        PersonReferenceProjection::of(*resolved->person),
        resolved->resolution,
        HeadsUpProjectionFactory::items(snapshot, resolved->personID, now, {}),
        inboxKindOptions(),
    });
}

HeadsUpInboxProjection headsUp(const HeadsUpRows& rows) {
    const auto& identity = rows.viewer.identity;
    if (!identity) return HeadsUpInboxProjection::viewerUnresolved();
    return HeadsUpInboxProjection::waitingOn(HeadsUpInboxProjection::WaitingOn{
        identity->reference,
        identity->projection.resolution,
        rows.items,
        inboxKindOptions(),
    });
}

}  // namespace dovede::ProjectionFactory
