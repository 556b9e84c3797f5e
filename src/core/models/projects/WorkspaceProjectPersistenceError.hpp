/*
 * Carries one project storage failure as a plain value: a variant of small structs, each holding
 * the data that belongs to that kind of failure. An error is built through the static functions,
 * can be compared with another, and yields its user text through errorDescription. Code that must
 * react to a particular kind inspects `value` rather than the text.
 */
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "core/support/identity/ProjectID.hpp"

namespace dovede {

// The failures of the project catalog and its repository, each with one sentence for the
// user (`errorDescription`). "detail" is the platform's description of the underlying
// failure.
struct WorkspaceProjectPersistenceError {
    // Holds the version number that the message repeats to the user.
    struct UnsupportedSchemaVersion {
        std::int64_t version = 0;
        friend bool operator==(const UnsupportedSchemaVersion&, const UnsupportedSchemaVersion&) = default;
    };
    // For data that could not be read; `detail` is appended to a fixed opening sentence, so it
    // should read as a sentence of its own.
    struct CorruptCatalog {
        std::string detail;
        friend bool operator==(const CorruptCatalog&, const CorruptCatalog&) = default;
    };
    struct WriteFailed {
        std::string detail;
        friend bool operator==(const WriteFailed&, const WriteFailed&) = default;
    };
    struct ProjectNotFound {
        ProjectID projectID;
        friend bool operator==(const ProjectNotFound&, const ProjectNotFound&) = default;
    };
    // Kept apart from ProjectNotFound because the user can act on it: the message points to
    // Settings for restoring. The identifier does not appear in that message and is available only
    // here.
    struct ProjectDeleted {
        ProjectID projectID;
        friend bool operator==(const ProjectDeleted&, const ProjectDeleted&) = default;
    };
    struct ProjectAlreadyExists {
        ProjectID projectID;
        friend bool operator==(const ProjectAlreadyExists&, const ProjectAlreadyExists&) = default;
    };
    // Holds plain text rather than a ProjectID, since the text was refused as an identifier;
    // ProjectPathPolicy words the refusal from it.
    struct InvalidProjectID {
        std::string text;
        friend bool operator==(const InvalidProjectID&, const InvalidProjectID&) = default;
    };
    struct EmptyProjectName {
        friend bool operator==(const EmptyProjectName&, const EmptyProjectName&) = default;
    };
    // The name holds bytes that are not UTF-8; saved, they would make the catalog unreadable.
    struct InvalidProjectName {
        friend bool operator==(const InvalidProjectName&, const InvalidProjectName&) = default;
    };

    using Value = std::variant<UnsupportedSchemaVersion, CorruptCatalog, WriteFailed, ProjectNotFound, ProjectDeleted,
                               ProjectAlreadyExists, InvalidProjectID, EmptyProjectName, InvalidProjectName>;
    // A default-constructed error holds the first alternative, an unsupported schema version of 0.
    // There is no state for "no error", so success has to be expressed outside this type.
    Value value;

    // The inner braces build the alternative and the outer ones place it in `value`. The functions
    // below work alike, moving in the text or identifier they were given.
    static WorkspaceProjectPersistenceError unsupportedSchemaVersion(std::int64_t version) {
        return {UnsupportedSchemaVersion{version}};
    }
    static WorkspaceProjectPersistenceError corruptCatalog(std::string detail) { return {CorruptCatalog{std::move(detail)}}; }
    static WorkspaceProjectPersistenceError writeFailed(std::string detail) { return {WriteFailed{std::move(detail)}}; }
    static WorkspaceProjectPersistenceError projectNotFound(ProjectID id) { return {ProjectNotFound{std::move(id)}}; }
    static WorkspaceProjectPersistenceError projectDeleted(ProjectID id) { return {ProjectDeleted{std::move(id)}}; }
    static WorkspaceProjectPersistenceError projectAlreadyExists(ProjectID id) {
        return {ProjectAlreadyExists{std::move(id)}};
    }
    static WorkspaceProjectPersistenceError invalidProjectID(std::string text) { return {InvalidProjectID{std::move(text)}}; }
    static WorkspaceProjectPersistenceError emptyProjectName() { return {EmptyProjectName{}}; }
    static WorkspaceProjectPersistenceError invalidProjectName() { return {InvalidProjectName{}}; }

    // The sentence shown to the user.
    std::string errorDescription() const;

    // Compares the kind first and then its data: CorruptCatalog and WriteFailed with the same
    // detail are unequal, as are two ProjectNotFound errors with different identifiers.
    friend bool operator==(const WorkspaceProjectPersistenceError&, const WorkspaceProjectPersistenceError&) = default;
};

}  // namespace dovede
