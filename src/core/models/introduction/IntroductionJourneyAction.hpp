#pragma once

#include <variant>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// What the primary button of a journey card asks the main window to do.
struct IntroductionJourneyAction {
    // Switch to the Varid Ez section.
    struct OpenHeadsUp {
        friend bool operator==(const OpenHeadsUp&, const OpenHeadsUp&) = default;
        std::size_t hashValue() const { return 0; }
    };
    // Switch to the Tasks section and select the task.
    struct ShowTask {
        WorkItemID itemID;
        friend bool operator==(const ShowTask&, const ShowTask&) = default;
        std::size_t hashValue() const { return Hasher{}.combine(itemID).finalize(); }
    };
    // Open the sheet that names the user's own project.
    struct CreateProject {
        friend bool operator==(const CreateProject&, const CreateProject&) = default;
        std::size_t hashValue() const { return 0; }
    };

    using Value = std::variant<OpenHeadsUp, ShowTask, CreateProject>;
    Value value;

    static IntroductionJourneyAction openHeadsUp() { return {OpenHeadsUp{}}; }
    static IntroductionJourneyAction showTask(WorkItemID itemID) { return {ShowTask{std::move(itemID)}}; }
    static IntroductionJourneyAction createProject() { return {CreateProject{}}; }

    friend bool operator==(const IntroductionJourneyAction&, const IntroductionJourneyAction&) = default;
    std::size_t hashValue() const { return Hasher{}.combine(value).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::IntroductionJourneyAction::OpenHeadsUp);
DOVEDE_STD_HASH(dovede::IntroductionJourneyAction::ShowTask);
DOVEDE_STD_HASH(dovede::IntroductionJourneyAction::CreateProject);
DOVEDE_STD_HASH(dovede::IntroductionJourneyAction);
