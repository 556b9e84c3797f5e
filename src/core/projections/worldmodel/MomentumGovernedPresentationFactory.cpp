/*
 * Turns a governed projection and a moment into finished screen values: strings, tones, image
 * names and flags. The entry point is presentation, which fills the banner, the badges, the two
 * task lists and the team card in turn. A task section holds governed rows, factual rows or a bare
 * availability, and list and badge choose their path by which one it holds. Wherever rows are
 * withheld, sectionNotice puts the reason into words, so task lists and team card explain a gap
 * alike. The only state kept between calls is a few constant notices; the time is an argument and
 * affects nothing but the waiting labels of factual rows.
 */
#include "core/projections/worldmodel/MomentumGovernedPresentationFactory.hpp"

#include <array>
#include <cmath>

#include "core/models/momentum/MomentumTabBadgeCopy.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedCopy.hpp"
#include "core/projections/momentum/MomentumWorldModelLabels.hpp"
#include "core/support/text/IsolatedText.hpp"

namespace dovede::MomentumGovernedPresentationFactory {

namespace {

namespace Copy = MomentumGovernedCopy;
namespace Labels = MomentumWorldModelLabels;
using Availability = MomentumWorldModelAvailability;

constexpr std::string_view lockShield = "lock.shield";

// Copies the views into owned strings, so a notice doesn't depend on the lifetime of the text it
// was made from. An absent detail stays absent instead of becoming an empty string.
MomentumGovernedNotice make(std::string_view text, std::optional<std::string_view> detail, SignalTone tone,
                            std::string_view systemImage) {
    return {std::string(text), detail ? std::optional<std::string>(std::string(*detail)) : std::nullopt, tone,
            std::string(systemImage)};
}

MomentumGovernedNotice neutralLock(std::string_view text) {
    return make(text, std::nullopt, SignalTone::neutral, lockShield);
}

// The prefix must bring its own separator, as in "Active blockers: ", because the bucket's label
// is appended directly. An absent bucket gives no line at all, which lets callers list every
// candidate line and keep those that hold a value.
std::optional<std::string> bucketLine(std::string_view prefix, const std::optional<std::string>& bucket) {
    if (!bucket) return std::nullopt;
    return std::string(prefix) + Labels::bucket(*bucket);
}

// A code that matches no BlockerKind is treated like an absent one, so the raw code never reaches
// the owner line.
std::optional<std::string> kindTitle(const std::optional<std::string>& code) {
    if (!code) return std::nullopt;
    const auto kind = fromRawValue<BlockerKind>(*code);
    if (!kind) return std::nullopt;
    return std::string(title(*kind));
}

SignalTone bandTone(MomentumImpactBand band) {
    switch (band) {
    case MomentumImpactBand::low: return SignalTone::neutral;
    case MomentumImpactBand::medium: return SignalTone::warning;
    case MomentumImpactBand::high: return SignalTone::critical;
    }
    // Reached only by a value outside the three enumerators. The switch has no default, so a
    // compiler that checks enum switches can point out a band added later.
    return SignalTone::neutral;
}

// The two formatters differ because only a governed section knows whether it is complete: three
// governed rows of an incomplete section give the count 3 and the text of governedDetail(3,
// false), while three factual rows give factualDetail(3). No rows means no badge, so a badge never
// shows 0, and an unavailable section has none either.
std::optional<MomentumGovernedBadge> badge(const MomentumGovernedTaskSection& section,
                                           std::string (*governedDetail)(std::int64_t, bool),
                                           std::string (*factualDetail)(std::int64_t)) {
    if (const auto* governed = std::get_if<MomentumGovernedTaskSection::Governed>(&section.value)) {
        const auto count = static_cast<std::int64_t>(governed->rows.size());
        if (count == 0) return std::nullopt;
        return MomentumGovernedBadge{count, governedDetail(count, governed->complete)};
    }
    if (const auto* factual = std::get_if<MomentumGovernedTaskSection::Factual>(&section.value)) {
        const auto count = static_cast<std::int64_t>(factual->rows.size());
        if (count == 0) return std::nullopt;
        return MomentumGovernedBadge{count, factualDetail(count)};
    }
    return std::nullopt;
}

MomentumGovernedTaskListPresentation list(const MomentumGovernedTaskSection& section,
                                          const MomentumGovernedProjection& projection,
                                          const MomentumGovernedNotice& emptyNotice, Instant now) {
    using List = MomentumGovernedTaskListPresentation;
    if (const auto* governed = std::get_if<MomentumGovernedTaskSection::Governed>(&section.value)) {
        // The empty notices that presentation passes in are positive, with a checkmark. An
        // incomplete answer without rows doesn't prove that there is nothing to show, so it gets
        // the neutral incomplete notice instead.
        if (governed->rows.empty()) return {List::Empty{governed->complete ? emptyNotice : incompleteEmptyNotice()}};
        List::Rows rows;
        for (const auto& row : governed->rows) rows.rows.push_back(governedRow(row));
        if (!governed->complete) rows.footnote = std::string(Copy::incompleteFootnote);
        return {std::move(rows)};
    }
    // Factual rows carry no completeness flag, so this path never sets a footnote and always takes
    // the caller's empty notice. It is also the only path that needs the time.
    if (const auto* factual = std::get_if<MomentumGovernedTaskSection::Factual>(&section.value)) {
        if (factual->rows.empty()) return {List::Empty{emptyNotice}};
        List::Rows rows;
        for (const auto& row : factual->rows) rows.rows.push_back(factualRow(row, now));
        return {std::move(rows)};
    }
    // Both kinds of rows have returned by now, which leaves the unavailable alternative. std::get
    // throws std::bad_variant_access on a mismatch, so a further alternative would need its own
    // branch above this line.
    const auto& missing = std::get<MomentumGovernedTaskSection::Unavailable>(section.value);
    return {List::Unavailable{sectionNotice(missing.availability, projection)}};
}

// A person's name is theirs and may hold anything: it is drawn isolated and bounded.
std::optional<std::string> shownName(const std::optional<std::string>& name) {
    return name ? std::optional(IsolatedText::bounded(*name)) : std::nullopt;
}

}  // namespace

// The notice is built on the first call and lives until the program ends, so the returned
// reference stays valid. The language guarantees a single initialization even when the first calls
// overlap. The other constant notices below work the same way.
const MomentumGovernedNotice& loadingNotice() {
    static const auto notice = make(Copy::loadingText, std::nullopt, SignalTone::info, "hourglass");
    return notice;
}
const MomentumGovernedNotice& tasksBlockingYouEmptyNotice() {
    static const auto notice = make(Copy::tasksBlockingYouEmptyText, std::nullopt, SignalTone::positive,
                                    "checkmark.circle");
    return notice;
}
const MomentumGovernedNotice& tasksYoureBlockingEmptyNotice() {
    static const auto notice = make(Copy::tasksYoureBlockingEmptyText, Copy::tasksYoureBlockingEmptyDetail,
                                    SignalTone::positive, "checkmark.circle");
    return notice;
}
const MomentumGovernedNotice& incompleteEmptyNotice() {
    static const auto notice = neutralLock(Copy::incompleteEmptyText);
    return notice;
}
const MomentumGovernedNotice& teamEmptyNotice() {
    static const auto notice = make(Copy::teamEmptyTitle, Copy::teamEmptyDetail, SignalTone::neutral,
                                    "person.3.sequence");
    return notice;
}

// The reason is read only for notApplicable and may be left empty for every other availability.
MomentumGovernedNotice notice(MomentumWorldModelAvailability availability,
                              std::optional<MomentumWorldModelNotApplicableReason> reason) {
    switch (availability) {
    case Availability::ready: return make(Copy::readyText, std::nullopt, SignalTone::positive, "checkmark.seal");
    case Availability::partial: return neutralLock(Copy::partialText);
    case Availability::computing: return loadingNotice();
    case Availability::missing: return neutralLock(Copy::missingText);
    case Availability::stale:
        return make(Copy::staleText, Copy::staleDetail, SignalTone::neutral, "clock.arrow.circlepath");
    case Availability::denied: return neutralLock(Copy::deniedText);
    case Availability::suppressed: return make(Copy::suppressedText, Copy::suppressedDetail, SignalTone::neutral,
                                                lockShield);
    case Availability::privacyLimited: return neutralLock(Copy::privacyLimitedText);
    // An empty optional compares unequal to both reasons, so notApplicable without a reason falls
    // through to the loading notice, the same one that computing shows.
    case Availability::notApplicable:
        if (reason == MomentumWorldModelNotApplicableReason::requiresSharedProject) {
            return make(Copy::requiresSharedProjectText, Copy::factualOnlyDetail, SignalTone::neutral, lockShield);
        }
        if (reason == MomentumWorldModelNotApplicableReason::requiresSignedInSession) {
            return neutralLock(Copy::requiresSignedInSessionText);
        }
        return loadingNotice();
    case Availability::error:
        return make(Copy::errorText, std::nullopt, SignalTone::warning, "exclamationmark.triangle");
    }
    // Covers a value outside the enumerators, which is shown as an error.
    return make(Copy::errorText, std::nullopt, SignalTone::warning, "exclamationmark.triangle");
}

MomentumGovernedNotice sectionNotice(MomentumWorldModelAvailability availability,
                                     const MomentumGovernedProjection& projection) {
    // A task view or team half with no entry in the state arrives here as notApplicable even
    // though the projection as a whole is, say, ready. Without this check notice would combine
    // that value with the projection's own reason, and an empty reason would show the loading text
    // for something that isn't loading.
    if (availability == Availability::notApplicable && projection.availability != Availability::notApplicable) {
        return neutralLock(Copy::missingText);
    }
    return notice(availability, projection.notApplicableReason);
}

// Exposed means that the half holds a value, and team passes has_value() for it. A member list
// that is present but empty therefore counts as exposed and doesn't get the section notice.
std::optional<MomentumGovernedNotice> halfNotice(bool exposed, MomentumWorldModelAvailability availability,
                                                 const MomentumGovernedProjection& projection) {
    if (!exposed) return sectionNotice(availability, projection);
    if (availability == Availability::privacyLimited) return neutralLock(Copy::privacyLimitedText);
    return std::nullopt;
}

std::optional<std::string> joinedLine(const std::vector<std::optional<std::string>>& parts) {
    std::string line;
    bool any = false;
    for (const auto& part : parts) {
        if (!part || part->empty()) continue;
        if (any) line += " \u00b7 ";
        line += *part;
        any = true;
    }
    if (!any) return std::nullopt;
    return line;
}

// Example: "Fix login.", none and "High" give "Fix login. High." Dropping the part's own full stop
// first is what prevents "Fix login.. High.".
std::string accessibilitySentence(const std::vector<std::optional<std::string>>& parts) {
    std::string sentence;
    for (const auto& part : parts) {
        if (!part) continue;
        std::string_view text = *part;
        if (text.ends_with('.')) text.remove_suffix(1);
        // Tested after the full stop is removed, because a part that was just "." becomes empty
        // only then.
        if (text.empty()) continue;
        if (!sentence.empty()) sentence += ". ";
        sentence += text;
    }
    sentence += '.';
    return sentence;
}

MomentumGovernedTaskRowPresentation governedRow(const MomentumGovernedTaskRow& row) {
    MomentumGovernedTaskRowPresentation shown;
    shown.id = row.id;
    shown.title = row.presentation.title();
    shown.isPlaceholder = row.presentation.isPlaceholder();
    // Opening depends on the task being in the snapshot, not on the title. A row can be titled
    // from its blocker and not open, or be a placeholder for a task with a blank title and still
    // open.
    shown.canOpen = row.hasVisibleTask;
    if (shown.isPlaceholder) shown.detail = std::string(Copy::placeholderDetail);
    // Without a band the label stays absent and the tone keeps its default. The projection leaves
    // the band empty for a code it doesn't recognise too.
    if (row.impactBand) {
        shown.bandLabel = Copy::impactBandLabel(*row.impactBand);
        shown.bandTone = bandTone(*row.impactBand);
    }
    for (const auto& code : row.reasonCodes) shown.tags.push_back(Labels::reason(code));
    // Either part may be missing: an unrecognised kind with the owner "Ana" gives just "Ana", and
    // with neither there is no owner line.
    shown.ownerLine = joinedLine({kindTitle(row.blockerKind), shownName(row.ownerName)});
    if (row.ageBucket) shown.waitingLabel = Labels::bucket(*row.ageBucket);
    // Built last because it reads the fields set above; a field filled after this point would be
    // missing from the sentence. The reason tags are not part of it.
    shown.accessibilityLabel =
        accessibilitySentence({shown.title, shown.detail, shown.bandLabel, shown.waitingLabel, shown.ownerLine});
    return shown;
}

// Fills the same row type as governedRow from workspace facts alone, so it sets no impact band and
// no reason tags. The blocker kind is already an enum value here and needs no parsing.
MomentumGovernedTaskRowPresentation factualRow(const MomentumFactualTaskRow& row, Instant now) {
    MomentumGovernedTaskRowPresentation shown;
    shown.id = row.id;
    shown.title = row.title;
    shown.isPlaceholder = row.isPlaceholder;
    shown.canOpen = row.hasVisibleTask;
    if (row.isPlaceholder) shown.detail = std::string(Copy::placeholderDetail);
    const std::optional<std::string> kind =
        row.blockerKind ? std::optional<std::string>(std::string(title(*row.blockerKind))) : std::nullopt;
    shown.ownerLine = joinedLine({kind, shownName(row.waitingOnName)});
    if (row.waitingSince) {
        // Counts whole spans of 86,400 seconds, not calendar days: a wait of 216,000 seconds is
        // 2.5 and shows as 2, and one from 23:00 to 01:00 is 0. floor rounds down for times after
        // now as well, so a start one hour ahead gives -1 where the cast alone would give 0.
        const double days = std::floor(now.secondsSince(*row.waitingSince) / 86'400.0);
        shown.waitingLabel = Copy::waitingLabel(static_cast<std::int64_t>(days));
    }
    shown.accessibilityLabel = accessibilitySentence({shown.title, shown.detail, shown.waitingLabel, shown.ownerLine});
    return shown;
}

// The band comes in already parsed, because team groups people by the same value; parsing it again
// here could let a person's label and group drift apart.
MomentumGovernedPersonPresentation person(const DovedeMomentumTeamMemberRow& member, MomentumPressureBand band,
                                          const std::unordered_map<PersonID, std::string>& names) {
    MomentumGovernedPersonPresentation shown;
    shown.id = member.personID;
    const auto name = names.find(member.personID);
    // memberNames leaves out people the snapshot doesn't know, so a missing entry is an ordinary
    // case and gets the unnamed text.
    shown.name = name != names.end() ? IsolatedText::bounded(name->second) : std::string(Copy::unnamedTeamMember);
    shown.bandLabel = std::string(MomentumPressureBands::title(band));
    shown.bandTone = MomentumPressureBands::tone(band);
    if (member.trend) shown.trendLabel = Labels::trend(*member.trend);
    for (const auto& code : member.visibleReasonCodes) shown.tags.push_back(Labels::reason(code));
    // Elements of a braced list are const, so each line is copied into the loop variable, and it
    // is that copy which is moved into the tags. The order of the list is the order on screen,
    // after the reason tags.
    for (auto line : {bucketLine("Active blockers: ", member.activeBlockerCountBucket),
                      bucketLine("Affected people: ", member.affectedPeopleCountBucket),
                      bucketLine("Aging blockers: ", member.agingBlockerCountBucket),
                      bucketLine("Critical blockers: ", member.criticalBlockerCountBucket)}) {
        if (line) shown.tags.push_back(std::move(*line));
    }
    shown.accessibilityLabel = accessibilitySentence({shown.name, shown.bandLabel, shown.trendLabel});
    return shown;
}

// Reasons come first, then the count buckets, then the trend. An absent summary gives an empty
// list, which team counts as nothing to show; why it is absent is told by the summary notice.
std::vector<std::string> summaryLabels(const std::optional<DovedeMomentumTeamSummary>& summary) {
    std::vector<std::string> labels;
    if (!summary) return labels;
    for (const auto& code : summary->topReasonCodes) labels.push_back(Labels::reason(code));
    for (auto line : {bucketLine("Active blockers: ", summary->activeBlockerCountBucket),
                      bucketLine("Blocked people: ", summary->blockedPeopleCountBucket),
                      bucketLine("High pressure people: ", summary->highPressurePeopleCountBucket),
                      bucketLine("Critical impact blockers: ", summary->criticalImpactBlockerCountBucket)}) {
        if (line) labels.push_back(std::move(*line));
    }
    if (summary->trend) labels.push_back(Labels::trend(*summary->trend));
    return labels;
}

MomentumGovernedTeamPresentation team(const MomentumGovernedProjection& projection, bool isFactualOnly) {
    using Team = MomentumGovernedTeamPresentation;
    // Tested before the section is read, so a factual-only screen asks for a shared project
    // whatever teamPressure holds.
    if (isFactualOnly) return {Team::Unavailable{neutralLock(Copy::requiresSharedProjectText)}};
    if (const auto* missing = std::get_if<MomentumGovernedTeamSection::Unavailable>(&projection.teamPressure.value)) {
        return {Team::Unavailable{sectionNotice(missing->availability, projection)}};
    }
    const auto& section = std::get<MomentumGovernedTeamSection::Governed>(projection.teamPressure.value);
    Team::Governed shown;
    // Runs parallel to shown.people: the entry at an index is the band of the person at that
    // index. Both lists must grow together in the loop below, or the grouping will put people
    // under the wrong band.
    std::vector<MomentumPressureBand> bands;
    if (section.members) {
        for (const auto& member : *section.members) {
            const MomentumPressureBand band = MomentumPressureBands::band(member.pressureBand);
            bands.push_back(band);
            shown.people.push_back(person(member, band, projection.teamMemberNames));
        }
    }
    // Sets the order of the groups on screen. A band missing from this array would leave its
    // people in shown.people but in no group.
    constexpr std::array order{MomentumPressureBand::high, MomentumPressureBand::medium, MomentumPressureBand::low,
                               MomentumPressureBand::unknown};
    for (const MomentumPressureBand band : order) {
        MomentumGovernedBandGroup group{std::string(rawValue(band)), std::string(MomentumPressureBands::groupTitle(band)),
                                        std::string(MomentumPressureBands::title(band)),
                                        MomentumPressureBands::tone(band), {}};
        // Each pass goes through the members in their given order, so that order holds within a
        // group: medium, high, medium gives a high group with index 1 and a medium group with
        // indexes 0 and 2. People are copied, not moved, because shown.people keeps the full list.
        for (std::size_t index = 0; index < bands.size(); ++index) {
            if (bands[index] == band) group.people.push_back(shown.people[index]);
        }
        // A band nobody falls in gets no group, so no bare heading appears.
        if (!group.people.empty()) shown.bandGroups.push_back(std::move(group));
    }
    shown.summaryLabels = summaryLabels(section.summary);
    shown.membersNotice = halfNotice(section.members.has_value(), section.membersAvailability, projection);
    shown.summaryNotice = halfNotice(section.summary.has_value(), section.summaryAvailability, projection);
    // The empty notice is a last resort: if either half already has a notice, that explains the
    // gap. The check reads four fields filled above and has to stay after them.
    if (shown.people.empty() && shown.summaryLabels.empty() && !shown.membersNotice && !shown.summaryNotice) {
        shown.emptyNotice = teamEmptyNotice();
    }
    return {std::move(shown)};
}

MomentumGovernedBadges badges(const MomentumGovernedProjection& projection) {
    MomentumGovernedBadges result;
    result.tasksBlockingYou = badge(projection.tasksBlockingYou, &Copy::governedTasksBlockingYouBadge,
                                    &MomentumTabBadgeCopy::tasksBlockingYou);
    result.tasksYoureBlocking = badge(projection.tasksYoureBlocking, &Copy::governedTasksYoureBlockingBadge,
                                      &MomentumTabBadgeCopy::tasksYoureBlocking);
    if (const auto* team = std::get_if<MomentumGovernedTeamSection::Governed>(&projection.teamPressure.value)) {
        // Members that are withheld and members that are present but empty both give no badge.
        if (team->members && !team->members->empty()) {
            const auto count = static_cast<std::int64_t>(team->members->size());
            std::string detail = MomentumTabBadgeCopy::teamPressure(count, false);
            // Only the members' availability counts here, since the badge counts members; a
            // limited summary doesn't add the suffix.
            if (team->membersAvailability == Availability::privacyLimited) detail += Copy::incompleteBadgeSuffix;
            result.teamPressure = MomentumGovernedBadge{count, std::move(detail)};
        }
    }
    return result;
}

MomentumGovernedPresentation presentation(const MomentumGovernedProjection& projection, Instant now) {
    MomentumGovernedPresentation shown;
    shown.availability = projection.availability;
    // Taken from the project mode, not from what the sections hold. It picks the detail texts of
    // both task lists and the path team takes, so it must be set before them.
    shown.isFactualOnly = projection.projectMode.isLocalPersonal();
    shown.banner = notice(projection.availability, projection.notApplicableReason);
    shown.badges = badges(projection);
    shown.tasksBlockingYou = {
        std::string(Copy::tasksBlockingYouTitle),
        std::string(shown.isFactualOnly ? Copy::tasksBlockingYouFactualDetail : Copy::tasksBlockingYouGovernedDetail),
        list(projection.tasksBlockingYou, projection, tasksBlockingYouEmptyNotice(), now)};
    shown.tasksYoureBlocking = {std::string(Copy::tasksYoureBlockingTitle),
                                std::string(shown.isFactualOnly ? Copy::tasksYoureBlockingFactualDetail
                                                                : Copy::tasksYoureBlockingGovernedDetail),
                                list(projection.tasksYoureBlocking, projection, tasksYoureBlockingEmptyNotice(), now)};
    shown.teamPressure = team(projection, shown.isFactualOnly);
    shown.gatedSurfaces = projection.secondarySurfaces;
    return shown;
}

}  // namespace dovede::MomentumGovernedPresentationFactory
