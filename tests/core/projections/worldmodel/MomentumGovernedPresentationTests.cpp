// The governed momentum screen's wording: banners and section notices per availability,
// the rows' lines, the team card's bands and notices, the badges and the copy's helpers.
#include <gtest/gtest.h>

#include "core/models/momentum/MomentumTabBadgeCopy.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedCopy.hpp"
#include "core/projections/momentum/MomentumWorldModelLabels.hpp"
#include "core/projections/worldmodel/MomentumGovernedPresentationFactory.hpp"

namespace dovede {
namespace momentum_governed_presentation_tests {

namespace Factory = MomentumGovernedPresentationFactory;
namespace Copy = MomentumGovernedCopy;
using A = MomentumWorldModelAvailability;
using R = MomentumWorldModelNotApplicableReason;
using Section = MomentumGovernedTaskSection;
using Team = MomentumGovernedTeamSection;
using List = MomentumGovernedTaskListPresentation;

// Fixed clock handed to the factory in these tests. Waiting labels therefore depend on the offset
// a test sets, never on the time of the run.
const Instant now = Instant::fromUnixSeconds(std::int64_t{1'780'000'000});

// Starts a projection with only its availability and a shared project mode set. Its sections keep
// their defaults until a test assigns them, so a test that reads a section has to fill it first.
MomentumGovernedProjection sharedProjection(A availability) {
    MomentumGovernedProjection projection;
    projection.availability = availability;
    projection.projectMode = MomentumProjectMode::shared(ProjectBoardMode::personal);
    return projection;
}

// Runs one table through Factory::notice, with the reason as a second input beside the
// availability. The reason matters in the notApplicable rows: a required shared project or
// signed-in session gets its own text, while notRequested and no reason at all read like
// computing, with the loading text and the hourglass.
TEST(MomentumGovernedPresentation, EachAvailabilityHasItsNotice) {
    struct Case {
        A availability;
        std::optional<R> reason;
        std::string_view text;
        std::optional<std::string_view> detail;
        SignalTone tone;
        std::string_view image;
    };
    const std::vector<Case> cases{
        {A::ready, std::nullopt, Copy::readyText, std::nullopt, SignalTone::positive, "checkmark.seal"},
        {A::partial, std::nullopt, Copy::partialText, std::nullopt, SignalTone::neutral, "lock.shield"},
        {A::computing, std::nullopt, Copy::loadingText, std::nullopt, SignalTone::info, "hourglass"},
        {A::missing, std::nullopt, Copy::missingText, std::nullopt, SignalTone::neutral, "lock.shield"},
        {A::stale, std::nullopt, Copy::staleText, Copy::staleDetail, SignalTone::neutral, "clock.arrow.circlepath"},
        {A::denied, std::nullopt, Copy::deniedText, std::nullopt, SignalTone::neutral, "lock.shield"},
        {A::suppressed, std::nullopt, Copy::suppressedText, Copy::suppressedDetail, SignalTone::neutral, "lock.shield"},
        {A::privacyLimited, std::nullopt, Copy::privacyLimitedText, std::nullopt, SignalTone::neutral, "lock.shield"},
        {A::notApplicable, R::requiresSharedProject, Copy::requiresSharedProjectText, Copy::factualOnlyDetail,
         SignalTone::neutral, "lock.shield"},
        {A::notApplicable, R::requiresSignedInSession, Copy::requiresSignedInSessionText, std::nullopt,
         SignalTone::neutral, "lock.shield"},
        {A::notApplicable, R::notRequested, Copy::loadingText, std::nullopt, SignalTone::info, "hourglass"},
        {A::notApplicable, std::nullopt, Copy::loadingText, std::nullopt, SignalTone::info, "hourglass"},
        {A::error, std::nullopt, Copy::errorText, std::nullopt, SignalTone::warning, "exclamationmark.triangle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.availability)));
        const auto notice = Factory::notice(c.availability, c.reason);
        EXPECT_EQ(notice.text, c.text);
        // The table holds string views and the notice is compared as an optional string, so a
        // present detail is copied into a string first. An absent one must stay absent; an empty
        // string would not compare equal to it.
        EXPECT_EQ(notice.detail, c.detail ? std::optional<std::string>(std::string(*c.detail)) : std::nullopt);
        EXPECT_EQ(notice.tone, c.tone);
        EXPECT_EQ(notice.systemImage, c.image);
    }
    // The three privacy lines are the labels of their codes.
    EXPECT_EQ(Copy::missingText, MomentumWorldModelLabels::privacyReason("world_model_tenant_missing"));
    // Ties two sources of the same wording together. Changing the text in the copy or in the
    // labels alone makes this comparison fail, so both have to move together.
    EXPECT_EQ(Copy::staleText, MomentumWorldModelLabels::privacyReason("pending_privacy_invalidation"));
    EXPECT_EQ(Copy::suppressedText, MomentumWorldModelLabels::privacyReason("cohort_below_k"));
}

// The same section value, Unavailable with notApplicable, is read in two ways depending on the
// projection around it. Inside a ready answer it becomes the missing notice; when the whole
// projection is notApplicable, the section repeats that notice with the projection's own reason.
TEST(MomentumGovernedPresentation, AViewTheAnswerDidNotReportReadsAsMissingUnlessNothingApplies) {
    auto ready = sharedProjection(A::ready);
    ready.tasksBlockingYou = {Section::Unavailable{A::notApplicable}};
    ready.tasksYoureBlocking = ready.tasksBlockingYou;
    const auto shown = Factory::presentation(ready, now);
    EXPECT_EQ(shown.tasksBlockingYou.list, (List{List::Unavailable{Factory::notice(A::missing, std::nullopt)}}));
    // The section's detail line stays the governed one even though its list is replaced by a
    // notice. The project mode is still shared here.
    EXPECT_EQ(shown.tasksBlockingYou.detail, Copy::tasksBlockingYouGovernedDetail);

    auto signedOut = sharedProjection(A::notApplicable);
    // Without this reason the expected notice would be the loading one, since notApplicable with
    // no reason reads as loading. The reason sits on the projection, not on the section.
    signedOut.notApplicableReason = R::requiresSignedInSession;
    signedOut.tasksBlockingYou = {Section::Unavailable{A::notApplicable}};
    EXPECT_EQ(Factory::presentation(signedOut, now).tasksBlockingYou.list,
              (List{List::Unavailable{Factory::notice(A::notApplicable, R::requiresSignedInSession)}}));
}

// A fully filled server row. Of its two reason codes, "aging_blockers" has a label of its own and
// "new_code_here" has none, so one row exercises both ways of making a tag.
MomentumGovernedTaskRow governedRow() {
    MomentumGovernedTaskRow row;
    row.id = WorkItemID("t1");
    row.presentation = MomentumGovernedRowPresentation::visible("Ship it.");
    row.impactBand = MomentumImpactBand::medium;
    row.reasonCodes = {"aging_blockers", "new_code_here"};
    row.ageBucket = "days_3_to_7";
    row.blockerKind = "review";
    row.ownerName = "Ana";
    row.hasVisibleTask = true;
    return row;
}

TEST(MomentumGovernedPresentation, GovernedListsShowWhatPrivacyMayHaveWithheld) {
    auto projection = sharedProjection(A::partial);
    // The flag after the rows says whether the list is complete. With false, a list with rows
    // gains a footnote, and an empty list gets the incomplete notice in place of the positive one,
    // because an empty list with rows withheld does not prove that nothing is waiting.
    projection.tasksBlockingYou = {Section::Governed{{governedRow()}, false}};
    projection.tasksYoureBlocking = {Section::Governed{{}, false}};
    auto shown = Factory::presentation(projection, now);
    const auto* rows = std::get_if<List::Rows>(&shown.tasksBlockingYou.list.value);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->footnote, Copy::incompleteFootnote);
    EXPECT_EQ(shown.tasksYoureBlocking.list, (List{List::Empty{Factory::incompleteEmptyNotice()}}));
    // A count of 1 takes the singular "task", and the sentence about withheld items is appended
    // because the section is incomplete. The complete list further down has the same base sentence
    // without it.
    EXPECT_EQ(shown.badges.tasksBlockingYou,
              (MomentumGovernedBadge{1, "1 task blocking you \u2014 workspace signals. Some are withheld by privacy "
                                        "settings."}));
    EXPECT_FALSE(shown.badges.tasksYoureBlocking.has_value()) << "a count of 0 has no badge";

    // Both rows carry the id "t1" and the badge still says 2, so rows are counted as they come and
    // not merged by id.
    projection.tasksBlockingYou = {Section::Governed{{governedRow(), governedRow()}, true}};
    projection.tasksYoureBlocking = {Section::Governed{{}, true}};
    shown = Factory::presentation(projection, now);
    // std::get throws when the list holds another alternative, which fails the test here; the
    // first half used get_if and an assertion for the same guard.
    EXPECT_FALSE(std::get<List::Rows>(shown.tasksBlockingYou.list.value).footnote.has_value());
    EXPECT_EQ(shown.tasksYoureBlocking.list, (List{List::Empty{Factory::tasksYoureBlockingEmptyNotice()}}));
    EXPECT_EQ(Factory::tasksYoureBlockingEmptyNotice().tone, SignalTone::positive);
    EXPECT_EQ(shown.badges.tasksBlockingYou->detail, "2 tasks blocking you \u2014 workspace signals.");

    const auto row = Factory::governedRow(governedRow());
    EXPECT_EQ(row.bandLabel, "Medium impact");
    EXPECT_EQ(row.bandTone, SignalTone::warning);
    // A code without a label is shown by splitting it at the underscores and capitalising the
    // words: "new_code_here" becomes "New Code Here". The order of the codes is kept.
    EXPECT_EQ(row.tags, (std::vector<std::string>{"Long wait", "New Code Here"}));
    // U+2068 and U+2069 are the Unicode isolate marks. They keep a right-to-left name from
    // reordering the text around it, here the kind and the middle dot, so they belong to the
    // expected string although they are invisible.
    EXPECT_EQ(row.ownerLine, "Review \u00b7 \u2068Ana\u2069");
    EXPECT_EQ(row.waitingLabel, "3-7 days");
    EXPECT_TRUE(row.canOpen);
    // The spoken sentence runs title, band, waiting time, owner line, and leaves the tags out. The
    // title already ends in a full stop and must not get a second one.
    EXPECT_EQ(row.accessibilityLabel, "Ship it. Medium impact. 3-7 days. Review \u00b7 \u2068Ana\u2069.");

    // Takes the full row and removes what a private task would not show. The age bucket and the
    // reason codes are left in place, so the absences checked below come from the fields changed
    // here.
    auto hidden = governedRow();
    hidden.presentation = MomentumGovernedRowPresentation::privatePlaceholder();
    hidden.impactBand.reset();
    // An unknown blocker kind is dropped, unlike an unknown reason code, which is still worded.
    // With the owner's name gone too, nothing is left to join and the owner line is absent rather
    // than empty.
    hidden.blockerKind = "not_a_kind";
    hidden.ownerName.reset();
    hidden.hasVisibleTask = false;
    const auto placeholder = Factory::governedRow(hidden);
    EXPECT_EQ(placeholder.title, Copy::placeholderTitle);
    EXPECT_EQ(placeholder.detail, Copy::placeholderDetail);
    EXPECT_FALSE(placeholder.bandLabel || placeholder.bandTone || placeholder.ownerLine);
    EXPECT_FALSE(placeholder.canOpen);
}

TEST(MomentumGovernedPresentation, FactualRowsCountWholeDaysOfWaiting) {
    struct Case {
        double hoursWaited;
        const char* label;
    };
    // Days are whole days of 24 hours, rounded down: 23 hours is 0 days and 24 is 1. The last case
    // is 24 * 12 + 3 = 291 hours, which is 12 days and 3 hours and reads as 12.
    for (const auto& c : std::vector<Case>{{23, "Waiting since today"}, {-5, "Waiting since today"},
                                           {24, "Waiting 1 day"}, {24 * 12 + 3, "Waiting 12 days"}}) {
        MomentumFactualTaskRow row;
        row.id = WorkItemID("f");
        row.title = "Fix";
        row.blockerKind = BlockerKind::decision;
        // Negating the hours turns a wait into a start time. For -5 the start lies 5 hours after
        // now, and such a future date must read as today instead of giving a negative count.
        row.waitingSince = now.addingSeconds(-c.hoursWaited * 3600);
        EXPECT_EQ(Factory::factualRow(row, now).waitingLabel, c.label) << c.hoursWaited;
    }
    // Has neither a start date nor a blocker kind. The waiting label must then be absent, not
    // "today", and the owner line must be the name alone with no leading separator.
    MomentumFactualTaskRow undated;
    undated.id = WorkItemID("u");
    undated.title = "Private linked task";
    undated.isPlaceholder = true;
    undated.waitingOnName = "Ana";
    const auto shown = Factory::factualRow(undated, now);
    EXPECT_FALSE(shown.waitingLabel.has_value());
    EXPECT_EQ(shown.ownerLine, "\u2068Ana\u2069");
    EXPECT_TRUE(shown.tags.empty());
    // For a placeholder the privacy sentence is spoken between the title and the owner line. The
    // missing waiting label leaves no gap or stray full stop.
    EXPECT_EQ(shown.accessibilityLabel, "Private linked task. Details are private to its owner. \u2068Ana\u2069.");

    // A local project: factual details, factual badges, and no team card.
    MomentumGovernedProjection local;
    // Project mode and reason are what this projection sets besides its sections; its availability
    // stays at the default. The result must come out as factual only.
    local.projectMode = MomentumProjectMode::localPersonal();
    local.notApplicableReason = R::requiresSharedProject;
    local.tasksBlockingYou = {Section::Factual{{undated}}};
    // An empty factual list gets the same notice as a complete governed one. Factual sections
    // carry no completeness flag, so there is no incomplete wording for them.
    local.tasksYoureBlocking = {Section::Factual{}};
    local.teamPressure = {Team::Unavailable{A::notApplicable}};
    const auto presentation = Factory::presentation(local, now);
    EXPECT_TRUE(presentation.isFactualOnly);
    EXPECT_EQ(presentation.tasksBlockingYou.detail, "Blocked tasks, oldest wait first.");
    EXPECT_EQ(presentation.tasksYoureBlocking.detail, "Blockers assigned to you, oldest wait first.");
    EXPECT_EQ(presentation.tasksYoureBlocking.list, (List{List::Empty{Factory::tasksYoureBlockingEmptyNotice()}}));
    EXPECT_EQ(presentation.badges.tasksBlockingYou->detail, MomentumTabBadgeCopy::tasksBlockingYou(1));
    // Written out instead of calling Factory::notice, because the two differ: the general notice
    // for a required shared project carries a detail line, and the team card leaves that detail
    // out.
    EXPECT_EQ(presentation.teamPressure,
              (MomentumGovernedTeamPresentation{MomentumGovernedTeamPresentation::Unavailable{
                  {std::string(Copy::requiresSharedProjectText), std::nullopt, SignalTone::neutral, "lock.shield"}}}));
}

// Covers the two joining helpers at their edges. joinedLine puts the middle dot between the parts
// that remain and gives no value when none do, with an empty string counting as missing just like
// an absent part.
TEST(MomentumGovernedPresentation, LinesAndSentencesDropWhatIsMissing) {
    using Parts = std::vector<std::optional<std::string>>;
    EXPECT_EQ(Factory::joinedLine({"Review", std::nullopt}), "Review");
    EXPECT_EQ(Factory::joinedLine({std::nullopt, std::nullopt}), std::nullopt);
    EXPECT_EQ(Factory::joinedLine({"", ""}), std::nullopt);
    EXPECT_EQ(Factory::joinedLine({"Review", "Ana"}), "Review \u00b7 Ana");
    EXPECT_EQ(Factory::accessibilitySentence({"Done.", std::nullopt}), "Done.");
    // Unlike joinedLine, the sentence helper always returns text, so no parts at all still yields
    // the closing full stop.
    EXPECT_EQ(Factory::accessibilitySentence(Parts{}), ".");
    // The result fits one full stop being taken off each part and one put back at the end. "." is
    // left empty and drops out; "Only.." loses one and regains it. Stripping all trailing stops
    // would give "Only." instead.
    EXPECT_EQ(Factory::accessibilitySentence({".", "Only.."}), "Only..");
}

// The band is passed as the server's raw string, so a test can also supply one that matches no
// known band.
DovedeMomentumTeamMemberRow member(const char* id, std::optional<std::string> band) {
    DovedeMomentumTeamMemberRow row;
    row.personID = PersonID(id);
    row.pressureBand = std::move(band);
    return row;
}

TEST(MomentumGovernedPresentation, TeamMembersGroupByBandInMemberOrder) {
    auto projection = sharedProjection(A::partial);
    auto first = member("m1", "medium");
    first.trend = "rising";
    first.visibleReasonCodes = {"review_queue"};
    first.activeBlockerCountBucket = "2_to_4";
    first.criticalBlockerCountBucket = "10_plus";
    // The bands arrive as medium, high, medium, HIGH, which is deliberately not the order of the
    // groups. "HIGH" differs from a known band in case alone and lands in the unknown group, so
    // band names are matched exactly.
    const std::vector members{first, member("h", "high"), member("m2", "medium"), member("caps", "HIGH")};
    // The two availabilities at the end belong to the two halves of the card: the first decides
    // the members' notice, the second the summary's. A half can therefore be limited while the
    // other is fine.
    projection.teamPressure = {Team::Governed{members, std::nullopt, A::privacyLimited, A::notApplicable}};
    // Names come from this map, not from the member rows. Mia is listed and the others are not, so
    // they fall back to the words "Team member".
    projection.teamMemberNames = {{PersonID("m1"), "Mia"}};
    const auto shown = Factory::presentation(projection, now);
    // This reference points into the presentation, which is why the presentation is held in a
    // local of its own. Reading it from a temporary would leave the reference dangling.
    const auto& team = std::get<MomentumGovernedTeamPresentation::Governed>(shown.teamPressure.value);
    ASSERT_EQ(team.people.size(), 4U);
    EXPECT_EQ(team.people[0].name, "\u2068Mia\u2069");
    EXPECT_EQ(team.people[1].name, "Team member");
    EXPECT_EQ(team.people[0].trendLabel, "Pressure rising");
    // Tags run reason codes first, then active blockers, then critical ones. Buckets are reworded
    // for display: "2_to_4" becomes 2-4 and "10_plus" becomes 10+.
    EXPECT_EQ(team.people[0].tags,
              (std::vector<std::string>{"Review queue", "Active blockers: 2-4", "Critical blockers: 10+"}));
    std::vector<std::pair<std::string, std::size_t>> groups;
    for (const auto& group : team.bandGroups) groups.emplace_back(group.id, group.people.size());
    // Groups run from high to unknown, and bands without members get no group: no low group
    // appears here. The counts 1, 2 and 1 add up to the 4 members, so nobody is lost to an
    // unreadable band.
    EXPECT_EQ(groups, (std::vector<std::pair<std::string, std::size_t>>{{"high", 1}, {"medium", 2}, {"unknown", 1}}));
    EXPECT_EQ(team.bandGroups[1].people[1].id, PersonID("m2"));
    EXPECT_EQ(team.bandGroups[2].title, "Pending");
    EXPECT_EQ(team.bandGroups[2].accessibilityTitle, "Pressure pending");
    EXPECT_EQ(team.membersNotice, Factory::notice(A::privacyLimited, std::nullopt));
    // The summary view not reported while the answer is partial: missing.
    EXPECT_EQ(team.summaryNotice, Factory::notice(A::missing, std::nullopt));
    EXPECT_FALSE(team.emptyNotice.has_value());
    // The badge counts the member with the unreadable band as well, which makes it 4. The suffix
    // for incomplete data is appended to the plain badge text.
    EXPECT_EQ(shown.badges.teamPressure,
              (MomentumGovernedBadge{4, MomentumTabBadgeCopy::teamPressure(4, false) +
                                            std::string(Copy::incompleteBadgeSuffix)}));

    // Members exposed but none, the summary exposed but not sent: nothing to list, and the
    // summary half says the view is loaded.
    projection.teamPressure = {Team::Governed{std::vector<DovedeMomentumTeamMemberRow>{}, std::nullopt, A::ready, A::ready}};
    // An empty member list that is present differs from an absent one: it counts as reported, so
    // the ready half shows no notice. The empty card also stays away while the summary half has a
    // notice to show.
    const auto quiet = Factory::presentation(projection, now);
    const auto& empty = std::get<MomentumGovernedTeamPresentation::Governed>(quiet.teamPressure.value);
    EXPECT_TRUE(empty.people.empty() && empty.summaryLabels.empty());
    EXPECT_FALSE(empty.membersNotice.has_value());
    EXPECT_EQ(empty.summaryNotice, Factory::notice(A::ready, std::nullopt));
    EXPECT_FALSE(empty.emptyNotice.has_value());
    EXPECT_FALSE(quiet.badges.teamPressure.has_value());

    DovedeMomentumTeamSummary summary;
    summary.topReasonCodes = {"decision_wait"};
    summary.blockedPeopleCountBucket = "5_to_9";
    summary.trend = "steady";
    // The reverse of the case above: no member list, and a summary that was sent. The lines follow
    // the order of the members' tags, with the trend last: reason code, blocked people, trend.
    projection.teamPressure = {Team::Governed{std::nullopt, summary, A::denied, A::ready}};
    const auto summarised = Factory::presentation(projection, now);
    const auto& lines = std::get<MomentumGovernedTeamPresentation::Governed>(summarised.teamPressure.value);
    EXPECT_EQ(lines.summaryLabels,
              (std::vector<std::string>{"Decision wait", "Blocked people: 5-9", "Pressure steady"}));
    EXPECT_EQ(lines.membersNotice, Factory::notice(A::denied, std::nullopt));
    EXPECT_FALSE(summarised.badges.teamPressure.has_value()) << "no members, no team badge";

    // Both halves exposed in full and saying nothing: the empty card.
    projection.teamPressure = {Team::Governed{std::vector<DovedeMomentumTeamMemberRow>{}, DovedeMomentumTeamSummary{},
                                              A::ready, A::ready}};
    // The projection is still partial overall, so the empty card depends on the two halves and not
    // on the overall availability. What differs from the quiet case is that a summary was sent,
    // although it says nothing.
    const auto bareCard = Factory::presentation(projection, now);
    const auto& bare = std::get<MomentumGovernedTeamPresentation::Governed>(bareCard.teamPressure.value);
    EXPECT_EQ(bare.emptyNotice, Factory::teamEmptyNotice());
}

// Checks the wording functions directly, including inputs the screen does not pass on. Zero and
// negative days share one label.
TEST(MomentumGovernedCopy, CountsAndDaysAreWorded) {
    EXPECT_EQ(Copy::waitingLabel(0), "Waiting since today");
    EXPECT_EQ(Copy::waitingLabel(-3), "Waiting since today");
    EXPECT_EQ(Copy::waitingLabel(1), "Waiting 1 day");
    EXPECT_EQ(Copy::waitingLabel(12), "Waiting 12 days");
    // Zero takes the plural. The copy can word a count of 0 although the factory gives such a
    // section no badge, so leaving the badge out is the factory's decision. The flag is
    // completeness, and false adds the privacy sentence.
    EXPECT_EQ(Copy::governedTasksYoureBlockingBadge(0, true), "0 tasks waiting on you \u2014 workspace signals.");
    EXPECT_EQ(Copy::governedTasksYoureBlockingBadge(1, false),
              "1 task waiting on you \u2014 workspace signals. Some are withheld by privacy settings.");
    EXPECT_EQ(Copy::impactBandLabel(MomentumImpactBand::low), "Low impact");
}

}  // namespace momentum_governed_presentation_tests
}  // namespace dovede
