/*
 * Chooses the text and button of the journey card for the stage the introduction has reached.
 * `make` visits the stage with one overload for each kind: five give a card and one gives none.
 * The snapshot is consulted only to look up a task's title, and the wording for an unavailable
 * example comes from `unavailableDetail`. Each card pairs its button title with the action that
 * button asks for, so the two must be changed together.
 */
#include "core/models/introduction/IntroductionJourneyPresentation.hpp"

#include "core/models/workspace/WorkspaceSnapshot.hpp"

namespace dovede {

namespace {

constexpr const char* openHeadsUpTitle = "Open Varid Ez";
constexpr const char* createProjectTitle = "Create your project";
// Ends both messages of `unavailableDetail`, so the reassurance reads the same whatever the
// reason.
constexpr const char* workNotOverwritten = "Your work has not been overwritten.";

}  // namespace

// An unsupported version gets its own message; every other reason falls through to the general
// one. The first literal is made a std::string because two C strings can't be joined with `+`.
std::string IntroductionJourneyPresentation::unavailableDetail(const IntroductionUnavailableReason& reason) {
    if (std::holds_alternative<IntroductionUnavailableReason::UnsupportedVersion>(reason.value)) {
        return std::string("This example was made by a newer version of Dovede than this one. ") + workNotOverwritten;
    }
    return std::string("The example is incomplete or was changed. ") + workNotOverwritten;
}

std::optional<IntroductionJourneyPresentation> IntroductionJourneyPresentation::make(
    const IntroductionJourneyStage& stage, const WorkspaceSnapshot& snapshot) {
    using Stage = IntroductionJourneyStage;
    // `std::visit` needs a call that fits each alternative, so a new stage with no overload here
    // stops the build instead of silently showing no card. The struct keeps only a reference to
    // the snapshot, which is enough because it lives no longer than the visit.
    struct Make {
        const WorkspaceSnapshot& snapshot;

        // The one stage without a card; callers must be ready for an empty result.
        std::optional<IntroductionJourneyPresentation> operator()(const Stage::NotIntroduction&) const {
            return std::nullopt;
        }
        std::optional<IntroductionJourneyPresentation> operator()(const Stage::NeedsUnblockingTask&) const {
            return IntroductionJourneyPresentation{
                "Review the final card details",
                "You're helping get business cards printed for an upcoming event. Veze is the demo teammate "
                "sending them to print, but she needs you to approve the final details first. Open Varid Ez to "
                "see what she needs.",
                openHeadsUpTitle, IntroductionJourneyAction::openHeadsUp()};
        }
        std::optional<IntroductionJourneyPresentation> operator()(const Stage::WorkingOnUnblockingTask& working) const {
            // The task may be missing from the snapshot, so the iterator is tested before its
            // title is read. A task titled "Approve cards" gives "Move Approve cards into Done
            // when the approval is complete."; a missing one gives "Move your unblocking task into
            // Done when the approval is complete."
            auto item = snapshot.workItems.find(working.itemID);
            // The title goes in as written: no quotes, no trimming.
            std::string title = item == snapshot.workItems.end() ? "your unblocking task" : item->second.title;
            // The action takes its id from the stage and not from the lookup, so the button still
            // names the task when the snapshot doesn't hold it.
            return IntroductionJourneyPresentation{"You made the next step concrete",
                                                   "Move " + title + " into Done when the approval is complete.",
                                                   "Show task", IntroductionJourneyAction::showTask(working.itemID)};
        }
        // Uses the same button and action as the first card, but asks the user to confirm the
        // outcome: moving the task to Done isn't enough to reach the next stage's card.
        std::optional<IntroductionJourneyPresentation> operator()(const Stage::NeedsUnblockConfirmation&) const {
            return IntroductionJourneyPresentation{
                "Is Veze unblocked?",
                "Done does not automatically clear another person's blocker. Confirm the outcome in Varid Ez.",
                openHeadsUpTitle, IntroductionJourneyAction::openHeadsUp()};
        }
        std::optional<IntroductionJourneyPresentation> operator()(const Stage::ReadyToGraduate&) const {
            return IntroductionJourneyPresentation{
                "You closed the loop",
                "Veze is unblocked. That is the loop Dovede exists for: work that someone is waiting on gets back "
                "to them.",
                createProjectTitle, IntroductionJourneyAction::createProject()};
        }
        // Offers the same button as the closing card, so a user whose example can't be used can
        // still go on to a project of their own.
        std::optional<IntroductionJourneyPresentation> operator()(const Stage::Unavailable& unavailable) const {
            return IntroductionJourneyPresentation{"Start Here could not be prepared",
                                                   unavailableDetail(unavailable.reason), createProjectTitle,
                                                   IntroductionJourneyAction::createProject()};
        }
    };
    return std::visit(Make{snapshot}, stage.value);
}

}  // namespace dovede
