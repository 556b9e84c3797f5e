#pragma once

#include <tuple>
#include <variant>

#include "core/models/introduction/IntroductionUnavailableReason.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// Where the user stands in the "Start Here" story. Derived from the snapshot every time;
// never stored.
struct IntroductionJourneyStage {
    // The project is not an introduction project.
    struct NotIntroduction {
        friend bool operator==(const NotIntroduction&, const NotIntroduction&) = default;
        std::size_t hashValue() const { return 0; }
    };
    // The story task is blocked and no task is linked as unblocking it.
    struct NeedsUnblockingTask {
        WorkItemID blockedItemID;
        static constexpr auto members = std::tuple{&NeedsUnblockingTask::blockedItemID};
        friend bool operator==(const NeedsUnblockingTask&, const NeedsUnblockingTask&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };
    // A task is linked as unblocking the story task, none of them complete.
    struct WorkingOnUnblockingTask {
        WorkItemID itemID;
        static constexpr auto members = std::tuple{&WorkingOnUnblockingTask::itemID};
        friend bool operator==(const WorkingOnUnblockingTask&, const WorkingOnUnblockingTask&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };
    // An unblocking task is complete, but the story task's blocker is still open.
    struct NeedsUnblockConfirmation {
        WorkItemID itemID;
        WorkItemID blockedItemID;
        static constexpr auto members = std::tuple{
            &NeedsUnblockConfirmation::itemID, &NeedsUnblockConfirmation::blockedItemID};
        friend bool operator==(const NeedsUnblockConfirmation&, const NeedsUnblockConfirmation&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };
    // The story task's blocker has been cleared: the tour is finished.
    struct ReadyToGraduate {
        friend bool operator==(const ReadyToGraduate&, const ReadyToGraduate&) = default;
        std::size_t hashValue() const { return 0; }
    };
    struct Unavailable {
        IntroductionUnavailableReason reason;
        static constexpr auto members = std::tuple{&Unavailable::reason};
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
        std::size_t hashValue() const { return reason.hashValue(); }
    };

    using Value = std::variant<NotIntroduction, NeedsUnblockingTask, WorkingOnUnblockingTask, NeedsUnblockConfirmation,
                               ReadyToGraduate, Unavailable>;
    Value value;

    static IntroductionJourneyStage notIntroduction() { return {NotIntroduction{}}; }
    static IntroductionJourneyStage needsUnblockingTask(WorkItemID blockedItemID) {
        return {NeedsUnblockingTask{std::move(blockedItemID)}};
    }
    static IntroductionJourneyStage workingOnUnblockingTask(WorkItemID itemID) {
        return {WorkingOnUnblockingTask{std::move(itemID)}};
    }
    static IntroductionJourneyStage needsUnblockConfirmation(WorkItemID itemID, WorkItemID blockedItemID) {
        return {NeedsUnblockConfirmation{std::move(itemID), std::move(blockedItemID)}};
    }
    static IntroductionJourneyStage readyToGraduate() { return {ReadyToGraduate{}}; }
    static IntroductionJourneyStage unavailable(IntroductionUnavailableReason reason) {
        return {Unavailable{std::move(reason)}};
    }

    template <typename Case>
    const Case* getIf() const {
        return std::get_if<Case>(&value);
    }

    friend bool operator==(const IntroductionJourneyStage&, const IntroductionJourneyStage&) = default;
    std::size_t hashValue() const { return Hasher{}.combine(value).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::IntroductionJourneyStage::NotIntroduction);
DOVEDE_STD_HASH(dovede::IntroductionJourneyStage::NeedsUnblockingTask);
DOVEDE_STD_HASH(dovede::IntroductionJourneyStage::WorkingOnUnblockingTask);
DOVEDE_STD_HASH(dovede::IntroductionJourneyStage::NeedsUnblockConfirmation);
DOVEDE_STD_HASH(dovede::IntroductionJourneyStage::ReadyToGraduate);
DOVEDE_STD_HASH(dovede::IntroductionJourneyStage::Unavailable);
DOVEDE_STD_HASH(dovede::IntroductionJourneyStage);
