#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/importing/ImportNormalization.hpp"
#include "core/importing/plan/ImportTaskDisposition.hpp"
#include "core/importing/plan/ImportedDetail.hpp"

namespace dovede {

// One task to import, as an adapter read it. The row key and record never change; the
// mapping screens may replace the rest.
struct ImportTaskDraft {
    // "sha256:" + source fingerprint + ":record:" + logical record.
    std::string sourceRowKey;
    std::int64_t logicalRecord = 0;
    std::string title;
    std::string nativeSummary;
    std::vector<ImportedDetail> importedDetails;
    std::optional<std::string> sourceSection;
    ImportTaskDisposition disposition = ImportTaskDisposition::backlog();

    friend bool operator==(const ImportTaskDraft& a, const ImportTaskDraft& b) {
        using ImportNormalization::canonicallyEqual;
        return canonicallyEqual(a.sourceRowKey, b.sourceRowKey) && a.logicalRecord == b.logicalRecord &&
               canonicallyEqual(a.title, b.title) && canonicallyEqual(a.nativeSummary, b.nativeSummary) &&
               a.importedDetails == b.importedDetails && a.sourceSection.has_value() == b.sourceSection.has_value() &&
               (!a.sourceSection || canonicallyEqual(*a.sourceSection, *b.sourceSection)) &&
               a.disposition == b.disposition;
    }
};

}  // namespace dovede
