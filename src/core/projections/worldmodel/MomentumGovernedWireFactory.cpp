/*
 * Flattens the governed momentum presentation into plain wire records. A wire call copies the
 * top-level values, then puts both task sections through one section helper, whose list step turns
 * a variant of rows, empty or unavailable into a kind plus the fields that kind uses. Nothing is
 * kept between calls, and a single list can also be converted alone.
 */
#include "core/projections/worldmodel/MomentumGovernedWireFactory.hpp"

namespace dovede::MomentumGovernedWireFactory {

namespace {

MomentumGovernedWireNotice wireNotice(const MomentumGovernedNotice& notice) {
    return {notice.text, notice.detail, notice.tone};
}

// An absent badge stays absent instead of becoming a count of zero, so the two cases remain
// distinct on the wire.
std::optional<MomentumGovernedWireBadge> wireBadge(const std::optional<MomentumGovernedBadge>& badge) {
    if (!badge) return std::nullopt;
    return MomentumGovernedWireBadge{badge->count, badge->detail};
}

MomentumGovernedWireTaskSection wireSection(const MomentumGovernedTaskSectionPresentation& section) {
    return {section.title, section.detail, list(section.list)};
}

}  // namespace

MomentumGovernedWireTaskList list(const MomentumGovernedTaskListPresentation& list) {
    using Presentation = MomentumGovernedTaskListPresentation;
    MomentumGovernedWireTaskList wired;
    if (const auto* rows = std::get_if<Presentation::Rows>(&list.value)) {
        wired.kind = MomentumGovernedWireListKind::rows;
        wired.rows = rows->rows;
        wired.footnote = rows->footnote;
        return wired;
    }
    wired.kind = std::holds_alternative<Presentation::Empty>(list.value) ? MomentumGovernedWireListKind::empty
                                                                          : MomentumGovernedWireListKind::unavailable;
    // Rows have returned above, so this relies on notice() holding a value for each remaining
    // alternative; one added without a notice would break the dereference.
    wired.notice = wireNotice(*list.notice());
    return wired;
}

MomentumGovernedWireProjection wire(const MomentumGovernedPresentation& presentation, MomentumTimeRange range) {
    MomentumGovernedWireProjection wired;
    wired.range = range;
    wired.availability = wireAvailability(presentation.availability);
    wired.isFactualOnly = presentation.isFactualOnly;
    wired.banner = wireNotice(presentation.banner);
    wired.badges = {wireBadge(presentation.badges.tasksBlockingYou), wireBadge(presentation.badges.tasksYoureBlocking)};
    wired.tasksBlockingYou = wireSection(presentation.tasksBlockingYou);
    wired.tasksYoureBlocking = wireSection(presentation.tasksYoureBlocking);
    // In the surfaces' own order, whatever order the map keeps; only the entry's presence
    // counts.
    for (const auto& entry : EnumTraits<MomentumSecondarySurface>::cases) {
        const auto gated = presentation.gatedSurfaces.find(entry.value);
        if (gated == presentation.gatedSurfaces.end()) continue;
        // Title and detail both come from this one fixed state, so gated surfaces differ on the
        // wire only in their raw name.
        const auto state = MomentumSecondarySurfaceState::gatedMissingWorldModelContract;
        wired.gatedSurfaces.push_back(
            {std::string(entry.raw), std::string(surfaceTitle(state)), std::string(surfaceDetail(state))});
    }
    return wired;
}

}  // namespace dovede::MomentumGovernedWireFactory
