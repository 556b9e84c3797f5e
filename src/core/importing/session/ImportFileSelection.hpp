#pragma once

#include <string>
#include <variant>

#include "core/importing/csv/GenericCSVImportPreset.hpp"
#include "core/importing/csv/GenericCSVMapping.hpp"
#include "core/importing/plan/ImportDestinationAuthority.hpp"
#include "core/importing/plan/NonEmptyArray.hpp"

namespace dovede {

// Files the user chose, known to the core only by the reader's one-use token, and how they
// are to be read. Two choices of the same files are two selections.
struct ImportFileSelection {
    // How the files are read; every case gives its authority to the projects it makes.
    struct Source {
        // One Todoist export into one project of that name.
        struct Todoist {
            std::string projectName;
            ImportDestinationAuthority authority;
            friend bool operator==(const Todoist&, const Todoist&) = default;
        };
        // Several Todoist exports, names paired with files by position.
        struct TodoistBatch {
            NonEmptyArray<std::string> projectNames;
            ImportDestinationAuthority authority;
            friend bool operator==(const TodoistBatch&, const TodoistBatch&) = default;
        };
        // Any CSV read with a given column mapping.
        struct Generic {
            GenericCSVMapping mapping;
            ImportDestinationAuthority authority;
            friend bool operator==(const Generic&, const Generic&) = default;
        };
        // Any CSV whose mapping is suggested from its header; the editable configuration
        // comes back with the analysis.
        struct GenericPreset {
            GenericCSVImportPreset preset = GenericCSVImportPreset::custom;
            std::string fallbackProjectName;
            ImportDestinationAuthority authority;
            friend bool operator==(const GenericPreset&, const GenericPreset&) = default;
        };
        // A Jira export read with the preset's suggested mapping, not editable.
        struct Jira {
            std::string fallbackProjectName;
            ImportDestinationAuthority authority;
            friend bool operator==(const Jira&, const Jira&) = default;
        };

        std::variant<Todoist, TodoistBatch, Generic, GenericPreset, Jira> value;

        friend bool operator==(const Source&, const Source&) = default;
    };

    std::string token;
    Source source;

    friend bool operator==(const ImportFileSelection&, const ImportFileSelection&) = default;
};

}  // namespace dovede
