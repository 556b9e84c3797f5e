/*
 * Flattens momentum models into plain documents, holding no state between calls. The range
 * document resolves a single moment, feeds it to both the analytics and the local counts, then
 * copies their derived labels, rows and badge numbers. The pressure document first chooses between
 * the server's answer and the snapshot, and from there fills every field from the one chosen
 * summary, so figures of the two are never mixed here. Its source value tells a reader which was
 * chosen and whether part of the server's answer was held back.
 */
#include "core/projections/momentum/MomentumWireProjectionFactory.hpp"

#include <algorithm>
#include <cctype>

#include "core/models/availability/WorkspaceAnalysisDate.hpp"
#include "core/models/momentum/MomentumPressureCopy.hpp"
#include "core/projections/momentum/MomentumAnalyticsProjectionFactory.hpp"

namespace dovede::MomentumWireProjectionFactory {

namespace {

// Serves both the visible rows and those waiting on the user, so the two lists carry the same
// fields.
MomentumWireFlowRow wireFlowRow(const TaskFlowRow& row) {
    MomentumWireFlowRow wire;
    wire.id = row.id;
    wire.title = row.title;
    wire.downstreamLabel = row.downstreamLabel();
    const auto end = row.terminalState();
    // A row ends stalled or complete only when the variant holds that alternative; whatever else
    // it holds counts as moving.
    wire.terminalState = std::holds_alternative<TaskFlowStall>(end)             ? MomentumWireTerminalState::stalled
                         : std::holds_alternative<TaskFlowRow::Complete>(end) ? MomentumWireTerminalState::complete
                                                                                : MomentumWireTerminalState::moving;
    wire.accessibilitySummary = row.accessibilitySummary();
    // Without a stall, the annotation and the release note keep the values a new wire row starts
    // with.
    if (row.stall) {
        wire.stallAnnotation = row.stall->annotation;
        wire.stallReleaseNote = row.stall->releaseNote;
    }
    for (const auto& cell : row.cells) wire.cells.push_back(MomentumWireDayCell{cell.date, cell.state});
    return wire;
}

// Works byte by byte, so it is meant for comparing identifiers: "Proj-A" and "proj-a" both become
// "proj-a". The unsigned char parameter matters, because std::tolower is undefined for negative
// values other than EOF, which a plain char above 127 can be.
std::string wireLowered(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

MomentumWireProjection wireProjection(const WorkspaceSnapshot& snapshot, MomentumTimeRange range,
                                      std::optional<Instant> now, const TimeZone& zone,
                                      const std::optional<PersonID>& currentUserID) {
    // Resolved once here, so that the rows and the badge counts below cannot be measured against
    // different moments.
    const Instant moment = now ? *now : WorkspaceAnalysisDate::latest(snapshot, true);
    const auto model = MomentumAnalyticsProjectionFactory::analytics(snapshot, range, moment, zone, currentUserID);
    const auto local = MomentumAnalyticsProjectionFactory::localMomentum(snapshot, moment, zone, currentUserID);
    MomentumWireProjection wire;
    wire.range = model.range;
    // Both halves of the headline come from one sentence, so emphasis and remainder always fit
    // together.
    const auto sentence = model.headline.sentence();
    wire.headlineEmphasis = sentence.emphasis;
    wire.headlineRemainder = sentence.remainder;
    wire.scoreChipSummary = model.currentScore.chipSummary();
    wire.deltaSummary = model.deltaSummary();
    wire.deltaCauseSummary = model.deltaCauseSummary();
    wire.deltaTone = model.delta.tone();
    wire.assumptionsAwaitingCallLabel = model.assumptionsAwaitingCallLabel();
    for (const auto& row : model.visibleFlowRows()) wire.flowRows.push_back(wireFlowRow(row));
    wire.collapsedRowsLabel = model.collapsedRowsLabel();
    for (const auto& row : model.waitingOnYouRows) wire.waitingOnYouRows.push_back(wireFlowRow(row));
    // Derived from the copied rows, so it has to stay after the loop that fills them.
    wire.hasWaitingOnYou = !wire.waitingOnYouRows.empty();
    for (const auto& row : model.waitingOn) {
        wire.waitingOn.push_back(MomentumWireWaitingOnRow{row.id(), row.name(), row.detail(), row.isUnassigned(),
                                                          row.isLongWait()});
    }
    // The badges count the local reading's tasks, not the rows of the analytics model above. The
    // casts turn container sizes into the signed 64-bit numbers of the document.
    wire.badges = MomentumWireBadges{static_cast<std::int64_t>(local.tasksBlockingYou.size()),
                                     static_cast<std::int64_t>(local.tasksYoureBlocking.size())};
    return wire;
}

MomentumPressureWireProjection pressureWireProjection(const std::optional<DovedeMomentumFacadeResponse>& response,
                                                      const std::optional<std::string>& expectedServerProjectID,
                                                      const WorkspaceSnapshot& snapshot, std::optional<Instant> now,
                                                      const TimeZone& zone,
                                                      const std::optional<PersonID>& currentUserID) {
    MomentumPressureWireSource source = MomentumPressureWireSource::visibleOnly;
    MomentumTeamPressureSummary summary;
    // Both the answer and the expected identifier must be present; the short circuit also guards
    // the two dereferences. With no expected identifier even a well-formed answer does not match.
    const bool matches = response && expectedServerProjectID &&
                         wireLowered(response->projectID) == wireLowered(*expectedServerProjectID);
    if (matches) {
        summary = MomentumAnalyticsProjectionFactory::worldModelMomentum(*response, snapshot, now, zone).teamPressure;
        // One view that is suppressed or has a status other than 200 makes the whole reading
        // partial: 200 and 403 together give the partial source, 200 and 200 the full one. An
        // empty privacy table counts as full, since any_of finds nothing in it.
        const bool partial = std::ranges::any_of(response->privacy, [](const auto& entry) {
            return entry.second.suppressed || entry.second.statusCode != 200;
        });
        source = partial ? MomentumPressureWireSource::workspaceSignalsPartial
                         : MomentumPressureWireSource::workspaceSignals;
    } else {
        // The figures are this device's in both remaining cases. The source stays visibleOnly when
        // there was no answer and becomes projectMismatch when there was one that could not be
        // used.
        summary = MomentumAnalyticsProjectionFactory::localMomentum(snapshot, now, zone, currentUserID).teamPressure;
        if (response) source = MomentumPressureWireSource::projectMismatch;
    }
    MomentumPressureWireProjection wire;
    wire.source = source;
    wire.scopeLabel = std::string(summary.scopeLabel());
    wire.isEmpty = summary.isEmpty();
    wire.stalledVisibleCount = summary.stalledVisibleCount;
    wire.tasksBlockingYouCount = summary.tasksBlockingYouCount;
    wire.tasksYoureBlockingCount = summary.tasksYoureBlockingCount;
    // The band is sent as a title and a tone instead of as itself, so a reader needs no band
    // table.
    for (const auto& row : summary.personRows) {
        wire.personRows.push_back(MomentumPressureWirePersonRow{
            row.id.rawValue, row.name, std::string(MomentumPressureBands::title(row.pressureBand)),
            MomentumPressureBands::tone(row.pressureBand), row.trendLabel, row.reasonLabels, row.bucketLabels});
    }
    wire.reasonCategories = summary.reasonCategories;
    wire.aggregateLabels = summary.aggregateLabels;
    // The empty-state and explainer texts are sent whether or not the summary is empty; isEmpty is
    // what tells the cases apart.
    wire.emptyStateTitle = std::string(MomentumPressureCopy::emptyStateTitle);
    wire.emptyStateDetail = std::string(MomentumPressureCopy::emptyStateDetail);
    wire.explainerTitle = std::string(MomentumPressureCopy::explainerTitle);
    for (const auto& [title, detail] : MomentumPressureCopy::explainerItems) {
        wire.explainerItems.push_back(MomentumPressureWireExplainerItem{std::string(title), std::string(detail)});
    }
    return wire;
}

}  // namespace dovede::MomentumWireProjectionFactory
