/*
 * Gathers the free text that a command or an event carries and finds the first piece that breaks
 * its field's limits. ofCommand and ofEvent visit the variant and let a WrittenCollector list each
 * text with the field whose limit applies; fault then walks that list. Command texts are measured
 * after trimming, while event texts are taken as they stand. The list passes texts on as views, so
 * the command or event has to outlive it. The order of collection matters, because fault reports
 * only the first problem.
 */
#include "core/models/commands/WrittenTexts.hpp"

#include <variant>

#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/blockers/BlockerWho.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/workspace/TextFieldLimits.hpp"
#include "core/support/text/Text.hpp"
#include "core/support/types/Overloaded.hpp"

namespace dovede::WrittenTexts {
namespace {

// A reason made from whom a blocker waits on counts without the kind's opening words, so
// a name within its own bound always makes a reason within the reason's.
std::string_view writtenReason(BlockerKind kind, std::string_view reason) {
    // Only an exact match at the very start is removed, and kinds without such a prefix keep the
    // whole reason. With a 12-character prefix and a 60-character name, 60 characters are counted
    // instead of 72.
    if (const auto prefix = whoReasonPrefix(kind); prefix && reason.starts_with(*prefix)) {
        return reason.substr(prefix->size());
    }
    return reason;
}

// Holds the list while one visit runs. The methods differ in whether they trim and which field
// they charge a text to, so a new case should pick the one that fits its source.
struct WrittenCollector {
    std::vector<Written> texts;

    void add(TextField field, std::string_view text) { texts.push_back({field, text}); }
    // For text as typed in a command: surrounding whitespace does not count towards the limit, so
    // "  Fix login  " is measured as 9 characters.
    void trimmed(TextField field, std::string_view text) { add(field, text::trimmedView(text)); }

    void taskTexts(std::string_view title, std::string_view summary, std::string_view recovery) {
        trimmed(TextField::taskTitle, title);
        trimmed(TextField::taskSummary, summary);
        trimmed(TextField::suggestedRecovery, recovery);
    }
    // Adds three entries per item and does not trim, since it reads the values a work item already
    // holds.
    void item(const WorkItem& item) {
        add(TextField::taskTitle, item.title.view());
        add(TextField::taskSummary, item.summary.view());
        add(TextField::suggestedRecovery, item.suggestedRecovery.view());
    }
    void meeting(const Meeting& meeting) {
        add(TextField::meetingTitle, meeting.title);
        add(TextField::meetingSummary, meeting.summary);
    }
    void who(const std::optional<BlockerWho>& who) {
        // A blocker that names nobody adds no entry, so there is nothing for fault to measure.
        if (!who) return;
        // The last value is true only for a name without a person ID. A name that belongs to a
        // known person is still measured against the limit, but fault skips the control character
        // test for it.
        texts.push_back({TextField::blockerWho, text::trimmedView(who->displayText()), !who->personID().has_value()});
    }
    void reason(BlockerKind kind, std::string_view reason) {
        // Trimming has to come first; a leading space would otherwise hide the prefix that
        // writtenReason looks for.
        add(TextField::blockerReason, writtenReason(kind, text::trimmedView(reason)));
    }
};

}  // namespace

std::vector<Written> ofCommand(const WorkspaceCommand& command) {
    using C = WorkspaceCommand;
    // Named cases win over the catch-all at the end because a non-template overload is preferred.
    // A new command with free text therefore compiles without a case here and goes unmeasured
    // until one is added.
    WrittenCollector out;
    std::visit(Overloaded{
                   [&](const C::CreateWorkItem& c) { out.taskTexts(c.title, c.summary, c.suggestedRecovery); },
                   [&](const C::CreateWorkItemInLane& c) { out.taskTexts(c.title, c.summary, c.suggestedRecovery); },
                   [&](const C::CreateWorkItemWithBlocker& c) {
                       out.taskTexts(c.title, c.summary, c.suggestedRecovery);
                       out.reason(c.blockerKind, c.blockerReason);
                   },
                   [&](const C::CreateWorkItemInLaneWithBlocker& c) {
                       out.taskTexts(c.title, c.summary, c.suggestedRecovery);
                       // Who and what are measured as separate fields here, whereas the form with
                       // a ready-made reason is measured as one text.
                       out.who(c.blockerWho);
                       out.trimmed(TextField::blockerWhat, c.blockerWhat);
                   },
                   [&](const C::RestoreWorkItems& c) {
                       // Restored items come with their full texts, so two items add six entries
                       // and a problem in either is found.
                       for (const auto& item : c.items) out.item(item);
                   },
                   [&](const C::UpdateWorkItemText& c) {
                       out.trimmed(TextField::taskTitle, c.title);
                       out.trimmed(TextField::taskSummary, c.summary);
                   },
                   [&](const C::UpdateWorkItemDetails& c) { out.taskTexts(c.title, c.summary, c.suggestedRecovery); },
                   [&](const C::UpdateBlocker& c) { out.reason(c.kind, c.reason); },
                   [&](const C::UpdateBlockerFields& c) {
                       out.who(c.who);
                       out.trimmed(TextField::blockerWhat, c.what);
                   },
                   [&](const C::MarkDecisionNeeded& c) { out.reason(BlockerKind::decision, c.reason); },
                   [&](const C::UpsertMeeting& c) {
                       out.trimmed(TextField::meetingTitle, c.title);
                       out.trimmed(TextField::meetingSummary, c.summary);
                   },
                   [&](const C::UpdateSuggestedRecovery& c) {
                       out.trimmed(TextField::suggestedRecovery, c.suggestedRecovery);
                   },
                   [&](const C::CreateAssumption& c) {
                       out.trimmed(TextField::assumptionTitle, c.title);
                       out.trimmed(TextField::assumptionDescription, c.description);
                   },
                   [&](const C::ChallengeAssumption& c) { out.trimmed(TextField::challengeReason, c.reason); },
                   [&](const C::CommentOnAssumption& c) { out.trimmed(TextField::comment, c.comment); },
                   [&](const C::EscalateAssumption& c) { out.trimmed(TextField::assumptionNote, c.note); },
                   [&](const C::ResolveAssumption& c) { out.trimmed(TextField::assumptionNote, c.note); },
                   [&](const C::ExpireAssumption& c) { out.trimmed(TextField::assumptionNote, c.note); },
                   // No free text of a teammate's, or one another rule bounds.
                   [](const auto&) {},
               },
               command.value);
    // The explicit move is needed because texts is a member of a local object, which a return
    // statement would otherwise copy.
    return std::move(out.texts);
}

// The counterpart of ofCommand for recorded events. It has the same kind of catch-all, so an event
// that gains free text needs its own case to be measured.
std::vector<Written> ofEvent(const WorkspaceEvent& event) {
    using E = WorkspaceEvent;
    WrittenCollector out;
    std::visit(Overloaded{
                   [&](const E::WorkspaceLoaded& e) {
                       // Each item adds three entries and each meeting two, so two items and one
                       // meeting give eight.
                       for (const auto& item : e.workItems) out.item(item);
                       for (const auto& meeting : e.meetings) out.meeting(meeting);
                   },
                   [&](const E::WorkItemCreated& e) { out.item(e.item); },
                   [&](const E::WorkItemsRestored& e) {
                       for (const auto& item : e.items) out.item(item);
                   },
                   // The copies a deletion keeps, for an undo to bring back.
                   [&](const E::WorkItemsDeleted& e) {
                       for (const auto& item : e.items) out.item(item);
                   },
                   [&](const E::CompletedWorkItemsDeleted& e) {
                       for (const auto& item : e.items) out.item(item);
                   },
                   [&](const E::WorkItemTextUpdated& e) {
                       out.add(TextField::taskTitle, e.title);
                       out.add(TextField::taskSummary, e.summary);
                   },
                   [&](const E::WorkItemDetailsUpdated& e) {
                       out.add(TextField::taskTitle, e.title);
                       out.add(TextField::taskSummary, e.summary);
                       out.add(TextField::suggestedRecovery, e.suggestedRecovery);
                   },
                   [&](const E::BlockerUpdated& e) {
                       // The prefix is left out of the count here as in ofCommand, so a reason
                       // accepted there is not judged longer once it is in an event.
                       out.add(TextField::blockerReason, writtenReason(e.blocker.kind, e.blocker.reason.view()));
                       // The blocker's title and snippet are held to the limits of a task's title
                       // and summary.
                       out.add(TextField::taskTitle, e.blocker.title);
                       out.add(TextField::taskSummary, e.blocker.snippet);
                   },
                   [&](const E::DecisionRequested& e) {
                       // The event carries no kind, so the decision kind is supplied, matching the
                       // MarkDecisionNeeded case of ofCommand.
                       out.add(TextField::blockerReason, writtenReason(BlockerKind::decision, e.reason));
                   },
                   [&](const E::MeetingUpserted& e) { out.meeting(e.meeting); },
                   [&](const E::SuggestedRecoveryUpdated& e) {
                       out.add(TextField::suggestedRecovery, e.suggestedRecovery);
                   },
                   [&](const E::AssumptionCreated& e) {
                       out.add(TextField::assumptionTitle, e.assumption.title);
                       out.add(TextField::assumptionDescription, e.assumption.description);
                   },
                   [&](const E::AssumptionChallenged& e) { out.add(TextField::challengeReason, e.reason); },
                   [&](const E::AssumptionCommented& e) { out.add(TextField::comment, e.comment); },
                   [&](const E::AssumptionEscalated& e) { out.add(TextField::assumptionNote, e.note); },
                   [&](const E::AssumptionResolved& e) { out.add(TextField::assumptionNote, e.note); },
                   [&](const E::AssumptionExpired& e) { out.add(TextField::assumptionNote, e.note); },
                   [](const auto&) {},
               },
               event.value);
    return std::move(out.texts);
}

// Returns the sentence for the first problem, or nothing when the list is empty or all texts pass.
std::optional<std::string> fault(const std::vector<Written>& texts) {
    for (const auto& written : texts) {
        // The size test comes before the control character test for the same text, but texts are
        // finished one at a time. A refused control character in the first text is reported ahead
        // of an oversized second one.
        if (!TextFieldLimits::fits(written.field, written.text)) return TextFieldLimits::sentence(written.field);
        if (written.kept && TextFieldLimits::holdsRefusedControl(written.field, written.text)) {
            return TextFieldLimits::controlSentence(written.field);
        }
    }
    return std::nullopt;
}

}  // namespace dovede::WrittenTexts
