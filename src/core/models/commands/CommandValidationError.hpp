#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/blockers/MeetingID.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"

namespace dovede {

// Why a command was refused. Each case carries its details and gives one sentence for
// the user (`errorDescription`). Validation returns it as a value; the store shows the
// sentence as its last error.
struct CommandValidationError {
    // A create command reached validation without a generated work item identifier.
    struct MissingGeneratedWorkItemID {
        WorkspaceCommandID commandID;
        friend bool operator==(const MissingGeneratedWorkItemID&, const MissingGeneratedWorkItemID&) = default;
    };
    struct ItemNotFound {
        WorkItemID itemID;
        friend bool operator==(const ItemNotFound&, const ItemNotFound&) = default;
    };
    struct PersonNotFound {
        PersonID personID;
        friend bool operator==(const PersonNotFound&, const PersonNotFound&) = default;
    };
    struct MeetingNotFound {
        MeetingID meetingID;
        friend bool operator==(const MeetingNotFound&, const MeetingNotFound&) = default;
    };
    struct AssumptionNotFound {
        AssumptionID assumptionID;
        friend bool operator==(const AssumptionNotFound&, const AssumptionNotFound&) = default;
    };
    // The introduction project was asked for in a version this build cannot seed.
    struct UnsupportedIntroductionVersion {
        std::int64_t version = 0;
        friend bool operator==(const UnsupportedIntroductionVersion&, const UnsupportedIntroductionVersion&) = default;
    };
    // The message is the whole sentence.
    struct InvalidDependency {
        std::string message;
        friend bool operator==(const InvalidDependency&, const InvalidDependency&) = default;
    };
    // The message is the whole sentence.
    struct InvalidAssumptionTransition {
        std::string message;
        friend bool operator==(const InvalidAssumptionTransition&, const InvalidAssumptionTransition&) = default;
    };
    // Each text names one missing reference.
    struct OrphanedReferences {
        std::vector<std::string> references;
        friend bool operator==(const OrphanedReferences&, const OrphanedReferences&) = default;
    };
    struct WorkspaceAlreadyLoaded {
        friend bool operator==(const WorkspaceAlreadyLoaded&, const WorkspaceAlreadyLoaded&) = default;
    };
    struct IntroductionRequiresEmptyWorkspace {
        friend bool operator==(const IntroductionRequiresEmptyWorkspace&,
                               const IntroductionRequiresEmptyWorkspace&) = default;
    };
    struct EmptyTitle {
        friend bool operator==(const EmptyTitle&, const EmptyTitle&) = default;
    };
    struct EmptyReason {
        friend bool operator==(const EmptyReason&, const EmptyReason&) = default;
    };
    struct EmptyComment {
        friend bool operator==(const EmptyComment&, const EmptyComment&) = default;
    };
    struct EmptyName {
        friend bool operator==(const EmptyName&, const EmptyName&) = default;
    };
    struct EmptyAttachmentFilename {
        friend bool operator==(const EmptyAttachmentFilename&, const EmptyAttachmentFilename&) = default;
    };
    struct InvalidAttachmentSize {
        friend bool operator==(const InvalidAttachmentSize&, const InvalidAttachmentSize&) = default;
    };
    struct AttachmentWorkItemMismatch {
        friend bool operator==(const AttachmentWorkItemMismatch&, const AttachmentWorkItemMismatch&) = default;
    };
    struct UnsupportedAttachmentStorage {
        friend bool operator==(const UnsupportedAttachmentStorage&, const UnsupportedAttachmentStorage&) = default;
    };
    // Claims exist only on shared collective boards; local validation always refuses them.
    struct SharedResponsibilityRequiresCollectiveProject {
        friend bool operator==(const SharedResponsibilityRequiresCollectiveProject&,
                               const SharedResponsibilityRequiresCollectiveProject&) = default;
    };
    struct InvalidMeetingDuration {
        friend bool operator==(const InvalidMeetingDuration&, const InvalidMeetingDuration&) = default;
    };
    // A text of the command (a title, a name, a comment, any other) holds bytes that are not
    // UTF-8; written to the log, they would make the whole log unreadable.
    struct InvalidText {
        friend bool operator==(const InvalidText&, const InvalidText&) = default;
    };

    using Value = std::variant<MissingGeneratedWorkItemID, ItemNotFound, PersonNotFound, MeetingNotFound,
                               AssumptionNotFound, UnsupportedIntroductionVersion, InvalidDependency,
                               InvalidAssumptionTransition, OrphanedReferences, WorkspaceAlreadyLoaded,
                               IntroductionRequiresEmptyWorkspace, EmptyTitle, EmptyReason, EmptyComment, EmptyName,
                               EmptyAttachmentFilename, InvalidAttachmentSize, AttachmentWorkItemMismatch,
                               UnsupportedAttachmentStorage, SharedResponsibilityRequiresCollectiveProject,
                               InvalidMeetingDuration, InvalidText>;

    Value value;

    static CommandValidationError missingGeneratedWorkItemID(WorkspaceCommandID id) {
        return {MissingGeneratedWorkItemID{std::move(id)}};
    }
    static CommandValidationError itemNotFound(WorkItemID id) { return {ItemNotFound{std::move(id)}}; }
    static CommandValidationError personNotFound(PersonID id) { return {PersonNotFound{std::move(id)}}; }
    static CommandValidationError meetingNotFound(MeetingID id) { return {MeetingNotFound{std::move(id)}}; }
    static CommandValidationError assumptionNotFound(AssumptionID id) { return {AssumptionNotFound{std::move(id)}}; }
    static CommandValidationError unsupportedIntroductionVersion(std::int64_t version) {
        return {UnsupportedIntroductionVersion{version}};
    }
    static CommandValidationError invalidDependency(std::string message) {
        return {InvalidDependency{std::move(message)}};
    }
    static CommandValidationError invalidAssumptionTransition(std::string message) {
        return {InvalidAssumptionTransition{std::move(message)}};
    }
    static CommandValidationError orphanedReferences(std::vector<std::string> references) {
        return {OrphanedReferences{std::move(references)}};
    }

    // The sentence shown to the user.
    std::string errorDescription() const;

    friend bool operator==(const CommandValidationError&, const CommandValidationError&) = default;
};

}  // namespace dovede
