#pragma once

#include <expected>
#include <string>
#include <vector>

#include "core/importing/ImportCancelTest.hpp"
#include "core/importing/csv/CSVParseFailure.hpp"
#include "core/importing/csv/CSVTable.hpp"
#include "core/importing/csv/GenericCSVImportPreset.hpp"
#include "core/importing/csv/GenericCSVMapping.hpp"
#include "core/importing/plan/ImportAdapterVersion.hpp"
#include "core/importing/plan/ImportDestinationAuthority.hpp"
#include "core/importing/plan/ImportDraft.hpp"
#include "core/importing/plan/ImportProblem.hpp"

namespace dovede {

// The editable value between a parsed generic CSV and its draft. The import session
// replaces it whole on every edit of the mapping, the authority or the Jira base URL.
struct GenericCSVConfiguration {
    CSVTable table;
    std::string sourceFingerprint;
    GenericCSVImportPreset preset = GenericCSVImportPreset::custom;
    GenericCSVMapping mapping;
    ImportDestinationAuthority authority;
    // Exactly as typed; read only for the Jira preset.
    std::string jiraBaseURL;
    // Found while the mapping was suggested.
    std::vector<ImportProblem> presetProblems;

    ImportAdapterVersion adapterVersion() const {
        return preset == GenericCSVImportPreset::jira ? ImportAdapterVersion::jiraV1 : ImportAdapterVersion::customV1;
    }
    const std::vector<CSVColumn>& columns() const { return table.columns; }

    // The distinct status texts the mapping reads (the fallback where the status cell is
    // blank), trimmed and composed, in code point order; empty without a status column.
    std::vector<std::string> distinctStatusValues() const;

    // For Jira: a missing status column and a base URL that is not acceptable are blocking
    // problems, and a valid base URL becomes the link base.
    std::expected<ImportDraft, CSVParseFailure> makeDraft(const ImportCancelTest& shouldCancel) const;
    ImportDraft makeDraft() const;

    friend bool operator==(const GenericCSVConfiguration&, const GenericCSVConfiguration&) = default;
};

}  // namespace dovede
