/*
 * Builds a task's summary text from trimmed parts, adding the details block only when some detail
 * has a value.
 */
#include "core/importing/plan/ImportSummaryComposer.hpp"

#include "core/importing/ImportNormalization.hpp"

namespace dovede::ImportSummaryComposer {
namespace {

std::string_view sourceLabel(ImportAdapterVersion version) {
    switch (version) {
        case ImportAdapterVersion::todoistV1: return "Todoist";
        case ImportAdapterVersion::jiraV1: return "Jira";
        case ImportAdapterVersion::customV1: return "CSV";
    }
    return "CSV";
}

}  // namespace

std::string compose(std::string_view nativeSummary, const std::vector<ImportedDetail>& importedDetails,
                    const ImportSource& source) {
    const std::string_view summary = ImportNormalization::trimmedView(nativeSummary);
    std::string block;
    for (const auto& detail : importedDetails) {
        const std::string_view value = ImportNormalization::trimmedView(detail.value);
        if (value.empty()) continue;
        // The heading waits for the first detail with a value, so blank details alone leave no
        // bare heading.
        if (block.empty()) {
            block = "Imported details \u2014 ";
            block += sourceLabel(source.adapterVersion);
        }
        block += '\n';
        block += detail.label;
        block += ": ";
        block += value;
    }
    // With summary "Call" and a custom CSV detail URL = "x", the result is "Call", a blank line,
    // "Imported details — CSV", then "URL: x". If one part is empty, the other stands alone
    // without the blank line.
    if (block.empty()) return std::string(summary);
    if (summary.empty()) return block;
    std::string out;
    out.reserve(summary.size() + 2 + block.size());
    out += summary;
    out += "\n\n";
    out += block;
    return out;
}

}  // namespace dovede::ImportSummaryComposer
