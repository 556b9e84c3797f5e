/*
 * Builds the coach's script for a journey stage and picks the one step to show from it. The
 * function steps turns the stage and its presentation into a flat list, in which each step carries
 * the position it applies to. The function step filters that list by section, creator state and
 * draft title, then uses the caller's counter for each run to choose among what is left. Nothing
 * is remembered here: progress lives in those counters, and list order settles which run goes
 * first.
 */
#include "core/projections/introduction/IntroductionCoachProjection.hpp"

#include <algorithm>

#include "core/models/introduction/IntroductionJourneyPresentation.hpp"

namespace dovede::IntroductionCoachProjection {

namespace {

using Run = IntroductionCoachRun;
using Target = IntroductionCoachTarget;
using Action = IntroductionCoachAction;
using Match = IntroductionCoachSectionMatch;

// Builds a step's precondition; the creator and title conditions stay empty unless the step names
// them.
IntroductionCoachPrecondition where(Match sections, std::optional<bool> creatorOpen = std::nullopt,
                                    std::optional<bool> draftHasTitle = std::nullopt) {
    return {std::move(sections), creatorOpen, draftHasTitle};
}

// Both steps apply at the same position, so only the run's counter separates them: at 0 the
// request is explained, at 1 the button is pointed out. The second step has no main button,
// because the user has to click the highlighted control itself; it offers only the way back.
std::vector<IntroductionCoachStep> headsUpRun(const WorkItemID& blockedItemID) {
    const auto headsUpOnly = where(Match::only({NavigationSection::headsUp}));
    return {
        {Run::headsUp, 0, headsUpOnly, "Veze has requested a review",
         "Varid Ez gathers requests, blockers and assumptions that need your response. This request tells you who "
         "is waiting and exactly what needs reviewing. Nothing has changed yet.",
         "Show me the next step", Action::advance(), std::nullopt, Target::requestContext(blockedItemID),
         std::nullopt},
        {Run::headsUp, 1, headsUpOnly, "Make the next step yours",
         "Click the highlighted button, \u201cCreate a task to unblock\u201d. Dovede keeps the new task linked to "
         "Veze's request, then asks you to notify her when you're done.",
         std::nullopt, std::nullopt, Action::back(), Target::requestActions(blockedItemID), std::nullopt},
    };
}

// These steps need the Work section with the creator open. Steps 1 and 2 also need a title in the
// draft, so clearing the title takes the user back to step 0 even when the counter is already at
// 2.
std::vector<IntroductionCoachStep> taskCreationRun() {
    const auto work = Match::only({NavigationSection::work});
    const std::string nameDetail =
        "Type a clear title into the highlighted field. Try \u201cApprove final business card details\u201d, then "
        "add a short summary if it helps. Enter a title to continue.";
    const std::string relationshipsDetail =
        "Assumptions are facts you're running with to complete a task. Tag a teammate when you want one "
        "confirmed.\n\nA blocker explains why work cannot move and who it is waiting on.\n\nVeze tagged you in the "
        "blocker on her task, which is why it appeared in Varid Ez. This task is already linked, so leave both "
        "empty here.";
    // Ordinal 0 appears twice with the same text, once for a draft without a title and once with
    // one. Only the second has a button to continue, so the coach cannot be advanced from here
    // before a title is typed. The title condition keeps the two from matching together.
    return {
        {Run::taskCreation, 0, where(work, true, false), "Name the work you'll own", nameDetail, std::nullopt,
         std::nullopt, std::nullopt, Target::taskCreatorTitleField(), std::nullopt},
        {Run::taskCreation, 0, where(work, true, true), "Name the work you'll own", nameDetail,
         "Next: assumptions & blockers", Action::advance(), std::nullopt, Target::taskCreatorTitleField(),
         std::nullopt},
        {Run::taskCreation, 1, where(work, true, true), "Involve teammates when you need them", relationshipsDetail,
         "Next: create your task", Action::advance(), Action::back(), Target::taskCreatorRelationships(),
         std::nullopt},
        {Run::taskCreation, 2, where(work, true, true), "Add your task to the board",
         "Click the highlighted \u201cCreate task\u201d button. Your task will start in Backlog and stay linked to "
         "Veze's request.",
         std::nullopt, std::nullopt, Action::back(), Target::taskCreatorSubmitControl(), std::nullopt},
    };
}

// Introduces the story outside Varid Ez. The first two steps only advance the counter, while the
// last carries the journey's own primary action. Only step 0 has a full card, the welcome outline.
std::vector<IntroductionCoachStep> openingRun(const IntroductionJourneyPresentation& base) {
    // The heads-up section is excluded because headsUpRun covers it, so entering that section
    // switches runs without any change to the counters.
    const auto notHeadsUp = where(Match::except({NavigationSection::headsUp}));
    const IntroductionCoachCard welcome{"START HERE \u00b7 GUIDED DEMO", welcomeCardSteps(),
                                        "Nothing here touches your own work. Leave whenever you like \u2014 the demo "
                                        "makes way for your first real project.",
                                        "About 4 minutes", "Just get started"};
    return {
        {Run::opening, 0, notHeadsUp, "See how Dovede moves work forward",
         "A small team is getting business cards printed for an event. The cards are ready to send \u2014 but "
         "nobody has checked the details on them yet, and that has just landed with you. It's a demo project, so "
         "play it out however you like.",
         "Start the tour", Action::advance(), std::nullopt, Target::storyPanel(), welcome},
        {Run::opening, 1, notHeadsUp, "The business card print run",
         "Veze is a demo teammate. She has chosen the printer and is ready to send the cards, but the final name, "
         "role and contact details need checking first.",
         "Continue", Action::advance(), Action::back(), Target::storyPanel(), std::nullopt},
        {Run::opening, 2, notHeadsUp, "See what Veze needs",
         "Open Varid Ez to read Veze's review request and choose how you want to respond.", "Open Varid Ez",
         Action::journey(base.primaryAction), Action::back(), Target::headsUpNavigation(), std::nullopt},
    };
}

// The steps carry no run, so counters play no part and the section alone decides: in Work the user
// is asked to drag the task, elsewhere the button leads to it. The title is placed in both texts,
// so the caller has to supply readable words.
std::vector<IntroductionCoachStep> boardSteps(const IntroductionJourneyPresentation& base, const std::string& title) {
    return {
        {std::nullopt, std::nullopt, where(Match::only({NavigationSection::work})), base.heading,
         "These columns track how far each task has moved. Drag \u201c" + title +
             "\u201d into Done once the approval is complete.",
         std::nullopt, std::nullopt, std::nullopt, Target::boardLanes(), std::nullopt},
        {std::nullopt, std::nullopt, where(Match::except({NavigationSection::work})), base.heading,
         "Your task is waiting on the board. Open Work to move \u201c" + title + "\u201d into Done.", "Show task",
         Action::journey(base.primaryAction), std::nullopt, Target::workNavigation(), std::nullopt},
    };
}

// Two steps without a run, split by section. In the heads-up section the button clears the blocker
// of the given item, and the highlighted control is built from the same identifier, so the two
// must stay in agreement. Elsewhere the presentation's own text and action are used.
std::vector<IntroductionCoachStep> confirmationSteps(const IntroductionJourneyPresentation& base,
                                                     const WorkItemID& blockedItemID) {
    return {
        {std::nullopt, std::nullopt, where(Match::only({NavigationSection::headsUp})), "Close the loop for Veze",
         "Use the highlighted action once the finished work really has removed Veze's blocker.",
         "Clear Veze's blocker", Action::clearBlocker(blockedItemID), std::nullopt,
         Target::clearBlockerControl(blockedItemID), std::nullopt},
        {std::nullopt, std::nullopt, where(Match::except({NavigationSection::headsUp})), base.heading, base.detail,
         base.primaryTitle, Action::journey(base.primaryAction), std::nullopt, Target::headsUpNavigation(),
         std::nullopt},
    };
}

// Applies in any section and belongs to no run, so it is shown whatever the counters say. Text and
// action come straight from the presentation, and the project switcher is highlighted.
IntroductionCoachStep unavailableStep(const IntroductionJourneyPresentation& base) {
    return {std::nullopt,     std::nullopt,
            where(Match::any()), base.heading,
            base.detail,      base.primaryTitle,
            Action::journey(base.primaryAction), std::nullopt,
            Target::projectSwitcher(), std::nullopt};
}

// The last card, for any section and without a run. It points at nothing on screen, because the
// story is over, and keeps only the action from the presentation; heading and detail are written
// here.
IntroductionCoachStep closingStep(const IntroductionJourneyPresentation& base) {
    const IntroductionCoachCard closing{"TOUR COMPLETE", closingCardSteps(),
                                        "Start Here makes way for your first real project. Nothing you do next "
                                        "touches the demo.",
                                        std::nullopt, std::nullopt};
    return {std::nullopt,
            std::nullopt,
            where(Match::any()),
            "You closed the loop",
            "You answered something a person was waiting on, and it got back to her. That is the whole idea: "
            "nothing stalls silently, and nobody has to chase you for it.",
            "Create your project",
            Action::journey(base.primaryAction),
            std::nullopt,
            Target::nothing(),
            closing};
}

bool matches(const IntroductionCoachStep& step, NavigationSection section, bool creatorOpen, bool draftHasTitle) {
    return step.precondition.matches(section, creatorOpen, draftHasTitle);
}

// The distinct runs of the steps, in order of first appearance; steps without a run skipped.
std::vector<Run> runsIn(const std::vector<const IntroductionCoachStep*>& steps) {
    std::vector<Run> runs;
    for (const auto* step : steps) {
        if (step->run && std::find(runs.begin(), runs.end(), *step->run) == runs.end()) runs.push_back(*step->run);
    }
    return runs;
}

// Returns pointers into the given vector, in script order, so they hold only while that vector
// lives unchanged. Both callers finish with them before returning, and step hands out a copy.
std::vector<const IntroductionCoachStep*> matchingSteps(const std::vector<IntroductionCoachStep>& steps,
                                                        NavigationSection section, bool creatorOpen,
                                                        bool draftHasTitle) {
    std::vector<const IntroductionCoachStep*> kept;
    for (const auto& step : steps) {
        if (matches(step, section, creatorOpen, draftHasTitle)) kept.push_back(&step);
    }
    return kept;
}

}  // namespace

std::vector<IntroductionCoachCard::Step> welcomeCardSteps() {
    return {
        {1, "Find out who's waiting", "Varid Ez gathers the requests, blockers and assumptions that need you."},
        {2, "Turn it into work you own", "Create a task that stays linked to the request behind it."},
        {3, "Close the loop",
         "Clear the blocker you were holding up, then set up your first real project."},
    };
}

// Looks back on the three steps of welcomeCardSteps under the same numbers, so a change to one
// outline calls for a look at the other.
std::vector<IntroductionCoachCard::Step> closingCardSteps() {
    return {
        {1, "You found out who was waiting", "Veze's request has gone from Varid Ez, because you answered it."},
        {2, "You decided how to handle it",
         "Dovede can turn a request into a task you own and keep the two linked, or you can answer it outright."},
        {3, "You closed it with her",
         "Finishing work does not clear someone else's blocker on its own \u2014 that is always confirmed."},
    };
}

std::vector<IntroductionCoachStep> steps(const IntroductionJourneyStage& stage, const WorkspaceSnapshot& snapshot) {
    using Stage = IntroductionJourneyStage;
    const auto presentation = IntroductionJourneyPresentation::make(stage, snapshot);
    // Without a presentation there is no text to show, so the script is empty.
    if (!presentation) return {};
    const auto& base = *presentation;
    if (const auto* needs = std::get_if<Stage::NeedsUnblockingTask>(&stage.value)) {
        // The order of the three runs matters. In Work with the creator open, both the task
        // creation run and the opening run match, and the earlier one is tried first. With the
        // opening run in front, its cards would cover the instructions for the creator.
        auto script = headsUpRun(needs->blockedItemID);
        // The returned vector lives until the loop ends, so its steps can be moved out rather than
        // copied.
        for (auto& step : taskCreationRun()) script.push_back(std::move(step));
        for (auto& step : openingRun(base)) script.push_back(std::move(step));
        return script;
    }
    if (const auto* working = std::get_if<Stage::WorkingOnUnblockingTask>(&stage.value)) {
        auto item = snapshot.workItems.find(working->itemID);
        // The stage may name a task the snapshot does not hold; generic words then fill the
        // sentence.
        return boardSteps(base, item == snapshot.workItems.end() ? std::string("your task") : std::string(item->second.title));
    }
    if (const auto* confirming = std::get_if<Stage::NeedsUnblockConfirmation>(&stage.value)) {
        return confirmationSteps(base, confirming->blockedItemID);
    }
    if (std::holds_alternative<Stage::Unavailable>(stage.value)) return {unavailableStep(base)};
    if (std::holds_alternative<Stage::ReadyToGraduate>(stage.value)) return {closingStep(base)};
    return {};
}

std::vector<IntroductionCoachRun> matchingRuns(const std::vector<IntroductionCoachStep>& steps,
                                               NavigationSection section, bool creatorOpen, bool draftHasTitle) {
    return runsIn(matchingSteps(steps, section, creatorOpen, draftHasTitle));
}

// Take Work with the creator open, a titled draft and a task creation counter of 1: ordinals 0, 1
// and 2 of that run match, 2 lies above the counter, and step 1 is shown. If the title is then
// cleared, only the untitled step 0 matches and is shown instead.
std::optional<IntroductionCoachStep> step(const std::vector<IntroductionCoachStep>& steps, NavigationSection section,
                                          bool creatorOpen, bool draftHasTitle,
                                          const std::map<IntroductionCoachRun, std::int64_t>& ordinals) {
    const auto kept = matchingSteps(steps, section, creatorOpen, draftHasTitle);
    // Steps without a run are settled first, so the loop below deals only with steps that have
    // one.
    for (const auto* candidate : kept) {
        if (!candidate->run) return *candidate;
    }
    // A run whose matching steps all lie above its counter yields nothing, and the next matching
    // run is tried.
    for (const Run run : runsIn(kept)) {
        auto counter = ordinals.find(run);
        const std::int64_t limit = counter == ordinals.end() ? 0 : counter->second;
        const IntroductionCoachStep* pick = nullptr;
        for (const auto* candidate : kept) {
            if (candidate->run != run || candidate->effectiveOrdinal() > limit) continue;
            // Strictly greater: among equal ordinals the first in the script wins.
            if (!pick || candidate->effectiveOrdinal() > pick->effectiveOrdinal()) pick = candidate;
        }
        if (pick) return *pick;
    }
    return std::nullopt;
}

}  // namespace dovede::IntroductionCoachProjection
