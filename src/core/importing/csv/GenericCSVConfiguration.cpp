/*
 * Supplies the status texts to choose dispositions for and turns the current choices into a draft.
 * The Jira preset gets extra checks, whose problems are added to those found during suggestion
 * before everything goes to the adapter. The configuration itself is never changed, so a draft can
 * be made again after each edit.
 */
#include "core/importing/csv/GenericCSVConfiguration.hpp"

#include <algorithm>
#include <unordered_set>

#include "core/importing/ImportNormalization.hpp"
#include "core/importing/csv/GenericCSVAdapter.hpp"
#include "core/importing/csv/JiraSourceURL.hpp"

namespace dovede {

std::vector<std::string> GenericCSVConfiguration::distinctStatusValues() const {
    if (!mapping.status) return {};
    std::unordered_set<std::string> seen;
    std::vector<std::string> values;
    for (const auto& row : table.rows) {
        std::string value = ImportNormalization::genericIdentity(row[*mapping.status]);
        // Without a fallback, or when that is blank too, the empty text is listed as a value of
        // its own.
        if (value.empty() && mapping.statusFallback) {
            value = ImportNormalization::genericIdentity(row[*mapping.statusFallback]);
        }
        if (seen.insert(value).second) values.push_back(std::move(value));
    }
    // Byte order of UTF-8 is code point order.
    std::ranges::sort(values);
    return values;
}

std::expected<ImportDraft, CSVParseFailure> GenericCSVConfiguration::makeDraft(const ImportCancelTest& shouldCancel) const {
    if (shouldCancel()) return std::unexpected(CSVParseFailure::cancelled());
    std::vector<ImportProblem> problems = presetProblems;
    // A copy, because the link base is set for this draft only.
    GenericCSVMapping prepared = mapping;
    if (preset == GenericCSVImportPreset::jira) {
        const auto blocking = [](ImportProblem::Code code) {
            return ImportProblem{code, ImportProblemSeverity::blocking, {}, {}, {}};
        };
        // Blocking problems do not end the work here: the draft is still built and carries them.
        if (!prepared.status) problems.push_back(blocking(ImportProblem::Code::missingRequiredColumn));
        const JiraBaseURLValidation base = JiraSourceURL::validateBaseURL(jiraBaseURL);
        // Cleared first so that no earlier base survives. An outcome neither valid nor invalid
        // gives no links and no problem.
        prepared.sourceURLBase.reset();
        if (const auto* valid = std::get_if<JiraBaseURLValidation::Valid>(&base.value)) {
            prepared.sourceURLBase.emplace(valid->baseURL);
        } else if (std::holds_alternative<JiraBaseURLValidation::Invalid>(base.value)) {
            problems.push_back(blocking(ImportProblem::Code::invalidJiraBaseURL));
        }
    }
    return GenericCSVAdapter::adapt(table, sourceFingerprint, prepared, authority, adapterVersion(), problems,
                                    shouldCancel);
}

// This relies on the draft failing only by cancellation.
ImportDraft GenericCSVConfiguration::makeDraft() const { return *makeDraft(importNeverCancels); }

}  // namespace dovede
