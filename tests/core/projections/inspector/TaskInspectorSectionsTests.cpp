/*
 * Checks the small presentation helpers behind the inspector's sections: initials, handed-back
 * edits, lane menu, blocker fields, member matching, the responsibility control and the assumption
 * rows. Most are plain functions from values to display texts and run through tables of cases. The
 * handed-back notices and the assumption rows also read a workspace snapshot, which each test
 * fills with just the tasks, people and assumptions it needs. The assumption rows are the most
 * involved, as they join linked assumptions, leader names and commands still waiting to be taken.
 */
#include <gtest/gtest.h>

#include "core/projections/SnapshotBuilder.hpp"
#include "core/models/shell/DovedeColor.hpp"
#include "core/models/sync/SharedTypedWrite.hpp"
#include "core/projections/assumptions/AssumptionsEditorSectionPresentation.hpp"
#include "core/projections/teams/PersonNamePresentation.hpp"
#include "core/projections/blockers/BlockerEditorSectionPresentation.hpp"
#include "core/projections/signin/BossAvatarPresentation.hpp"
#include "core/projections/board/CollectiveResponsibilityControlPresentation.hpp"
#include "core/projections/attachments/InspectorAttachmentsPresentation.hpp"
#include "core/projections/shell/NotifyingIndicatorPresentation.hpp"
#include "core/projections/people/PersonAutocompleteFieldPresentation.hpp"
#include "core/projections/sync/SharedEditHandBackPresentation.hpp"
#include "core/projections/board/WorkLaneMenuPresentation.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {
namespace task_inspector_sections_tests {

using namespace dovede::testing;
using namespace dovede::testing::snapshots;
// The snapshot builders' own, also where a neighbour in a batch brings the store tests'.
using dovede::testing::snapshots::at;
using dovede::testing::snapshots::person;

// Words are split at spaces with empty ones skipped, so "a  b" still gives "AB". The first
// character of at most two words is taken and put in upper case, and a name without any word gives
// "?". A closing part in parentheses is ignored only when a name stands before it, which is why
// "(Ann)" gives "(".
TEST(BossAvatarPresentation, InitialsOfTheFirstTwoWords) {
    struct Case {
        const char* name;
        const char* initials;
    };
    for (const Case& c : std::vector<Case>{
             {"ada lovelace", "AL"},
             {"Plato", "P"},
             {"Jean Luc Picard", "JL"},
             {"a  b", "AB"},
             {"  ada  ", "A"},
             {"", "?"},
             {"   ", "?"},
             // A letter with a combining accent is one character, kept whole.
             {"e\xCC\x81mile zola", "E\xCC\x81Z"},
             {"\xC3\xA9lodie \xC3\xB8stergaard", "\xC3\x89\xC3\x98"},
             // Only the space character separates words.
             {"ana\tlima", "A"},
             // A name told apart gives her name's letters, never her address's.
             {"bob (bob@a.example)", "B"},
             {"Ann Rivera (ann.rivera@example.com)", "AR"},
             {"Ann Rivera (not a member)", "AR"},
             {"(Ann)", "("},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BossAvatarPresentation::initials(c.name), c.initials);
    }
}

// The result is cut at a character as a reader sees it, not at a byte or code point. A carriage
// return with its line feed stays together, and the last case returns two four-byte sequences as
// one character. Cutting between them would change what is shown.
TEST(TextFirstGrapheme, TakesOneUserPerceivedCharacter) {
    EXPECT_EQ(text::firstGrapheme(""), "");
    EXPECT_EQ(text::firstGrapheme("ab"), "a");
    EXPECT_EQ(text::firstGrapheme("\r\nx"), "\r\n");
    EXPECT_EQ(text::firstGrapheme("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD!"), "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
}

// Builds a handed-back edit with the fixed id 7 and a fixed message. No project is set, so a test
// that needs one, or needs to tell two edits apart, assigns those fields afterwards.
SharedEditHandBack handBack(std::optional<std::string> title, std::optional<std::string> summary,
                            std::optional<std::string> blockerWhat, std::string itemID = "work.a") {
    return SharedEditHandBack{7, WorkItemID(std::move(itemID)), std::move(title), std::move(summary),
                              std::move(blockerWhat), "Someone else changed this task while you were typing."};
}

// The text to copy joins title, summary and blocker text in that order with a blank line between
// them, leaving out parts that are absent or empty. The headline gets its prefix whenever a task
// title is present, so an empty title still yields ": Someone else...", while a missing one yields
// the message alone.
TEST(SharedEditHandBackPresentation, NoticeHeadlineAndCopyableText) {
    struct Case {
        const char* name;
        SharedEditHandBack handBack;
        std::optional<std::string> taskTitle;
        const char* headline;
        const char* userText;
    };
    const std::string message = "Someone else changed this task while you were typing.";
    for (const Case& c : std::vector<Case>{
             {"task still there", handBack("Plan", "Why", "Sign-off"), "Launch",
              "Launch: Someone else changed this task while you were typing.", "Plan\n\nWhy\n\nSign-off"},
             {"task deleted", handBack("Plan", std::nullopt, std::nullopt), std::nullopt,
              "Someone else changed this task while you were typing.", "Plan"},
             {"title and blocker text, no summary", handBack("Plan", std::nullopt, "Sign-off"), "Launch",
              "Launch: Someone else changed this task while you were typing.", "Plan\n\nSign-off"},
             {"empty parts are left out", handBack("", "", "Sign-off"), "Launch",
              "Launch: Someone else changed this task while you were typing.", "Sign-off"},
             {"nothing to copy", handBack(std::nullopt, "", std::nullopt), "Launch",
              "Launch: Someone else changed this task while you were typing.", ""},
             {"an empty task title still heads the message", handBack("x", std::nullopt, std::nullopt), "",
              ": Someone else changed this task while you were typing.", "x"},
         }) {
        SCOPED_TRACE(c.name);
        const auto notice = SharedEditHandBackPresentation::notice(c.handBack, c.taskTitle);
        EXPECT_EQ(notice.handBackID, 7);
        EXPECT_EQ(notice.headline, c.headline);
        EXPECT_EQ(notice.userText, c.userText);
        // The notice offers its text exactly when there is some, so a handed-back edit with
        // nothing in it still shows its headline without an empty block to copy.
        EXPECT_EQ(notice.showsUserText(), !std::string(c.userText).empty());
    }
}

TEST(SharedEditHandBackPresentation, NoticesFollowTheListAndTheSnapshotsTitles) {
    WorkspaceSnapshot snapshot;
    auto launch = task("work.a", WorkStatus::backlog, referenceNow, "Launch");
    snapshot.workItems.emplace(launch.id, launch);
    // No task with the id work.gone is in the snapshot, so this notice has no title to put before
    // its message. The user's text must remain reachable even after its task has gone.
    auto first = handBack("one", std::nullopt, std::nullopt, "work.gone");
    first.id = 3;
    auto second = handBack("two", std::nullopt, std::nullopt, "work.a");
    second.id = 9;
    const ProjectID open("project.open");
    const auto notices = SharedEditHandBackPresentation::notices({first, second}, open, snapshot);
    // ASSERT ends the test here if the size is wrong, since the indexing below would otherwise
    // read past the end of the vector.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].handBackID, 3);
    EXPECT_EQ(notices[0].headline, first.message);
    EXPECT_EQ(notices[1].handBackID, 9);
    EXPECT_EQ(notices[1].headline, "Launch: " + second.message);
    EXPECT_TRUE(SharedEditHandBackPresentation::notices({}, open, snapshot).empty());
}

TEST(SharedEditHandBackPresentation, AnotherProjectsFailureIsNotShownInTheOpenProject) {
    WorkspaceSnapshot snapshot;
    const ProjectID teamLaunch("project.team-launch");
    const ProjectID throwaway("project.throwaway");
    auto refused = handBack(std::nullopt, std::nullopt, "Approve the poster proof", "work.a");
    refused.id = 4;
    // Only this edit is tied to a project. The other one has none and is therefore shown in
    // whichever project is open, because hiding it would leave its text with nowhere to appear.
    refused.projectID = teamLaunch;
    auto keptBeforeProjects = handBack("old", std::nullopt, std::nullopt, "work.b");
    keptBeforeProjects.id = 5;

    const auto inThrowaway = SharedEditHandBackPresentation::notices({refused, keptBeforeProjects}, throwaway, snapshot);
    ASSERT_EQ(inThrowaway.size(), 1u);
    EXPECT_EQ(inThrowaway[0].handBackID, 5);

    // The same list gives two notices in the edit's own project and one elsewhere, so the edit is
    // filtered out for display and is back once its project is open.
    const auto backHome = SharedEditHandBackPresentation::notices({refused, keptBeforeProjects}, teamLaunch, snapshot);
    ASSERT_EQ(backHome.size(), 2u);
    EXPECT_EQ(backHome[0].handBackID, 4);
}

TEST(NotifyingIndicatorPresentation, OnlyAUsablePathReadsAsOnline) {
    struct Case {
        NetworkPathStatus status;
        const char* text;
    };
    // A path that still requires a connection counts as offline, just like an unsatisfied one, so
    // the indicator does not claim to be notifying before anything can be sent.
    for (const Case& c : std::vector<Case>{{NetworkPathStatus::satisfied, "Notifying…"},
                                           {NetworkPathStatus::unsatisfied, "Waiting for connection…"},
                                           {NetworkPathStatus::requiresConnection, "Waiting for connection…"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NotifyingIndicatorPresentation::text(NotifyingIndicatorPresentation::isOnline(c.status)), c.text);
    }
}

// The face title comes from the selection alone, while the items come from the offered lanes in
// the caller's order. A selection of done with only backlog and in progress offered therefore
// shows "Done" on the face and marks no item.
TEST(WorkLaneMenuPresentation, ItemsFollowTheOfferedLanesAndMarkTheSelection) {
    using L = WorkLane;
    struct Case {
        const char* name;
        L selection;
        std::vector<L> lanes;
        const char* face;
        std::vector<WorkLaneMenuItem> items;
    };
    for (const Case& c : std::vector<Case>{
             {"every lane", L::inProgress, {L::backlog, L::inProgress, L::done}, "In Progress",
              {{L::backlog, "Backlog", false}, {L::inProgress, "In Progress", true}, {L::done, "Done", false}}},
             {"done not offered", L::backlog, {L::backlog, L::inProgress}, "Backlog",
              {{L::backlog, "Backlog", true}, {L::inProgress, "In Progress", false}}},
             {"selection not offered", L::done, {L::backlog, L::inProgress}, "Done",
              {{L::backlog, "Backlog", false}, {L::inProgress, "In Progress", false}}},
             {"caller's order", L::done, {L::done, L::backlog}, "Done",
              {{L::done, "Done", true}, {L::backlog, "Backlog", false}}},
             {"nothing offered", L::backlog, {}, "Backlog", {}},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WorkLaneMenuPresentation::faceTitle(c.selection), c.face);
        EXPECT_EQ(WorkLaneMenuPresentation::items(c.selection, c.lanes), c.items);
    }
}

TEST(InspectorAttachmentsPresentation, ChooserConfirmTitle) {
    EXPECT_EQ(InspectorAttachmentsPresentation::chooserConfirmTitle(true), "Add");
    EXPECT_EQ(InspectorAttachmentsPresentation::chooserConfirmTitle(false), "Replace");
}

// Without a kind both flags are off. Dependency and decision switch on both and bring a text of
// their own, while meeting and review switch on only the second and leave the text empty.
TEST(BlockerEditorSectionPresentation, FieldsFollowTheKind) {
    struct Case {
        std::optional<BlockerKind> kind;
        BlockerEditorFields fields;
    };
    for (const Case& c : std::vector<Case>{
             {std::nullopt, {false, false, ""}},
             {BlockerKind::dependency, {true, true, "Dependency needed"}},
             {BlockerKind::decision, {true, true, "Decision needed"}},
             {BlockerKind::meeting, {false, true, ""}},
             {BlockerKind::review, {false, true, ""}},
         }) {
        // The kind may be absent, so it is dereferenced only after the check.
        SCOPED_TRACE(c.kind ? std::string(title(*c.kind)) : "none");
        EXPECT_EQ(BlockerEditorSectionPresentation::fields(c.kind), c.fields);
    }
}

// The text is trimmed and compared without regard to case, and the result is the spelling from the
// list rather than the typed one. The first match wins: typing "alice smith" returns "Alice
// Smith", although the fourth name is an exact match. The whole name must be given, so "Alice"
// finds nobody.
TEST(PersonAutocompleteFieldPresentation, MatchedMemberIgnoresCaseButNotAccents) {
    const std::vector<std::string> names{"Alice Smith", "Bob Stone", "Zo\xC3\xAB", "alice smith"};
    struct Case {
        const char* text;
        std::optional<std::string> matched;
    };
    for (const Case& c : std::vector<Case>{
             {"alice smith", "Alice Smith"},
             {"  ALICE SMITH \n", "Alice Smith"},
             {"Bob Stone", "Bob Stone"},
             {"Zoe", std::nullopt},
             {"zo\xC3\x8B", "Zo\xC3\xAB"},
             // A decomposed accent names the same member as the composed one.
             {"Zoe\xCC\x88", "Zo\xC3\xAB"},
             {"Alice", std::nullopt},
             {"", std::nullopt},
             {"   ", std::nullopt},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PersonAutocompleteFieldPresentation::matchedMemberName(c.text, names), c.matched);
    }
    EXPECT_EQ(PersonAutocompleteFieldPresentation::matchedMemberName("alice smith", {}), std::nullopt);
    // The name stands between Unicode isolate marks, which keep a name written in the other
    // direction from reordering the words around it.
    EXPECT_EQ(PersonAutocompleteFieldPresentation::chipRemoveTooltip("Bob Stone"), "Remove \u2068Bob Stone\u2069");
}

// Sets only the three fields that these cases vary and leaves the rest of the card at its
// defaults.
CollectiveTaskCardPresentation card(std::string label, std::optional<CollectiveTaskCardAction> action,
                                    std::optional<UUID> owner = std::nullopt) {
    CollectiveTaskCardPresentation presentation;
    presentation.label = std::move(label);
    presentation.action = action;
    presentation.ownerUserID = owner;
    return presentation;
}

// No control is shown without both a collective board and a card. The last flag is true only when
// the card offers an action, the viewer is signed in and no shared write is running. Signing out
// or working keeps the "Take task" or "Release" label and only disables it. The first flag is true
// for Available and Unclaimed but false for Yours, whose card here has no owner id either, so a
// missing id alone does not mean that nobody holds the task.
TEST(CollectiveResponsibilityControlPresentation, ChipAndActionByHolding) {
    using A = CollectiveTaskCardAction;
    const UUID teammate = UUID::random();
    struct Case {
        const char* name;
        bool collective;
        std::optional<CollectiveTaskCardPresentation> card;
        bool signedIn;
        bool working;
        std::optional<CollectiveResponsibilityControlContent> control;
    };
    for (const Case& c : std::vector<Case>{
             {"personal board", false, card("Available", A::take), true, false, std::nullopt},
             {"no card", true, std::nullopt, true, false, std::nullopt},
             {"available", true, card("Available", A::take), true, false,
              CollectiveResponsibilityControlContent{"Available", true, A::take, "Take task", true}},
             {"done and unclaimed", true, card("Unclaimed", std::nullopt), true, false,
              CollectiveResponsibilityControlContent{"Unclaimed", true, std::nullopt, "", false}},
             {"mine", true, card("Yours", A::release), true, false,
              CollectiveResponsibilityControlContent{"Yours", false, A::release, "Release", true}},
             {"teammate's, viewer owns the project", true, card("Ana", A::release, teammate), true, false,
              CollectiveResponsibilityControlContent{"Ana", false, A::release, "Release", true}},
             {"teammate's", true, card("Ana", std::nullopt, teammate), true, false,
              CollectiveResponsibilityControlContent{"Ana", false, std::nullopt, "", false}},
             {"signed out", true, card("Available", A::take), false, false,
              CollectiveResponsibilityControlContent{"Available", true, A::take, "Take task", false}},
             {"shared write in progress", true, card("Yours", A::release), true, true,
              CollectiveResponsibilityControlContent{"Yours", false, A::release, "Release", false}},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CollectiveResponsibilityControlPresentation::content(c.collective, c.card, c.signedIn, c.working),
                  c.control);
    }
}

// The subtitle is the leader's name, a separator and the state, and an empty name drops the
// separator too. Being resolved does not decide the icon: kept and changed get the check, while
// stopped shares the pause icon with challenged and escalated. An operating assumption has no
// icon.
TEST(AssumptionsEditorSectionPresentation, SubtitleAndStateIcon) {
    using S = AssumptionState;
    using O = AssumptionResolutionOutcome;
    const std::optional<AssumptionStateIcon> pause = AssumptionStateIcon{"pause.circle.fill", DovedeColor::critical};
    const std::optional<AssumptionStateIcon> check =
        AssumptionStateIcon{"checkmark.circle.fill", DovedeColor::positive};
    struct Case {
        S state;
        const char* boss;
        const char* subtitle;
        std::optional<AssumptionStateIcon> icon;
    };
    for (const Case& c : std::vector<Case>{
             {S::operating(), "", "Operating", std::nullopt},
             {S::operating(), "Ana Lima", "\u2068Ana Lima\u2069 · Operating", std::nullopt},
             {S::challenged(ChallengeType::soft), "Ana", "\u2068Ana\u2069 · Challenged", pause},
             {S::challenged(ChallengeType::coordination), "", "Coordination suggested", pause},
             {S::escalated(ChallengeType::hard), "", "Escalated", pause},
             {S::resolved(O::kept), "", "Resolved: Kept", check},
             {S::resolved(O::changed), "Bo", "\u2068Bo\u2069 · Resolved: Changed", check},
             {S::resolved(O::stopped), "", "Resolved: Stopped", pause},
         }) {
        SCOPED_TRACE(c.subtitle);
        EXPECT_EQ(AssumptionsEditorSectionPresentation::subtitle(c.boss, c.state), c.subtitle);
        EXPECT_EQ(AssumptionsEditorSectionPresentation::stateIcon(c.state), c.icon);
    }
}

// Rows are the assumptions linked to the task, newest first and without expired ones. The three
// that remain are dated 2000, 1500 and 1000, and are expected in that order.
TEST(AssumptionsEditorSectionPresentation, RowsListLinkedAssumptionsWithTheirLeader) {
    const WorkItemID item("work.a");
    WorkspaceSnapshot snapshot;
    snapshot.people.emplace(PersonID("p.ana"), person("p.ana", "ana lima"));
    snapshot.people.emplace(PersonID("p.bo"), person("p.bo", "Bo Chen"));
    auto newest = assumption("as.new", AssumptionState::resolved(AssumptionResolutionOutcome::stopped), {item},
                             at(2000));
    newest.affectedPersonIDs = {PersonID("p.unknown"), PersonID("p.ana")};
    // A link to several tasks is enough: work.a is only the second one here, and the assumption
    // still gets a row.
    auto older = assumption("as.old", AssumptionState::operating(), {WorkItemID("work.b"), item}, at(1000));
    auto member = assumption("as.member", AssumptionState::operating(), {item}, at(1500));
    member.affectedPersonIDs = {PersonID("p.bo")};
    // At 3000 this is the newest assumption linked to the task, so it would take the first row if
    // expired ones were let in.
    auto expired = assumption("as.expired", AssumptionState::expired(), {item}, at(3000));
    auto elsewhere = assumption("as.elsewhere", AssumptionState::operating(), {WorkItemID("work.b")}, at(4000));
    for (const auto& a : {newest, older, member, expired, elsewhere}) snapshot.assumptions.emplace(a.id, a);
    // Maps a person to the name used in the shared project. It covers only Bo, so Ana's row has to
    // fall back to the name in the snapshot.
    const std::unordered_map<PersonID, std::string> memberNames{{PersonID("p.bo"), "Bo from the team"}};

    const auto rows = AssumptionsEditorSectionPresentation::rows(snapshot, item, memberNames);
    ASSERT_EQ(rows.size(), 3u);
    // The unknown first person is passed over for the second, known one.
    EXPECT_EQ(rows[0].assumptionID, AssumptionID("as.new"));
    EXPECT_EQ(rows[0].initials, "AL");
    EXPECT_EQ(rows[0].subtitle, "\u2068ana lima\u2069 · Resolved: Stopped");
    // A shared member's display name wins over the local person's name.
    EXPECT_EQ(rows[1].bossName, "Bo from the team");
    EXPECT_EQ(rows[1].initials, "BF");
    EXPECT_EQ(rows[2].assumptionID, AssumptionID("as.old"));
    // This assumption has no leader, so its initials are "?" and its subtitle is the bare state.
    EXPECT_EQ(rows[2].initials, "?");
    EXPECT_EQ(rows[2].subtitle, "Operating");
    EXPECT_EQ(rows[2].title, "Assumption as.old");

    EXPECT_TRUE(AssumptionsEditorSectionPresentation::rows(snapshot, std::nullopt, memberNames).empty());
    // A task id that nothing links to gives no rows, just like having no task at all.
    EXPECT_TRUE(AssumptionsEditorSectionPresentation::rows(snapshot, WorkItemID("work.none"), memberNames).empty());
}

// Rows typed for the task and not taken yet come first, newest first, as the server's
// rows will; only new assumptions linked to the task are rows.
TEST(AssumptionsEditorSectionPresentation, OwedRowsOfTheTaskComeFirstMarkedAndOpenNothing) {
    using C = WorkspaceCommand;
    const WorkItemID item("work.a");
    WorkspaceSnapshot snapshot;
    snapshot.people.emplace(PersonID("p.bo"), person("p.bo", "Bo Chen"));
    auto linked = assumption("as.linked", AssumptionState::operating(), {item}, at(1000));
    snapshot.assumptions.emplace(linked.id, linked);
    // The commands stand in the order they were given, oldest first, so the rows must reverse
    // them: "Paper on Friday" comes before "Ink on Thursday". The assumption for work.b alone and
    // the comment are passed over, the latter even though it concerns an assumption linked to this
    // task.
    const std::vector<WorkspaceCommand> owed = {
        C::CreateAssumption{WorkspaceCommandID("command.first"), "Ink on Thursday", "", std::nullopt, {WorkItemID("work.b"), item},
                            std::nullopt, {PersonID("p.bo")}, std::nullopt},
        C::CreateAssumption{WorkspaceCommandID("command.other"), "Elsewhere", "", std::nullopt, {WorkItemID("work.b")},
                            std::nullopt, {}, std::nullopt},
        C::CommentOnAssumption{WorkspaceCommandID("command.comment"), AssumptionID("as.linked"), std::nullopt, "A word"},
        C::CreateAssumption{WorkspaceCommandID("command.second"), "Paper on Friday", "", std::nullopt, {item},
                            std::nullopt, {}, std::nullopt},
    };
    const auto rows = AssumptionsEditorSectionPresentation::rows(snapshot, item, {}, {}, owed);
    std::vector<std::pair<std::string, bool>> shown;
    for (const auto& row : rows) shown.emplace_back(row.title, row.owed);
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, bool>>{
                         {"Paper on Friday", true}, {"Ink on Thursday", true}, {"Assumption as.linked", false}}));
    // An owed row has no assumption in the snapshot yet, so the id of its command serves as its
    // assumption id.
    EXPECT_EQ(rows[0].assumptionID, AssumptionID("command.second"));
    EXPECT_EQ(rows[0].subtitle, std::string(SharedTypedWrite::owedMark));
    // The leader is found through the command's affected person, just as for a stored assumption,
    // and the owed mark takes the place of the state.
    EXPECT_EQ(rows[1].subtitle, "\u2068Bo Chen\u2069 · " + std::string(SharedTypedWrite::owedMark));
    EXPECT_EQ(rows[1].initials, "BC");
    EXPECT_FALSE(rows[1].stateIcon);
    // In the composer there is no task yet, so no row of its own.
    EXPECT_TRUE(AssumptionsEditorSectionPresentation::rows(snapshot, std::nullopt, {}, {}, owed).empty());
}

// A member "Ann Rivera" and a person of no account of her name each lead an assumption of
// the task: each row names its leader with what tells her apart, by the one rule.
TEST(AssumptionsEditorSectionPresentation, RowsNameLeadersOfOneNameApart) {
    const WorkItemID item("work.a");
    WorkspaceSnapshot snapshot;
    snapshot.people.emplace(PersonID("p.ann"), person("p.ann", "Ann Rivera"));
    // The two names differ only in case, which is enough for them to count as the same name. Each
    // row still prints its own spelling.
    snapshot.people.emplace(PersonID("p.local"), person("p.local", "ann rivera"));
    auto byMember = assumption("as.member", AssumptionState::operating(), {item}, at(2000));
    byMember.affectedPersonIDs = {PersonID("p.ann")};
    auto byPerson = assumption("as.person", AssumptionState::operating(), {item}, at(1000));
    byPerson.affectedPersonIDs = {PersonID("p.local")};
    for (const auto& a : {byMember, byPerson}) snapshot.assumptions.emplace(a.id, a);
    SharedWorkspaceMember ann;
    ann.email = "ann@example.com";
    ann.displayName = "Ann Rivera";
    ann.personID = PersonID("p.ann");
    const std::unordered_map<PersonID, std::string> memberNames{{PersonID("p.ann"), "Ann Rivera"}};
    // Only p.ann belongs to a member, so she is told apart by her email and p.local by the words
    // "not a member". The texts are worked out once from all people and members and then handed to
    // rows, which could not notice a shared name by looking at one assumption.
    const auto apart = PersonNamePresentation::Names(snapshot.people, {ann}).toldApartTexts();

    const auto rows = AssumptionsEditorSectionPresentation::rows(snapshot, item, memberNames, apart);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].subtitle, "\u2068Ann Rivera (ann@example.com)\u2069 · Operating");
    EXPECT_EQ(rows[1].subtitle, "\u2068ann rivera (not a member)\u2069 · Operating");
    // Without anyone told apart (a local project) the rows read as before.
    EXPECT_EQ(AssumptionsEditorSectionPresentation::rows(snapshot, item, memberNames)[1].subtitle,
              "\u2068ann rivera\u2069 · Operating");
}

// The list always keeps at least one row to type in. With one draft or none the result is a single
// blank row, whichever id is given: removing c from a list holding only a still gives the blank.
// With two or more, only a matching id removes a row, and an unknown one changes nothing.
TEST(AssumptionsEditorSectionPresentation, RemovingADraftNeverEmptiesTheList) {
    const UUID fresh = UUID::random();
    const DraftAssumption a = DraftAssumption::make("a", "Ana");
    const DraftAssumption b = DraftAssumption::make("b", "");
    const DraftAssumption c = DraftAssumption::make("c", "Bo");
    // The caller supplies the id for the replacement row, which lets the expected blank draft be
    // compared as a whole, id included.
    const DraftAssumption blank{fresh, "", ""};
    struct Case {
        const char* name;
        std::vector<DraftAssumption> drafts;
        UUID removed;
        std::vector<DraftAssumption> after;
    };
    for (const Case& t : std::vector<Case>{
             {"the only row", {a}, a.id, {blank}},
             {"the only row, another id", {a}, c.id, {blank}},
             {"no rows", {}, a.id, {blank}},
             {"middle of three", {a, b, c}, b.id, {a, c}},
             {"unknown id among two", {a, b}, c.id, {a, b}},
         }) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(AssumptionsEditorSectionPresentation::removingDraft(t.drafts, t.removed, fresh), t.after);
    }
}

}  // namespace task_inspector_sections_tests
}  // namespace dovede
